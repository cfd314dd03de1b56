// The "Settings" group: mode, names, paper white and black point, method, target and
// gamma, toner and gloss switches, linearization, log file and the two quad actions.
// Every input gets its start value before its signal is connected, so the build runs no
// handler.
#include "MainWindow.h"
#include "ShownDecimals.h"
#include "SettingsTransfer.h"

#include "AreaWidgets.h"
#include "GuardedConnect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kCheckStyle = QStringLiteral(
    "QCheckBox { font-size: 13px; }"
    "QCheckBox::indicator:checked { background-color: darkblue; border: 1px solid black; border-radius: 4px; }"
    "QCheckBox::indicator:unchecked { background-color: white; border: 1px solid black; border-radius: 4px; }");

// Sets the state before the caller can connect toggled, so a box that starts checked runs no
// handler. The box has no parent yet; it gets one when the finished layout is set on the group
// box.
QCheckBox* check(const QString& caption, const QString& toolTip, bool checked)
{
    auto* c = new QCheckBox(caption);
    c->setToolTip(toolTip);
    c->setStyleSheet(kCheckStyle);
    c->setChecked(checked);
    return c;
}

} // namespace

// Reads the start values from the window's current state, so mode, names, numbers, switches and
// central_layout must be in place before the call. Inputs that other methods read or set are kept
// in members, while plain labels and the two buttons stay local and live on through their parent.
void MainWindow::build_settings_area()
{
    InputArea = new QGroupBox(QStringLiteral("Settings"));

    // Mode
    QLabel* labelMode = areaLabel(QStringLiteral("MODE"), QStringLiteral("labelMode"),
                              QStringLiteral("Select 'Positive' for quads to print on paper.\n"
                                             "Select 'Digital Negative' for quads to print a negative on transparency film"));
    labelMode->setStyleSheet(QStringLiteral("color: black; font-size: 15px; font-weight: bold;"));
    selectModeBox = new QComboBox;
    selectModeBox->addItems({QStringLiteral("Positive"), QStringLiteral("Digital Negative")});
    // activated is emitted for a choice by the user, not for setCurrentIndex, so selecting the
    // start item below does not ask for a preset. select_mode relies on the same rule when it puts
    // the box back after a cancelled choice.
    connectGuarded(this, selectModeBox.data(), &QComboBox::activated, &MainWindow::select_mode);
    // The first item added to an empty combo box becomes current, so any mode other than
    // "negative" shows as "Positive". The item order is fixed by select_mode, which takes 0 as
    // positive and 1 as negative.
    if (mode == QLatin1String("negative"))
        selectModeBox->setCurrentIndex(1);
    // select_mode makes the same call after each change of mode, so the first look follows the
    // same rule as later ones.
    set_mode_style();
    QLabel* labelSettings = areaHeader(QStringLiteral("SETTINGS"), QStringLiteral("labelSettings"), kAreaHeaderStyle);

    // Names, lightness, method, target, gamma
    QLabel* labelInk =
        areaLabel(QStringLiteral("Ink Name:"), QStringLiteral("labelInk"), QStringLiteral("Given name of the ink set"));
    // The preset's name is the user's own and goes into every quad header and the next save.
    EInkName = readOnlyLine(inkName);
    showWholeName(*EInkName);
    QLabel* labelPaper =
        areaLabel(QStringLiteral("Paper Name:"), QStringLiteral("labelPaper"), QStringLiteral("Given name of the paper"));
    EPaperName = readOnlyLine(paperName);
    showWholeName(*EPaperName);

    QLabel* labelLpap =
        areaLabel(QStringLiteral("L_pap:"), QStringLiteral("labelLpap"), QStringLiteral("Lightness of the paper (white point)"));
    ELpap = numberBox(0.0, 100.0, 0.1, shown_decimals::L_pap, L_pap);
    // valueChanged, unlike activated, also fires when code sets the value, so this connection must
    // follow the start value. Otherwise the handler could receive the value as rounded by the box:
    // with one decimal, 96.37 would arrive as 96.4. reset_ink_curves uses this same behaviour to
    // run the handler when it restores L_pap.
    connectGuarded(this, ELpap.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_Lpap_spin);
    QLabel* labelLmin = areaLabel(QStringLiteral("L_min:"), QStringLiteral("labelLmin"),
                              QStringLiteral("Lightness of darkest black (black point)"));
    ELmin = numberBox(0.0, 100.0, 0.1, shown_decimals::L_min, L_min);
    connectGuarded(this, ELmin.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_Lmin_spin);

    QLabel* labelMethod = areaLabel(QStringLiteral("Method:"), QStringLiteral("labelMethod"),
                                QStringLiteral("Method to compute the ink distribution"));
    // apply_method looks up the chosen index in methods, so the items must keep that list's order.
    // It accepts one entry after them, at index methods.size(), as a method in force that the list
    // lacks, and takes its name from the item's text.
    methodbox = choiceBox(methods, method);
    // Picking the current method again still emits activated, so apply_method runs again,
    // recomputes and stores a new reference for Reset.
    connectGuarded(this, methodbox.data(), &QComboBox::activated, &MainWindow::apply_method);
    QLabel* labelETarget = areaLabel(QStringLiteral("Target:"), QStringLiteral("labelETarget"),
                                 QStringLiteral("Lightness function along which the ink distribution should print"));
    Etarget = choiceBox(targets, target);
    connectGuarded(this, Etarget.data(), &QComboBox::activated, &MainWindow::update_target_spin);
    QLabel* labelGamma = areaLabel(QStringLiteral("Gamma:"), QStringLiteral("labelGamma"),
                               QStringLiteral("Gamma correction applied to thre shadows. A typical value is 1.6"));
    EGamma = numberBox(1.0, 2.4, 0.05, shown_decimals::Gamma, Gamma);
    // Reset restores Gamma through this box too, so the handler runs for a restored value as well
    // as for a typed one, provided the shown value changes.
    connectGuarded(this, EGamma.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_PercentGamma_spin);

    // Toner and gloss
    checkToner = check(QStringLiteral("Toner"),
                       QStringLiteral("Click to activate the toner. The toner ink must be defined as TONER under the Ink tab"),
                       Toner != 0);
    // toggled fires for a click and also for a setChecked that changes the state, so code that
    // flips the box later runs the handler as well.
    connectGuarded(this, checkToner.data(), &QCheckBox::toggled, &MainWindow::update_tonerstate_spin);
    // This label and labelCutoff are kept in members, unlike the other labels here, so they can
    // still be reached after the build.
    labelSlope = areaLabel(QStringLiteral("Slope:"), QStringLiteral("labelSlope"),
                       QStringLiteral("Slope of the recommended toner curve at K=0"));
    // Slope is the box and slope the number it edits; Cutoff and cutoff below differ in the same
    // way. Only the case tells widget and value apart.
    Slope = numberBox(0, 100, 0.5, shown_decimals::slope, slope);
    connectGuarded(this, Slope.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_Slope);

    checkAutotoner = check(QStringLiteral("Autotoner"),
                           QStringLiteral("The autotoner applies the recommended toner according to Slope and Cutoff. "
                                          "It also linearizes the ink distribution"),
                           Autotoner != 0);
    connectGuarded(this, checkAutotoner.data(), &QCheckBox::toggled, &MainWindow::update_autotonerstate_spin);
    labelCutoff = areaLabel(QStringLiteral("Cutoff:"), QStringLiteral("labelCutoff"),
                        QStringLiteral("The cutoff determines where the recommended toner curve starts to decrease to zero at K=100"));
    Cutoff = numberBox(0, 100, 0.5, shown_decimals::cutoff, cutoff);
    connectGuarded(this, Cutoff.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_Cutoff);

    checkGloss = check(QStringLiteral("Gloss"),
                       QStringLiteral("Click to activate the gloss optimizer. The gloss optimizer must be defined as GLOSS "
                                      "under the Ink tab"),
                       Gloss != 0);
    connectGuarded(this, checkGloss.data(), &QCheckBox::toggled, &MainWindow::update_glossstate_spin);

    // Linearization
    QLabel* labelLinearization =
        areaHeader(QStringLiteral("LINEARIZATION"), QStringLiteral("labelLinearizationHeader"), kAreaHeaderStyle);
    QLabel* labelCorrection = areaLabel(QStringLiteral("Correction:"), QStringLiteral("labelCorrection"),
                                    QStringLiteral("Select \"On\" if the currently loaded ink distribution is to be "
                                                   "linearized (mapped to the target lightness function"));
    CorrectionBox = new QComboBox;
    CorrectionBox->addItems(corrections);
    // The state and the box use different words: correction "linearize" is shown as the item
    // "linearization". start_linearize goes by position, 0 for none and 1 for linearization, so
    // the corrections list must keep that order.
    if (correction == QLatin1String("none"))
        CorrectionBox->setCurrentText(QStringLiteral("none"));
    else if (correction == QLatin1String("linearize"))
        CorrectionBox->setCurrentText(QStringLiteral("linearization"));
    // Choosing "linearization" while it is already selected emits activated again, which lets the
    // user read another file without switching to "none" first. Selecting the start text above
    // emits nothing, so no file is asked for during the build.
    connectGuarded(this, CorrectionBox.data(), &QComboBox::activated, &MainWindow::start_linearize);
    QLabel* labelCorrectionType =
        areaLabel(QStringLiteral("Correction Type:"), QStringLiteral("labelCorrectionType"),
              QStringLiteral("Smoothing type of the data used for the correction (e.g. for linearization)"));
    CorrectionTypeBox = choiceBox(correctiontypes, CorrectionType);
    // The handler takes the index as a position in correctiontypes, throws if it lies outside, and
    // then runs the linearization step with the new type.
    connectGuarded(this, CorrectionTypeBox.data(), &QComboBox::activated, &MainWindow::update_correction_type_spin);
    QLabel* labelSmoothingSpan = areaLabel(QStringLiteral("Smoothing Span:"), QStringLiteral("labelSmoothingSpan"));
    ESmoothingSpan = numberBox(0, 100, 1, shown_decimals::SmoothingSpan, SmoothingSpan);
    connectGuarded(this, ESmoothingSpan.data(), &QDoubleSpinBox::valueChanged, &MainWindow::update_smoothing_span_spin);
    QLabel* labelNoPatches =
        areaLabel(QStringLiteral("No of Patches:"), QStringLiteral("labelNoPatches"),
              QStringLiteral("After linearization the number of data points in the linearization file (*.lin) is displayed"));
    // Shows "n.a." until a file is read. start_linearize then writes the count if it is 21 or 51,
    // and restores "n.a." when the correction is set to none.
    NoPatchesBox = readOnlyLine(QStringLiteral("n.a."));
    checkUpdate_bw = check(QStringLiteral("Update b/w Points"),
                           QStringLiteral("If checked the white and black points are updated as max[L_pap, L(0)] and "
                                          "min[L_min,L(100)], L: measured lightness in the *.lin file"),
                           BW != 0);
    connectGuarded(this, checkUpdate_bw.data(), &QCheckBox::toggled, &MainWindow::update_BW);

    // Extras
    QLabel* labelExtras = areaHeader(QStringLiteral("EXTRAS"), QStringLiteral("labelExtras"), kAreaHeaderStyle);
    checkLog = check(QStringLiteral("Log File"),
                     QStringLiteral("Check the box if a log file should be saved in addition to the quad file"), LogFile != 0);
    // The handler stores 1 or 0 in LogFile, which matches the test against 0 that gives the box
    // its start state.
    connectGuarded(this, checkLog.data(), &QCheckBox::toggled, &MainWindow::update_logging_from_checkbox);
    const QString blue = actionStyle("darkblue", "skyblue");
    QPushButton* GOQuadButton = actionButton(QStringLiteral("Make GO Quad"), QStringLiteral("GOQuadButton"), blue);
    GOQuadButton->setToolTip(QStringLiteral("Creates a quad file for printing a homogeneous layer of gloss optimizer"));
    connectGuarded(this, GOQuadButton, &QPushButton::clicked, &MainWindow::make_GO_quad_clicked);
    QPushButton* LoadQuadButton = actionButton(QStringLiteral("View Quad"), QStringLiteral("LoadQuadButton"), blue);
    LoadQuadButton->setToolTip(
        QStringLiteral("Load any quad file compatible with QTR to view the ink distribution and/or to linearize it"));
    connectGuarded(this, LoadQuadButton, &QPushButton::clicked, &MainWindow::quad2ink_clicked);

    // The grid has three columns because the toner rows need a switch, a label and a number box
    // side by side. Elsewhere the label takes column 0 and the input spans columns 1 and 2, which
    // keeps the right edges in line.
    auto* settingsbox = new QGridLayout;
    settingsbox->addWidget(labelMode, 0, 0, Qt::AlignVCenter);
    settingsbox->addWidget(selectModeBox, 0, 1, 1, 2, Qt::AlignVCenter);
    settingsbox->addWidget(labelSettings, 1, 0);
    // QWidget* as the common base lets line edits, number boxes and combo boxes share one loop.
    // The order of the pairs is their order on screen.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {labelInk, EInkName},   {labelPaper, EPaperName}, {labelLpap, ELpap},       {labelLmin, ELmin},
        {labelMethod, methodbox}, {labelETarget, Etarget}, {labelGamma, EGamma},
    };
    // Rows 0 and 1 hold the mode and the header. The seven pairs fill rows 2 to 8, ending with
    // Gamma, and the fixed numbers below go on from 9. One more pair would land on the toner row,
    // so every later row number would have to move down by one.
    int row = 2;
    for (const auto& [l, input] : rows) {
        settingsbox->addWidget(l, row, 0);
        settingsbox->addWidget(input, row, 1, 1, 2);
        ++row;
    }
    settingsbox->addWidget(checkToner, 9, 0);
    settingsbox->addWidget(labelSlope, 9, 1);
    settingsbox->addWidget(Slope, 9, 2);
    settingsbox->addWidget(checkAutotoner, 10, 0, Qt::AlignTop);
    settingsbox->addWidget(labelCutoff, 10, 1);
    settingsbox->addWidget(Cutoff, 10, 2);
    settingsbox->addWidget(checkGloss, 11, 0, Qt::AlignTop);
    settingsbox->addWidget(labelLinearization, 12, 0, 1, 2, Qt::AlignBottom);
    settingsbox->addWidget(labelCorrection, 13, 0);
    settingsbox->addWidget(CorrectionBox, 13, 1, 1, 2);
    settingsbox->addWidget(labelCorrectionType, 14, 0);
    settingsbox->addWidget(CorrectionTypeBox, 14, 1, 1, 2);
    settingsbox->addWidget(labelSmoothingSpan, 15, 0);
    settingsbox->addWidget(ESmoothingSpan, 15, 1, 1, 2);
    settingsbox->addWidget(labelNoPatches, 16, 0);
    settingsbox->addWidget(NoPatchesBox, 16, 1, 1, 2);
    settingsbox->addWidget(checkUpdate_bw, 17, 0, 1, 2, Qt::AlignTop);
    settingsbox->addWidget(labelExtras, 18, 0, 1, 2, Qt::AlignBottom);
    settingsbox->addWidget(checkLog, 19, 0);
    settingsbox->addWidget(GOQuadButton, 20, 0);
    settingsbox->addWidget(LoadQuadButton, 21, 0, Qt::AlignTop);
    // Setting the layout makes the group box the parent of the widgets placed in it, and from then
    // on it deletes them with itself. A widget created above but not added to the grid would get
    // no parent here.
    InputArea->setLayout(settingsbox);
    // Starts at row 1, column 1 of the central layout and spans three rows, 1 to 3, in one column.
    central_layout->addWidget(InputArea, 1, 1, 3, 1);
}
