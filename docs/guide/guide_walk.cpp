/*
 * Drives the program's main window through a scripted tour, takes the pictures the user guide
 * shows, and checks that the sentences and numbers the guide quotes are still what the program
 * gives. walkThrough runs the table in parts(): openWindow makes a new window for each part, and
 * the part's steps run on it in order, so a step may depend on the state left by the one before.
 * The Walk object passes through all parts and holds the pictures, the guide text and the prepared
 * dialog answers. GuideDialogs replaces the user at dialogs, so a step must set its answer before
 * it triggers one. A failed check throws GuideFault, which ends the tour with the part and step
 * named. The last functions read the guide, list pictures still missing, and prepare the virtual
 * screen and the data folder.
 */
#include "guide_walk.h"
#include "guide_walk_steps.h"

#include "BatchSettingsDialog.h"
#include "EndPoints.h"
#include "InputDialogGO.h"
#include "MainWindow.h"
#include "guardedfile.h"
#include "paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <string>

namespace guide {

// Runs a local event loop for the given time, so that queued layouts, repaints and timers are
// processed before the caller goes on. A plain sleep would hold them up instead.
void settle(int ms)
{
    QEventLoop loop;
    // The timer can only be delivered from inside the loop, so quit() comes after exec() has begun
    // even at 0 ms; a quit() before exec() would be lost and the loop would not end.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {

// Pending events run first, so that the picture shows the widget after its latest change. grab()
// renders the widget with its children and also works on a hidden one, which lets parts that never
// show their window take pictures of the message panel.
QImage shot(QWidget* widget)
{
    settle();
    return widget->grab().toImage();
}

} // namespace

// The dialog's title selects the prepared answer, and a title other than the two named here gets
// the linearization file. An empty answer stands for a cancelled dialog, as with QFileDialog;
// cancelledNegative depends on that.
QString GuideDialogs::getOpenFileName(QWidget*, const QString& title, const QString&, const QString&)
{
    if (title == QLatin1String("Load Calibration"))
        return calibration;
    return title == QLatin1String("Load Preset") ? preset : linearization;
}

// Gives the same folder whatever the dialog asks for; openWindow sets it to "raw" in the data
// folder for each part.
QString GuideDialogs::getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options)
{
    return rawFolder;
}

// The box is recorded and not shown, so the walk does not wait for someone to close it.
// checkNoMessageBox later fails on any entry.
void GuideDialogs::information(QWidget*, const QString& title, const QString& text)
{
    boxes << title + ": " + text;
}

// Goes into the same list as information(), so checkNoMessageBox does not tell the two kinds
// apart.
void GuideDialogs::warning(QWidget*, const QString& title, const QString& text)
{
    boxes << title + ": " + text;
}

QString GuideDialogs::getSaveFileName(QWidget*, const QString&, const QString&, const QString&) { return saveAs; }

QString GuideDialogs::getSaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&)
{
    return saveAs;
}

// Question and default button are appended together, so equal indexes in the two lists belong to
// one question. The answer is No whatever the default, which takes the steps down the path where
// the user declines.
QMessageBox::StandardButton GuideDialogs::question(QWidget*, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons,
                                                   QMessageBox::StandardButton defaultButton)
{
    questions << title + ": " + text;
    questionDefaults << defaultButton;
    return QMessageBox::No;
}

// Replaces the modal loop: the dialog is shown, photographed into lastDialog and hidden again
// without waiting for input. The result is Rejected, except for the batch settings dialog while
// acceptBatch is set.
int GuideDialogs::exec(QDialog& dialog)
{
    // Keeps the channel the dialog proposes by itself, which glossOptimizerDialog compares with
    // the guide's example.
    if (const auto* go = qobject_cast<InputDialog_GO*>(&dialog))
        proposedGOChannel = go->first_input->currentText();
    dialog.show();
    lastDialog = shot(&dialog);
    dialog.hide();
    if (const auto* batch = qobject_cast<measure::BatchSettingsDialog*>(&dialog); batch && acceptBatch) {
        // The values are read back through the dialog's own getter and kept as text in the order
        // patches, ink limit, printer, ink, paper, so a reader of batchAccepted must use the same
        // order.
        const measure::BatchSettings accepted = batch->get_values();
        batchAccepted = QStringList{QString::number(accepted.NoPatches), QString::number(accepted.InkLimit),
                                    accepted.Printer, accepted.Ink, accepted.Paper};
        return QDialog::Accepted;
    }
    return QDialog::Rejected;
}

Walk::Walk(const QString& dataFolder, const QString& guideText) : dataFolder(dataFolder), guideText(guideText) {}

