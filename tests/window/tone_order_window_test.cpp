// The predicted print judged as a printmaker would, through the real window: a quad file whose
// prediction turns lighter toward the black is written only when the user says so, and the
// panel says when the predicted order breaks and when it holds again.
#include "preset_fixture.h"
#include "user_input.h"

#include "FloatSlider.h"
#include "screens.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Chooses a method as the method box does.
void chooseMethod(MainWindow& w, const char* method)
{
    const int index = w.methodbox->findText(QString::fromLatin1(method));
    ASSERT_GE(index, 0) << method;
    w.methodbox->setCurrentIndex(index);
    Q_EMIT w.methodbox->activated(index);
}

// Chooses a correction as the correction box does.
void correction(MainWindow& w, const char* choice)
{
    const int index = w.CorrectionBox->findText(QString::fromLatin1(choice));
    ASSERT_GE(index, 0) << choice;
    w.CorrectionBox->setCurrentIndex(index);
    Q_EMIT w.CorrectionBox->activated(index);
}

FloatSliderWithSpin* slider(MainWindow& w, const char* tab, const char* key)
{
    return w.sliders.at(QString::fromLatin1(tab)).at(QString::fromLatin1(key)).data();
}

// The panel's lines that say something of the tone order, and of the curves.
const QStringList kToneOrderLines = {"WARNING: Predicted tone reversal", "Tone order: Predicted tone order"};
const QStringList kCurveLines = {"ERROR:", "Curves:"};

