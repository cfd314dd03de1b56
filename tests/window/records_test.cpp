// What the program starts a printmaker with and what it records: a black that ends without a
// climb to full ink (the shipped default, a calibration fitted from the raw files), the
// preset a quad file and its log name, and a Files area that shows one state whichever way
// the window came to show it.
#include "../reader/support.h"
#include "MainWindow.h"
#include "user_input.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <array>
#include <functional>

namespace {

// Cancels every choice that has no scripted answer; a warning box would be a fault.
struct RecordDialogs : ScriptedDialogs {
    QStringList warnings;
    void warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
};

class Records : public WindowWithDialogs<RecordDialogs> {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(dlg.warnings.isEmpty()) << dlg.warnings.join('\n').toStdString();
        WindowWithDialogs<RecordDialogs>::TearDown();
    }

protected:
    QString at(const QString& relative) const { return dir.filePath(relative); }

    // "Ton Vera" under quad/<name> with the log ticked; the quad's and the log's text.
    std::pair<QString, QString> tonVera(MainWindow& w, const QString& name)
    {
        if (!w.checkLog->isChecked())
            w.checkLog->click();
        dlg.saveAnswers = {at("quad/" + name + ".quad")};
        EXPECT_FALSE(QFile::exists(at("quad/" + name + ".quad")));
        w.Tonvera->click();
        return {QString::fromUtf8(readText(at("quad/" + name + ".quad"))),
                QString::fromUtf8(readText(at("quad/" + name + ".log")))};
    }
    // The Preset line of the quad file and of its log, which must say the same.
    QString presetLine(MainWindow& w, const QString& name)
    {
        const auto [quad, log] = tonVera(w, name);
        const QString fromQuad = lineAfter(quad, "# Preset: ");
        EXPECT_EQ(lineAfter(log, "Preset: ").toStdString(), fromQuad.toStdString());
        return fromQuad;
    }
    static QString lineAfter(const QString& text, const QString& key)
    {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.startsWith(key))
                return line.mid(key.size());
        return QStringLiteral("(no line \"%1\")").arg(key);
    }
    // The shipped calibration with `channel`'s Linf changed, written under `relative`.
    void shippedCalibrationWith(const QString& relative, const QString& channel, double Linf)
    {
        QJsonObject cal = QJsonDocument::fromJson(readText(at("cal/R2880-gray8.cal"))).object();
        QJsonObject channels = cal["channels"].toObject();
        QJsonObject ink = channels[channel].toObject();
        ink["Linf"] = Linf;
        channels[channel] = ink;
        cal["channels"] = channels;
        writeText(at(relative), QJsonDocument(cal).toJson());
    }
    void save(MainWindow& w, const QString& relative)
    {
        dlg.saveAnswers = {at(relative)};
        w.SavePresetsButton->click();
    }
    void load(MainWindow& w, const QString& path)
    {
        dlg.openAnswers = {path};
        w.LoadPresetsButton->click();
    }
};

// The same of the curves a quad file holds (0 to 65535 for full ink).
double largestRise(const QString& quad)
{
    double rise = 0;
    int previous = -1;
    for (const QString& line : quad.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty()) {
            previous = line.endsWith(QLatin1String(" curve")) ? -1 : previous;
            continue;
        }
        const int value = line.toInt();
        if (previous >= 0)
            rise = std::max(rise, (value - previous) / 655.35);
        previous = value;
    }
    return rise;
}

QString curveValues(const QString& quad)
{
    QStringList out;
    for (const QString& line : quad.split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1Char('#')))
            out << line;
    return out.join(QLatin1Char('\n'));
}