// Joins a path relative to the data folder, so "set/negative.set" with the folder /tmp/d gives
// /tmp/d/set/negative.set.
QString inData(const Walk& walk, const char* path)
{
    return QDir(walk.dataFolder).filePath(QLatin1String(path));
}

// The window must not have reported a failure while the guide's pictures were taken.
void checkNoError(const MainWindow& w, const char* step)
{
    // The whole panel text is searched, so an error line that an earlier step left there fails
    // this step too. A window without a panel passes.
    if (w.messageBox && w.messageBox->toPlainText().contains(QStringLiteral("ERROR:")))
        throw GuideFault(std::string("the program reported an error (") + step + "): " +
                         w.messageBox->toPlainText().toStdString());
}

namespace {

// The plot on view must be the one whose button is highlighted.
void checkHighlight(const MainWindow& w)
{
    // Pairs each plot button with the value plotshown has while its plot is on view. A new plot
    // button needs a row here, or its highlight is not seen and the check finds no highlighted
    // button.
    const std::pair<QPushButton*, const char*> buttons[] = {
        {w.Calibration, "shown_plot_calibration"},
        {w.CorrelationScale, "shown_plot_correlation_scale"},
        {w.CalibrationError, "shown_plot_calibration_error"},
        {w.Transformation, "shown_plot_transformations"},
        {w.AnsatzFunctionsButton, "shown_plot_ansatzfunctions"},
        {w.LpredFreeDesign, "shown_plot_L_predict"},
        {w.LallExperimental, "shown_plot_L_all_probabilistic"},
        {w.LmapPerChannel, "shown_plot_Lmap_per_channel"},
        {w.KshiftSmoothing, "shown_plot_K_shift"},
        {w.LightnessCurves, "shown_plot_linearized_L"},
        {w.LinearizedInkCurves, "shown_plot_linearized_ink"},
        {w.LmapGlobalPigment, "shown_plot_Lmap_global_pigment"},
    };
    QStringList highlighted;
    QString plotOfHighlighted;
    // The color name in the style sheet is what marks a button as highlighted, so a change of the
    // highlight color has to be made here as well.
    for (const auto& [button, shownAs] : buttons)
        if (button->styleSheet().contains(QStringLiteral("darkslategrey"))) {
            highlighted << button->text();
            plotOfHighlighted = QLatin1String(shownAs);
        }
    // plotOfHighlighted holds the last match, which is meaningful only with exactly one match;
    // that is why the count is tested first. No highlight and two highlights both fail.
    if (highlighted.size() != 1 || plotOfHighlighted != w.plotshown)
        throw GuideFault("the plot on view is " + w.plotshown.toStdString() + " but the highlighted buttons are \"" +
                         highlighted.join(QStringLiteral("\", \"")).toStdString() + "\"");
}

// Presses a plot button the way a user does and checks that its plot is the one on view and
// its button the one highlighted, so the picture and the highlight agree.
void pressPlotButton(MainWindow& w, QPushButton* button, const char* shownAs)
{
    button->click();
    settle();
    // Tested before the highlight, so that a wrong plot is reported with the text of the button
    // that was pressed.
    if (w.plotshown != QLatin1String(shownAs))
        throw GuideFault(std::string("\"") + button->text().toStdString() + "\" shows " +
                         w.plotshown.toStdString() + ", not " + shownAs);
    checkHighlight(w);
    checkNoError(w, shownAs);
}

// A picture of the whole window, whose highlighted plot button names the plot on view.
QImage windowShot(MainWindow& w)
{
    // The highlight is checked only after pending events have run, so it is judged in the state
    // the picture will show.
    settle();
    checkHighlight(w);
    return shot(&w);
}

} // namespace