QStringList linesOf(const QString& panel, const QStringList& starts)
{
    QStringList found;
    for (const QString& line : panel.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (std::any_of(starts.begin(), starts.end(), [&](const QString& s) { return line.startsWith(s); }))
            found << line;
    return found;
}

QString newest(const QString& panel, const QStringList& starts)
{
    const QStringList found = linesOf(panel, starts);
    return found.isEmpty() ? QString() : found.last();
}

class ToneOrderWindow : public Presets {
protected:
    // "Ton Vera" with the name quad/<name> ready; the file's bytes, empty where none was written.
    QByteArray tonVera(MainWindow& w, const QString& name)
    {
        const QString path = dir.filePath("quad/" + name);
        QFile::remove(path);
        QFile::remove(QString(path).replace(".quad", ".log"));
        dlg.saveAnswers = QStringList{path};
        dlg.questions.clear();
        dlg.questionDefaults.clear();
        w.Tonvera->click();
        return readBytes(path);
    }
    static QString panel(const MainWindow& w) { return w.messageBox->toPlainText(); }
    // Correction "linearization" chosen in its box, the file answered in the chooser.
    void linearizeWith(MainWindow& w, const QString& file)
    {
        dlg.openAnswers = QStringList{dir.filePath(file)};
        const int linearization = w.CorrectionBox->findText("linearization");
        w.CorrectionBox->setCurrentIndex(linearization);
        Q_EMIT w.CorrectionBox->activated(linearization);
    }

    // "PK & MK" with the toner LLK on, its points rising to 50 % at the black, and a fitted
    // floor of LLK below L* 0; the log switch on.
    QString tonerBelowZero()
    {
        return presetFile("toner_below_zero.set", [](QJsonObject& o) {
            o["inkType"] = "PK & MK";
            o["Toner"] = 1;
            o["LogFile"] = 1;
            o["YS"] = QJsonArray{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
            setChannel(o, "LLK", {{"Linf", -20}});
        });
    }

    // The shipped test print with its 50 % patch measured 7 L* too light: the piecewise
    // linear correction adds so much ink just below that patch that the corrected curves
    // swap tones, where the polynomial fit smooths it out.
    QString chartWithALightPatch()
    {
        QFile in(dir.filePath("lin/R2880-gray8-linear.dat"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        EXPECT_TRUE(text.contains("\n50.00\t53.55\t"));
        text.replace("\n50.00\t53.55\t", "\n50.00\t60.55\t");
        const QString path = dir.filePath("lin/light_patch.dat");
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        return path;
    }
};

// Written without a question where the prediction keeps the order; asked about, with the
// levels, the rise and the channels, where it does not. No writes nothing; Yes writes the
// quad file and its log, each naming the reversal.
TEST_F(ToneOrderWindow, AQuadWhosePredictionTurnsLighterIsWrittenOnlyKnowingly)
{
    const struct {
        const char* name;
        std::function<void(MainWindow&)> set;
        const char* asked;  // what the question and the panel name; empty: no question
        const char* header;
    } cases[] = {
        {"Ink Load 20", [](MainWindow& w) { enter(w.E_inkload, "20"); }, "", ""},
        {"Ink Load 30", [](MainWindow& w) { enter(w.E_inkload, "30"); }, "", ""},
        {"Ink Load 35", [](MainWindow& w) { enter(w.E_inkload, "35"); },
         "Predicted tone reversal: toward the black the predicted print turns lighter again by 1.5 L* between "
         "input levels 198 and 203 (K 77.6 % to 79.6 %); the curves of C and LK change most there.",
         "# Warning: predicted tone reversal of 1.5 L* between input levels 198 and 203"},
        {"Ink Load 40", [](MainWindow& w) { enter(w.E_inkload, "40"); },
         "Predicted tone reversal: toward the black the predicted print turns lighter again by 4.0 L* between "
         "input levels 202 and 205 (K 79.2 % to 80.4 %); the curves of C and LK change most there.",
         "# Warning: predicted tone reversal of 4.0 L* between input levels 202 and 205"},
        {"L_pap 15", [](MainWindow& w) { enter(w.ELpap, "15"); }, "Prediction out of range", "# Warning: "},
        // Out of range with every tone darker than the one before: asked all the same.
        {"a toner floor below L* 0", [this](MainWindow& w) { load(w, tonerBelowZero()); },
         "Prediction out of range: the lightness prediction for ink type \"PK & MK\" with the method \"auto\" gives "
         "L* -2.1 at input level 255 (K 100.0 %), darker than L* 0",
         "# Warning: lightness prediction out of range (L* -2.1 at input level 255)"},
        {"a custom target that turns lighter by the user's choice",
         [](MainWindow& w) {
             const int custom = w.Etarget->findText("custom");
             w.Etarget->setCurrentIndex(custom);
             Q_EMIT w.Etarget->activated(custom);
             w.sliders.at("custom").at("K=50_custom")->setValue(65);  // K 50 lighter than K 40
         },
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        w.checkLog->setChecked(true);
        c.set(w);
        ASSERT_FALSE(w.curves_failed) << panel(w).toStdString();
        const bool asks = std::string(c.asked).size() > 0;
        const qsizetype before = panel(w).size();
        const QByteArray declined = tonVera(w, "declined.quad");
        if (!asks) {
            EXPECT_TRUE(dlg.questions.isEmpty()) << dlg.questions.join('\n').toStdString();
            EXPECT_FALSE(declined.isEmpty()) << panel(w).toStdString();
            // The bump the user drew makes the inks climb, which the panel said: the file
            // records that, and nothing of the tone order.
            EXPECT_EQ(declined.count("# Warning"), declined.count("# Warning: ink climb of "));
            EXPECT_EQ(declined.contains("# Warning"), panel(w).contains("Ink climb: The gray inks together rise by"));
            continue;
        }
        ASSERT_EQ(dlg.questions.size(), 1);
        EXPECT_EQ(dlg.questionDefaults, QList{QMessageBox::No}) << "Return must not write";
        EXPECT_TRUE(dlg.questions[0].contains(QString::fromUtf8(c.asked))) << dlg.questions[0].toStdString();
        EXPECT_TRUE(dlg.questions[0].endsWith("Write the quad file anyway?"));
        EXPECT_TRUE(declined.isEmpty()) << "No writes nothing";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("quad/declined.log")));
        const QString said = panel(w).mid(before);
        EXPECT_TRUE(said.contains("Quad file: Nothing was written, for the ")) << said.toStdString();
        EXPECT_FALSE(said.contains("has been written"));

        dlg.questionAnswers = {QMessageBox::Yes};
        const QByteArray accepted = tonVera(w, "accepted.quad");
        ASSERT_FALSE(accepted.isEmpty()) << panel(w).toStdString();
        EXPECT_TRUE(accepted.contains(QByteArray(c.header))) << accepted.left(400).toStdString();
        const QByteArray log = readBytes(dir.filePath("quad/accepted.log"));
        EXPECT_TRUE(log.contains("Warning: ")) << log.left(400).toStdString();
        EXPECT_TRUE(panel(w).contains("has been written with a ")) << panel(w).toStdString();
        if (std::string(c.name) == "Ink Load 40")
            saveGrab(w.messageBox, "tone_order_written_knowingly");
    }
}

// A linearization file far from the target (one ink's ramp) is asked about before the name,
// as the reversal is: the panel's warning, No the default; No writes nothing and says so; Yes
// writes the quad file and its log, each naming the departure. The shipped test print is
// written without a question, and so is the far file once the correction is off again: it
// stays loaded but corrects nothing that is written.
TEST_F(ToneOrderWindow, ALinearizationFarFromTheTargetIsWrittenOnlyKnowingly)
{
    const QString departure = "departure of the linearization file \"LK.dat\" from the target by 55.5 L* at the 30 % "
                              "patch";
    const struct {
        const char* file;
        const char* then;  // the correction chosen after the load, if any
        bool asks;
        const char* curves;  // the quad file's header line on them
    } cases[] = {{"raw/LK.dat", nullptr, true, "# Curves: linearized"},
                 {"lin/R2880-gray8-linear.dat", nullptr, false, "# Curves: linearized"},
                 {"raw/LK.dat", "none", false, "# Curves: as computed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.then ? std::string(", then ") + c.then : std::string()));
        MainWindow w;
        w.checkLog->setChecked(true);
        linearizeWith(w, c.file);
        if (c.then)
            correction(w, c.then);
        ASSERT_EQ(w.No_samples, 21);
        ASSERT_FALSE(panel(w).contains("ERROR")) << panel(w).toStdString();
        const qsizetype before = panel(w).size();
        const QByteArray declined = tonVera(w, "declined.quad");
        if (!c.asks) {
            EXPECT_TRUE(dlg.questions.isEmpty()) << dlg.questions.join('\n').toStdString();
            EXPECT_TRUE(declined.contains(c.curves)) << panel(w).toStdString();
            EXPECT_FALSE(declined.contains("# Warning"));
            EXPECT_TRUE(panel(w).mid(before).contains("has been written. Log file:")) << panel(w).toStdString();
            continue;
        }
        ASSERT_EQ(dlg.questions.size(), 1);
        EXPECT_EQ(dlg.questionDefaults, QList{QMessageBox::No}) << "Return must not write";
        EXPECT_EQ(dlg.questions[0],
                  "Linearization far from the target: The linearization file \"LK.dat\" departs from the target by "
                  "55.5 L* at the 30 % patch (patch 7 of 21: measured L* 14.0, target L* 69.5): this file does not "
                  "look like a test print of the current curves; the correction will move ink by up to 126 levels."
                  "\n\nWrite the quad file anyway?");
        EXPECT_TRUE(declined.isEmpty()) << "No writes nothing";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("quad/declined.log")));
        EXPECT_EQ(panel(w).mid(before).trimmed(), "Quad file: Nothing was written, for the " + departure + ".");

        dlg.questionAnswers = {QMessageBox::Yes};
        const QByteArray accepted = tonVera(w, "accepted.quad");
        ASSERT_FALSE(accepted.isEmpty()) << panel(w).toStdString();
        // LK's ramp moves LK's ink into a climb at the black, which the panel said: recorded
        // after the departure, unasked.
        const QString climb = "ink climb of 5.1 % of full ink in the linearized curves between input levels 254 and 255";
        EXPECT_EQ(accepted.count("# Warning"), 2);
        EXPECT_TRUE(accepted.contains(("\n# Warning: " + departure + "\n# Warning: " + climb + "\n").toUtf8()))
            << accepted.left(400).toStdString();
        EXPECT_TRUE(accepted.contains(c.curves));
        const QByteArray log = readBytes(dir.filePath("quad/accepted.log"));
        EXPECT_TRUE(log.contains(("\nWarning: " + departure + "\nWarning: " + climb + "\n").toUtf8()))
            << log.left(400).toStdString();
        EXPECT_TRUE(panel(w).contains("\" has been written with a " + departure + " and with an " + climb + ". Log file:"))
            << panel(w).toStdString();
    }
}

// Where the linearized curves also reverse, one question names both, and Yes writes a header
// line for each.
TEST_F(ToneOrderWindow, AReversalAndADepartureAreAskedAboutInOneQuestion)
{
    const QString reversal = "predicted tone reversal of 3.9 L* between input levels 229 and 230";
    const QString departure = "departure of the linearization file \"LK.dat\" from the target by 55.5 L* at the 30 % "
                              "patch";
    MainWindow w;
    w.checkLog->setChecked(true);
    enter(w.E_inkload, "40");
    linearizeWith(w, "raw/LK.dat");
    ASSERT_FALSE(panel(w).contains("ERROR")) << panel(w).toStdString();
    const qsizetype before = panel(w).size();
    EXPECT_TRUE(tonVera(w, "declined.quad").isEmpty()) << "No writes nothing";
    ASSERT_EQ(dlg.questions.size(), 1);
    EXPECT_EQ(dlg.questionDefaults, QList{QMessageBox::No}) << "Return must not write";
    const QString asked = dlg.questions[0];
    EXPECT_TRUE(asked.startsWith("Predicted tone reversal and linearization far from the target: Predicted tone "
                                 "reversal: toward the black the predicted print turns lighter again by 3.9 L* "
                                 "between input levels 229 and 230 (K 89.8 % to 90.2 %) of the linearized curves"))
        << asked.toStdString();
    EXPECT_TRUE(asked.endsWith("\n\nThe prediction is a model, not a measurement.\n\nThe linearization file \"LK.dat\" "
                               "departs from the target by 55.5 L* at the 30 % patch (patch 7 of 21: measured L* 14.0, "
                               "target L* 69.5): this file does not look like a test print of the current curves; the "
                               "correction will move ink by up to 126 levels.\n\nWrite the quad file anyway?"))
        << asked.toStdString();
    EXPECT_EQ(panel(w).mid(before).trimmed(),
              "Quad file: Nothing was written, for the " + reversal + " and the " + departure + ".");

    dlg.questionAnswers = {QMessageBox::Yes};
    const QByteArray accepted = tonVera(w, "accepted.quad");
    EXPECT_EQ(dlg.questions.size(), 1);
    EXPECT_TRUE(accepted.contains(("\n# Warning: " + reversal + "\n# Warning: " + departure + "\n").toUtf8()))
        << accepted.left(500).toStdString();
    const QByteArray log = readBytes(dir.filePath("quad/accepted.log"));
    EXPECT_TRUE(log.contains(("\nWarning: " + reversal + "\nWarning: " + departure + "\n").toUtf8()))
        << log.left(500).toStdString();
    EXPECT_TRUE(panel(w).contains("\" has been written with a " + reversal + " and with a " + departure +
                                  " and with an ink climb of 5.1 % of full ink in the linearized curves between input "
                                  "levels 254 and 255. Log file:"))
        << panel(w).toStdString();
}

// The shipped negative preset, as a user picks it with "Digital Negative", is written without
// a question: its predicted print keeps the order in the negative's own direction.
TEST_F(ToneOrderWindow, TheShippedNegativePresetIsWrittenWithoutAQuestion)
{
    MainWindow w;
    dlg.openAnswers = QStringList{dir.filePath("set/negative.set")};
    const int negative = w.selectModeBox->findText("Digital Negative");
    w.selectModeBox->setCurrentIndex(negative);
    Q_EMIT w.selectModeBox->activated(negative);
    ASSERT_EQ(w.mode, "negative");
    EXPECT_FALSE(panel(w).contains("WARNING")) << panel(w).toStdString();
    const QByteArray quad = tonVera(w, "negative.quad");
    EXPECT_TRUE(dlg.questions.isEmpty()) << dlg.questions.join('\n').toStdString();
    EXPECT_TRUE(quad.contains("# Mode: negative"));
}

// The panel says it once when the order breaks, not at every step while it stays broken
// within 1 L* of the size it named, again where the size moves further, and once when it
// holds again; in "auto" it names the nearest Ink Load that holds.
TEST_F(ToneOrderWindow, ThePanelSaysItOnceWhenItBreaksAndOnceWhenItHoldsAgain)
{
    MainWindow w;
    for (const char* load : {"35", "36", "35", "36"})  // 1.51 and 1.98 L*
        enter(w.E_inkload, load);
    EXPECT_EQ(panel(w).count("WARNING: Predicted tone reversal"), 1) << panel(w).toStdString();
    EXPECT_TRUE(panel(w).contains("In \"auto\" the Ink Load (Ink tab) places the inks: at 32 the predicted order "
                                  "holds."))
        << panel(w).toStdString();
    enter(w.E_inkload, "37");  // 2.54 L*, more than 1 L* from the 1.51 L* said
    enter(w.E_inkload, "36");
    const QString text = panel(w);
    EXPECT_EQ(linesOf(text, kToneOrderLines).size(), 2) << text.toStdString();
    EXPECT_TRUE(newest(text, kToneOrderLines).contains("by 2.5 L* between input levels 200 and 204"))
        << text.toStdString();
    enter(w.E_inkload, "32");
    enter(w.E_inkload, "20");
    const QString after = panel(w).mid(text.size());
    EXPECT_EQ(after.count("Tone order: Predicted tone order holds again"), 1) << after.toStdString();
    EXPECT_FALSE(after.contains("WARNING")) << after.toStdString();
}

// The line names what to change through the controls the method shows: in "per channel map"
// the nodes of the channels, in "free design" also the amplitudes, and for a black only its
// Left node and exponent.
TEST_F(ToneOrderWindow, TheRemedyNamesTheControlsOfTheMethodInForce)
{
    const struct {
        const char* method;
        const char* target;
        const char* remedy;
    } cases[] = {
        {"free design", "linear",
         "Change the nodes of C (Left, Center and Right tabs) or its amplitude (Amplitude tab), and the Left node or "
         "the exponent of LK."},
        {"per channel map", "gamma", "Move the nodes of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        MainWindow w;
        const int method = w.methodbox->findText(c.method);
        w.methodbox->setCurrentIndex(method);
        Q_EMIT w.methodbox->activated(method);
        const int target = w.Etarget->findText(c.target);
        w.Etarget->setCurrentIndex(target);
        Q_EMIT w.Etarget->activated(target);
        const QString text = panel(w);
        EXPECT_EQ(text.count("WARNING: Predicted tone reversal"), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.remedy))) << text.toStdString();
        EXPECT_FALSE(text.contains("Ink Load (Ink tab)")) << text.toStdString();
    }
}

// The line on the prediction leaving the range of paper white and black is said once while
// it stays outside within 1 L* of the L* it named, anew where that moves further, and once
// when it lies within again.
TEST_F(ToneOrderWindow, TheRangeLineIsSaidOnceWhenLeftAndOnceWhenWithinAgain)
{
    MainWindow w;
    const qsizetype start = panel(w).size();
    const QString outside = "WARNING: Prediction out of range";
    const QString within = "within the paper white and black again";
    for (const char* paper : {"15", "16", "15.5", "15"}) {
        enter(w.ELpap, paper);
        ASSERT_TRUE(w.judge_written_curves().outside) << paper;
    }
    EXPECT_EQ(panel(w).mid(start).count(outside), 1) << panel(w).mid(start).toStdString();
    EXPECT_EQ(panel(w).mid(start).count(within), 0);
    for (const char* paper : {"96.4", "95"}) {
        enter(w.ELpap, paper);
        ASSERT_FALSE(w.judge_written_curves().outside) << paper;
    }
    EXPECT_EQ(panel(w).mid(start).count(within), 1) << panel(w).mid(start).toStdString();
    enter(w.ELpap, "15");
    EXPECT_EQ(panel(w).mid(start).count(outside), 2) << panel(w).mid(start).toStdString();
    enter(w.ELpap, "13");  // L* 14.65, more than 1 L* from the 16.15 said
    EXPECT_EQ(panel(w).mid(start).count(outside), 3) << panel(w).mid(start).toStdString();
    EXPECT_TRUE(newest(panel(w), {outside}).contains("gives L* 14.6 at input level 183 (K 71.8 %), lighter than the "
                                                     "paper (L* 13.0) by more than 0.5"))
        << panel(w).mid(start).toStdString();
}

// Loading a test print and choosing another correction type change the curves the quad file
// holds without a recomputation of the inks: the panel says at once that the corrected
// curves break the order, and that they hold it again.
TEST_F(ToneOrderWindow, ALinearizationIsJudgedAsSoonAsItChangesTheCurves)
{
    MainWindow w;
    const qsizetype start = panel(w).size();
    const QString breaks = "WARNING: Predicted tone reversal";
    const QString holds = "Tone order: Predicted tone order holds again";
    dlg.openAnswers = QStringList{chartWithALightPatch()};
    choose(w.CorrectionBox, "linearization");
    ASSERT_EQ(w.correction, "linearize");
    QString said = panel(w).mid(start);
    EXPECT_EQ(said.count(breaks), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("of the linearized curves")) << said.toStdString();

    choose(w.CorrectionTypeBox, "6th order poly fit");
    said = panel(w).mid(start);
    EXPECT_EQ(said.count(holds), 1) << said.toStdString();
    choose(w.CorrectionTypeBox, "piecewise linear");
    said = panel(w).mid(start);
    EXPECT_EQ(said.count(breaks), 2) << said.toStdString();
    EXPECT_EQ(said.count(holds), 1);
}

// In "auto" the Ink Load places the inks, but not the correction or the toner curve laid over
// them: where no Ink Load near keeps the order, the advice names what else is in force, and
// only that: not a file loaded with the correction off, nor a toner curve the reversal does
// not involve.
TEST_F(ToneOrderWindow, TheAutoAdviceNamesTheCorrectionAndTheTonerInForce)
{
    const QString none = "no Ink Load within 40 of this one keeps the predicted order: check ";
    const struct {
        const char* name;
        std::function<void(MainWindow&)> change;
        const char* check;
    } cases[] = {
        {"linearized with a patch 7 L* too light",
         [this](MainWindow& w) {
             dlg.openAnswers = QStringList{chartWithALightPatch()};
             choose(w.CorrectionBox, "linearization");
         },
         "the linearization file and the Correction Type, and L_pap, L_min and the target."},
        {"the toner LLK raised at K 90",
         [](MainWindow& w) {
             w.checkToner->click();
             w.sliders.at("toner").at("K=90_toner")->setValue(50);
         },
         "the toner curve (Toner tab), and L_pap, L_min and the target."},
        {"a linearization file loaded, the correction then \"none\", L_pap 15",
         [this](MainWindow& w) {
             dlg.openAnswers = QStringList{dir.filePath("lin/R2880-gray8-linear.dat")};
             correction(w, "linearization");
             correction(w, "none");
             enter(w.ELpap, "15");
         },
         "L_pap, L_min and the target."},
        // The reversal lies in LK alone.
        {"the toner on, L_pap 15",
         [](MainWindow& w) {
             w.checkToner->click();
             ASSERT_EQ(w.Toner, 1);
             enter(w.ELpap, "15");
         },
         "L_pap, L_min and the target."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.change(w);
        const QString line = newest(panel(w), kToneOrderLines);
        EXPECT_TRUE(line.endsWith(none + QString::fromUtf8(c.check))) << line.toStdString();
    }
}

// Reset puts back the nodes stored with the method: the order they kept holds again, said at
// once, and a later break is said again.
TEST_F(ToneOrderWindow, ResetIsJudgedAtOnce)
{
    MainWindow w;
    choose(w.methodbox, "per channel map");
    const qsizetype start = panel(w).size();
    const QString breaks = "WARNING: Predicted tone reversal";
    const QString holds = "Tone order: Predicted tone order holds again";
    FloatSliderWithSpin* right = w.sliders.at("right").at("C_right").data();
    const double stored = w.ch_C.right;
    right->setValue(95);
    EXPECT_EQ(panel(w).mid(start).count(breaks), 1) << panel(w).mid(start).toStdString();

    w.reset_button->click();
    ASSERT_DOUBLE_EQ(w.ch_C.right, stored);
    EXPECT_EQ(panel(w).mid(start).count(holds), 1) << panel(w).mid(start).toStdString();
    right->setValue(95);
    EXPECT_EQ(panel(w).mid(start).count(breaks), 2) << panel(w).mid(start).toStdString();
}

// The toner is judged as the quad file holds it: the light LLK raised at K 90 alone lightens
// the dark tones and the question names it; linearized, the toner is read at the tone each
// level prints, as the gray inks are, and the reversal moves with it.
TEST_F(ToneOrderWindow, TheTonerIsJudgedAsTheFileHoldsIt)
{
    MainWindow w;
    w.checkToner->click();
    ASSERT_EQ(w.Toner, 1);
    w.sliders.at("toner").at("K=90_toner")->setValue(50);
    EXPECT_TRUE(tonVera(w, "toner.quad").isEmpty());
    ASSERT_EQ(dlg.questions.size(), 1);
    EXPECT_TRUE(dlg.questions[0].contains("by 7.6 L* between input levels 204 and 231 (K 80.0 % to 90.6 %); the "
                                          "curves of LLK and LK change most there."))
        << dlg.questions[0].toStdString();

    dlg.openAnswers = QStringList{dir.filePath("lin/R2880-gray8-linear.dat")};
    choose(w.CorrectionBox, "linearization");
    ASSERT_EQ(w.correction, "linearize");
    EXPECT_TRUE(tonVera(w, "linearized.quad").isEmpty());
    ASSERT_EQ(dlg.questions.size(), 1);
    EXPECT_TRUE(dlg.questions[0].contains("by 7.5 L* between input levels 200 and 230 (K 78.4 % to 90.2 %) of the "
                                          "linearized curves; the curves of LLK and LK change most there."))
        << dlg.questions[0].toStdString();
}

// A change that alters what the line would say says it again, once, of the state it leaves:
// another size, another method (whose remedy names other controls), a load (of a preset, by
// the button or the mode box, or of a calibration).
TEST_F(ToneOrderWindow, TheNewestLineIsTrueOfTheStateShown)
{
    const QString at35 = presetFile("inkload35.set", [](QJsonObject& o) { o["inkload"] = 35; });
    const QString at40 = presetFile("inkload40.set", [](QJsonObject& o) { o["inkload"] = 40; });
    const auto loadByButton = [this](const QString& path) {
        return [this, path](MainWindow& w) {
            dlg.openAnswers = QStringList{path};
            w.LoadPresetsButton->click();
        };
    };
    const struct {
        const char* name;
        std::function<void(MainWindow&)> before, change;
        const char* said;    // the newest tone-order line, said by the change
        const char* unsaid;  // what it must not name
    } cases[] = {
        {"auto: Ink Load 35, then 40", [](MainWindow& w) { enter(w.E_inkload, "35"); },
         [](MainWindow& w) { enter(w.E_inkload, "40"); },
         "WARNING: Predicted tone reversal: toward the black the predicted print turns lighter again by 4.0 L* between "
         "input levels 202 and 205 (K 79.2 % to 80.4 %); the curves of C and LK change most there. In \"auto\" the "
         "Ink Load (Ink tab) places the inks: at 32 the predicted order holds.",
         "1.5 L*"},
        {"auto at Ink Load 40, then free design", [](MainWindow& w) { enter(w.E_inkload, "40"); },
         [](MainWindow& w) { chooseMethod(w, "free design"); }, "turns lighter again by 38.7 L* between", "Ink Load"},
        // 3.0 L* in "per channel map", 3.2 L* in "free design": the size alone would not speak.
        {"per channel map with the right node of C at 94, then free design",
         [](MainWindow& w) {
             chooseMethod(w, "per channel map");
             enter(slider(w, "right", "C_right")->spin, "94");
         },
         [](MainWindow& w) { chooseMethod(w, "free design"); }, "turns lighter again by 3.2 L* between", "Move the nodes"},
        {"Ink Load 40, then a preset saved at Ink Load 35", [](MainWindow& w) { enter(w.E_inkload, "40"); },
         loadByButton(at35),
         "WARNING: Predicted tone reversal: toward the black the predicted print turns lighter again by 1.5 L* between "
         "input levels 198 and 203 (K 77.6 % to 79.6 %); the curves of C and LK change most there.",
         "4.0 L*"},
        {"Ink Load 40, then a preset saved at Ink Load 40", [](MainWindow& w) { enter(w.E_inkload, "40"); },
         loadByButton(at40), "turns lighter again by 4.0 L* between input levels 202 and 205", "1.5 L*"},
        // The same curves again: only the load speaks.
        {"Ink Load 40, then the mode box's \"Positive\" with a preset saved at Ink Load 40",
         [](MainWindow& w) { enter(w.E_inkload, "40"); },
         [this, at40](MainWindow& w) {
             dlg.openAnswers = QStringList{at40};
             choose(w.selectModeBox, "Positive");
         },
         "turns lighter again by 4.0 L* between input levels 202 and 205", "1.5 L*"},
        // The load estimates the same black point, 6.6, so the curves are the same: only the
        // load speaks.
        {"Ink Load 40, then the calibration in force loaded again", [](MainWindow& w) { enter(w.E_inkload, "40"); },
         [this](MainWindow& w) {
             dlg.openAnswers = QStringList{dir.filePath("cal/R2880-gray8.cal")};
             w.SelectCalibrationButton->click();
             EXPECT_TRUE(panel(w).contains("has been loaded")) << panel(w).toStdString();
             EXPECT_DOUBLE_EQ(w.L_min, 6.6);
         },
         "turns lighter again by 4.0 L* between input levels 202 and 205 (K 79.2 % to 80.4 %)", "1.5 L*"},
        // 3.7 L* linearized, 4.0 L* without: the file holds other curves.
        {"Ink Load 40 linearized, then the correction \"none\"",
         [this](MainWindow& w) {
             enter(w.E_inkload, "40");
             dlg.openAnswers = QStringList{dir.filePath("lin/R2880-gray8-linear.dat")};
             correction(w, "linearization");
             EXPECT_TRUE(newest(panel(w), kToneOrderLines)
                             .contains("by 3.7 L* between input levels 199 and 201 (K 78.0 % to 78.8 %) of the "
                                       "linearized curves"))
                 << panel(w).toStdString();
         },
         [](MainWindow& w) { correction(w, "none"); },
         "turns lighter again by 4.0 L* between input levels 202 and 205 (K 79.2 % to 80.4 %); the curves", "linearized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.before(w);
        EXPECT_FALSE(linesOf(panel(w), kToneOrderLines).isEmpty()) << panel(w).toStdString();
        const qsizetype before = panel(w).size();
        c.change(w);
        EXPECT_FALSE(w.curves_failed) << panel(w).toStdString();
        const QString said = panel(w).mid(before);
        EXPECT_EQ(linesOf(said, kToneOrderLines).size(), 1) << said.toStdString();
        const QString line = newest(panel(w), kToneOrderLines);
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.said))) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromUtf8(c.unsaid))) << line.toStdString();
        EXPECT_TRUE(said.contains(line)) << said.toStdString();
    }
}