// The shipped default preset ends the black without a climb: at the black point 6.6 no gray
// channel's ink rises by more than 3 % of full ink from one level to the next (LK's last
// step, 2.85 %), where the darkest black LK reaches, 5.4, gave a rise of 23 % in the last
// level. The sample quad is what the start computes, and holds the same.
TEST_F(Records, TheShippedDefaultStartsWithoutAClimb)
{
    MainWindow w;
    EXPECT_EQ(w.ELmin->value(), 6.6);
    EXPECT_EQ(w.L_min, 6.6);
    EXPECT_LE(largestRise(w), 3.0);
    EXPECT_NEAR(largestRise(w), 2.85, 0.005);
    const QString sample = QString::fromUtf8(readText(at("quad/R2880-gray8-sample.quad")));
    EXPECT_LE(largestRise(sample), 3.0);
    const auto [quad, log] = tonVera(w, "start");
    EXPECT_EQ(curveValues(quad), curveValues(sample));
    EXPECT_EQ(lineAfter(log, "L_min: "), "6.6");
    saveGrab(&w, "records_shipped_default");
}

// "Calibrate" on the shipped raw lightness files, then "Load Calibration" of what it wrote:
// the estimated black point ends the black within 3 % a level, and a tenth lower would not.
// A black point the user types is kept, down to what the ink reaches.
TEST_F(Records, ACalibrationFittedFromTheRawFilesEndsTheBlackWithoutAClimb)
{
    MainWindow w;
    dlg.dirAnswers = {at("raw")};
    dlg.saveAnswers = {at("cal/fitted.cal")};
    w.findChild<QPushButton*>("FitInk")->click();
    ASSERT_TRUE(QFile::exists(at("cal/fitted.cal"))) << w.messageBox->toPlainText().toStdString();
    enter(w.ELmin, "5.5");
    ASSERT_EQ(w.L_min, 5.5);
    ASSERT_GT(largestRise(w), 3.0);

    dlg.openAnswers = {at("cal/fitted.cal")};
    w.SelectCalibrationButton->click();
    const QString panel = w.messageBox->toPlainText();
    EXPECT_TRUE(panel.contains("Please check the minimum lightness L_min and adjust it if necessary. Currently, the "
                               "value for L_min is an estimate."))
        << panel.toStdString();
    EXPECT_FALSE(panel.contains("ERROR:")) << panel.toStdString();
    const double estimate = w.L_min;
    EXPECT_EQ(w.ELmin->value(), estimate);
    EXPECT_GT(estimate, 5.5);
    EXPECT_LT(estimate, 8.0);
    EXPECT_LE(largestRise(w), 3.0);

    const double lower = std::round((estimate - 0.1) * 10) / 10;
    enter(w.ELmin, QString::number(lower, 'f', 1));
    EXPECT_EQ(w.L_min, lower) << "the typed black point is the user's";
    EXPECT_GT(largestRise(w), 3.0) << "the estimate is not the lowest black point within 3 %";
}

// Save under a new name, then "Ton Vera": the Preset field, the quad file and its log name
// the file saved, and the settings in force are its own.
TEST_F(Records, APresetSavedUnderANewNameIsTheOneTheQuadNames)
{
    MainWindow w;
    EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators("set/default.set"));
    choose(w.Etarget, "gamma");
    save(w, "set/gamma16.set");
    ASSERT_TRUE(QFile::exists(at("set/gamma16.set")));
    EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators("set/gamma16.set"));
    EXPECT_EQ(presetLine(w, "gamma16").toStdString(), "set/gamma16.set");
    // A cancelled Save keeps the name it had.
    dlg.saveAnswers.clear();
    w.SavePresetsButton->click();
    EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators("set/gamma16.set"));
    EXPECT_EQ(presetLine(w, "gamma16 again").toStdString(), "set/gamma16.set");
}