// Chooses an item of a combo box the way a user does: the box's activated signal runs the
// handler.
void choose(QComboBox* box, const QString& item)
{
    const int index = box->findText(item);
    if (index < 0)
        throw GuideFault("no item \"" + item.toStdString() + "\" to choose");
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, hence the
    // explicit emit. The index is set first so that a handler reading the box finds the new item.
    // The signal goes out even if the item was already current, which backToPositive needs.
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// click() toggles the box and emits clicked as a user's press does, which setChecked() would not.
// A box already ticked is left alone, because a click would untick it.
void tick(QCheckBox* box)
{
    if (!box->isChecked())
        box->click();
}

// The list collects from openWindow on, so this step covers everything its part did before it and
// belongs after the steps it is to watch.
void checkNoMessageBox(const Walk& walk)
{
    if (!walk.answers.boxes.isEmpty())
        throw GuideFault("the program showed a message box: " +
                         walk.answers.boxes.join(QLatin1Char('\n')).toStdString());
}

namespace {

// Presses a plot button and takes the picture of its plot.
Step plot(const char* name, QPointer<QPushButton> MainWindow::*button, const char* shownAs, const char* file)
{
    // The step runs long after plot() has returned, so the lambda copies its arguments. The member
    // pointer is resolved at run time on the window of the part, which does not exist yet when the
    // table is built.
    return {name, [=](MainWindow& w, Walk& walk) {
                pressPlotButton(w, w.*button, shownAs);
                walk.shots[QLatin1String(file)] = shot(w.canvas2);
            }};
}

// Must be the first step of a shown part: it judges the plot the window chose by itself, after the
// wait in openWindow has let the start's click finish.
void start(MainWindow& w, Walk& walk)
{
    // The start clicks "Ansatz functions" itself.
    if (w.plotshown != QLatin1String("shown_plot_ansatzfunctions"))
        throw GuideFault("the start shows " + w.plotshown.toStdString() + ", not the ansatz functions");
    checkNoError(w, "start");
    walk.shots[QStringLiteral("window.png")] = windowShot(w);
}

// A linearization from the shipped test chart.
void linearize(MainWindow& w, Walk&)
{
    // The file is the one openWindow prepared as the linearization answer,
    // lin/R2880-gray8-linear.dat.
    choose(w.CorrectionBox, QStringLiteral("linearization"));
    checkNoError(w, "linearization");
    if (w.messageBox->toPlainText().contains(QStringLiteral("WARNING:")))
        throw GuideFault("the shipped test print is warned about: " + w.messageBox->toPlainText().toStdString());
}

// Free design with toner and gloss optimizer on and a custom target: every slider tab has
// its sliders on view.
void freeDesign(MainWindow& w, Walk&)
{
    // The steps after this one use the state it leaves: sliderTabs photographs the tabs with both
    // boxes ticked and the custom target, and glossOptimizerDialog presses its button in the same
    // window.
    choose(w.methodbox, QStringLiteral("free design"));
    tick(w.checkToner);
    tick(w.checkGloss);
    choose(w.Etarget, QStringLiteral("custom"));
    checkNoError(w, "free design");
}

// Picture names follow the tab order, entry i for tab i, so moving a tab in the window means
// moving its name here.
void sliderTabs(MainWindow& w, Walk& walk)
{
    const char* tabs[] = {"tab_ink.png", "tab_left.png", "tab_center.png", "tab_right.png",
                          "tab_amplitude.png", "tab_toner.png", "tab_gloss.png", "tab_target.png"};
    // The 8 is the number of names in the array and keeps the index inside it. With fewer tabs the
    // remaining names get no picture, which missingPictures reports if the guide shows them.
    for (int i = 0; i < w.tab_widget->count() && i < 8; ++i) {
        w.tab_widget->setCurrentIndex(i);
        walk.shots[QLatin1String(tabs[i])] = shot(w.tab_widget);
    }
    // The loop leaves its last tab on view; index 5, the one saved as tab_toner.png, is brought
    // back for the picture of the whole window.
    w.tab_widget->setCurrentIndex(5);
    walk.shots[QStringLiteral("window_free_design.png")] = windowShot(w);
    walk.shots[QStringLiteral("inkplot.png")] = shot(w.canvas1);
}

// The gloss-optimizer dialog as "Make GO Quad" opens it.
void glossOptimizerDialog(MainWindow& w, Walk& walk)
{
    GuideDialogs& answers = walk.answers;
    auto* goButton = w.findChild<QPushButton*>(QStringLiteral("GOQuadButton"));
    if (!goButton)
        throw GuideFault("no \"Make GO Quad\" button");
    // Emptied first, so that a picture found after the click proves that this click opened a
    // dialog and is not left over from an earlier one.
    answers.lastDialog = QImage();
    goButton->click();
    if (answers.lastDialog.isNull())
        throw GuideFault("\"Make GO Quad\" opened no dialog");
    walk.shots[QStringLiteral("dialog_GO.png")] = answers.lastDialog;
    // The guide's example: the dialog proposes Y, the channel with the GLOSS role.
    if (!w.glossChannel || w.glossChannel->name != QLatin1String("Y") || answers.proposedGOChannel != QLatin1String("Y"))
        throw GuideFault("the gloss-optimizer example no longer holds: GLOSS on " +
                         (w.glossChannel ? w.glossChannel->name : QStringLiteral("none")).toStdString() +
                         ", proposed " + answers.proposedGOChannel.toStdString());
    // Comes after the example check, so a changed channel is reported with its names before any
    // error in the panel.
    checkNoError(w, "Make GO Quad");
}

// The dialog is built directly from an empty JSON object, not opened through the window, so
// GuideDialogs::exec and acceptBatch play no part in this picture.
void batchDialog(MainWindow&, Walk& walk)
{
    measure::BatchSettingsDialog batch(nullptr, QJsonObject());
    batch.show();
    walk.shots[QStringLiteral("dialog_batch.png")] = shot(&batch);
}

} // namespace

// The panel says `text` once, and the guide quotes it as the program gives it.
void quoted(const MainWindow& w, const Walk& walk, const QString& text, const char* what)
{
    // Exactly one occurrence is required: none means the wording changed, two mean the program
    // repeated itself. The two tests have separate messages, so a failure tells whether the
    // program or the guide has to be looked at.
    if (w.messageBox->toPlainText().count(text) != 1)
        throw GuideFault(std::string("the panel no longer says ") + what + " as the guide quotes it: " +
                         w.messageBox->toPlainText().toStdString());
    if (!walk.guideText.contains(text))
        throw GuideFault("the guide does not quote as the program gives it: " + text.toStdString());
}

namespace {

// Every gray curve in quad steps, to tell whether anything changed.
std::vector<int> curveValues(const MainWindow& w)
{
    std::vector<int> out;
    // The channels are appended one after another, so comparing two results also notices a changed
    // number or length of curves. The factor turns percent into 16-bit steps: 100 gives 65535 and
    // 20 gives 13107. Rounding keeps differences far below one step from counting as a change.
    for (const Kanal* ch : w.gcs)
        for (double v : ch->amount)
            out.push_back(static_cast<int>(std::lround(v * 655.35)));
    return out;
}

void checkMode(const MainWindow& w, const char* mode, const QString& preset, const char* step)
{
    // The comparison yields 0 or 1, so "negative" needs the second entry of the mode box and any
    // other mode the first. Both preset paths are cleaned, so that spellings such as a//b and a/b
    // count as equal.
    if (w.mode != QLatin1String(mode) || w.selectModeBox->currentIndex() != (w.mode == QLatin1String("negative"))
        || QDir::cleanPath(w.presets_filename) != QDir::cleanPath(preset))
        throw GuideFault(std::string(step) + ": mode " + w.mode.toStdString() + ", mode box \"" +
                         w.selectModeBox->currentText().toStdString() + "\", preset " +
                         w.presets_filename.toStdString());
    checkNoError(w, step);
}

// Digital negatives as the guide tells them, in a window fresh from the start: a cancelled
// preset dialog puts the mode back and changes nothing, "Positive" with a positive preset
// stays positive, and the shipped negative preset picked after "Digital Negative" gives the
// pictures.
void cancelledNegative(MainWindow& w, Walk& walk)
{
    // Must be taken before the mode is chosen, as it is the reference for "nothing changed".
    const std::vector<int> curvesBefore = curveValues(w);
    walk.answers.preset.clear();
    choose(w.selectModeBox, QStringLiteral("Digital Negative"));
    checkMode(w, "positive", walk.startPreset, "a cancelled preset dialog after \"Digital Negative\"");
    if (curveValues(w) != curvesBefore)
        throw GuideFault("a cancelled preset dialog after \"Digital Negative\" changed the curves");
}

void backToPositive(MainWindow& w, Walk& walk)
{
    // The cancelled dialog has already put the mode back to positive, so this chooses the item
    // that is current; the mode and preset must come through that unchanged.
    walk.answers.preset = walk.startPreset;
    choose(w.selectModeBox, QStringLiteral("Positive"));
    checkMode(w, "positive", walk.startPreset, "back to positive");
}

// A positive preset picked after "Digital Negative": the mode follows the preset, and the
// panel says so in the words the guide quotes.
void positivePresetAfterNegative(MainWindow& w, Walk& walk)
{
    walk.answers.preset = walk.startPreset;
    choose(w.selectModeBox, QStringLiteral("Digital Negative"));
    checkMode(w, "positive", walk.startPreset, "a positive preset after \"Digital Negative\"");
    // This name hides the function quoted() inside the step, which is why the comparisons with
    // panel and guide are written out below.
    const QString quoted = QStringLiteral(
        "Mode: The preset \"set/default.set\" is a positive preset, so the mode is now \"Positive\", as the preset "
        "says. For \"Digital Negative\", choose it again and load a negative preset.");
    const QString text = w.messageBox->toPlainText();
    // Only the short prefix is counted, so a second mode line fails even if its words differ from
    // the quoted one.
    if (text.count(QStringLiteral("Mode:")) != 1 || !text.contains(quoted))
        throw GuideFault("the mode line of a positive preset no longer holds: " + text.toStdString());
    if (!walk.guideText.contains(quoted))
        throw GuideFault("the guide does not quote the mode line as the program gives it");
}

// Leaves the window in negative mode with the negative preset loaded, which negativePrediction
// needs when it runs next.
void negativePreset(MainWindow& w, Walk& walk)
{
    const QString negative = inData(walk, "set/negative.set");
    walk.answers.preset = negative;
    choose(w.selectModeBox, QStringLiteral("Digital Negative"));
    checkMode(w, "negative", negative, "the negative preset");
    quoted(w, walk,
           QStringLiteral("Preset: The preset \"set/negative.set\" has been loaded; the mode is now \"Digital Negative\"."),
           "the line of the negative preset chosen with its mode");
    walk.shots[QStringLiteral("window_negative.png")] = windowShot(w);
    walk.shots[QStringLiteral("inkplot_negative.png")] = shot(w.canvas1);
}

// The negative preset's predicted print, which starts where the negative holds no ink at the
// film's black the guide gives: the mean of the gray inks' Lmin_N, not L* 0.
void negativePrediction(MainWindow& w, Walk& walk)
{
    pressPlotButton(w, w.LpredFreeDesign, "shown_plot_L_predict");
    walk.shots[QStringLiteral("plot_L_predict_negative.png")] = shot(w.canvas2);
    // The C locale writes a decimal point whatever the system's language, so the text can be
    // compared with the guide. At two decimals a value of 15.546 still reads 15.55, and smaller
    // shifts do not fail the walk.
    const QString black = QLocale::c().toString(w.L_all[0], 'f', 2);
    if (black != QLatin1String("15.55") || !walk.guideText.contains(QStringLiteral("L* 15.55 with \"negative.set\"")))
        throw GuideFault("the negative preset's predicted print no longer starts at the film's black the guide "
                         "gives (L* 15.55): " + black.toStdString());
    for (const Kanal* ink : w.gcs) {
        // Builds the text as the guide must have it, name, space and two decimals: an ink named K
        // with 15.5 becomes "K 15.50".
        const QString Lmin = ink->name + QLatin1Char(' ') + QLocale::c().toString(ink->Lmin_N, 'f', 2);
        if (!walk.guideText.contains(Lmin))
            throw GuideFault("the guide does not give the ink's Lmin_N as the negative calibration has it: " +
                             Lmin.toStdString());
    }
}

// "Ton Vera" asks the one question before the name, No its default, and the panel then says
// `declined`, which the guide quotes.
void tonVeraDeclined(MainWindow& w, Walk& walk, const QString& declined, const char* about)
{
    // Both lists are emptied, so that what they hold after the click comes from this click alone.
    walk.answers.questions.clear();
    walk.answers.questionDefaults.clear();
    w.Tonvera->click();
    // The size test stands first because the next condition reads questions[0], which needs an
    // entry. The panel is part of the same condition, since its line shows that the answer No was
    // followed.
    if (walk.answers.questions.size() != 1 ||
        !walk.answers.questions[0].endsWith(QStringLiteral("Write the quad file anyway?")) ||
        walk.answers.questionDefaults != QList{QMessageBox::No} || !w.messageBox->toPlainText().contains(declined))
        throw GuideFault(std::string("\"Ton Vera\" no longer asks about ") + about +
                         " as the guide says (one question, \"No\" the default): " +
                         walk.answers.questions.join(QLatin1Char('\n')).toStdString() + "\n" +
                         w.messageBox->toPlainText().toStdString());
    if (!walk.guideText.contains(declined))
        throw GuideFault("the guide does not quote as the program gives it: " + declined.toStdString());
}

// The guide quotes and shows the warning of one ink's ramp loaded as the linearization of the
// shipped preset, and what "Ton Vera" then says when the answer is No.
void linearizationWarning(MainWindow& w, Walk& walk)
{
    // Replaces the answer that openWindow prepared; the next part gets the usual file back from
    // there.
    walk.answers.linearization = inData(walk, "raw/LK.dat");
    choose(w.CorrectionBox, QStringLiteral("linearization"));
    checkNoError(w, "the linearization warning");
    const QString text = w.messageBox->toPlainText();
    // The numbers of the sentence hang together: 69.5 minus 14.0 is the departure of 55.5, and
    // patch 7 of 21 lies at 6/20, that is 30 %. If the example data change, the guide and the
    // declined text below must change with them.
    const QString quoted = QStringLiteral(
        "WARNING: The linearization file \"LK.dat\" departs from the target by 55.5 L* at the 30 % patch (patch 7 of 21: "
        "measured L* 14.0, target L* 69.5): this file does not look like a test print of the current curves; the "
        "correction will move ink by up to 126 levels.");
    if (text.count(QStringLiteral("WARNING:")) != 1 || !text.contains(quoted))
        throw GuideFault("the linearization warning example no longer holds: " + text.toStdString());
    if (!walk.guideText.contains(quoted))
        throw GuideFault("the guide does not quote the linearization warning as the program gives it");
    // Taken before "Ton Vera" is pressed, so the picture does not yet hold the line about the quad
    // file.
    walk.shots[QStringLiteral("messages_linearization_warning.png")] = shot(w.messageBox);
    tonVeraDeclined(w, walk,
                    QStringLiteral("Quad file: Nothing was written, for the departure of the linearization file "
                                   "\"LK.dat\" from the target by 55.5 L* at the 30 % patch."),
                    "the linearization far from the target");
}

// The guide quotes the panel's line of a predicted tone reversal, and what "Ton Vera" asks
// and says when the answer is No.
void toneReversalExample(MainWindow& w, Walk& walk)
{
    // The Ink Load stays at 40 after this step, and freeDesignReversalExample, next in the same
    // part, starts from it.
    w.E_inkload->setValue(40);
    checkNoError(w, "Ink Load 40");
    // The K values are the input levels over 255: 202 gives 79.2 % and 205 gives 80.4 %.
    const QString quoted = QStringLiteral(
        "WARNING: Predicted tone reversal: toward the black the predicted print turns lighter again by 4.0 L* between "
        "input levels 202 and 205 (K 79.2 % to 80.4 %); the curves of C and LK change most there. In \"auto\" the Ink "
        "Load (Ink tab) places the inks: at 32 the predicted order holds.");
    const QString declined = QStringLiteral(
        "Quad file: Nothing was written, for the predicted tone reversal of 4.0 L* between input levels 202 and 205.");
    if (w.messageBox->toPlainText().count(QStringLiteral("WARNING:")) != 1 || !w.messageBox->toPlainText().contains(quoted))
        throw GuideFault("the tone reversal example no longer holds: " + w.messageBox->toPlainText().toStdString());
    walk.shots[QStringLiteral("messages_tone_reversal.png")] = shot(w.messageBox);
    if (!walk.guideText.contains(quoted))
        throw GuideFault("the guide does not quote as the program gives it: " + quoted.toStdString());
    tonVeraDeclined(w, walk, declined, "the tone reversal");
}

// The guide quotes the message of a failed ansatz as the example data give it, and the line
// that says the curves are whole again once the Ink Load is set back.
void inkLoadExample(MainWindow& w, Walk& walk)
{
    // Remembered so that the step can return to the value the window started with, whatever the
    // preset holds.
    const double start = w.E_inkload->value();
    // An error is wanted here: the centre at 85.6 lies above the right node at 80.4. checkNoError
    // would stop the walk, so the panel text is examined directly.
    w.E_inkload->setValue(50);
    const QString text = w.messageBox->toPlainText();
    const QString quoted = QStringLiteral("C: centre 85.6 lies above its right node 80.4 (the ink's density limit); "
                                          "lower the Ink Load.");
    if (!text.contains(QStringLiteral("ERROR: Cannot create the ansatz functions.")) || !text.contains(quoted)
        || text.count(quoted) != 1)
        throw GuideFault("the Ink Load example no longer holds: " + text.toStdString());
    w.E_inkload->setValue(start);
    const QString whole = QStringLiteral("Curves: The curves are whole again: the recomputation runs through and "
                                         "every gray channel has its curve.");
    // Only the text added since the error is looked at, because the earlier part of the panel
    // still holds the ERROR line. This relies on the panel appending its messages.
    const QString after = w.messageBox->toPlainText().mid(text.size());
    if (after.count(whole) != 1 || after.contains(QStringLiteral("ERROR:")))
        throw GuideFault("setting the Ink Load back no longer says the curves are whole: " + after.toStdString());
    if (!walk.guideText.contains(whole))
        throw GuideFault("the guide does not quote as the program gives it: " + whole.toStdString());
}

// Choosing "free design" at the Ink Load of the tone reversal example says the rise anew, as
// the guide quotes it, and names no Ink Load.
void freeDesignReversalExample(MainWindow& w, Walk& walk)
{
    // The panel still holds the warning of toneReversalExample, which names the Ink Load. The
    // length marks where the new text begins, so that only the new warning is counted and
    // searched.
    const qsizetype before = w.messageBox->toPlainText().size();
    choose(w.methodbox, QStringLiteral("free design"));
    checkNoError(w, "free design at Ink Load 40");
    const QString said = w.messageBox->toPlainText().mid(before);
    const QString size = QStringLiteral("turns lighter again by 38.7 L*");
    if (said.count(QStringLiteral("WARNING: Predicted tone reversal")) != 1 || !said.contains(size) ||
        said.contains(QStringLiteral("Ink Load")))
        throw GuideFault("\"free design\" at Ink Load 40 no longer says the rise as the guide says: " +
                         said.toStdString());
    if (!walk.guideText.contains(QStringLiteral("\"free design\" predicts there, 38.7 L*")))
        throw GuideFault("the guide does not give the rise of \"free design\" at Ink Load 40 as the program does");
}

// "Digital Negative" in the mode box, with the shipped negative preset chosen.
void toNegativePreset(MainWindow& w, Walk& walk)
{
    // First step of both parts on the negative paper white. Unlike negativePreset it takes no
    // pictures and does not compare the panel with the guide.
    walk.answers.preset = inData(walk, "set/negative.set");
    choose(w.selectModeBox, QStringLiteral("Digital Negative"));
    checkMode(w, "negative", walk.answers.preset, "the negative preset");
}

} // namespace

// The table is built on the first call and then returned by reference. The flag after a part's
// name is Part::shown, which decides whether openWindow puts the window on the screen. Steps of
// one part share a window and depend on their order.
const std::vector<Part>& parts()
{
    static const std::vector<Part> walk = {
        {"plots, linearization and free design", true,
         {
             {"start", start},
             plot("Calibration plot", &MainWindow::Calibration, "shown_plot_calibration", "plot_calibration.png"),
             plot("Correlation Scale plot", &MainWindow::CorrelationScale, "shown_plot_correlation_scale",
                  "plot_correlation_scale.png"),
             plot("Calibration Error plot", &MainWindow::CalibrationError, "shown_plot_calibration_error",
                  "plot_calibration_error.png"),
             plot("L prediction plot", &MainWindow::LpredFreeDesign, "shown_plot_L_predict", "plot_L_predict.png"),
             plot("L all probabilistic plot", &MainWindow::LallExperimental, "shown_plot_L_all_probabilistic",
                  "plot_L_all_probabilistic.png"),
             plot("Ansatz functions plot", &MainWindow::AnsatzFunctionsButton, "shown_plot_ansatzfunctions",
                  "plot_ansatzfunctions.png"),
             {"linearization", linearize},
             plot("K shift plot", &MainWindow::KshiftSmoothing, "shown_plot_K_shift", "plot_K_shift.png"),
             plot("linearized L plot", &MainWindow::LightnessCurves, "shown_plot_linearized_L", "plot_linearized_L.png"),
             plot("linearized ink plot", &MainWindow::LinearizedInkCurves, "shown_plot_linearized_ink",
                  "plot_linearized_ink.png"),
             {"linearized window",
              [](MainWindow& w, Walk& walk) { walk.shots[QStringLiteral("window_linearized.png")] = windowShot(w); }},
             {"free design", freeDesign},
             {"slider tabs", sliderTabs},
             {"Make GO Quad", glossOptimizerDialog},
             {"no message box", [](MainWindow&, Walk& walk) { checkNoMessageBox(walk); }},
             {"batch settings dialog", batchDialog},
         }},
        {"digital negatives", true,
         {
             {"cancelled preset dialog", cancelledNegative},
             {"back to positive", backToPositive},
             {"positive preset after Digital Negative", positivePresetAfterNegative},
             {"negative preset", negativePreset},
             {"negative prediction", negativePrediction},
             {"the negative's image", negativeImage},
             {"no message box", [](MainWindow&, Walk& walk) { checkNoMessageBox(walk); }},
         }},
        {"linearization warning", true, {{"LK ramp as linearization", linearizationWarning}}},
        {"the example ink set", false,
         {{"on paper", inkSetOnPaper}, {"on film", inkSetOnFilm}}},
        {"sample measurements", false,
         {{"Get CxF Data, Calibrate, Load Calibration", sampleMeasurementsCxf},
          {"Get CGATS Data, Calibrate", sampleMeasurementsCgats}}},
        {"Ink Load example", false, {{"Ink Load 50", inkLoadExample}}},
        {"tone reversal example", false,
         {{"Ink Load 40", toneReversalExample}, {"free design at Ink Load 40", freeDesignReversalExample}}},
        {"L_min example", false, {{"L_min 1.0", blackPointExample}}},
        {"refused calibrations", false, {{"Load Calibration of the other mode and of too few inks", refusedCalibrations}}},
        {"black point estimate", false, {{"L_min 5.4, then Load Calibration", blackPointEstimate}}},
        {"climb said again", false,
         {{"L_min stepped down from 6.6", climbStepped}, {"the correction on", climbLinearized}}},
        {"climb in the middle", false, {{"LK's left node at 86.7", climbInTheMiddle}}},
        {"climb with two blacks", false, {{"C a second black, M climbing in free design", climbWithTwoBlacks}}},
        {"climb without a black", false, {{"LK's black box unticked, L_min 5.4", climbWithoutABlack}}},
        {"negative paper white", false,
         {{"negative preset", toNegativePreset},
          {"L_pap 92.8", negativePaperWhite},
          {"Calibrate of the paper ramps", refusedCalibrate}}},
        {"negative paper white kept", false,
         {{"negative preset", toNegativePreset},
          {"K's black box unticked, then Load Calibration", negativePaperWhiteKept}}},
    };
    return walk;
}

// Puts the dialog answers back to their defaults before the window is made, so a part does not
// inherit a file or a recorded box from the one before. The pictures are kept, since they are
// collected over the whole walk, and the recorded questions are cleared in tonVeraDeclined.
std::unique_ptr<MainWindow> openWindow(const Part& part, Walk& walk)
{
    GuideDialogs& answers = walk.answers;
    answers.preset.clear();
    answers.linearization = inData(walk, "lin/R2880-gray8-linear.dat");
    answers.rawFolder = inData(walk, "raw");
    answers.lastDialog = QImage();
    answers.proposedGOChannel.clear();
    answers.boxes.clear();
    auto w = std::make_unique<MainWindow>();
    if (part.shown) {
        w->show();
        settle(400); // the start's animated click and the fitting to the content
    }
    // Read after the start has settled: it is the preset the window loaded by itself, and
    // checkMode compares with it after a cancelled dialog.
    walk.startPreset = w->presets_filename;
    return w;
}

// Gives messages such as: the guide's walk (digital negatives), step "negative preset": followed
// by the fault.
std::string stepFault(const Part& part, const Step& step, const std::string& fault)
{
    return std::string("the guide's walk (") + part.name + "), step \"" + step.name + "\": " + fault;
}

void walkThrough(Walk& walk)
{
    for (const Part& part : parts()) {
        // The window lives for one part and is destroyed before the next one is opened, so
        // settings made by the steps end with it.
        const std::unique_ptr<MainWindow> w = openWindow(part, walk);
        for (const Step& step : part.steps) {
            try {
                step.run(*w, walk);
            } catch (const std::exception& e) {
                // Any std::exception from a step, also one thrown by the program itself, becomes a
                // GuideFault that names the place. The first one ends the walk, because later
                // steps could depend on the failed one.
                throw GuideFault(stepFault(part, step, e.what()));
            }
        }
    }
}

// The bytes are decoded as UTF-8 whatever the system's locale, so characters outside ASCII compare
// equal with the program's texts.
QString readGuide(const QString& path)
{
    static constexpr FileKind source{"user guide source", 4 * file_kind::MB};
    return QString::fromUtf8(readGuardedFile(path, source));
}

// Drops the markup and resolves entities, then simplified() turns each run of white space into one
// space. A sentence wrapped over several lines in the HTML can so be found as a single string.
QString plainText(const QString& html)
{
    QTextDocument guide;
    guide.setHtml(html);
    return guide.toPlainText().simplified();
}

// For src="screens/plot_K_shift.png" the captured name is plot_K_shift.png, the form the steps use
// as key in shots. A missing picture that the guide shows twice is listed twice, and an empty list
// means that all are there.
QStringList missingPictures(const QString& html, const std::map<QString, QImage>& shots)
{
    QStringList missing;
    const QRegularExpression picture(QStringLiteral("src=\"screens/([^\"]+)\""));
    for (auto it = picture.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!shots.count(name))
            missing << name;
    }
    return missing;
}