// After an ERROR about the curves, the first recomputation that gives every gray channel its
// curve, and runs through, says so once: the ERROR is no longer the panel's newest word. A
// drag through such states says it at the release.
TEST_F(ToneOrderWindow, TheCurvesAreSaidWholeAgainOnce)
{
    const QString whole =
        "Curves: The curves are whole again: the recomputation runs through and every gray channel has its curve.";
    const auto type = [](QDoubleSpinBox* (*box)(MainWindow&), const char* text) {
        return [box, text](MainWindow& w) { enter(box(w), text); };
    };
    const auto inkLoad = [](MainWindow& w) { return w.E_inkload.data(); };
    const auto blackPoint = [](MainWindow& w) { return w.ELmin.data(); };
    // The custom target at K 50 dragged down to 20 (C's nodes cannot follow) and back.
    const auto dragTarget = [](MainWindow& w) {
        const int custom = w.Etarget->findText("custom");
        w.Etarget->setCurrentIndex(custom);
        Q_EMIT w.Etarget->activated(custom);
        QSlider* handle = slider(w, "custom", "K=50_custom")->slider;
        handle->setSliderDown(true);
        for (const int position : {300, 200, 400, 200, 515})
            handle->setSliderPosition(position);
        const QString beforeRelease = w.messageBox->toPlainText();
        EXPECT_TRUE(newest(beforeRelease, kCurveLines).startsWith("ERROR: Cannot create the ansatz functions."))
            << beforeRelease.toStdString();
        EXPECT_EQ(beforeRelease.count("ERROR:"), 1) << beforeRelease.toStdString();
        handle->setSliderDown(false);
    };
    const struct {
        const char* name;
        std::function<void(MainWindow&)> breakThenMend, again;
        const char* error;  // the ERROR said before the curves are whole again
    } cases[] = {
        {"a channel without its curve: Ink Load 40, 45, then 40",
         [&](MainWindow& w) {
             type(inkLoad, "40")(w);
             type(inkLoad, "45")(w);
             type(inkLoad, "40")(w);
         },
         type(inkLoad, "38"),
         "ERROR: Cannot create the ansatz functions. You may have to reload the default preset or to restart the "
         "program. C: centre 82.0 lies above its right node 80.4 (the ink's density limit); lower the Ink Load."},
        {"a failed recomputation: L_min 1, then the shipped 6.6",
         [&](MainWindow& w) {
             type(blackPoint, "1")(w);
             type(blackPoint, "6.6")(w);
         },
         type(blackPoint, "6"), "ERROR: L_min 1.0 is darker than the darkest black"},
        {"a drag of the target through curves that cannot be made", dragTarget,
         [](MainWindow& w) { enter(slider(w, "custom", "K=50_custom")->spin, "45"); },
         "ERROR: Cannot create the ansatz functions. You may have to reload the default preset or to restart the "
         "program. C: centre 49.6 lies above its right node 47.8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.breakThenMend(w);
        const QStringList said = linesOf(panel(w), kCurveLines);
        EXPECT_EQ(said.size(), 2) << panel(w).toStdString();
        if (said.size() != 2)
            continue;
        EXPECT_TRUE(said[0].startsWith(QString::fromUtf8(c.error))) << said[0].toStdString();
        EXPECT_EQ(said[1], whole);
        if (std::string(c.name).starts_with("a channel without")) {
            // The reversal said at 40 before the ERRORs is said again below them, of the whole curves.
            const QString text = panel(w);
            const QString after = text.mid(text.lastIndexOf(whole) + whole.size());
            EXPECT_EQ(linesOf(text, kToneOrderLines).size(), 2) << text.toStdString();
            EXPECT_TRUE(newest(after, kToneOrderLines).contains("by 4.0 L* between input levels 202 and 205"))
                << text.toStdString();
            saveGrab(w.messageBox, "tone_order_curves_whole_again");
        }
        c.again(w);
        EXPECT_EQ(panel(w).count(whole), 1) << panel(w).toStdString();
    }
}

// An ERROR about something else, a preset the reader refuses, leaves the curves as whole as
// they were: the next recomputation says nothing of them, only the tone order.
TEST_F(ToneOrderWindow, AnErrorAboutAFileIsNoErrorAboutTheCurves)
{
    MainWindow w;
    const QString broken = dir.filePath("set/broken.set");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not a preset");
    file.close();
    dlg.openAnswers = QStringList{broken};
    w.LoadPresetsButton->click();
    ASSERT_TRUE(newest(panel(w), kCurveLines).startsWith("ERROR: Preset file")) << panel(w).toStdString();
    enter(w.E_inkload, "38");
    EXPECT_EQ(linesOf(panel(w), kCurveLines).size(), 1) << panel(w).toStdString();
    EXPECT_TRUE(newest(panel(w), kToneOrderLines).contains("by 3.1 L* between input levels 201 and 204"))
        << panel(w).toStdString();
}

// A rise just beyond the tolerance is never given as the tolerance: 0.548 L* reads "0.55 L*"
// in the panel, in the question before writing and in the quad file's header.
TEST_F(ToneOrderWindow, ASizeJustBeyondTheToleranceReadsBeyondIt)
{
    MainWindow w;
    enter(w.ELmin, "9");
    enter(w.E_inkload, "33");
    const QString line = newest(panel(w), kToneOrderLines);
    EXPECT_TRUE(line.startsWith("WARNING: Predicted tone reversal: toward the black the predicted print turns lighter "
                                "again by 0.55 L* between input levels 202 and 207 (K 79.2 % to 81.2 %)"))
        << line.toStdString();
    dlg.questionAnswers = {QMessageBox::Yes};
    const QByteArray quad = tonVera(w, "just-beyond.quad");
    ASSERT_EQ(dlg.questions.size(), 1);
    EXPECT_TRUE(dlg.questions[0].contains("turns lighter again by 0.55 L* between input levels 202 and 207"))
        << dlg.questions[0].toStdString();
    EXPECT_TRUE(quad.contains("# Warning: predicted tone reversal of 0.55 L* between input levels 202 and 207"))
        << quad.left(400).toStdString();
    for (const QString& text : {panel(w), dlg.questions[0], QString::fromUtf8(quad)}) {
        EXPECT_FALSE(text.contains("by 0.5 L*")) << text.toStdString();
        EXPECT_FALSE(text.contains("of 0.5 L*")) << text.toStdString();
    }
}

// A slider held down while it passes through broken and whole states is one action: the
// panel says nothing while it moves and one line at the release, of the state it leaves.
// A value typed into the slider's box is an action of its own and speaks at once.
TEST_F(ToneOrderWindow, ADragSpeaksOnceAtTheRelease)
{
    MainWindow w;
    chooseMethod(w, "per channel map");
    ASSERT_TRUE(linesOf(panel(w), kToneOrderLines).isEmpty()) << panel(w).toStdString();
    QSlider* handle = slider(w, "right", "C_right")->slider;
    const qsizetype before = panel(w).size();
    handle->setSliderDown(true);
    // 90 and 92 break the order, 82 keeps it.
    for (const int position : {820, 900, 920, 970, 820, 920}) {
        handle->setSliderPosition(position);
        EXPECT_EQ(panel(w).size(), before) << position << ": " << panel(w).mid(before).toStdString();
    }
    EXPECT_EQ(w.ch_C.right, 92);
    handle->setSliderDown(false);
    const QString said = panel(w).mid(before);
    EXPECT_EQ(linesOf(said, kToneOrderLines),
              QStringList{"WARNING: Predicted tone reversal: toward the black the predicted print turns lighter again "
                          "by 2.2 L* between input levels 206 and 209 (K 80.8 % to 82.0 %); the curves of C and LK "
                          "change most there. Move the nodes of C and LK under the Left, Center and Right tabs."})
        << said.toStdString();

    enter(slider(w, "right", "C_right")->spin, "80");
    EXPECT_EQ(newest(panel(w), kToneOrderLines).left(32), "Tone order: Predicted tone order") << panel(w).toStdString();
}

// The line on a prediction out of range follows the same rule: not repeated while it stays
// within 1 L* of the lightness it named, said anew for another method or ink type, and once
// when the prediction lies within the range again.
TEST_F(ToneOrderWindow, TheOutOfRangeLineFollowsTheSameRule)
{
    const QStringList rangeLines = {"WARNING: Prediction out of range", "Tone order: The lightness prediction"};
    MainWindow w;
    enter(w.ELpap, "15");
    enter(w.ELpap, "15.2");
    QStringList said = linesOf(panel(w), rangeLines);
    ASSERT_EQ(said.size(), 1) << panel(w).toStdString();
    EXPECT_TRUE(said[0].contains("with the method \"auto\" gives L* 16.1 at input level 175 (K 68.6 %), lighter than "
                                 "the paper (L* 15.0) by more than 0.5"))
        << said[0].toStdString();
    chooseMethod(w, "per channel map");
    said = linesOf(panel(w), rangeLines);
    ASSERT_EQ(said.size(), 2) << panel(w).toStdString();
    EXPECT_TRUE(said[1].contains("with the method \"per channel map\" gives L* ")) << said[1].toStdString();
    // The same L*, but the line names the ink type the model follows.
    choose(w.PK_MK_Box, "MK");
    said = linesOf(panel(w), rangeLines);
    ASSERT_EQ(said.size(), 3) << panel(w).toStdString();
    EXPECT_TRUE(said[2].contains("for ink type \"MK\" with the method \"per channel map\" gives L* 16.3 at input "
                                 "level 174"))
        << said[2].toStdString();
    enter(w.ELpap, "96.4");
    said = linesOf(panel(w), rangeLines);
    ASSERT_EQ(said.size(), 4) << panel(w).toStdString();
    EXPECT_EQ(said[3], "Tone order: The lightness prediction lies within the paper white and black again.");
}

}  // namespace