// The Preset line says whether the settings in force are those of the preset it names, as
// Save would write them now against what the file held when it was loaded or saved. A
// change undone, and the Log File box, which changes no curve, are no change.
TEST_F(Records, ThePresetLineSaysWhetherTheSettingsChangedSinceTheLoadOrSave)
{
    const struct {
        const char* name;
        std::function<void(MainWindow&)> steps;
        const char* line;
    } cases[] = {
        {"as started", [](MainWindow&) {}, "set/default.set"},
        {"Ink Load 30", [](MainWindow& w) { enter(w.E_inkload, "30"); },
         "set/default.set (changed since it was loaded)"},
        {"Ink Load 30, then 20 again",
         [](MainWindow& w) {
             enter(w.E_inkload, "30");
             enter(w.E_inkload, "20");
         },
         "set/default.set"},
        {"L_min 7.0", [](MainWindow& w) { enter(w.ELmin, "7.0"); },
         "set/default.set (changed since it was loaded)"},
        {"the target gamma", [](MainWindow& w) { choose(w.Etarget, "gamma"); },
         "set/default.set (changed since it was loaded)"},
        // The preset's own calibration estimates its own black point: the settings are the
        // preset's again.
        {"L_min 8.0, then the preset's calibration loaded again",
         [this](MainWindow& w) {
             enter(w.ELmin, "8.0");
             dlg.openAnswers = {at("cal/R2880-gray8.cal")};
             w.SelectCalibrationButton->click();
             EXPECT_EQ(w.L_min, 6.6);
         },
         "set/default.set"},
        {"another calibration loaded",
         [this](MainWindow& w) {
             shippedCalibrationWith("cal/other.cal", "LK", 5.2);
             dlg.openAnswers = {at("cal/other.cal")};
             w.SelectCalibrationButton->click();
             EXPECT_EQ(w.ch_LK.Linf, 5.2);
         },
         "set/default.set (changed since it was loaded)"},
        {"saved, then Ink Load 25",
         [this](MainWindow& w) {
             enter(w.E_inkload, "30");
             save(w, "set/mine.set");
             enter(w.E_inkload, "25");
         },
         "set/mine.set (changed since it was saved)"},
        {"saved, changed, then loaded again",
         [this](MainWindow& w) {
             save(w, "set/mine.set");
             enter(w.E_inkload, "25");
             load(w, at("set/mine.set"));
         },
         "set/mine.set"},
        {"changed, then a cancelled Load",
         [this](MainWindow& w) {
             enter(w.E_inkload, "30");
             dlg.openAnswers.clear();
             w.LoadPresetsButton->click();
         },
         "set/default.set (changed since it was loaded)"},
        {"changed, then a refused Load",
         [this](MainWindow& w) {
             enter(w.E_inkload, "30");
             writeText(at("set/broken.set"), "{\"format\": ");
             load(w, at("set/broken.set"));
             EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR:"));
         },
         "set/default.set (changed since it was loaded)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.steps(w);
        EXPECT_EQ(presetLine(w, QString::fromUtf8(c.name)).toStdString(), c.line);
        EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators(QString::fromUtf8(c.line).section(' ', 0, 0)));
    }
}

// With the correction "none" the Files area shows no linearization file and no patch count,
// however it came to show them: the correction box, a calibration load, a preset load and
// the start; the log, written beside the quad file, names none either.
TEST_F(Records, WithTheCorrectionNoneTheFilesAreaShowsNoLinearization)
{
    const auto expectNone = [](MainWindow& w, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(w.LinearizationFile->text(), "n.a.");
        EXPECT_EQ(w.NoPatchesBox->text(), "n.a.");
        EXPECT_EQ(w.correction, "none");
    };
    {
        MainWindow w;
        dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
        choose(w.CorrectionBox, "linearization");
        EXPECT_EQ(w.LinearizationFile->text(), QDir::toNativeSeparators("lin/R2880-gray8-linear.dat"));
        EXPECT_EQ(w.NoPatchesBox->text(), "21");
        choose(w.CorrectionBox, "none");
        expectNone(w, "the correction box");
        dlg.openAnswers = {at("cal/R2880-gray8.cal")};
        w.SelectCalibrationButton->click();
        ASSERT_TRUE(w.messageBox->toPlainText().contains("has been loaded"));
        expectNone(w, "a calibration load");
        const auto [quad, log] = tonVera(w, "uncorrected");
        EXPECT_TRUE(quad.contains("# Curves: as computed\n"));
        EXPECT_EQ(lineAfter(log, "Linearization: "), "n.a.");
        save(w, "set/none.set");
        ASSERT_TRUE(QFile::exists(at("set/none.set")));
        load(w, at("set/none.set"));
        expectNone(w, "a preset load");
    }
    // A preset whose file is named beside the correction "none" starts without it.
    QFile::remove(at("set/default.set"));
    ASSERT_TRUE(QFile::copy(at("set/none.set"), at("set/default.set")));
    MainWindow started;
    expectNone(started, "the start");
}

