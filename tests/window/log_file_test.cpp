// A log describes the file it sits beside, as a printmaker writes them: the gloss-optimizer
// quad's log records that file and nothing of the curves; every setting that makes no curve says
// so (the toner points under the Autotoner, the correction type while the correction is "none",
// and the others); a negative's Autotoner names the model of print on paper its curve is made
// with; values read as their boxes show them after arrow steps; and a climb line and the quad
// file give each figure one way.
#include "EndPoints.h"
#include "FloatSlider.h"
#include "InputDialogGO.h"
#include "MainWindow.h"
#include "screens.h"
#include "user_input.h"
#include "warning_free.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <map>

namespace {

// Cancels every choice without a scripted answer; a program dialog goes to `onExec`.
struct LogDialogs : WarningDialogs {
    std::function<int(QDialog&)> onExec = [](QDialog&) { return int(QDialog::Rejected); };
    int exec(QDialog& d) override { return onExec(d); }
};

// A quad file's curves by channel, in percent of full ink as the file holds them.
std::map<QString, std::vector<double>> curvesOf(const QString& quad)
{
    std::map<QString, std::vector<double>> curves;
    QString channel;
    for (const QString& line : quad.split('\n')) {
        if (line.startsWith("# ") && line.endsWith(" curve"))
            channel = line.mid(2, line.size() - 8);
        else if (!channel.isEmpty() && !line.isEmpty() && !line.startsWith('#'))
            curves[channel].push_back(line.toInt() / 655.35);
    }
    return curves;
}

class LogFile : public WarningFreeWindow<LogDialogs> {
protected:
    static QString panel(const MainWindow& w) { return w.messageBox->toPlainText(); }