// Roles ticked in the Ink tab change the curves only at the next recomputation: until then the
// Ink Load the panel names is the one that keeps the order of the curves on hand. At Ink Load
// 35 the linearized curves reverse; switching the correction on judges them without a
// recomputation, and with roles ticked since, the Ink Load named is 32 as with none ticked
// (searched with the ticked roles it would be 31, 34 or none).
TEST_F(ToneOrderWindow, TheInkLoadNamedKeepsTheOrderOfTheCurvesOnHand)
{
    const struct {
        const char* ink;
        bool black;  // the black box, else the gray box
    } ticks[] = {{"", false}, {"C", false}, {"K", false}, {"LLK", false}, {"K", true}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.ink);
        MainWindow w;
        enter(w.E_inkload, "35");
        for (Kanal* k : w.ac)
            if (k->name == QLatin1String(t.ink))
                (t.black ? w.inkRow(k->index).black : w.inkRow(k->index).gray)->click();
        const qsizetype before = panel(w).size();
        dlg.openAnswers = QStringList{dir.filePath("lin/R2880-gray8-linear.dat")};
        correction(w, "linearization");
        const QString said = newest(panel(w).mid(before), kToneOrderLines);
        EXPECT_TRUE(said.contains("of the linearized curves")) << said.toStdString();
        EXPECT_TRUE(said.endsWith("In \"auto\" the Ink Load (Ink tab) places the inks: at 32 the predicted order "
                                  "holds."))
            << said.toStdString();
    }
}
