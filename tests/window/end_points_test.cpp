// The ends of the target as a printmaker meets them in the window: the paper white of a
// digital negative within what its inks reach, the estimates "Load Calibration" sets at
// either end, and the Messages panel's line on a steep climb of the gray inks.
#include "../reader/support.h"
#include "EndPoints.h"
#include "MainWindow.h"
#include "inkfit.h"
#include "screens.h"
#include "user_input.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QMessageBox>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Cancels every choice that has no scripted answer; a warning box would be a fault.
struct EndDialogs : ScriptedDialogs {
    QStringList warnings;
    void warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
};

class EndPoints : public WindowWithDialogs<EndDialogs> {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(dlg.warnings.isEmpty()) << dlg.warnings.join('\n').toStdString();
        WindowWithDialogs<EndDialogs>::TearDown();
    }

    QString at(const QString& relative) const { return dir.filePath(relative); }

    // The panel's text from `from` on, as plain text.
    // What the panel said since `from`, without the line break that parts it from the lines before.
    static QString panelSince(const MainWindow& w, qsizetype from)
    {
        const QString said = w.messageBox->toPlainText().mid(from);
        return said.startsWith(QLatin1Char('\n')) ? said.mid(1) : said;
    }
    static qsizetype panelSize(const MainWindow& w) { return w.messageBox->toPlainText().size(); }

    // "Digital Negative", then the shipped negative preset in the preset dialog.
    void negative(MainWindow& w)
    {
        dlg.openAnswers = {at("set/negative.set")};
        choose(w.selectModeBox, QStringLiteral("Digital Negative"));
        ASSERT_EQ(w.mode, "negative");
        ASSERT_EQ(w.presets_filename, at("set/negative.set"));
    }
    void loadCalibration(MainWindow& w, const QString& relative)
    {
        dlg.openAnswers = {at(relative)};
        w.SelectCalibrationButton->click();
    }
    // The shipped negative calibration with every ink's Lmax_N scaled toward its Lmin_N by
    // `factor`: the same film inks on a paper that prints a duller white.
    void negativeCalibrationOnAnotherPaper(const QString& relative, double factor)
    {
        QJsonObject cal = QJsonDocument::fromJson(readText(at("cal/R2880-gray8-negative.cal"))).object();
        QJsonObject channels = cal["channels"].toObject();
        for (const QString& name : channels.keys()) {
            QJsonObject ink = channels[name].toObject();
            const double Lmin = ink["Lmin_N"].toDouble();
            ink["Lmax_N"] = Lmin + factor * (ink["Lmax_N"].toDouble() - Lmin);
            channels[name] = ink;
        }
        cal["channels"] = channels;
        writeText(at(relative), QJsonDocument(cal).toJson());
    }
    bool tonVeraWrites(MainWindow& w, const QString& name)
    {
        dlg.saveAnswers = {at("quad/" + name + ".quad")};
        w.Tonvera->click();
        return QFile::exists(at("quad/" + name + ".quad"));
    }
};

// What the curves as computed end with.
endpoints::Climbs climbsOf(const MainWindow& w)
{
    const std::optional<endpoints::Climbs> c = endpoints::judgeClimbs(w, true);
    EXPECT_TRUE(c.has_value());
    return c.value_or(endpoints::Climbs{});
}

// The black point a line named is the lightest that ends the curves without the climb: a
// tenth below it they still climb.
void expectEndsSmoothlyFrom(MainWindow& w, const char* below, const char* named)
{
    enter(w.ELmin, below);
    EXPECT_FALSE(climbsOf(w).endsSmoothly()) << "L_min " << below;
    enter(w.ELmin, named);
    EXPECT_TRUE(climbsOf(w).endsSmoothly()) << "L_min " << named;
}

// The largest rise of the gray inks together from one input level to the next, in the curves
// as computed or in the linearized ones.
double togetherRise(const MainWindow& w, bool linearized)
{
    double rise = 0;
    for (int i = 0; i < 255; ++i) {
        double step = 0;
        for (const Kanal* k : w.gcs)
            step += linearized ? k->amount_corr[i + 1] - k->amount_corr[i] : k->amount[i + 1] - k->amount[i];
        rise = std::max(rise, step);
    }
    return rise;
}

// The rise of the gray inks together as a line names it: to the nearest tenth, or to the
// nearest hundredth, at least 3.01, where the tenth would read as the 3 % it exceeds.
QString riseAsSaid(double rise)
{
    if (rise > 3 && std::round(rise * 10) / 10 <= 3)
        return QString::number(std::max(std::round(rise * 100) / 100, 3.01), 'f', 2);
    return QString::number(rise, 'f', 1);
}

// Each gray ink's own largest rise from one level to the next, and the levels before the
// last at which it holds full ink.
void expectEachInkEndsSmoothly(const MainWindow& w)
{
    for (const Kanal* k : w.gcs) {
        SCOPED_TRACE(k->name.toStdString());
        double rise = 0;
        int full = 0;
        for (int i = 0; i < 255; ++i) {
            rise = std::max(rise, k->amount[i + 1] - k->amount[i]);
            full += k->amount[i] >= 100 ? 1 : 0;
        }
        EXPECT_LE(rise, 3.0);
        EXPECT_EQ(full, 0);
    }
}