    void logOn(MainWindow& w)
    {
        if (!w.checkLog->isChecked())
            w.checkLog->click();
    }
    // "Ton Vera" under quad/<name> with the log ticked: the quad's and the log's text.
    std::pair<QString, QString> tonVera(MainWindow& w, const QString& name)
    {
        logOn(w);
        dlg.saveAnswers = {at("quad/" + name + ".quad")};
        w.Tonvera->click();
        return {QString::fromUtf8(readText(at("quad/" + name + ".quad"))),
                QString::fromUtf8(readText(at("quad/" + name + ".log")))};
    }
    static QString lineAfter(const QString& text, const QString& key)
    {
        for (const QString& line : text.split('\n'))
            if (line.startsWith(key + ": "))
                return line.mid(key.size() + 2);
        return QStringLiteral("(no line \"%1\")").arg(key);
    }
    // The cell of the log's channel table in `column` of `channel`'s row.
    static QString cell(const QString& log, const QString& channel, const QString& column)
    {
        qsizetype at = -1;
        for (const QString& line : log.split('\n')) {
            const QStringList fields = line.split('\t');
            if (fields.value(0) == "channel")
                at = fields.indexOf(column);
            else if (fields.value(0) == channel && at >= 0)
                return fields.value(at);
        }
        return QStringLiteral("(no cell %1 %2)").arg(channel, column);
    }
    // Every channel's largest amount in the log's table is the largest the file holds, to its
    // resolution of 1/655.35 %.
    static void expectPeaksOfTheFile(const QString& quad, const QString& log)
    {
        const auto curves = curvesOf(quad);
        ASSERT_FALSE(curves.empty());
        for (const auto& [channel, curve] : curves)
            EXPECT_NEAR(cell(log, channel, "max amount").toDouble(), *std::max_element(curve.begin(), curve.end()),
                        0.5 / 655.35)
                << channel.toStdString();
    }
    void negative(MainWindow& w)
    {
        dlg.openAnswers = {at("set/negative.set")};
        choose(w.selectModeBox, QStringLiteral("Digital Negative"));
        ASSERT_EQ(w.mode, "negative");
    }
};

// "Make GO Quad" with the log ticked, Y at 25 % over the image: the quad holds Y at 25 % from
// level 1 on and nothing else, and its log says exactly that of it, line by line with its
// header, and none of the main curves' settings or amounts. An amount stepped with the arrow
// key reads as the dialog shows it, in the header and the log alike.
TEST_F(LogFile, AGlossOptimizerQuadsLogRecordsThatFile)
{
    const struct {
        const char *channel, *typed;
        int ups;
        const char *cover, *record;
    } cases[] = {
        {"Y", "25", 0, "image", "Y, 25 %, image"},
        {"K", "0.03", 3, "page", "K, 3.03 %, page"},  // 3.0300000000000002 in the box's value
    };
    MainWindow w;
    logOn(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        double amount = 0;
        dlg.onExec = [&](QDialog& d) {
            auto& go = dynamic_cast<InputDialog_GO&>(d);
            go.first_input->setCurrentText(c.channel);
            enter(go.second_input, c.typed);
            for (int i = 0; i < c.ups; ++i)
                QTest::keyClick(go.second_input, Qt::Key_Up);
            amount = go.second_input->value();
            go.third_input->setCurrentText(c.cover);
            return int(QDialog::Accepted);
        };
        const QString name = QStringLiteral("go %1").arg(c.channel);
        dlg.saveAnswers = {at("quad/" + name)};
        w.findChild<QPushButton*>(QStringLiteral("GOQuadButton"))->click();
        if (c.ups) {
            EXPECT_NE(amount, 3.03);  // the noise of the steps is there to be hidden
        }
        const QString quad = QString::fromUtf8(readText(at("quad/" + name + ".quad")));
        const QString log = QString::fromUtf8(readText(at("quad/" + name + ".log")));
        ASSERT_FALSE(quad.isEmpty());
        ASSERT_FALSE(log.isEmpty()) << panel(w).toStdString();

        // The header, line by line, and the log built from it.
        QStringList header;
        for (const QString& line : quad.split('\n'))
            if (line.startsWith("# ") && !line.endsWith(" curve"))
                header << line.mid(2);
        EXPECT_EQ(header.join('\n').toStdString(),
                  QStringList({"Program: Tonvera", "Version: 3.2", "Preset: set/default.set", "Paper: " + w.paperName,
                               "Ink: " + w.inkName + " (PK)", "Date: 2026-03-05 09:07:02",
                               QStringLiteral("Gloss optimizer: ") + c.record})
                      .join('\n')
                      .toStdString());
        QStringList expected{"Quad file: " + at("quad/" + name + ".quad"), "Date: 2026-03-05 09:07:02",
                             "Program: Tonvera 3.2", "Preset: set/default.set", "Printer: R2880",
                             header[3], header[4], header[6], "", "channel\tmax amount"};
        const auto curves = curvesOf(quad);
        for (const Kanal* k : w.printerChannels) {
            const std::vector<double>& curve = curves.at(k->name);
            const double top = *std::max_element(curve.begin(), curve.end());
            // The file: the coat on the chosen channel, from level 1 on over the image.
            EXPECT_NEAR(top, k->name == c.channel ? QString(c.record).section(", ", 1, 1).chopped(2).toDouble() : 0,
                        0.5 / 655.35)
                << k->name.toStdString();
            if (k->name == c.channel) {
                EXPECT_EQ(curve.front() == 0, QString(c.cover) == "image");
            }
            expected << k->name + '\t' + (k->name == c.channel ? QString(c.record).section(", ", 1, 1).chopped(2) : "0");
        }
        expected << "";
        EXPECT_EQ(log.toStdString(), expected.join('\n').toStdString());
        expectPeaksOfTheFile(quad, log);
    }
}

// Each toner state writes the toner lines the curves follow: the points while the manual toner
// makes the toner curve, the slope and cutoff while the Autotoner does, and the others kept but
// said to be unused. LLK, the shipped preset's toner, holds in the file what the log says.
TEST_F(LogFile, TheTonerLinesSayWhichSettingsMakeTheTonerCurve)
{
    MainWindow w;
    const QString points = "K=0 0, K=10 0, K=20 0, K=30 0, K=40 0, K=50 0, K=60 0, K=70 0, K=80 4, K=90 0, K=100 0";
    const struct {
        const char* state;
        std::function<void(MainWindow&)> set;
        QString points, slope, cutoff;
    } cases[] = {
        {"manual toner",
         [](MainWindow& w) {
             w.checkToner->click();
             enter(w.sliders.at("toner").at("K=80_toner")->spin, "4");
         },
         points, "25 (unused: the Autotoner is off)", "8.5 (unused: the Autotoner is off)"},
        {"Autotoner", [](MainWindow& w) { w.checkAutotoner->click(); },
         points + " (unused: the Autotoner makes the toner curve)", "25", "8.5"},
        {"off", [](MainWindow& w) { w.checkAutotoner->click(); }, points + " (unused: the manual toner is off)",
         "25 (unused: the Autotoner is off)", "8.5 (unused: the Autotoner is off)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        c.set(w);
        const auto [quad, log] = tonVera(w, c.state);
        EXPECT_EQ(lineAfter(log, "Toner / Autotoner / Gloss").toStdString(),
                  QStringLiteral("%1 / %2 / 0").arg(w.Toner).arg(w.Autotoner).toStdString());
        EXPECT_EQ(lineAfter(log, "Toner points").toStdString(), c.points.toStdString());
        EXPECT_EQ(lineAfter(log, "Toner slope").toStdString(), c.slope.toStdString());
        EXPECT_EQ(lineAfter(log, "Toner cutoff").toStdString(), c.cutoff.toStdString());
        // On paper the table's s, n and Linf of LLK are the Autotoner's model: no line of its own.
        EXPECT_FALSE(log.contains("Autotoner model")) << log.toStdString();
        expectPeaksOfTheFile(quad, log);
    }
}

// The correction type while the correction is "none", the gamma of a target other than "gamma",
// the ink load and overlap of a method other than "auto", the global pigment model outside its
// method and the gloss values while the gloss optimizer is off: each kept and said to be unused;
// each plain once the setting makes the curves.
TEST_F(LogFile, SettingsThatMakeNoCurveAreSaidToBeUnused)
{
    MainWindow w;
    const auto [quad, log] = tonVera(w, "start");
    const QString global = QStringLiteral("%1 / %2 / %3")
                               .arg(QLocale::c().toString(*w.s_G, 'g', QLocale::FloatingPointShortest),
                                    QLocale::c().toString(*w.n_G, 'g', QLocale::FloatingPointShortest),
                                    QLocale::c().toString(*w.L_inf_G, 'g', QLocale::FloatingPointShortest));
    const struct {
        const char* key;
        QString atStart;
        std::function<void(MainWindow&)> inForce;
        QString then;
    } cases[] = {
        {"Correction", "none (type \"piecewise linear\" unused)",
         [&](MainWindow& w) {
             dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
             choose(w.CorrectionBox, "linearization");
         },
         "linearize (piecewise linear)"},
        {"Update b/w points", "0 (unused: the correction is \"none\")",
         [&](MainWindow& w) {
             dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
             choose(w.CorrectionBox, "linearization");
         },
         "0"},
        {"Gamma", "1.6 (unused by the target \"linear\")", [](MainWindow& w) { choose(w.Etarget, "gamma"); }, "1.6"},
        {"Ink load", "20", [](MainWindow& w) { choose(w.methodbox, "per channel map"); },
         "20 (unused by the method \"per channel map\")"},
        {"Overlap", "15", [](MainWindow& w) { choose(w.methodbox, "per channel map"); },
         "15 (unused by the method \"per channel map\")"},
        {"Global pigment model s_G / n_G / L_inf_G", global + " (unused by the method \"auto\")",
         [](MainWindow& w) { choose(w.methodbox, "per channel map"); },
         global + " (unused by the method \"per channel map\")"},
        {"Gloss GO(K=0) / GO(K=100) / Shape", "60 / 10 / 5 (unused: the gloss optimizer is off)",
         [](MainWindow& w) { w.checkGloss->click(); }, "60 / 10 / 5"},
    };
    // The linear target's points are the target's own, not a box's: written whole, but for the
    // noise its end at L_min 6.6 carries (6.599999999999994).
    EXPECT_TRUE(lineAfter(log, "Target points").startsWith("K=0 96.4, K=10 87.42")) << log.toStdString();
    EXPECT_TRUE(lineAfter(log, "Target points").endsWith(", K=100 6.6")) << log.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lineAfter(log, c.key).toStdString(), c.atStart.toStdString());
        MainWindow changed;
        c.inForce(changed);
        ASSERT_FALSE(panel(changed).contains("ERROR")) << panel(changed).toStdString();
        const auto [quadThen, logThen] = tonVera(changed, QStringLiteral("then %1").arg(c.key).replace('/', '-'));
        EXPECT_EQ(lineAfter(logThen, c.key).toStdString(), c.then.toStdString());
        expectPeaksOfTheFile(quadThen, logThen);
    }
}