// Describes one virtual screen of 1920 x 1200 at 96 dpi and scale 1, so that the pictures do not
// depend on the monitor. Call it before the application object is created, because Qt reads the
// platform setting then, and keep the temporary folder alive until that has happened, as it
// deletes the file with itself.
bool useGuideScreen(const QTemporaryDir& config)
{
    QFile file(config.filePath(QStringLiteral("screen.json")));
    if (!config.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "guide", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return false;
    // Closing writes out what is still buffered, so the platform plugin finds the complete file.
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
    return true;
}

// The target folder must exist and must not yet hold the top-level files, since QFile::copy
// neither creates folders nor overwrites. The first failure returns false and leaves what was
// copied so far.
bool copyShippedData(const QString& resources, const QString& to)
{
    for (const QString& name : QDir(resources).entryList(QDir::Files))
        if (!QFile::copy(QDir(resources).filePath(name), QDir(to).filePath(name)))
            return false;
    try {
        // The copy above takes plain files only, so a subfolder the walk reads from has to be
        // listed here.
        for (const char* sub : {"set", "cal", "lin", "raw", "quad", "measurements"}) {
            const QString target = QDir(to).filePath(QLatin1String(sub));
            if (!QDir().mkpath(target))
                return false;
            copy_missing(QDir(resources).filePath(QLatin1String(sub)), target);
        }
    } catch (const std::runtime_error&) {
        // A std::runtime_error raised while copying becomes the same false as the other failures,
        // so the caller has one result to test.
        return false;
    }
    return true;
}

} // namespace guide
