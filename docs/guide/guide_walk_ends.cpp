#include "guide_walk_steps.h"

#include "EndPoints.h"
#include "MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <string>

namespace guide {

// The guide says what a black point at the black ink's reach does to the black's curve, and
// which black point loading the shipped calibration estimates instead.
void blackPointEstimate(MainWindow& w, Walk& walk)
{
    w.ELmin->setValue(5.4);
    checkNoError(w, "L_min 5.4");
    const Curve& LK = w.ch_LK.amount;
    if (std::lround(LK[254] * 10) != 659 || std::lround(LK[255] * 10) != 891)
        throw GuideFault("LK no longer climbs from 65.9 % to 89.1 % in the last level at L_min 5.4, as the guide "
                         "says: " + std::to_string(LK[254]) + " to " + std::to_string(LK[255]));
    const QString climb = QStringLiteral(
        "Ink climb: The gray inks together rise by 23.2 % of full ink between input levels 254 and 255 (K 99.6 % to "
        "100.0 %), where LK climbs into the black: the closer the black point lies to what the inks reach, the "
        "steeper the ink climbs there. From L_min 6.6 up, the current settings end without the climb.");
    quoted(w, walk, climb, "the climb at L_min 5.4");
    // The header line a quad file written now would carry, as the guide gives it.
    const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(w, true);
    const QString header = QStringLiteral("\"# Warning: ") + (climbs ? endpoints::climbNote(*climbs) : QString()) +
                           QLatin1Char('"');
    if (!walk.guideText.contains(header))
        throw GuideFault("the guide does not give the climb's header line as a quad file written now holds it: " +
                         header.toStdString());
    walk.answers.calibration = inData(walk, "cal/R2880-gray8.cal");
    w.SelectCalibrationButton->click();
    checkNoError(w, "Load Calibration");
    if (w.ELmin->value() != 6.6 || w.L_min != 6.6)
        throw GuideFault("loading the shipped calibration no longer estimates L_min 6.6, as the guide says: " +
                         std::to_string(w.L_min));
    quoted(w, walk,
           QStringLiteral("Ink climb: The gray inks together rise by no more than 3 % of full ink from one input "
                          "level to the next again: the steepest 2.8 %, between input levels 254 and 255 (K 99.6 % to "
                          "100.0 %)."),
           "the climb gone at L_min 6.6");
    if (!walk.guideText.contains(QStringLiteral("LK would rise from 65.9 % to 89.1 % of full ink in the last level alone"))
        || !walk.guideText.contains(QStringLiteral("On the example data the estimate is 6.6")))
        throw GuideFault("the guide does not give the black point example as the program does");
}

// The black point stepped down from 6.6 with the arrow key, as the guide tells it: the climb
// is said once in full, and after that in short lines, one of which the guide quotes.
void climbStepped(MainWindow& w, Walk& walk)
{
    if (w.ELmin->value() != 6.6)
        throw GuideFault("the default preset's black point is no longer 6.6: " + std::to_string(w.L_min));
    for (int i = 0; i < 12; ++i)
        w.ELmin->stepBy(-1);
    checkNoError(w, "L_min stepped down to 5.4");
    const QString text = w.messageBox->toPlainText();
    if (text.count(QStringLiteral("Ink climb: The gray inks together rise by")) != 1 ||
        text.count(QStringLiteral("Ink climb: now ")) != 6)
        throw GuideFault("stepping L_min down from 6.6 no longer says the climb once in full and then in short "
                         "lines: " + text.toStdString());
    quoted(w, walk, QStringLiteral("Ink climb: now 8.9 % of full ink between input levels 254 and 255."),
           "the climb said again at L_min 5.7");
}

// With the correction on, the same climb said again names the black point of the linearized
// curves, as the guide quotes it.
void climbLinearized(MainWindow& w, Walk& walk)
{
    choose(w.CorrectionBox, QStringLiteral("linearization"));
    checkNoError(w, "linearization at L_min 5.4");
    quoted(w, walk,
           QStringLiteral("Ink climb: now 15.5 % of full ink in the linearized curves between input levels 254 and "
                          "255. From L_min 6.4 up, the current settings end without the climb."),
           "the climb of the linearized curves at L_min 5.4");
}

// A jump of LK in "per channel map", said in plain words as the guide quotes it.
void climbInTheMiddle(MainWindow& w, Walk& walk)
{
    choose(w.methodbox, QStringLiteral("per channel map"));
    if (std::lround(w.ch_LK.left * 10) != 346)
        throw GuideFault("\"auto\" no longer places LK's left node at 34.6, as the guide says: " +
                         std::to_string(w.ch_LK.left));
    w.sliders.at(QStringLiteral("left")).at(QStringLiteral("LK_left"))->spin->setValue(86.7);
    checkNoError(w, "LK's left node at 86.7");
    quoted(w, walk,
           QStringLiteral("Ink climb: The gray inks together rise by 25.6 % of full ink between input levels 221 and "
                          "222 (K 86.7 % to 87.1 %), where LK goes from 0.0 % to 25.6 % of full ink. That is before "
                          "the black end, which LK carries from input level 222 on. No black point mends a climb "
                          "there: move the nodes of LK under the Left, Center and Right tabs."),
           "the jump of LK with its left node at 86.7");
    // The rest of that state, as the guide tells it: C at full ink, then no gray ink at all up
    // to LK's left node, and the prediction's line on it.
    const auto noInk = [&](int level) {
        return std::all_of(w.gcs.begin(), w.gcs.end(), [level](const Kanal* k) { return k->amount[level] == 0; });
    };
    for (int level = 206; level <= 221; ++level)
        if (!noInk(level))
            throw GuideFault("a gray ink prints at input level " + std::to_string(level) +
                             ", in the gap the guide names (206 to 221)");
    if (noInk(205) || noInk(222) || w.ch_C.amount[204] != 100 || w.ch_C.amount[205] != 100 || w.ch_C.amount[203] >= 100)
        throw GuideFault("the gap of the per channel map example no longer lies where the guide says, or C does not "
                         "run into full ink at input levels 204 and 205");
    quoted(w, walk,
           QStringLiteral("WARNING: Predicted tone reversal: toward the black the predicted print turns lighter again "
                          "by 71.6 L* between input levels 204 and 206 (K 80.0 % to 80.8 %); the curve of C changes "
                          "most there. Move the nodes of C under the Left, Center and Right tabs."),
           "the tone reversal of the per channel map example");
    const qsizetype before = w.messageBox->toPlainText().size();
    w.sliders.at(QStringLiteral("left")).at(QStringLiteral("LK_left"))->spin->setValue(34.6);
    checkNoError(w, "LK's left node back at 34.6");
    const QString said = w.messageBox->toPlainText().mid(before);
    if (!said.contains(QStringLiteral("Ink climb: The gray inks together rise by no more than 3 % of full ink")) ||
        !said.contains(QStringLiteral("Tone order: Predicted tone order holds again")) ||
        !walk.guideText.contains(QStringLiteral("With LK's left node back at 34.6")))
        throw GuideFault("LK's left node back at 34.6 no longer mends the per channel map example as the guide says: " +
                         said.toStdString());
}

// With LK's black box unticked, the next change computes curves without a black: their climb
// is said, naming no black point, as the guide quotes it.
void climbWithoutABlack(MainWindow& w, Walk& walk)
{
    choose(w.methodbox, QStringLiteral("per channel map"));
    w.inkRow(w.ch_LK.index).black->click();
    w.ELmin->setValue(5.4);
    checkNoError(w, "L_min 5.4 without a black");
    quoted(w, walk,
           QStringLiteral("Ink climb: The gray inks together rise by 23.2 % of full ink between input levels 254 and "
                          "255 (K 99.6 % to 100.0 %), where LK goes from 65.9 % to 89.1 % of full ink. No gray ink in "
                          "use has the black role, so no black point is named that ends the curves without the climb: "
                          "tick BLACK for an ink in the Ink tab and click \"Apply Channels\"."),
           "the climb without a black at L_min 5.4");
}

// With C ticked as a second black, a free-design M climbing in the middle: the line names the
// blacks that carry the end and the end's own climb with its black point, in the words the
// guide quotes.
void climbWithTwoBlacks(MainWindow& w, Walk& walk)
{
    tick(w.inkRow(w.ch_C.index).black);
    w.refresh_button->click();
    checkNoMessageBox(walk);
    choose(w.methodbox, QStringLiteral("free design"));
    w.sliders.at(QStringLiteral("amplitude")).at(QStringLiteral("M_amplitude"))->spin->setValue(100);
    w.sliders.at(QStringLiteral("left")).at(QStringLiteral("M_left"))->spin->setValue(30);
    checkNoError(w, "M at amplitude 100 from 30, with two blacks");
    const QString line = w.messageBox->toPlainText().section(QStringLiteral("Ink climb: "), -1);
    for (const QString& part : {QStringLiteral("That is before the black end, which C and LK carry from input level 87 on."),
                                QStringLiteral("At the black end C climbs by 4.3 % too. From L_min 25.9 up, ")}) {
        if (!line.contains(part))
            throw GuideFault("the line on M's climb with two blacks no longer says, as the guide quotes it, " +
                             part.toStdString() + ": " + line.toStdString());
        if (!walk.guideText.contains(part))
            throw GuideFault("the guide does not quote as the program gives it: " + part.toStdString());
    }
}

// The shipped negative preset at the ends the guide names, and the line of a paper white
// lighter than its densest ink reaches, which the guide quotes.
void negativePaperWhite(MainWindow& w, Walk& walk)
{
    if (w.ELpap->value() != 90.3 || w.ELmin->value() != 15.9 ||
        !walk.guideText.contains(QStringLiteral("paper white 90.3 and black point 15.9")))
        throw GuideFault("the negative preset's ends are no longer those the guide names: L_pap " +
                         std::to_string(w.L_pap) + ", L_min " + std::to_string(w.L_min));
    w.ELpap->setValue(92.8);
    quoted(w, walk,
           QStringLiteral("ERROR: L_pap 92.8 is lighter than the lightest the negative prints (L* 91.2 at 100 % K, by "
                          "its model), so K would hold full ink over the lightest tones and print them alike; lower "
                          "L_pap to at most 91.2."),
           "the paper white 92.8 of a negative");
}

// With K's black box unticked on the negative preset, "Load Calibration" keeps the paper white
// and says so, as the guide quotes it.
void negativePaperWhiteKept(MainWindow& w, Walk& walk)
{
    w.inkRow(w.ch_K.index).black->click();
    walk.answers.calibration = inData(walk, "cal/R2880-gray8-negative.cal");
    w.SelectCalibrationButton->click();
    checkNoError(w, "Load Calibration without a black");
    quoted(w, walk,
           QStringLiteral("L_pap is kept at 90.3, not estimated: no gray ink in use has the black role, so no black "
                          "carries the white end."),
           "the paper white kept without a black");
}

// The guide quotes the refusal of "Calibrate" with the shipped paper ramps in a digital
// negative: one line, and nothing shown or written.
void refusedCalibrate(MainWindow& w, Walk& walk)
{
    const QString reason = QStringLiteral(
        "are of print on paper, in which the ink darkens the print (K: L* 96.3 at 0 % ink, 14.2 at 100 %). A digital "
        "negative is calibrated from measurements in which the ink lightens the print. Switch MODE to \"Positive\" "
        "first to calibrate these. Nothing was written.");
    const QString head = QStringLiteral("ERROR: Cannot calibrate for a digital negative: the measurements in \"%1\" ");
    walk.answers.rawFolder = inData(walk, "raw");
    const qsizetype before = w.messageBox->toPlainText().size();
    w.findChild<QPushButton*>(QStringLiteral("FitInk"))->click();
    const QString said = w.messageBox->toPlainText().mid(before).trimmed();
    if (said != head.arg(walk.answers.rawFolder) + reason)
        throw GuideFault("the refusal of the paper ramps in a digital negative is no longer as the guide quotes it: " +
                         said.toStdString());
    checkNoMessageBox(walk);
    if (!walk.guideText.contains(head.arg(QStringLiteral(".../raw")) + reason))
        throw GuideFault("the guide does not quote the refusal of the paper ramps in a digital negative as the "
                         "program gives it");
}

// The guide quotes the refusal of a calibration of the other mode, and of one without two of
// the gray inks in use; neither changes the calibration the Files area names.
void refusedCalibrations(MainWindow& w, Walk& walk)
{
    const QString shown = w.CalibrationFile->text();
    const auto refused = [&](const QString& file, const QString& reason, const QString& inGuide, const char* what) {
        walk.answers.calibration = file;
        const qsizetype before = w.messageBox->toPlainText().size();
        w.SelectCalibrationButton->click();
        const QString said = w.messageBox->toPlainText().mid(before).trimmed();
        if (said != QStringLiteral("ERROR: Calibration file \"%1\" cannot be loaded: %2").arg(file, reason) ||
            w.CalibrationFile->text() != shown)
            throw GuideFault(std::string("the refusal of ") + what + " is no longer as the guide quotes it: " +
                             said.toStdString());
        if (!walk.guideText.contains(inGuide))
            throw GuideFault("the guide does not quote as the program gives it: " + inGuide.toStdString());
    };
    const QString otherMode = QStringLiteral(
        "it holds only the models of a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N), and print on paper makes "
        "its curves with s, n, Linf. Switch MODE to \"Digital Negative\" first, or load a calibration of print on "
        "paper.");
    refused(inData(walk, "cal/R2880-gray8-negative.cal"), otherMode,
            QStringLiteral("ERROR: Calibration file \".../cal/R2880-gray8-negative.cal\" cannot be loaded: ") + otherMode,
            "the negative calibration on paper");
    QFile shipped(inData(walk, "cal/R2880-gray8.cal"));
    if (!shipped.open(QIODevice::ReadOnly))
        throw GuideFault("the shipped calibration cannot be read");
    QJsonObject cal = QJsonDocument::fromJson(shipped.readAll()).object();
    QJsonObject channels = cal[QStringLiteral("channels")].toObject();
    channels.remove(QStringLiteral("LC"));
    channels.remove(QStringLiteral("LM"));
    cal[QStringLiteral("channels")] = channels;
    const QString partial = inData(walk, "cal/without LC and LM.cal");
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(cal).toJson()) < 0)
        throw GuideFault("a calibration without LC and LM cannot be written");
    out.close();
    const QString lacking = QStringLiteral(
        "it holds no model of print on paper (s, n, Linf) for the gray inks in use LC and LM: the curves would mix "
        "its models with those loaded before. Load a calibration that covers them, or untick those gray inks in the "
        "Ink tab first.");
    refused(partial, lacking, QLatin1Char('"') + lacking + QLatin1Char('"'), "a calibration without LC and LM");
    QFile::remove(partial);
}

// The guide quotes the line of a black point darker than the black ink reaches.
void blackPointExample(MainWindow& w, Walk&)
{
    w.ELmin->setValue(1.0);
    const QString text = w.messageBox->toPlainText();
    const QString quoted = QStringLiteral("ERROR: L_min 1.0 is darker than the darkest black reaches (L* 5.4 at 100 % "
                                          "LK), so the curves would turn lighter again at the dark end; raise L_min "
                                          "to at least 5.4.");
    if (text.count(QStringLiteral("ERROR:")) != 1 || !text.contains(quoted))
        throw GuideFault("the L_min example no longer holds: " + text.toStdString());
}

} // namespace guide