// The table's roles are those the curves in the file were computed with: C's GRAY box unticked
// changes its record at once, but not the curves until "Apply Channels", and the file written
// meanwhile still holds C's curve.
TEST_F(LogFile, TheTablesRolesAreThoseOfTheCurvesWritten)
{
    MainWindow w;
    w.inkRow(w.ch_C.index).gray->click();
    ASSERT_FALSE(w.ch_C.gray);
    const auto [quad, log] = tonVera(w, "unapplied");
    EXPECT_EQ(cell(log, "C", "gray").toStdString(), "1");
    EXPECT_GT(cell(log, "C", "max amount").toDouble(), 20.0);
    expectPeaksOfTheFile(quad, log);
    w.refresh_button->click();  // "Apply Channels": the curves follow the roles
    const auto [quadThen, logThen] = tonVera(w, "applied");
    EXPECT_EQ(cell(logThen, "C", "gray").toStdString(), "0");
    EXPECT_EQ(cell(logThen, "C", "max amount").toStdString(), "0");
    expectPeaksOfTheFile(quadThen, logThen);
}

// A digital negative's Autotoner makes the toner curve with the toner ink's model of print on
// paper (s, n, Linf), which the negative's table of film models does not list: the log names it,
// with the values the shipped negative preset holds for C, the toner ticked here. With the
// Autotoner off no model makes a toner curve, and no line names one.
TEST_F(LogFile, ANegativesAutotonerNamesTheTonersModelOfPrintOnPaper)
{
    const QJsonObject C =
        QJsonDocument::fromJson(readText(at("set/negative.set"))).object()["channels"].toObject()["C"].toObject();
    const auto shortest = [](double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); };
    MainWindow w;
    negative(w);
    w.inkRow(w.ch_C.index).toner->click();
    w.refresh_button->click();
    const QString key = "Autotoner model of print on paper s / n / Linf";
    EXPECT_EQ(lineAfter(tonVera(w, "no toner curve").second, key).toStdString(), "(no line \"" + key.toStdString() + "\")");
    w.checkAutotoner->click();
    ASSERT_FALSE(panel(w).contains("ERROR")) << panel(w).toStdString();
    const auto [quad, log] = tonVera(w, "autotoner");
    EXPECT_EQ(lineAfter(log, key).toStdString(),
              QStringLiteral("C, %1 / %2 / %3")
                  .arg(shortest(C["s"].toDouble()), shortest(C["n"].toDouble()), shortest(C["Linf"].toDouble()))
                  .toStdString());
    EXPECT_EQ(cell(log, "C", "toner").toStdString(), "1");
    EXPECT_GT(cell(log, "C", "max amount").toDouble(), 1.0);  // the Autotoner's curve, in the file
    expectPeaksOfTheFile(quad, log);
}