// The shipped negative preset ends the white without a climb: its paper white 90.3 lies
// below what K, its densest ink, prints at full ink (L* 91.2), far enough for no gray ink
// to rise by more than 3 % a level, and none holds full ink before the last level. Loading
// its own calibration moves neither end.
TEST_F(EndPoints, TheShippedNegativePresetEndsWithoutAClimb)
{
    MainWindow w;
    negative(w);
    EXPECT_EQ(w.ELpap->value(), 90.3);
    EXPECT_EQ(w.ELmin->value(), 15.9);
    expectEachInkEndsSmoothly(w);
    EXPECT_TRUE(climbsOf(w).endsSmoothly());
    EXPECT_FALSE(w.messageBox->toPlainText().contains("Ink climb:"));
    saveGrab(&w, "end_points_negative_preset");

    const qsizetype before = panelSize(w);
    loadCalibration(w, "cal/R2880-gray8-negative.cal");
    EXPECT_EQ(w.L_pap, 90.3);
    EXPECT_EQ(w.L_min, 15.9);
    EXPECT_EQ(w.ELpap->value(), 90.3);
    const QString said = panelSince(w, before);
    EXPECT_TRUE(said.contains("Currently, the value for L_min is an estimate. In a digital negative the paper white "
                              "L_pap is an estimate too: please check it as well."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("ERROR")) << said.toStdString();
}

// The shipped default with its own calibration keeps its black point 6.6 and its paper
// white, and the panel's words after the load are those of print on paper.
TEST_F(EndPoints, TheShippedDefaultKeepsItsEndsWithItsCalibration)
{
    MainWindow w;
    const qsizetype before = panelSize(w);
    loadCalibration(w, "cal/R2880-gray8.cal");
    EXPECT_EQ(w.L_min, 6.6);
    EXPECT_EQ(w.L_pap, 96.4);
    const QString said = panelSince(w, before);
    EXPECT_TRUE(said.contains("Please check the minimum lightness L_min and adjust it if necessary. Currently, the "
                              "value for L_min is an estimate.\n"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("paper white")) << said.toStdString();
}

// A paper white lighter than the negative's densest ink prints at full ink is refused as a
// black point beyond the black's reach is on paper: the line names the value, the bound and
// the ink; "Ton Vera" then writes nothing; and once a paper white within reach is typed the
// curves are said to be whole again. At the bound itself K climbs steeply: the panel names
// the paper white from which it does not.
TEST_F(EndPoints, ANegativePaperWhitePastItsReachIsRefused)
{
    MainWindow w;
    negative(w);
    qsizetype before = panelSize(w);
    enter(w.ELpap, "92.8");
    EXPECT_EQ(w.L_pap, 92.8);
    QString said = panelSince(w, before);
    EXPECT_EQ(said.count("ERROR:"), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("ERROR: L_pap 92.8 is lighter than the lightest the negative prints (L* 91.2 at 100 % "
                              "K, by its model), so K would hold full ink over the lightest tones and print them "
                              "alike; lower L_pap to at most 91.2."))
        << said.toStdString();
    EXPECT_TRUE(w.curves_failed);

    before = panelSize(w);
    EXPECT_FALSE(tonVeraWrites(w, "refused"));
    said = panelSince(w, before);
    EXPECT_TRUE(said.contains("Cannot write the quad file: the last recomputation of the curves failed"))
        << said.toStdString();

    before = panelSize(w);
    enter(w.ELpap, "91.2");
    said = panelSince(w, before);
    EXPECT_EQ(said.count("The curves are whole again"), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("Ink climb: The gray inks together rise by 5.0 % of full ink between input levels 254 "
                              "and 255 (K 99.6 % to 100.0 %), where K climbs into the white: the closer the paper "
                              "white lies to what the inks reach, the steeper the ink climbs there. From L_pap 90.3 "
                              "down, the current settings end without the climb."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("ERROR")) << said.toStdString();
    saveGrab(w.messageBox, "end_points_negative_refusal");

    before = panelSize(w);
    enter(w.ELpap, "90.3");
    said = panelSince(w, before);
    EXPECT_TRUE(said.contains("Ink climb: The gray inks together rise by no more than 3 % of full ink from one input "
                              "level to the next again: the steepest 3.0 %, between input levels 254 and 255 (K 99.6 % to "
                              "100.0 %)."))
        << said.toStdString();
    EXPECT_TRUE(tonVeraWrites(w, "within"));
}

// A black point typed at the black ink's reach makes LK climb by 23.2 % of full ink in the
// last level: the panel says so once, with the black point 6.6 from which the settings end
// without it, says it again in a short line as the climb changes by more than a fifth, and
// once that it is gone when 6.6 is typed.
TEST_F(EndPoints, ABlackPointAtTheReachSaysTheClimbOnce)
{
    MainWindow w;
    EXPECT_FALSE(w.messageBox->toPlainText().contains("Ink climb:"));
    qsizetype before = panelSize(w);
    enter(w.ELmin, "5.4");
    QString said = panelSince(w, before);
    EXPECT_EQ(said.count("Ink climb:"), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("Ink climb: The gray inks together rise by 23.2 % of full ink between input levels 254 "
                              "and 255 (K 99.6 % to 100.0 %), where LK climbs into the black: the closer the black "
                              "point lies to what the inks reach, the steeper the ink climbs there. From L_min 6.6 up, "
                              "the current settings end without the climb."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("ERROR")) << said.toStdString();
    saveGrab(w.messageBox, "end_points_black_point_climb");

    // Within a fifth of the rise said (and 1 % of full ink): nothing new; beyond it, the same
    // climb in a short line, its remedy unchanged. The rises are those of the black point table
    // of the calibration tests, to the nearest tenth.
    const struct {
        const char* Lmin;
        const char* said;  // empty: nothing
    } steps[] = {
        {"5.5", ""},  // 19.2 %, within a fifth of 23.2 %
        {"5.6", "Ink climb: now 12.0 % of full ink between input levels 254 and 255.\n"},
        {"5.8", "Ink climb: now 7.2 % of full ink between input levels 254 and 255.\n"},
        {"6.0", "Ink climb: now 5.2 % of full ink between input levels 254 and 255.\n"},
        {"6.5", "Ink climb: now 3.1 % of full ink between input levels 254 and 255.\n"},
        {"6.4", ""},
        {"6.6", "Ink climb: The gray inks together rise by no more than 3 % of full ink from one input level to the "
                "next again: the steepest 2.8 %, between input levels 254 and 255 (K 99.6 % to 100.0 %).\n"},
        {"6.7", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Lmin);
        before = panelSize(w);
        enter(w.ELmin, step.Lmin);
        said = panelSince(w, before);
        if (!*step.said) {
            EXPECT_FALSE(said.contains("Ink climb:")) << said.toStdString();
            continue;
        }
        EXPECT_EQ(said.count("Ink climb:"), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(step.said)) << said.toStdString();
    }
}

// A quad file written while the gray inks climb records the climb the panel said, in its
// header and log, and the panel's line on the file says it was written with it; without a
// climb there is no such line. No question is asked: the panel has already said it.
TEST_F(EndPoints, AQuadWrittenOverAClimbRecordsIt)
{
    const struct {
        const char* name;
        std::function<void(MainWindow&)> settle;
        QString note;  // empty: no climb
    } cases[] = {
        {"black point at the reach", [](MainWindow& w) { enter(w.ELmin, "5.4"); },
         "ink climb of 23.2 % of full ink between input levels 254 and 255"},
        {"linearized", [this](MainWindow& w) {
             enter(w.ELmin, "5.4");
             dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
             choose(w.CorrectionBox, "linearization");
             ASSERT_EQ(w.correction, "linearize");
         },
         "ink climb of "},  // the rise of the linearized curves: "in the linearized curves" below
        {"negative paper white at the reach", [this](MainWindow& w) {
             negative(w);
             enter(w.ELpap, "91.2");
         },
         "ink climb of 5.0 % of full ink between input levels 254 and 255"},
        {"no black in use", [](MainWindow& w) {
             choose(w.methodbox, QStringLiteral("per channel map"));
             w.inkRow(w.ch_LK.index).black->click();  // taken by the next recomputation
             enter(w.ELmin, "5.4");
             ASSERT_TRUE(w.blacks.empty());
         },
         "ink climb of 23.2 % of full ink between input levels 254 and 255"},
        {"shipped default", [](MainWindow&) {}, ""},
        {"shipped negative preset", [this](MainWindow& w) { negative(w); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.settle(w);
        ASSERT_FALSE(w.curves_failed);
        if (!w.checkLog->isChecked())
            w.checkLog->click();
        const qsizetype before = panelSize(w);
        const int asked = dlg.questions.size();
        dlg.questionAnswers = {QMessageBox::Yes};  // a far linearization is asked about, and accepted
        ASSERT_TRUE(tonVeraWrites(w, c.name));
        const QString quad = QString::fromUtf8(readText(at(QStringLiteral("quad/") + c.name + ".quad")));
        const QString log = QString::fromUtf8(readText(at(QStringLiteral("quad/") + c.name + ".log")));
        const QString said = panelSince(w, before);
        for (const QString& q : dlg.questions.mid(asked))
            EXPECT_FALSE(q.contains("climb")) << q.toStdString();
        if (c.note.isEmpty()) {
            EXPECT_FALSE(quad.contains("ink climb")) << quad.left(400).toStdString();
            EXPECT_FALSE(log.contains("ink climb"));
            EXPECT_FALSE(said.contains("ink climb")) << said.toStdString();
            continue;
        }
        const QStringList warnings = quad.split('\n').filter(QRegularExpression("^# Warning: ink climb"));
        ASSERT_EQ(warnings.size(), 1) << quad.left(400).toStdString();
        const QString note = warnings[0].mid(QStringLiteral("# Warning: ").size());
        EXPECT_TRUE(note.startsWith(c.note)) << note.toStdString();
        EXPECT_EQ(note.contains("in the linearized curves"), w.correction == "linearize") << note.toStdString();
        EXPECT_TRUE(log.contains("\nWarning: " + note + "\n")) << log.toStdString();
        EXPECT_TRUE(said.contains("has been written") && said.contains("with an " + note)) << said.toStdString();
        // The header names the climb the panel said last, in its whole line or a short one.
        const QString lastClimb = w.messageBox->toPlainText().section("Ink climb:", -1);
        const QString rise = note.section(' ', 3, 3);
        EXPECT_TRUE(lastClimb.contains("rise by " + rise + " % of full ink") ||
                    lastClimb.startsWith(" now " + rise + " % of full ink"))
            << lastClimb.toStdString();
    }
}

// "Load Calibration" at Ink Load 45: C's centre lies beyond its right node there and M
// climbs in the middle of the curve, neither a matter of the black point. The estimate
// stays where the black ends without a climb, near the reach, not at 24.9.
TEST_F(EndPoints, LoadCalibrationAtInkLoad45KeepsTheBlackPointNearTheReach)
{
    MainWindow w;
    enter(w.E_inkload, "45");
    ASSERT_EQ(w.inkload, 45);
    loadCalibration(w, "cal/R2880-gray8.cal");
    EXPECT_EQ(w.L_min, 6.6);
    EXPECT_EQ(w.ELmin->value(), 6.6);
}

// A negative calibration of the same film inks on a paper with a duller white: the
// estimate is the lightest paper white, in tenths, at which the inks end without a climb,
// below what they reach, and a tenth lighter they climb.
TEST_F(EndPoints, ANegativeCalibrationFromAnotherPaperGetsItsOwnPaperWhite)
{
    negativeCalibrationOnAnotherPaper("cal/duller.cal", 0.9);
    MainWindow w;
    negative(w);
    loadCalibration(w, "cal/duller.cal");
    ASSERT_FALSE(w.curves_failed);
    EXPECT_EQ(w.calibration_filename, at("cal/duller.cal"));
    const double reach = std::floor(w.ch_K.Lmin_N + 0.9 * (92.36018860818152 - w.ch_K.Lmin_N));
    EXPECT_LT(w.L_pap, reach);
    EXPECT_GT(w.L_pap, 70);
    EXPECT_EQ(w.L_pap, std::round(w.L_pap * 10) / 10);
    EXPECT_EQ(w.ELpap->value(), w.L_pap);
    EXPECT_EQ(w.L_min, 15.9);
    expectEachInkEndsSmoothly(w);
    EXPECT_TRUE(climbsOf(w).endsSmoothly());
    const double estimate = w.L_pap;
    enter(w.ELpap, QString::number(estimate + 0.1, 'f', 1));
    EXPECT_FALSE(climbsOf(w).endsSmoothly());
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        QStringLiteral("From L_pap %1 down, the current settings end without the climb.").arg(estimate, 0, 'f', 1)));
}

// A calibration refused by its trial says only its refusal: no line of a black point set,
// and the settings and the file shown stay. Its black, lighter than the paper at full ink,
// leaves no black point below the paper white.
TEST_F(EndPoints, ARefusedCalibrationSaysOnlyItsRefusal)
{
    QJsonObject cal = QJsonDocument::fromJson(readText(at("cal/R2880-gray8.cal"))).object();
    QJsonObject channels = cal["channels"].toObject();
    QJsonObject LK = channels["LK"].toObject();
    LK["Linf"] = 97;
    channels["LK"] = LK;
    cal["channels"] = channels;
    writeText(at("cal/light.cal"), QJsonDocument(cal).toJson());

    MainWindow w;
    const QString shown = w.CalibrationFile->text();
    const qsizetype before = panelSize(w);
    loadCalibration(w, "cal/light.cal");
    const QString said = panelSince(w, before);
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith("ERROR: Calibration file")) << said.toStdString();
    EXPECT_TRUE(said.contains("L_min 97.0 must lie below L_pap 96.4")) << said.toStdString();
    EXPECT_FALSE(said.contains("Calibration file: ")) << said.toStdString();
    EXPECT_EQ(w.L_min, 6.6);
    EXPECT_EQ(w.CalibrationFile->text(), shown);
    EXPECT_NEAR(w.ch_LK.Linf, 5.434, 1e-3);
}

// A climb in the middle of the curve, where no black point mends it: a free-design M of
// amplitude 100 between close nodes climbs steeply before the black prints. The line says
// in plain words what M does there, from which level LK carries the black end, what places
// M, and names no black point. Moving M's centre closer changes the climb by less than a
// fifth: nothing more is said.
TEST_F(EndPoints, AClimbInTheMiddleNamesTheInk)
{
    MainWindow w;
    choose(w.methodbox, QStringLiteral("free design"));
    const qsizetype before = panelSize(w);
    enter(w.sliders.at("amplitude").at("M_amplitude")->spin, "100");
    enter(w.sliders.at("left").at("M_left")->spin, "30");
    const QString said = panelSince(w, before);
    EXPECT_EQ(said.count("Ink climb:"), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("Ink climb: The gray inks together rise by 18.2 % of full ink between input levels 82 "
                              "and 83 (K 32.2 % to 32.5 %), where M goes from 39.5 % to 57.6 % of full ink. That is "
                              "before the black end, which LK carries from input level 125 on. No black point mends a "
                              "climb there: change the nodes of M (Left, Center and Right tabs) or its amplitude "
                              "(Amplitude tab)."))
        << said.toStdString();
    // M's own curve at those levels.
    EXPECT_NEAR(w.ch_M.amount[82], 39.5, 0.05);
    EXPECT_NEAR(w.ch_M.amount[83], 57.6, 0.05);
    enter(w.sliders.at("center").at("M_center")->spin, "34");
    EXPECT_EQ(panelSince(w, before).count("Ink climb:"), 1) << panelSince(w, before).toStdString();
    EXPECT_FALSE(said.contains("From L_min")) << said.toStdString();
    // From level 125 on no gray ink rises more than LK; in the step before, one does.
    const endpoints::Climbs c = climbsOf(w);
    EXPECT_EQ(c.endFrom, 125);
    const auto riseAt = [&](const Kanal* k, int i) { return k->amount[i + 1] - k->amount[i]; };
    for (int i : {124, 125, 200}) {
        double other = -HUGE_VAL;
        for (const Kanal* k : w.gcs)
            if (k != &w.ch_LK)
                other = std::max(other, riseAt(k, i));
        EXPECT_EQ(other > std::max(0.0, riseAt(&w.ch_LK, i)), i == 124) << i;
    }
}

// A slider held down through climbing and smooth states is one action: the panel says nothing
// on the climb while it moves and one line at the release, of the state it leaves. A
// free-design black of amplitude 100 from K 80 on climbs by its own shape, which no black
// point mends.
TEST_F(EndPoints, ADragSaysTheClimbOnceAtTheRelease)
{
    MainWindow w;
    choose(w.methodbox, QStringLiteral("free design"));
    enter(w.sliders.at("left").at("LK_left")->spin, "80");
    enter(w.sliders.at("amplitude").at("^LK_power")->spin, "1");
    ASSERT_FALSE(w.messageBox->toPlainText().contains("Ink climb:")) << w.messageBox->toPlainText().toStdString();
    QSlider* handle = w.sliders.at("amplitude").at("LK_amplitude")->slider;
    const qsizetype before = panelSize(w);
    handle->setSliderDown(true);
    for (const int position : {1000, 600, 1000, 700, 1000}) {
        handle->setSliderPosition(position);
        EXPECT_FALSE(panelSince(w, before).contains("Ink climb:")) << position;
    }
    EXPECT_EQ(w.ch_LK.amplitude, 100);
    handle->setSliderDown(false);
    const QString said = panelSince(w, before);
    EXPECT_EQ(said.count("Ink climb:"), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("where LK climbs into the black: the closer the black point lies to what the inks "
                              "reach, the steeper the ink climbs there. No black point between this one and the paper "
                              "white ends the current settings without it."))
        << said.toStdString();
}

// Where no black point ends the black without a climb (a free-design black that climbs by its
// own shape), the estimate falls back to what the darkest black in use reaches, LK's 5.4: a
// value the reach refusal accepts, even where the calibration holds a darker ink that no
// black uses (K at Linf 1.0, neither gray nor black). The load goes through and says why.
TEST_F(EndPoints, TheFallbackIsTheDarkestBlackInUse)
{
    QJsonObject cal = QJsonDocument::fromJson(readText(at("cal/R2880-gray8.cal"))).object();
    QJsonObject channels = cal["channels"].toObject();
    QJsonObject K = channels["K"].toObject();
    K["Linf"] = 1.0;
    channels["K"] = K;
    cal["channels"] = channels;
    writeText(at("cal/dark K.cal"), QJsonDocument(cal).toJson());

    MainWindow w;
    choose(w.methodbox, QStringLiteral("free design"));
    enter(w.sliders.at("left").at("LK_left")->spin, "80");
    enter(w.sliders.at("amplitude").at("^LK_power")->spin, "1");
    enter(w.sliders.at("amplitude").at("LK_amplitude")->spin, "100");
    ASSERT_FALSE(w.ch_K.gray || w.ch_K.black);
    const qsizetype before = panelSize(w);
    loadCalibration(w, "cal/dark K.cal");
    const QString said = panelSince(w, before);
    EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
    EXPECT_EQ(w.calibration_filename, at("cal/dark K.cal"));
    EXPECT_EQ(w.L_min, 5.4);
    EXPECT_TRUE(said.contains("Calibration file: No black point between the darkest black in use reaches (L* 5.4 at "
                              "100 % LK) and the paper white ends the black without a climb"))
        << said.toStdString();
}

// A load says anew what it finds, as the tone order does: a preset saved with its black point
// at the reach climbs when it is loaded again, and the panel says so, though the climb is
// the one said before the save.
TEST_F(EndPoints, ALoadSaysTheClimbAnew)
{
    MainWindow w;
    enter(w.ELmin, "5.4");
    ASSERT_EQ(w.messageBox->toPlainText().count("Ink climb:"), 1) << w.messageBox->toPlainText().toStdString();
    dlg.saveAnswers = {at("set/steep.set")};
    w.SavePresetsButton->click();
    ASSERT_TRUE(QFile::exists(at("set/steep.set")));
    const qsizetype before = panelSize(w);
    dlg.openAnswers = {at("set/steep.set")};
    w.LoadPresetsButton->click();
    const QString said = panelSince(w, before);
    EXPECT_EQ(said.count("Ink climb: The gray inks together rise by 23.2 % of full ink"), 1) << said.toStdString();
}

// A default preset that climbs says so at the start, as the first word on its curves.
TEST_F(EndPoints, TheStartSaysTheClimbOfTheDefaultPreset)
{
    QJsonObject preset = QJsonDocument::fromJson(readText(at("set/default.set"))).object();
    preset["L_min"] = 5.4;
    writeText(at("set/default.set"), QJsonDocument(preset).toJson());
    MainWindow w;
    ASSERT_EQ(w.L_min, 5.4);
    const QString panel = w.messageBox->toPlainText();
    EXPECT_EQ(panel.count("Ink climb: The gray inks together rise by 23.2 % of full ink"), 1) << panel.toStdString();
    EXPECT_FALSE(panel.contains("ERROR")) << panel.toStdString();
}


// Below 5 % of full ink a fifth of the rise is less than 1 % of full ink, and a line anew
// waits for 1 %: from the black point 6.5 (LK alone climbs by 3.08 % in the last level) to
// 6.2 the rise grows by more than a fifth but less than 1 %, and the panel stays silent; at
// 6.1 it has grown by more than 1 %, and the panel names it.
TEST_F(EndPoints, ASmallClimbIsSaidAgainOnlyOnceItMovesByOnePercent)
{
    MainWindow w;
    enter(w.ELmin, "6.5");
    ASSERT_EQ(w.messageBox->toPlainText().count("Ink climb:"), 1) << w.messageBox->toPlainText().toStdString();
    const double said = togetherRise(w, false);
    EXPECT_NEAR(said, 3.08, 0.005);

    qsizetype before = panelSize(w);
    enter(w.ELmin, "6.2");
    const double within = togetherRise(w, false);
    EXPECT_GT(within - said, 0.2 * said);
    EXPECT_LT(within - said, 1.0);
    EXPECT_FALSE(panelSince(w, before).contains("Ink climb:")) << panelSince(w, before).toStdString();

    before = panelSize(w);
    enter(w.ELmin, "6.1");
    const double beyond = togetherRise(w, false);
    EXPECT_GT(beyond - said, 1.0);
    const QString now = panelSince(w, before);
    EXPECT_EQ(now.count("Ink climb:"), 1) << now.toStdString();
    EXPECT_TRUE(now.contains(QStringLiteral("Ink climb: now %1 % of full ink between input levels 254 and 255.\n")
                                 .arg(riseAsSaid(beyond))))
        << now.toStdString();
}

// A climb said before the line's ERRORs is said again once the curves are whole: a black
// point darker than the black reaches is refused, and the one before it brings back the
// climb said before, at 23.2 % (the rise at the reach, 5.4).
TEST_F(EndPoints, TheClimbIsSaidAnewOnceTheCurvesAreWholeAgain)
{
    MainWindow w;
    enter(w.ELmin, "5.4");
    ASSERT_EQ(w.messageBox->toPlainText().count("Ink climb:"), 1) << w.messageBox->toPlainText().toStdString();
    enter(w.ELmin, "1.0");
    ASSERT_TRUE(w.curves_failed);
    const qsizetype before = panelSize(w);
    enter(w.ELmin, "5.4");
    const QString said = panelSince(w, before);
    EXPECT_EQ(said.count("The curves are whole again"), 1) << said.toStdString();
    EXPECT_EQ(said.count("Ink climb: The gray inks together rise by 23.2 % of full ink between input levels 254 and 255"),
              1)
        << said.toStdString();
}

// Curves without a gray channel's curve have their ERROR as the word on them: no climb is
// said while M's centre lies above its right node, though the black point is at the reach;
// once M has its curve again the climb is said with the curves whole.
TEST_F(EndPoints, NoClimbIsSaidWhileAGrayInkHasNoCurve)
{
    QJsonObject preset = QJsonDocument::fromJson(readText(at("set/default.set"))).object();
    preset["method"] = "free design";
    QJsonObject channels = preset["channels"].toObject();
    QJsonObject M = channels["M"].toObject();
    M["center"] = 70;
    M["right"] = 66;
    channels["M"] = M;
    preset["channels"] = channels;
    writeText(at("set/M out of order.set"), QJsonDocument(preset).toJson());

    MainWindow w;
    dlg.openAnswers = {at("set/M out of order.set")};
    w.LoadPresetsButton->click();
    ASSERT_EQ(w.presets_filename, at("set/M out of order.set"));
    ASSERT_FALSE(w.ch_M.ansatz_fault.isEmpty());
    qsizetype before = panelSize(w);
    enter(w.ELmin, "5.4");
    ASSERT_FALSE(w.ch_M.ansatz_fault.isEmpty());
    QString said = panelSince(w, before);
    EXPECT_TRUE(said.contains("ERROR:")) << said.toStdString();
    EXPECT_FALSE(said.contains("Ink climb:")) << said.toStdString();

    before = panelSize(w);
    enter(w.sliders.at("center").at("M_center")->spin, "60");
    ASSERT_TRUE(w.ch_M.ansatz_fault.isEmpty());
    said = panelSince(w, before);
    EXPECT_EQ(said.count("The curves are whole again"), 1) << said.toStdString();
    EXPECT_EQ(said.count("Ink climb:"), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("where LK climbs into the black")) << said.toStdString();
    EXPECT_LT(said.indexOf("The curves are whole again"), said.indexOf("Ink climb:")) << said.toStdString();
}

// "Load Calibration" says anew what it finds: with a free-design black that climbs by its
// own shape at the reach, the load sets the black point it had, 5.4, and the same curves
// climb as before; the panel says so after the load's lines.
TEST_F(EndPoints, ACalibrationLoadSaysTheClimbAnew)
{
    MainWindow w;
    choose(w.methodbox, QStringLiteral("free design"));
    enter(w.sliders.at("left").at("LK_left")->spin, "80");
    enter(w.sliders.at("amplitude").at("^LK_power")->spin, "1");
    enter(w.sliders.at("amplitude").at("LK_amplitude")->spin, "100");
    enter(w.ELmin, "5.4");
    ASSERT_TRUE(w.messageBox->toPlainText().contains("Ink climb:")) << w.messageBox->toPlainText().toStdString();
    const Curve LK = w.ch_LK.amount;
    const qsizetype before = panelSize(w);
    loadCalibration(w, "cal/R2880-gray8.cal");
    ASSERT_EQ(w.calibration_filename, at("cal/R2880-gray8.cal"));
    EXPECT_EQ(w.L_min, 5.4);
    EXPECT_TRUE((w.ch_LK.amount == LK).all());
    const QString said = panelSince(w, before);
    EXPECT_EQ(said.count("Ink climb:"), 1) << said.toStdString();
    EXPECT_LT(said.indexOf("has been loaded"), said.indexOf("Ink climb:")) << said.toStdString();
}

// With the correction on, the line names the black point from which the linearized curves,
// the ones a quad file holds, end without the climb: 6.4, where the curves as computed still
// climb (they end without it from 6.6 on).
TEST_F(EndPoints, TheLineNamesTheBlackPointOfTheLinearizedCurves)
{
    MainWindow w;
    enter(w.ELmin, "5.4");
    dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
    const qsizetype before = panelSize(w);
    choose(w.CorrectionBox, "linearization");
    ASSERT_EQ(w.correction, "linearize");
    const QString said = panelSince(w, before);
    EXPECT_EQ(said.count("Ink climb:"), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("in the linearized curves")) << said.toStdString();
    EXPECT_TRUE(said.contains("From L_min 6.4 up, the current settings end without the climb.")) << said.toStdString();

    expectEndsSmoothlyFrom(w, "6.3", "6.4");
    EXPECT_GT(togetherRise(w, false), 3.0);  // as computed, not yet
}

// A climb of about the size said is said anew where what the line says of it changes: the
// method that places the inks (and so the remedy), the ink that rises most, or whether the
// curves are the linearized ones. The rise itself moves by less than a fifth of the one said
// and less than 1 % where it is under 5 %. Another method or ink gets the whole line; the
// linearized curves of the same climb a short one, with the black point that mends them.
// (The place of the climb: the next test.)
TEST_F(EndPoints, TheClimbIsSaidAnewWhereItsLineWouldChange)
{
    const auto slider = [](MainWindow& w, const char* tab, const char* name, const char* value) {
        enter(w.sliders.at(tab).at(name)->spin, value);
    };
    const struct {
        const char* what;
        std::function<void(MainWindow&)> climb, change;
        const char* said;
        bool whole;
    } cases[] = {
        {"another method", [](MainWindow& w) { enter(w.ELmin, "5.4"); },
         [](MainWindow& w) { choose(w.methodbox, QStringLiteral("per channel map")); },
         "between input levels 254 and 255 (K 99.6 % to 100.0 %), where LK climbs into the black", true},
        {"another ink",
         [&](MainWindow& w) {
             choose(w.methodbox, QStringLiteral("free design"));
             for (const char* ink : {"M", "C"}) {
                 slider(w, "amplitude", qPrintable(QStringLiteral("%1_amplitude").arg(ink)), ink == std::string("M") ? "60" : "55");
                 slider(w, "left", qPrintable(QStringLiteral("%1_left").arg(ink)), "30");
                 slider(w, "center", qPrintable(QStringLiteral("%1_center").arg(ink)), "34");
             }
         },
         [&](MainWindow& w) { slider(w, "amplitude", "M_amplitude", "50"); }, "where C goes from", true},
        {"the linearized curves", [](MainWindow& w) { enter(w.ELmin, "6.1"); },
         [this](MainWindow& w) {
             dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
             choose(w.CorrectionBox, "linearization");
         },
         "of full ink in the linearized curves between input levels 254 and 255. From L_min 6.4 up, the current "
         "settings end without the climb.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        c.climb(w);
        const QString panel = w.messageBox->toPlainText();
        ASSERT_TRUE(panel.contains("Ink climb:")) << panel.toStdString();
        ASSERT_FALSE(panel.contains("ERROR")) << panel.toStdString();
        const double said = togetherRise(w, false);
        const qsizetype before = panelSize(w);
        c.change(w);
        const double now = togetherRise(w, w.correction == QLatin1String("linearize"));
        EXPECT_LE(std::fabs(now - said), std::max(1.0, 0.2 * said));
        const QString line = panelSince(w, before);
        EXPECT_EQ(line.count("Ink climb:"), 1) << line.toStdString();
        EXPECT_TRUE(line.contains(c.said)) << line.toStdString();
        const QString rise = riseAsSaid(now);
        EXPECT_TRUE(line.contains(c.whole ? "Ink climb: The gray inks together rise by " + rise + " % of full ink"
                                          : "Ink climb: now " + rise + " % of full ink"))
            << line.toStdString();
    }
}
// The panel's lines on the climb from `from` on, one per entry.
QStringList climbLines(const MainWindow& w, qsizetype from)
{
    return w.messageBox->toPlainText().mid(from).split('\n').filter(QRegularExpression("^Ink climb: "));
}


// The black point stepped down with the arrow key from 6.6 to the black's reach 5.4, twelve
// presses, as a printmaker probes the end: the climb is said in full once it passes 3 %, at
// 6.5, with the black point that mends it, and after that in short lines only, each time it
// has grown by more than a fifth (and 1 % of full ink), up to 23.2 % at 5.4. Stepped back up
// to 6.6, short lines as it shrinks, and once that it is gone. Each rise named is the one the
// curves have at that press.
TEST_F(EndPoints, ArrowStepsOfTheBlackPointSayTheSameClimbInShortLines)
{
    MainWindow w;
    ASSERT_EQ(w.ELmin->value(), 6.6);
    w.show();
    w.ELmin->setFocus();
    const auto press = [&](Qt::Key key) {
        for (int i = 0; i < 12; ++i) {
            const qsizetype before = panelSize(w);
            QTest::keyClick(w.ELmin, key);
            const QStringList said = climbLines(w, before);
            ASSERT_LE(said.size(), 1) << said.join('\n').toStdString();
            const QString rise = riseAsSaid(togetherRise(w, false));
            if (!said.isEmpty() && !said[0].contains("no more than")) {
                EXPECT_TRUE(said[0].contains(" " + rise + " % of full ink")) << said[0].toStdString();
            }
        }
    };
    qsizetype before = panelSize(w);
    press(Qt::Key_Down);
    // The arrows add 0.1 twelve times: 5.4 but for the noise of binary numbers.
    EXPECT_NEAR(w.L_min, 5.4, 1e-12);
    const auto now = [](const char* rise) {
        return QStringLiteral("Ink climb: now %1 % of full ink between input levels 254 and 255.").arg(rise);
    };
    EXPECT_EQ(climbLines(w, before),
              QStringList({"Ink climb: The gray inks together rise by 3.1 % of full ink between input levels 254 and 255 "
                           "(K 99.6 % to 100.0 %), where LK climbs into the black: the closer the black point lies to "
                           "what the inks reach, the steeper the ink climbs there. From L_min 6.6 up, the current "
                           "settings end without the climb.",
                           now("4.6"), now("6.0"), now("8.9"), now("12.0"), now("19.2"), now("23.2")}));
    saveGrab(w.messageBox, "end_points_arrow_steps");

    before = panelSize(w);
    press(Qt::Key_Up);
    EXPECT_NEAR(w.L_min, 6.6, 1e-12);
    EXPECT_EQ(climbLines(w, before),
              QStringList({now("12.0"), now("8.9"), now("6.0"), now("4.6"), now("3.3"),
                           "Ink climb: The gray inks together rise by no more than 3 % of full ink from one input "
                           "level to the next again: the steepest 2.8 %, between input levels 254 and 255 (K 99.6 % to "
                           "100.0 %)."}));
    EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR")) << w.messageBox->toPlainText().toStdString();
}

// The same climb said again names its remedy only where the remedy changed: with the
// correction on, the linearized curves end without the climb from 6.4 on, and the short line
// says so; with it off again, from 6.6 on; a black point stepped further then names the new
// rise alone.
TEST_F(EndPoints, AShortLineNamesTheRemedyOnlyWhereItChanged)
{
    MainWindow w;
    enter(w.ELmin, "5.4");
    ASSERT_EQ(climbLines(w, 0).size(), 1) << w.messageBox->toPlainText().toStdString();
    ASSERT_TRUE(climbLines(w, 0)[0].endsWith("From L_min 6.6 up, the current settings end without the climb."));
    const struct {
        const char* what;
        std::function<void(MainWindow&)> act;
        bool linearized;
        const char* said;  // %1: the rise
    } steps[] = {
        {"the correction on",
         [this](MainWindow& w) {
             dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
             choose(w.CorrectionBox, "linearization");
         },
         true,
         "Ink climb: now %1 % of full ink in the linearized curves between input levels 254 and 255. From L_min 6.4 "
         "up, the current settings end without the climb."},
        {"the correction off", [](MainWindow& w) { choose(w.CorrectionBox, "none"); }, false,
         "Ink climb: now %1 % of full ink between input levels 254 and 255. From L_min 6.6 up, the current settings "
         "end without the climb."},
        {"the black point a tenth up, twice", [](MainWindow& w) { enter(w.ELmin, "5.6"); }, false,
         "Ink climb: now %1 % of full ink between input levels 254 and 255."},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype before = panelSize(w);
        step.act(w);
        ASSERT_EQ(w.correction == QLatin1String("linearize"), step.linearized);
        const QString rise = riseAsSaid(togetherRise(w, step.linearized));
        EXPECT_EQ(climbLines(w, before), QStringList(QString::fromLatin1(step.said).arg(rise)))
            << panelSince(w, before).toStdString();
    }
}

// A climb in the middle said again names the end's remedy only where the black point it names
// changed, not where only the end's own rise did: with C a second black in free design, C's
// amplitude at 95 makes C climb by 3.82 % (said 3.8 %) at the black end, mended from L_min
// 26.5; at 95.5 by 3.61 % (3.6 %), mended from the same 26.5, and M's climb said again then
// names no remedy.
TEST_F(EndPoints, AClimbInTheMiddleSaidAgainNamesTheEndsRemedyOnlyWhereItsBlackPointChanged)
{
    MainWindow w;
    w.inkRow(w.ch_C.index).black->click();
    w.refresh_button->click();
    choose(w.methodbox, QStringLiteral("free design"));
    const auto set = [&w](const char* slider, const char* value) {
        const QString key = QString::fromLatin1(slider);
        const qsizetype before = panelSize(w);
        enter(w.sliders.at("amplitude").at(key)->spin, value);
        return climbLines(w, before);
    };
    set("M_amplitude", "100");
    enter(w.sliders.at("left").at("M_left")->spin, "30");
    const QString again = "Ink climb: now %1 % of full ink between input levels 82 and 83.";
    const struct {
        const char* slider;
        const char* value;
        double endRise;   // C's at the black end
        QStringList said;
    } steps[] = {
        {"C_amplitude", "95", 3.8155, {}},
        {"M_amplitude", "80", 3.8155,
         {again.arg("14.3") + " At the black end C climbs by 3.8 % too. From L_min 26.5 up, the current settings end "
                              "without the climb."}},
        {"M_amplitude", "100", 3.8155, {again.arg("17.9")}},
        {"C_amplitude", "95.5", 3.6082, {}},
        {"M_amplitude", "80", 3.6082, {again.arg("14.3")}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.slider) + " " + step.value);
        EXPECT_EQ(set(step.slider, step.value).join('\n').toStdString(), step.said.join('\n').toStdString());
        EXPECT_EQ(climbsOf(w).atEnd.ink, &w.ch_C);
        EXPECT_NEAR(climbsOf(w).atEnd.rise, step.endRise, 0.0005);
    }
}

// A climb in the middle said in plain words: in "per channel map" LK's left node at 86.7 makes
// LK start with a jump from no ink to a quarter of full ink in one level, before the black end
// it carries from there on; no black point mends that.
TEST_F(EndPoints, AJumpOfTheBlackIsSaidInPlainWords)
{
    MainWindow w;
    w.show();
    QTest::qWait(400);  // the start's animated click
    choose(w.methodbox, QStringLiteral("per channel map"));
    const qsizetype before = panelSize(w);
    enter(w.sliders.at("left").at("LK_left")->spin, "86.7");
    EXPECT_EQ(w.ch_LK.left, 86.7);
    // LK's curve: nothing up to level 221 (K 86.7 %), a quarter of full ink at 222.
    EXPECT_EQ(w.ch_LK.amount[221], 0);
    EXPECT_NEAR(w.ch_LK.amount[222], 25.6, 0.05);
    EXPECT_EQ(climbLines(w, before),
              QStringList("Ink climb: The gray inks together rise by 25.6 % of full ink between input levels 221 and "
                          "222 (K 86.7 % to 87.1 %), where LK goes from 0.0 % to 25.6 % of full ink. That is before "
                          "the black end, which LK carries from input level 222 on. No black point mends a climb "
                          "there: move the nodes of LK under the Left, Center and Right tabs."))
        << panelSince(w, before).toStdString();
    QCoreApplication::processEvents();
    w.messageBox->verticalScrollBar()->setValue(w.messageBox->verticalScrollBar()->maximum());
    saveGrab(w.messageBox, "end_points_black_jump");
}

// Two blacks, C ticked as a second black in the Ink tab and applied: the line on a free-design
// M climbing in the middle says that C and LK carry the black end, and names the end's own
// climb, C's, with the black point from which the settings end without it.
TEST_F(EndPoints, TwoBlacksCarryTheBlackEnd)
{
    MainWindow w;
    w.inkRow(w.ch_C.index).black->click();
    w.refresh_button->click();
    ASSERT_TRUE(w.ch_C.black && w.ch_LK.black);
    ASSERT_EQ(w.blacks.size(), 2u);
    choose(w.methodbox, QStringLiteral("free design"));
    const qsizetype before = panelSize(w);
    enter(w.sliders.at("amplitude").at("M_amplitude")->spin, "100");
    enter(w.sliders.at("left").at("M_left")->spin, "30");
    EXPECT_NEAR(w.ch_M.amount[82], 39.5, 0.05);
    EXPECT_NEAR(w.ch_M.amount[83], 57.6, 0.05);
    const QStringList said = climbLines(w, before);
    ASSERT_FALSE(said.isEmpty()) << panelSince(w, before).toStdString();
    EXPECT_EQ(said.back().toStdString(),
              "Ink climb: The gray inks together rise by 17.9 % of full ink between input levels 82 and 83 (K 32.2 % "
              "to 32.5 %), where M goes from 39.5 % to 57.6 % of full ink. That is before the black end, which C and "
              "LK carry from input level 87 on. No black point mends a climb there: change the nodes of M (Left, "
              "Center and Right tabs) or its amplitude (Amplitude tab). At the black end C climbs by 4.3 % too. From "
              "L_min 25.9 up, the current settings end without the climb.");
    EXPECT_FALSE(said.back().contains("rises most")) << said.back().toStdString();
    EXPECT_EQ(riseAsSaid(togetherRise(w, false)), "17.9");
    const endpoints::Climbs c = climbsOf(w);
    EXPECT_EQ(c.endFrom, 87);
    EXPECT_EQ(c.atEnd.ink, &w.ch_C);
    // The black point named: a tenth below it the black end still climbs.
    expectEndsSmoothlyFrom(w, "25.8", "25.9");
}

// With LK, the only black, unticked in the Ink tab, "Apply Channels" is refused; the curves on
// hand were computed with LK as the black, and the line judges them so: turning the
// correction on names the black point 6.4 from which their linearized curves end without the
// climb, not the roles ticked since (with no black, no black point would be found). Once the
// black point is typed again the curves are computed with no black: no end stretch to judge,
// and the panel says nothing of the climb, neither that a black point cannot mend it nor that
// the inks rise by no more than 3 % again, while LK climbs by 23 %.
TEST_F(EndPoints, TheLineJudgesTheRolesThatComputedTheCurves)
{
    MainWindow w;
    choose(w.methodbox, QStringLiteral("per channel map"));
    enter(w.ELmin, "5.4");
    ASSERT_EQ(climbLines(w, 0).size(), 1) << w.messageBox->toPlainText().toStdString();
    w.inkRow(w.ch_LK.index).black->click();
    ASSERT_FALSE(w.ch_LK.black);
    w.refresh_button->click();
    EXPECT_EQ(dlg.warnings, QStringList("You need to define at least one ink as BLACK."));
    dlg.warnings.clear();
    ASSERT_EQ(w.blacks, std::vector<Kanal*>{&w.ch_LK});

    qsizetype before = panelSize(w);
    dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
    choose(w.CorrectionBox, "linearization");
    QStringList said = climbLines(w, before);
    ASSERT_EQ(said.size(), 1) << panelSince(w, before).toStdString();
    EXPECT_TRUE(said[0].endsWith("in the linearized curves between input levels 254 and 255. From L_min 6.4 up, the "
                                 "current settings end without the climb."))
        << said[0].toStdString();
    choose(w.CorrectionBox, "none");

    before = panelSize(w);
    for (const char* Lmin : {"5.5", "5.4"})
        enter(w.ELmin, Lmin);
    EXPECT_TRUE(w.blacks.empty());
    EXPECT_GT(togetherRise(w, false), 23);
    // Curves without a black still climb, and the line says so once, naming no black point:
    // none ends curves that have no black end.
    // At 5.5 in full, at 5.4 in short.
    said = climbLines(w, before);
    ASSERT_EQ(said.size(), 2) << panelSince(w, before).toStdString();
    EXPECT_EQ(said[1], "Ink climb: now 23.2 % of full ink between input levels 254 and 255.");
    EXPECT_TRUE(said[0].startsWith("Ink climb: The gray inks together rise by 19.2 % of full ink between input levels "
                                   "254 and 255 (K 99.6 % to 100.0 %), where LK goes from "))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].endsWith(" of full ink. No gray ink in use has the black role, so no black point is named "
                                 "that ends the curves without the climb: tick BLACK for an ink in the Ink tab and "
                                 "click \"Apply Channels\"."))
        << said[0].toStdString();
    EXPECT_FALSE(panelSince(w, before).contains("ERROR")) << panelSince(w, before).toStdString();
    // Given the black role again, the same climb is one of the black end: said in full.
    before = panelSize(w);
    w.inkRow(w.ch_LK.index).black->click();
    w.refresh_button->click();
    said = climbLines(w, before);
    ASSERT_EQ(said.size(), 1) << panelSince(w, before).toStdString();
    EXPECT_TRUE(said[0].contains("where LK climbs into the black")) << said[0].toStdString();
}

// Where no end point mends a climb at the end, the line says so toward the far end: on the
// negative preset a free-design K from its left node 80 on climbs into the white by its own
// shape, 3.11 % of full ink in the last level, and no paper white between this one and the
// black point ends the curves without it (a few of them tried below).
TEST_F(EndPoints, NoPaperWhiteMendsANegativeBlackClimbingByItsShape)
{
    MainWindow w;
    negative(w);
    choose(w.methodbox, QStringLiteral("free design"));
    const qsizetype before = panelSize(w);
    enter(w.sliders.at("left").at("K_left")->spin, "80");
    EXPECT_EQ(riseAsSaid(togetherRise(w, false)), "3.1");
    EXPECT_EQ(climbLines(w, before),
              QStringList("Ink climb: The gray inks together rise by 3.1 % of full ink between input levels 254 and 255 "
                          "(K 99.6 % to 100.0 %), where K climbs into the white: the closer the paper white lies to "
                          "what the inks reach, the steeper the ink climbs there. No paper white between this one and "
                          "the black point ends the current settings without it."))
        << panelSince(w, before).toStdString();
    for (const char* L_pap : {"80", "50", "20"}) {
        SCOPED_TRACE(L_pap);
        enter(w.ELpap, L_pap);
        ASSERT_FALSE(w.curves_failed);
        EXPECT_FALSE(climbsOf(w).endsSmoothly());
    }
}

// LK's left node at 99.7 makes LK jump from no ink to its full amount in the last level
// alone: the last step is no step of the black end (LK carries no ink where it starts), so the
// line names no black end, and what shapes LK in the method in force: in "free design" a
// black's left node, amplitude and exponent, for its tabs show no centre or right node.
TEST_F(EndPoints, AJumpOfTheBlackInTheLastLevel)
{
    const struct {
        const char* method;
        const char* line;
    } cases[] = {
        {"per channel map",
         "Ink climb: The gray inks together rise by %1 % of full ink between input levels 254 and 255 (K 99.6 % to "
         "100.0 %), where LK goes from 0.0 % to 52.3 % of full ink. No black point mends a climb there: move the nodes "
         "of LK under the Left, Center and Right tabs."},
        {"free design",
         "Ink climb: The gray inks together rise by %1 % of full ink between input levels 254 and 255 (K 99.6 % to "
         "100.0 %), where LK goes from 0.0 % to 52.3 % of full ink. No black point mends a climb there: change the "
         "Left node of LK (Left tab), or its amplitude or exponent (Amplitude tab)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        MainWindow w;
        choose(w.methodbox, QString::fromLatin1(c.method));
        const qsizetype before = panelSize(w);
        enter(w.sliders.at("left").at("LK_left")->spin, "99.7");
        EXPECT_EQ(w.ch_LK.amount[254], 0);
        EXPECT_NEAR(w.ch_LK.amount[255], 52.3, 0.05);
        EXPECT_EQ(climbsOf(w).endFrom, 256);
        EXPECT_EQ(climbLines(w, before), QStringList(QString::fromLatin1(c.line).arg(riseAsSaid(togetherRise(w, false)))))
            << panelSince(w, before).toStdString();
    }
}

// The forms of line a word keeps.
constexpr int kAtEnd = static_cast<int>(endpoints::ClimbLine::Form::atEnd);
constexpr int kMiddle = static_cast<int>(endpoints::ClimbLine::Form::middle);
constexpr int kMiddleEndClimbs = static_cast<int>(endpoints::ClimbLine::Form::middleEndClimbs);

// A word on a climb as the watch keeps it once the line is said.
MainWindow::InkClimbWord climbWord(bool atEnd, int level, const char* ink, double rise,
                                   const char* context = "auto\npositive", bool linearized = false, int form = kAtEnd,
                                   const char* remedy = "From L_min 6.6 up, the current settings end without the climb.")
{
    MainWindow::InkClimbWord word;
    word.said = true;
    word.atEnd = atEnd;
    word.level = level;
    word.ink = QString::fromLatin1(ink);
    word.rise = rise;
    word.context = QString::fromLatin1(context);
    word.linearized = linearized;
    word.form = form;
    word.remedy = QString::fromLatin1(remedy);
    return word;
}

// Which climb a line names, as a table: the same one where only the rise moves within a fifth
// of the one said (and 1 % of full ink) and the level within 10; another where it moves
// further, into or out of the end stretch, to another ink, method or mode, or to the
// linearized curves; none before anything is said.
TEST(InkClimbWord, TheLineNamesTheSameClimbOnly)
{
    using Word = MainWindow::InkClimbWord;
    const Word said = climbWord(true, 254, "LK", 10.0);
    const struct {
        const char* what;
        Word now;
        bool same;
    } cases[] = {
        {"the same", said, true},
        {"a fifth more", climbWord(true, 254, "LK", 12.0), true},
        {"beyond a fifth", climbWord(true, 254, "LK", 12.01), false},
        {"a fifth less", climbWord(true, 254, "LK", 8.0), true},
        {"ten levels away", climbWord(true, 244, "LK", 10.0), true},
        {"eleven levels away", climbWord(true, 243, "LK", 10.0), false},
        {"out of the end stretch", climbWord(false, 254, "LK", 10.0), false},
        {"another ink", climbWord(true, 254, "C", 10.0), false},
        {"another method", climbWord(true, 254, "LK", 10.0, "free design\npositive"), false},
        {"linearized", climbWord(true, 254, "LK", 10.0, "auto\npositive", true), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(said.names(c.now), c.same) << c.what;
    // Below 5 % the rise moves by 1 % of full ink before it counts.
    const Word small = climbWord(true, 254, "LK", 4.0);
    EXPECT_TRUE(small.names(climbWord(true, 254, "LK", 5.0)));
    EXPECT_FALSE(small.names(climbWord(true, 254, "LK", 5.01)));
    EXPECT_FALSE(Word{}.names(said));
    // A word on nothing said names nothing, not even a climb that matches it in all else.
    Word unsaid = said;
    unsaid.said = false;
    EXPECT_FALSE(unsaid.names(said));
}

// Which climb said again gets a short line, as a table: the same ink, context and form of
// line, at the end wherever its level, or in the middle within 10 levels of the place said;
// its rise, the curves it is judged on and its remedy may have changed. None before anything
// is said.
TEST(InkClimbWord, AShortLineIsForTheSameClimbOnly)
{
    using Word = MainWindow::InkClimbWord;
    const Word end = climbWord(true, 254, "LK", 10.0);
    const Word middle = climbWord(false, 100, "M", 10.0, "free design\npositive", false, kMiddle, "No black point mends");
    const struct {
        const char* what;
        const Word& said;
        Word now;
        bool same;
    } cases[] = {
        {"at the end, the rise doubled", end, climbWord(true, 254, "LK", 20.0), true},
        {"at the end, twenty levels away", end, climbWord(true, 234, "LK", 10.0), true},
        {"at the end, linearized", end, climbWord(true, 254, "LK", 10.0, "auto\npositive", true), true},
        {"at the end, another black point named", end,
         climbWord(true, 254, "LK", 10.0, "auto\npositive", false, kAtEnd, "From L_min 6.4 up"), true},
        {"at the end, another ink", end, climbWord(true, 254, "C", 10.0), false},
        {"at the end, another method", end, climbWord(true, 254, "LK", 10.0, "per channel map\npositive"), false},
        {"at the end, another mode", end, climbWord(true, 254, "LK", 10.0, "auto\nnegative"), false},
        {"from the end into the middle", end, climbWord(false, 254, "LK", 10.0, "auto\npositive", false, kMiddle), false},
        {"in the middle, ten levels away", middle,
         climbWord(false, 110, "M", 20.0, "free design\npositive", false, kMiddle, "No black point mends"), true},
        {"in the middle, eleven levels away", middle,
         climbWord(false, 111, "M", 20.0, "free design\npositive", false, kMiddle, "No black point mends"), false},
        {"in the middle, now with the end's own climb", middle,
         climbWord(false, 100, "M", 20.0, "free design\npositive", false, kMiddleEndClimbs, "LK\nFrom L_min 7.0 up"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.said.sameClimb(c.now), c.same) << c.what;
    Word unsaid = end;
    unsaid.said = false;
    EXPECT_FALSE(unsaid.sameClimb(end));
}

// A climb of another ink beside a black that has begun to print is that ink's own, not the
// end's: the estimates stay where the end inks end without a climb. On paper a free-design M
// of amplitude 100 between 30 and 34 beside LK from 30 on leaves the black point 6.6; on
// the negative preset an LLK of the same shape beside K leaves the paper white 90.3.
TEST_F(EndPoints, AClimbBesideTheBlackLeavesTheEstimatesAtTheEnd)
{
    const auto slider = [](MainWindow& w, const char* tab, const QString& name, const char* value) {
        enter(w.sliders.at(tab).at(name)->spin, value);
    };
    const auto narrowClimb = [&](MainWindow& w, const QString& ink) {
        choose(w.methodbox, QStringLiteral("free design"));
        slider(w, "amplitude", ink + "_amplitude", "100");
        slider(w, "left", ink + "_left", "30");
        slider(w, "center", ink + "_center", "34");
    };
    {
        MainWindow w;
        narrowClimb(w, "M");
        slider(w, "left", "LK_left", "30");
        const endpoints::Climbs c = climbsOf(w);
        EXPECT_EQ(c.steepest.ink, &w.ch_M);
        EXPECT_FALSE(c.steepestAtEnd());
        EXPECT_GT(w.ch_LK.amount[c.steepest.level], 0);  // LK prints there already
        loadCalibration(w, "cal/R2880-gray8.cal");
        EXPECT_EQ(w.L_min, 6.6);
        EXPECT_FALSE(w.messageBox->toPlainText().contains("No black point between")) << w.messageBox->toPlainText().toStdString();
    }
    {
        MainWindow w;
        negative(w);
        narrowClimb(w, "LLK");
        const endpoints::Climbs c = climbsOf(w);
        EXPECT_EQ(c.steepest.ink, &w.ch_LLK);
        EXPECT_FALSE(c.steepestAtEnd());
        EXPECT_GT(w.ch_K.amount[c.steepest.level], 0);  // K prints there already
        loadCalibration(w, "cal/R2880-gray8-negative.cal");
        EXPECT_EQ(w.L_pap, 90.3);
        EXPECT_FALSE(w.messageBox->toPlainText().contains("No paper white between")) << w.messageBox->toPlainText().toStdString();
    }
}

}  // namespace

namespace {

// A toner or gloss box ticked for LK, the only black, in the Ink tab takes LK out of the gray
// inks only at the next recomputation: the curves on hand still end with LK as their black.
// With L_min 5.4 and the correction then turned on, the short line names the black point 6.4
// from which their linearized curves end without the climb, as with no box ticked; searched
// with the boxes as ticked, no gray ink would have the black role, and no black point would
// be named.
TEST_F(EndPoints, ATonerOrGlossBoxTickedSinceLeavesTheBlackOfTheCurvesOnHand)
{
    const struct {
        const char* box;
        bool toner;
    } boxes[] = {{"toner", true}, {"gloss", false}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        MainWindow w;
        enter(w.ELmin, "5.4");
        ASSERT_EQ(climbLines(w, 0).size(), 1) << w.messageBox->toPlainText().toStdString();
        (b.toner ? w.inkRow(w.ch_LK.index).toner : w.inkRow(w.ch_LK.index).gloss)->click();
        ASSERT_TRUE(b.toner ? w.ch_LK.toner : w.ch_LK.gloss);
        ASSERT_EQ(w.blacks, std::vector<Kanal*>{&w.ch_LK});
        const qsizetype before = panelSize(w);
        dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
        choose(w.CorrectionBox, "linearization");
        ASSERT_EQ(w.correction, "linearize");
        EXPECT_EQ(climbLines(w, before).join('\n').toStdString(),
                  QStringLiteral("Ink climb: now %1 % of full ink in the linearized curves between input levels 254 "
                                 "and 255. From L_min 6.4 up, the current settings end without the climb.")
                      .arg(riseAsSaid(togetherRise(w, true)))
                      .toStdString());
    }
}

}  // namespace

namespace {

// A digital negative without a black: K's BLACK box unticked on the negative preset. The white
// end is the one the blacks carry, and without one no paper white ends it: "Load
// Calibration" keeps the paper white 90.3, at which the curves end with the gray inks rising
// by 2.97 % of full ink at most, and says so, as the black point is kept on paper. It does not
// set the paper white to what K reaches, 91.2, where K would climb by 5.1 % in the last level,
// claiming that no paper white below ends the white without a climb. The black point, what the
// negative prints where it holds no ink, is estimated as ever.
TEST_F(EndPoints, ANegativeWithoutABlackKeepsItsPaperWhiteOnLoadCalibration)
{
    MainWindow w;
    negative(w);
    choose(w.methodbox, QStringLiteral("per channel map"));
    w.inkRow(w.ch_K.index).black->click();
    ASSERT_FALSE(w.ch_K.black);
    ASSERT_EQ(w.L_pap, 90.3);
    const qsizetype before = panelSize(w);
    loadCalibration(w, "cal/R2880-gray8-negative.cal");
    const QString said = panelSince(w, before);
    EXPECT_EQ(w.calibration_filename, at("cal/R2880-gray8-negative.cal"));
    EXPECT_TRUE(w.blacks.empty());
    EXPECT_EQ(w.L_pap, 90.3);
    EXPECT_EQ(w.L_min, 15.9);
    EXPECT_FALSE(said.contains("No paper white between")) << said.toStdString();
    EXPECT_FALSE(said.contains("ERROR")) << said.toStdString();
    EXPECT_TRUE(said.contains("has been loaded. Please check the minimum lightness L_min and adjust it if necessary. "
                              "Currently, the value for L_min is an estimate. L_pap is kept at 90.3, not estimated: no "
                              "gray ink in use has the black role, so no black carries the white end.\n"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("L_pap is an estimate")) << said.toStdString();
    // The curves kept end without a climb: K, the densest, rises by 2.97 % in the last level.
    EXPECT_LT(togetherRise(w, false), 3.0);
    EXPECT_NEAR(togetherRise(w, false), 2.97, 0.005);
    EXPECT_FALSE(said.contains("Ink climb:")) << said.toStdString();
}

}  // namespace

namespace {

// With the correction on, a climb in the middle is said of the linearized curves, the ones a
// quad file holds: in "per channel map" LK's left node at 86.7 makes the linearized LK jump
// from no ink to 16.1 % of full ink between input levels 219 and 220 (K 219/2.55 = 85.9 % to
// 86.3 %), where LK as computed has no ink yet (it starts at 222). The black end climbs in the
// linearized curves too, and the black point named ends them without it.
TEST_F(EndPoints, AClimbInTheMiddleOfTheLinearizedCurvesSaysWhatTheyDo)
{
    MainWindow w;
    choose(w.methodbox, QStringLiteral("per channel map"));
    dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
    choose(w.CorrectionBox, "linearization");
    ASSERT_EQ(w.correction, "linearize");
    const qsizetype before = panelSize(w);
    enter(w.sliders.at("left").at("LK_left")->spin, "86.7");
    EXPECT_EQ(w.ch_LK.amount_corr[219], 0);
    EXPECT_NEAR(w.ch_LK.amount_corr[220], 16.06, 0.005);
    EXPECT_EQ(w.ch_LK.amount[219], 0);
    EXPECT_EQ(w.ch_LK.amount[220], 0);
    EXPECT_EQ(riseAsSaid(togetherRise(w, true)), "16.1");
    EXPECT_EQ(climbLines(w, before).join('\n').toStdString(),
              "Ink climb: The gray inks together rise by 16.1 % of full ink in the linearized curves between input "
              "levels 219 and 220 (K 85.9 % to 86.3 %), where LK goes from 0.0 % to 16.1 % of full ink. That is before "
              "the black end, which LK carries from input level 220 on. No black point mends a climb there: move the "
              "nodes of LK under the Left, Center and Right tabs. At the black end LK climbs by 9.7 % too. From L_min "
              "7.6 up, the current settings end without the climb.");
    expectEndsSmoothlyFrom(w, "7.5", "7.6");
}

// A climb in the middle of a digital negative is said toward its white end: on the negative
// preset a free-design LLK of amplitude 100 from its left node 30 jumps from 26.3 % to 99.9 %
// of full ink between input levels 45 and 46, before the white end that K, the densest ink,
// carries from input level 88 on; no paper white mends it.
TEST_F(EndPoints, AClimbInTheMiddleOfANegativeIsBeforeItsWhiteEnd)
{
    MainWindow w;
    negative(w);
    choose(w.methodbox, QStringLiteral("free design"));
    enter(w.sliders.at("amplitude").at("LLK_amplitude")->spin, "100");
    const qsizetype before = panelSize(w);
    enter(w.sliders.at("left").at("LLK_left")->spin, "30");
    EXPECT_NEAR(w.ch_LLK.amount[45], 26.3, 0.05);
    EXPECT_NEAR(w.ch_LLK.amount[46], 99.9, 0.05);
    EXPECT_EQ(climbLines(w, before).join('\n').toStdString(),
              "Ink climb: The gray inks together rise by 74.1 % of full ink between input levels 45 and 46 (K 17.6 % "
              "to 18.0 %), where LLK goes from 26.3 % to 99.9 % of full ink. That is before the white end, which K "
              "carries from input level 88 on. No paper white mends a climb there: change the nodes of LLK (Left, "
              "Center and Right tabs) or its amplitude (Amplitude tab).");
    EXPECT_EQ(climbsOf(w).endFrom, 88);
}

}  // namespace