// The custom target starts from the points the linear target left, which the black point
// 6.6 puts between the tenths its sliders show (87.42 at K=10): it is computed with them as
// the sliders show them, and a preset saved then loads back with nothing to round and the
// same curves.
TEST_F(Records, TheCustomTargetIsComputedWithItsPointsAsTheirSlidersShowThem)
{
    MainWindow w;
    ASSERT_NEAR(w.CT[1], 87.42, 1e-9);
    choose(w.Etarget, "custom");
    EXPECT_EQ(w.CT[1], 87.4);
    EXPECT_EQ(w.sliders.at("custom").at("K=10_custom")->value(), 87.4);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(w.CT[i], std::round(w.CT[i] * 10) / 10) << i;
    save(w, "set/custom.set");
    MainWindow again;
    const qsizetype before = again.messageBox->toPlainText().size();
    load(again, at("set/custom.set"));
    const QString added = again.messageBox->toPlainText().mid(before);
    EXPECT_FALSE(added.contains("have been rounded")) << added.toStdString();
    for (size_t i = 0; i < w.gcs.size(); ++i)
        EXPECT_TRUE(((again.gcs[i]->amount - w.gcs[i]->amount).abs() < 1e-12).all()) << w.gcs[i]->name.toStdString();
}

// A calibration whose darkest ink is none of the inks in use (K, neither gray nor black,
// reaching L* 1.3 at full ink) is estimated from the curves the black inks can make: the
// black points darker than LK reaches give none and are passed over.
TEST_F(Records, ACalibrationWhoseDarkestInkIsNotInUseIsEstimatedFromTheBlack)
{
    shippedCalibrationWith("cal/dark K.cal", "K", 1.0);
    MainWindow w;
    ASSERT_FALSE(w.ch_K.gray || w.ch_K.black);
    enter(w.ELmin, "8.0");
    dlg.openAnswers = {at("cal/dark K.cal")};
    w.SelectCalibrationButton->click();
    const QString panel = w.messageBox->toPlainText();
    EXPECT_FALSE(panel.contains("ERROR:")) << panel.toStdString();
    EXPECT_EQ(w.calibration_filename, at("cal/dark K.cal"));
    EXPECT_EQ(w.ch_K.Linf, 1.0);
    EXPECT_EQ(w.L_min, 6.6);
}

// Started on the starter preset built into the program, because the user's default preset
// cannot be used: the quad file and its log name it as the window does, and a change since.
TEST_F(Records, AStartOnTheBuiltInStarterPresetIsNamedAndItsChangesToo)
{
    writeText(at("set/default.set"), "{\"format\": ");
    {
        MainWindow w;
        EXPECT_EQ(w.PresetsFile->text(), "(built-in starter preset)");
        EXPECT_EQ(presetLine(w, "starter").toStdString(), "(built-in starter preset)");
    }
    MainWindow w;
    enter(w.E_inkload, "30");
    EXPECT_EQ(presetLine(w, "starter changed").toStdString(), "(built-in starter preset) (changed since it was loaded)");
}