// Values stepped with the arrow keys are written as their boxes show them: twelve steps down from
// L_min 6.6 leave 5.400000000000004 in the box's value, which shows 5.4, and so reads the log;
// likewise nine steps up from a negative's paper white 90.3 (91.19999999999995) and two of 0.05
// from Gamma 1.6 (1.7000000000000002). The toner's slope and cutoff step by 0.5 from values of
// one decimal, which leaves no such noise.
TEST_F(LogFile, ValuesSteppedWithTheArrowsReadAsTheirBoxesShowThem)
{
    const struct {
        const char* key;
        std::function<void(MainWindow&)> settle;
        std::function<QDoubleSpinBox*(MainWindow&)> box;
        Qt::Key arrow;
        int presses;
        const char *inBox, *shown;  // the box's text, and the number it shows in its fewest digits
    } cases[] = {
        {"L_min", [](MainWindow&) {}, [](MainWindow& w) { return w.ELmin.data(); }, Qt::Key_Down, 12, "5.4", "5.4"},
        {"L_pap", [this](MainWindow& w) { negative(w); }, [](MainWindow& w) { return w.ELpap.data(); }, Qt::Key_Up, 9,
         "91.2", "91.2"},
        {"Gamma", [](MainWindow& w) { choose(w.Etarget, "gamma"); }, [](MainWindow& w) { return w.EGamma.data(); },
         Qt::Key_Up, 2, "1.70", "1.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        MainWindow w;
        w.show();
        c.settle(w);
        QDoubleSpinBox* box = c.box(w);
        box->setFocus();
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(box, c.arrow);
        EXPECT_EQ(box->cleanText().toStdString(), c.inBox);
        EXPECT_NE(box->value(), QString(c.shown).toDouble());  // the noise the log must not show
        EXPECT_EQ(lineAfter(tonVera(w, c.key).second, c.key).toStdString(), c.shown);
    }
}

// The same of a node and a toner point stepped on their sliders' boxes: three steps up from LK's
// left node 70.4 (per channel map) and from the toner point K=80 at 0.5 leave 70.70000000000002
// and 0.7999999999999999, which the boxes show as 70.7 and 0.8.
TEST_F(LogFile, SliderValuesSteppedWithTheArrowsReadAsTheirBoxesShowThem)
{
    MainWindow w;
    w.show();
    choose(w.methodbox, "per channel map");
    w.checkToner->click();
    const auto step = [&](const char* tab, const char* key, const char* from) {
        QDoubleSpinBox* box = w.sliders.at(tab).at(key)->spin;
        enter(box, from);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Up);
        return box;
    };
    const QDoubleSpinBox* left = step("left", "LK_left", "70.4");
    const QDoubleSpinBox* point = step("toner", "K=80_toner", "0.5");
    ASSERT_EQ(left->cleanText(), "70.7");
    ASSERT_EQ(point->cleanText(), "0.8");
    EXPECT_NE(w.ch_LK.left, 70.7);
    EXPECT_NE(w.YS[8], 0.8);
    dlg.questionAnswers = {QMessageBox::Yes};  // a predicted tone reversal, accepted
    const QString log = tonVera(w, "stepped").second;
    EXPECT_EQ(cell(log, "LK", "left").toStdString(), "70.7");
    EXPECT_TRUE(lineAfter(log, "Toner points").startsWith("K=0 0, K=10 0, K=20 0, K=30 0, K=40 0, K=50 0, K=60 0, "
                                                          "K=70 0, K=80 0.8, K=90 0"))
        << lineAfter(log, "Toner points").toStdString();
}

// A climb line gives each figure one way: where LK jumps from no ink to 26.94 % the rise and
// LK's amount both read 26.9 (the rise once read 27.0 beside it), as the quad file's header
// does; a rise of 3.024 % beyond the 3 % limit reads 3.02 with the amounts beside it to the
// hundredth, never as 3.0.
TEST_F(LogFile, AClimbLineGivesEachFigureOneWay)
{
    const struct {
        const char* what;
        const char* method;
        std::function<void(MainWindow&)> settle;
        const char* line;
        const char* note;
    } cases[] = {
        {"a jump of LK", "per channel map",
         [](MainWindow& w) { enter(w.sliders.at("left").at("LK_left")->spin, "88.4"); },
         "Ink climb: The gray inks together rise by 26.9 % of full ink between input levels 225 and 226 (K 88.2 % to "
         "88.6 %), where LK goes from 0.0 % to 26.9 % of full ink.",
         "# Warning: ink climb of 26.9 % of full ink between input levels 225 and 226"},
        {"M just beyond the limit", "free design",
         [](MainWindow& w) {
             enter(w.sliders.at("amplitude").at("M_amplitude")->spin, "16");
             enter(w.sliders.at("left").at("M_left")->spin, "30");
         },
         "Ink climb: The gray inks together rise by 3.02 % of full ink between input levels 83 and 84 (K 32.5 % to "
         "32.9 %), where M goes from 9.22 % to 12.10 % of full ink.",
         "# Warning: ink climb of 3.02 % of full ink between input levels 83 and 84"},
    };
    dlg.questionAnswers = {QMessageBox::Yes, QMessageBox::Yes};  // the predicted tone reversals, accepted
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        choose(w.methodbox, c.method);
        const qsizetype before = panel(w).size();
        c.settle(w);
        const QStringList lines = panel(w).mid(before).split('\n').filter(QRegularExpression("^Ink climb: "));
        ASSERT_EQ(lines.size(), 1) << panel(w).mid(before).toStdString();
        EXPECT_TRUE(lines[0].startsWith(c.line)) << lines[0].toStdString();
        EXPECT_TRUE(tonVera(w, c.what).first.contains(QString(c.note) + '\n'));
    }
    // The worked figures behind the lines.
    MainWindow w;
    choose(w.methodbox, "per channel map");
    enter(w.sliders.at("left").at("LK_left")->spin, "88.4");
    EXPECT_EQ(w.ch_LK.amount[225], 0);
    EXPECT_NEAR(w.ch_LK.amount[226], 26.94, 0.005);
}

// A rise as the quad file's header and every climb line give it: to the nearest tenth, and to
// the nearest hundredth, at least 3.01, where the tenth would read as the 3 % it exceeds.
TEST(ClimbFigures, ARiseBeyondTheLimitNeverReadsAsIt)
{
    const struct {
        double rise;
        const char* note;
    } cases[] = {
        {26.9386, "26.9"}, {23.25, "23.3"}, {3.06, "3.1"}, {3.049, "3.05"},
        {3.024, "3.02"},   {3.004, "3.01"}, {3.0000001, "3.01"},
    };
    for (const auto& c : cases) {
        endpoints::Climbs climbs;
        climbs.steepest = {c.rise, 254, nullptr};
        EXPECT_EQ(endpoints::climbNote(climbs).toStdString(),
                  std::string("ink climb of ") + c.note + " % of full ink between input levels 254 and 255")
            << c.rise;
    }
}

}  // namespace