// The smoothing span changes the linearized curves: logs written with two spans say so in
// their "Smoothing span" line, and their other settings lines and tables are the same but for
// the largest amounts, which are those of the linearized curves each file holds.
TEST_F(Records, TheLogNamesTheSmoothingSpanOfTheLinearization)
{
    MainWindow w;
    dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
    choose(w.CorrectionBox, "linearization");
    choose(w.CorrectionTypeBox, "moving averages");
    ASSERT_EQ(w.correction, "linearize");
    enter(w.ESmoothingSpan, "60");
    const auto [quad60, log60] = tonVera(w, "span60");
    enter(w.ESmoothingSpan, "25");
    const auto [quad25, log25] = tonVera(w, "span25");
    EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR:")) << w.messageBox->toPlainText().toStdString();
    ASSERT_NE(curveValues(quad60), curveValues(quad25));

    EXPECT_EQ(lineAfter(log60, "Smoothing span: ").toStdString(), "60");
    EXPECT_EQ(lineAfter(log25, "Smoothing span: ").toStdString(), "25");
    const QStringList lines60 = log60.split(QLatin1Char('\n')), lines25 = log25.split(QLatin1Char('\n'));
    ASSERT_EQ(lines60.size(), lines25.size());
    // A table row without its last column, the largest amount.
    const auto settings = [](const QString& line) {
        return line.contains(QLatin1Char('\t')) ? line.section(QLatin1Char('\t'), 0, -2) : line;
    };
    QStringList differing;
    for (qsizetype i = 0; i < lines60.size(); ++i)
        if (settings(lines60[i]) != settings(lines25[i]))
            differing << lines60[i].section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(differing.join(", ").toStdString(), "Quad file, Smoothing span");
    for (const auto& [quad, log] : {std::pair{quad60, log60}, std::pair{quad25, log25}})
        for (const Kanal* k : w.printerChannels) {
            int top = 0;
            bool in = false;
            for (const QString& line : quad.split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1Char('#')))
                    in = line == "# " + k->name + " curve";
                else if (in && !line.isEmpty())
                    top = std::max(top, line.toInt());
            }
            QString cell;
            for (const QString& line : log.split(QLatin1Char('\n')))
                if (line.startsWith(k->name + QLatin1Char('\t')))
                    cell = line.section(QLatin1Char('\t'), -1);
            EXPECT_NEAR(cell.toDouble(), top / 655.35, 0.5 / 655.35) << k->name.toStdString();
        }

    // Both files name the linearization file in force.
    for (const QString& quad : {quad60, quad25})
        EXPECT_EQ(lineAfter(quad, "# Linearization: ").toStdString(), "lin/R2880-gray8-linear.dat");
    EXPECT_EQ(lineAfter(log60, "Linearization: ").toStdString(), "lin/R2880-gray8-linear.dat");
}

// In negative mode the curves are made with the negative lightness models: the log's table
// lists those of every channel, as the records hold them, and not the positive ones.
TEST_F(Records, ANegativeLogListsTheNegativeModels)
{
    MainWindow w;
    dlg.openAnswers = {at("set/negative.set")};
    choose(w.selectModeBox, "Digital Negative");
    ASSERT_EQ(w.mode, "negative");
    ASSERT_FALSE(w.messageBox->toPlainText().contains("ERROR:")) << w.messageBox->toPlainText().toStdString();
    const auto [quad, log] = tonVera(w, "negative");
    EXPECT_TRUE(quad.contains("\n# Mode: negative\n"));

    const QStringList lines = log.split(QLatin1Char('\n'));
    const qsizetype head = lines.indexOf(QRegularExpression("^channel\t.*"));
    ASSERT_GE(head, 0) << log.toStdString();
    const QStringList columns = lines[head].split(QLatin1Char('\t'));
    const QStringList models{"A_N", "n_N", "gam_N", "Lmin_N", "Lmax_N"};
    EXPECT_EQ(columns.mid(columns.indexOf("power") + 1, 5).join(' ').toStdString(), "A_N n_N gam_N Lmin_N Lmax_N");
    for (const char* positive : {"s", "n", "Linf"})
        EXPECT_FALSE(columns.contains(positive)) << positive;
    ASSERT_EQ(static_cast<size_t>(lines.size()), head + 1 + w.printerChannels.size() + 1);  // rows, final newline
    for (size_t r = 0; r < w.printerChannels.size(); ++r) {
        const Kanal* k = w.printerChannels[r];
        const QStringList row = lines[head + 1 + static_cast<qsizetype>(r)].split(QLatin1Char('\t'));
        ASSERT_EQ(row.value(0).toStdString(), k->name.toStdString());
        const double held[] = {k->A_N, k->n_N, k->gam_N, k->Lmin_N, k->Lmax_N};
        for (qsizetype m = 0; m < models.size(); ++m) {
            bool ok = false;
            EXPECT_EQ(QLocale::c().toDouble(row.value(columns.indexOf(models[m])), &ok), held[m])
                << k->name.toStdString() << " " << models[m].toStdString();
            EXPECT_TRUE(ok);
        }
    }
}

}  // namespace
