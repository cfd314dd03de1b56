// The fixed areas of the window (Files, Settings, Plots, Controls, Messages, About) and the
// transfer of the settings into their widgets.
#include "MainWindow.h"
#include "SettingsTransfer.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// The windows of these tests find the logo beside their data folders.
class FixedAreas : public WindowInDataFolder {
protected:
    // Order matters: the logo is copied once the base fixture has set itself up and before a test
    // body builds its MainWindow. StylesAndSizes relies on this when it expects logoButton to
    // carry an icon. QFile::copy does not overwrite, so a logo.svg already in the folder would
    // stay.
    void SetUp() override
    {
        WindowInDataFolder::SetUp();
        QFile::copy(QStringLiteral(TONVERA_RESOURCES_DIR "/logo.svg"), dir.filePath("logo.svg"));
    }
};

// A grid position with its spans. The default, row and column -1 with spans of 0, cannot occur for
// a widget in a grid, so it stands for "in no grid cell". Table rows that end in {} ask for
// exactly that.
struct Cell {
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    // Compares all four numbers, so a widget in the right cell with the wrong span still fails.
    bool operator==(const Cell&) const = default;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Cell. Without it a failed comparison would print raw bytes. The cell of EInkName, {2, 1, 1, 2},
// prints as "(2,1 span 1x2)".
std::ostream& operator<<(std::ostream& os, const Cell& c)
{
    return os << "(" << c.row << "," << c.column << " span " << c.rowSpan << "x" << c.columnSpan << ")";
}

// Where `widget` sits in the grid layout of its parent.
Cell cellOf(QWidget* widget)
{
    // Returned unchanged whenever there is no cell to report: a null widget, one without a parent,
    // a parent whose layout is missing or not a grid, or a widget the grid does not hold.
    Cell c;
    // Only the parent's own layout is looked at. qobject_cast passes a null layout through as
    // null, so a parent without a layout ends at the same early return as one with another kind of
    // layout.
    auto* grid = widget && widget->parentWidget() ? qobject_cast<QGridLayout*>(widget->parentWidget()->layout()) : nullptr;
    if (!grid)
        return c;
    // The index is -1 for a child that was given the parent but never added to its grid, as with
    // the Transformation button. The cell then keeps its defaults.
    const int i = grid->indexOf(widget);
    if (i >= 0)
        grid->getItemPosition(i, &c.row, &c.column, &c.rowSpan, &c.columnSpan);
    return c;
}

// The alignment belongs to the layout item that holds the widget, not to the widget, hence the way
// through the grid. Unlike cellOf this has a precondition: the widget must sit directly in a grid
// layout of its parent, because neither the cast nor the index is tested.
Qt::Alignment alignmentOf(QWidget* widget)
{
    auto* grid = qobject_cast<QGridLayout*>(widget->parentWidget()->layout());
    return grid->itemAt(grid->indexOf(widget))->alignment();
}

// Each widget class keeps its visible text under a different getter, so the casts try them in
// turn. The QAbstractButton branch serves both push buttons and check boxes.
QString captionOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    // A null string, for kinds without a single caption such as combo boxes, spin boxes and the
    // text edit. Their table rows carry a null caption too, which skips the comparison.
    return {};
}

// Looks a widget up by its object name, at any depth below the window. The result is null when no
// child has that name or when the one that has it is not a T. With the default QWidget any kind of
// widget matches, and the class is then checked separately by the table loop.
template <class T = QWidget>
T* named(MainWindow& w, const char* name)
{
    return w.findChild<T*>(QLatin1String(name));
}

// One table row describes one widget, and the loop below compares each property with the live
// window. To add a widget, add a row. To move one in its grid, change its cell here as well.
TEST_F(FixedAreas, WidgetsTheirCaptionsToolTipsAndCells)
{
    MainWindow w;
    // A null string, with a different effect in each column. As a caption it turns the check off.
    // As a tool tip it is still compared, and since QString treats null and empty as equal, it
    // demands that the widget has no tool tip. An empty literal, as in the caption of logoButton,
    // is not null and is therefore checked.
    const QString none;
    const struct {
        // Only labels the failure messages; it is not used for the lookup. The LINEARIZATION row,
        // for example, finds its widget as labelLinearizationHeader.
        const char* name;
        QWidget* widget;
        const char* className;
        QString caption;
        QString toolTip;
        // Counted within the grid of the widget's own area, so {0, 0, 1, 1} comes back in Files,
        // Settings, Plots and the others without a clash.
        Cell cell;
    } cases[] = {
        // Files
        {"labelCalibration", named(w, "labelCalibration"), "QLabel", "Calibration:", "Relative path to the calibration file", {0, 0, 1, 1}},
        {"CalibrationFile", w.CalibrationFile, "QLineEdit", "cal/R2880-gray8.cal", none, {0, 1, 1, 1}},
        {"SelectCalibrationButton", w.SelectCalibrationButton, "QPushButton", "Load Calibration",
         "Loads a calibration file and applies it to the current settings. Warning: Incompatibilities might arise", {0, 2, 1, 2}},
        {"labelPresets", named(w, "labelPresets"), "QLabel", "Preset:", "Relative path to the preset file", {1, 0, 1, 1}},
        {"PresetsFile", w.PresetsFile, "QLineEdit", "set/default.set", none, {1, 1, 1, 1}},
        {"LoadPresetsButton", w.LoadPresetsButton, "QPushButton", "Load", "Load a preset from file", {1, 2, 1, 1}},
        {"SavePresetsButton", w.SavePresetsButton, "QPushButton", "Save", "Save current settings to a file", {1, 3, 1, 1}},
        {"labelLinearization", named(w, "labelLinearization"), "QLabel", "Linearization:",
         "Relative path to the linearization file. Only visible after a linearization was performed under \"Correction\"",
         {2, 0, 1, 1}},
        {"LinearizationFile", w.LinearizationFile, "QLineEdit", "n.a.", none, {2, 1, 1, 1}},
        // Settings
        {"labelMode", named(w, "labelMode"), "QLabel", "MODE",
         "Select 'Positive' for quads to print on paper.\nSelect 'Digital Negative' for quads to print a negative on transparency film",
         {0, 0, 1, 1}},
        {"selectModeBox", w.selectModeBox, "QComboBox", none, none, {0, 1, 1, 2}},
        {"labelSettings", named(w, "labelSettings"), "QLabel", "SETTINGS", none, {1, 0, 1, 1}},
        {"labelInk", named(w, "labelInk"), "QLabel", "Ink Name:", "Given name of the ink set", {2, 0, 1, 1}},
        // The preset's ink name, whole in the tool tip where the box is too narrow.
        {"EInkName", w.EInkName, "QLineEdit", "Gray8 carbon (invented)", "Gray8 carbon (invented)", {2, 1, 1, 2}},
        {"labelPaper", named(w, "labelPaper"), "QLabel", "Paper Name:", "Given name of the paper", {3, 0, 1, 1}},
        {"EPaperName", w.EPaperName, "QLineEdit", "Baryta Gloss 310", "Baryta Gloss 310", {3, 1, 1, 2}},
        {"labelLpap", named(w, "labelLpap"), "QLabel", "L_pap:", "Lightness of the paper (white point)", {4, 0, 1, 1}},
        {"ELpap", w.ELpap, "QDoubleSpinBox", none, none, {4, 1, 1, 2}},
        {"labelLmin", named(w, "labelLmin"), "QLabel", "L_min:", "Lightness of darkest black (black point)", {5, 0, 1, 1}},
        {"ELmin", w.ELmin, "QDoubleSpinBox", none, none, {5, 1, 1, 2}},
        {"labelMethod", named(w, "labelMethod"), "QLabel", "Method:", "Method to compute the ink distribution", {6, 0, 1, 1}},
        {"methodbox", w.methodbox, "QComboBox", none, none, {6, 1, 1, 2}},
        {"labelETarget", named(w, "labelETarget"), "QLabel", "Target:",
         "Lightness function along which the ink distribution should print", {7, 0, 1, 1}},
        {"Etarget", w.Etarget, "QComboBox", none, none, {7, 1, 1, 2}},
        {"labelGamma", named(w, "labelGamma"), "QLabel", "Gamma:",
         "Gamma correction applied to thre shadows. A typical value is 1.6", {8, 0, 1, 1}},
        {"EGamma", w.EGamma, "QDoubleSpinBox", none, none, {8, 1, 1, 2}},
        {"checkToner", w.checkToner, "QCheckBox", "Toner",
         "Click to activate the toner. The toner ink must be defined as TONER under the Ink tab", {9, 0, 1, 1}},
        {"labelSlope", w.labelSlope, "QLabel", "Slope:", "Slope of the recommended toner curve at K=0", {9, 1, 1, 1}},
        {"Slope", w.Slope, "QDoubleSpinBox", none, none, {9, 2, 1, 1}},
        {"checkAutotoner", w.checkAutotoner, "QCheckBox", "Autotoner",
         "The autotoner applies the recommended toner according to Slope and Cutoff. It also linearizes the ink distribution",
         {10, 0, 1, 1}},
        {"labelCutoff", w.labelCutoff, "QLabel", "Cutoff:",
         "The cutoff determines where the recommended toner curve starts to decrease to zero at K=100", {10, 1, 1, 1}},
        {"Cutoff", w.Cutoff, "QDoubleSpinBox", none, none, {10, 2, 1, 1}},
        {"checkGloss", w.checkGloss, "QCheckBox", "Gloss",
         "Click to activate the gloss optimizer. The gloss optimizer must be defined as GLOSS under the Ink tab", {11, 0, 1, 1}},
        {"LINEARIZATION", named(w, "labelLinearizationHeader"), "QLabel", "LINEARIZATION", none, {12, 0, 1, 2}},
        {"labelCorrection", named(w, "labelCorrection"), "QLabel", "Correction:",
         "Select \"On\" if the currently loaded ink distribution is to be linearized (mapped to the target lightness function",
         {13, 0, 1, 1}},
        {"CorrectionBox", w.CorrectionBox, "QComboBox", none, none, {13, 1, 1, 2}},
        {"labelCorrectionType", named(w, "labelCorrectionType"), "QLabel", "Correction Type:",
         "Smoothing type of the data used for the correction (e.g. for linearization)", {14, 0, 1, 1}},
        {"CorrectionTypeBox", w.CorrectionTypeBox, "QComboBox", none, none, {14, 1, 1, 2}},
        {"labelSmoothingSpan", named(w, "labelSmoothingSpan"), "QLabel", "Smoothing Span:", none, {15, 0, 1, 1}},
        {"ESmoothingSpan", w.ESmoothingSpan, "QDoubleSpinBox", none, none, {15, 1, 1, 2}},
        {"labelNoPatches", named(w, "labelNoPatches"), "QLabel", "No of Patches:",
         "After linearization the number of data points in the linearization file (*.lin) is displayed", {16, 0, 1, 1}},
        {"NoPatchesBox", w.NoPatchesBox, "QLineEdit", "n.a.", none, {16, 1, 1, 2}},
        {"checkUpdate_bw", w.checkUpdate_bw, "QCheckBox", "Update b/w Points",
         "If checked the white and black points are updated as max[L_pap, L(0)] and min[L_min,L(100)], L: measured lightness "
         "in the *.lin file",
         {17, 0, 1, 2}},
        {"labelExtras", named(w, "labelExtras"), "QLabel", "EXTRAS", none, {18, 0, 1, 2}},
        {"checkLog", w.checkLog, "QCheckBox", "Log File",
         "Check the box if a log file should be saved in addition to the quad file", {19, 0, 1, 1}},
        {"GOQuadButton", named(w, "GOQuadButton"), "QPushButton", "Make GO Quad",
         "Creates a quad file for printing a homogeneous layer of gloss optimizer", {20, 0, 1, 1}},
        {"LoadQuadButton", named(w, "LoadQuadButton"), "QPushButton", "View Quad",
         "Load any quad file compatible with QTR to view the ink distribution and/or to linearize it", {21, 0, 1, 1}},
        // Plots
        {"InkPlots", named(w, "InkPlots"), "QLabel", "INK PLOTS", none, {0, 0, 1, 1}},
        {"Diagnostics", named(w, "Diagnostics"), "QLabel", "DIAGNOSTICS", none, {0, 1, 1, 1}},
        {"LinPlots", named(w, "LinPlots"), "QLabel", "LINEARIZATION", none, {0, 2, 1, 1}},
        {"Calibration", w.Calibration, "QPushButton", "Calibration",
         "Plot of the curves fitting the measured Lab data from the ink separation print", {1, 0, 1, 1}},
        {"CorrelationScale", w.CorrelationScale, "QPushButton", "Correlation scale",
         "Lightness curves from the fit of the measured Lab data plotted on a scale which correlates all lightness functions",
         {2, 0, 1, 1}},
        {"CalibrationError", w.CalibrationError, "QPushButton", "Calibration error",
         "Deviation of the measured lightness values from the continuous fit functions", {3, 0, 1, 1}},
        {"AnsatzFunctionsButton", w.AnsatzFunctionsButton, "QPushButton", "Ansatz functions",
         "Plot of the ansatz functions on which the ink distribution is based", {1, 1, 1, 1}},
        {"LpredFreeDesign", w.LpredFreeDesign, "QPushButton", "L predict",
         "Predicted lightness for the current ink distribution, based on the the lightnesses of the individual inks", {2, 1, 1, 1}},
        {"LallExperimental", w.LallExperimental, "QPushButton", "L all (probabilistic)",
         "Lightness prediction based on pigment coverage. May fail if too much pigment penetrates deep into the paper", {3, 1, 1, 1}},
        {"KshiftSmoothing", w.KshiftSmoothing, "QPushButton", "K-shift and smoothing",
         "Corrections of K and L necessary for linearization. Only available after linearization", {1, 2, 1, 1}},
        {"LightnessCurves", w.LightnessCurves, "QPushButton", "L-shift: lightness",
         "Measured lightness before linearization and expected lightness after linearization. Only available after linearization",
         {2, 2, 1, 1}},
        {"LinearizedInkCurves", w.LinearizedInkCurves, "QPushButton", "Linearized ink curves",
         "Ink distribution before (dashed) and after (solid) linearization. Only available after linearization", {3, 2, 1, 1}},
        {"Transformation", w.Transformation, "QPushButton", "Transformation",
         "Ink amount for each channel to print according to the target lightness (e.g. linear)", {}},
        {"LmapPerChannel", w.LmapPerChannel, "QPushButton", "L map: per channel",
         "Check/confirmation of the mapping of individual ink amounts to the target lightness", {}},
        {"LmapGlobalPigment", w.LmapGlobalPigment, "QPushButton", "L map: global pigment",
         "Several curves related to the method \"global pigment map\"", {}},
        // Controls and Messages
        {"CxFButton", named(w, "CxFButton"), "QPushButton", "Get CxF Data",
         "Converts a folder of CxF measurement files into raw lightness files", {0, 0, 1, 1}},
        {"CGATSButton", named(w, "CGATSButton"), "QPushButton", "Get CGATS Data",
         "Converts a folder of CGATS measurement files into raw lightness files", {0, 1, 1, 1}},
        {"FitInk", named(w, "FitInk"), "QPushButton", "Calibrate",
         "Starts a dialogue at the end of which a calibration file is created", {1, 0, 1, 2}},
        {"Tonvera", w.Tonvera, "QPushButton", "Ton Vera",
         "Creates and saves a quad file according to the current ink distribution", {2, 0, 1, 2}},
        {"Finish", named(w, "Finish"), "QPushButton", "Exit", none, {3, 0, 1, 2}},
        {"messageBox", w.messageBox, "QTextEdit", none, none, {0, 0, 1, 1}},
        // About
        {"AboutButton", w.AboutButton, "QPushButton", "About", none, {0, 0, 1, 1}},
        {"GuideButton", w.GuideButton, "QPushButton", "User Guide", none, {1, 0, 1, 1}},
        {"versionLabel", named(w, "versionLabel"), "QLabel", "Tonvera\n3.2", none, {0, 4, 1, 2}},
        {"logoButton", named(w, "logoButton"), "QPushButton", "", none, {0, 6, 1, 1}},
        {"toggle_tool", w.toggle_tool, "QPushButton", "Show Tooltips", "Enable or disable tooltips", {1, 2, 1, 1}},
        {"cursor_button", w.cursor_button, "QPushButton", "Toggle Cursor", "Enable or disable data cursor", {1, 3, 1, 1}},
        {"toggleScaleBox", w.toggleScaleBox, "QPushButton", "Toggle Scale",
         "Changes the vertical scale in the ink distribution plot", {1, 4, 1, 1}},
        {"toggle_ref_button", w.toggle_ref_button, "QPushButton", "Hide Reference",
         "Hides/shows the reference ink distribution (dashed lines)", {1, 5, 1, 1}},
        {"reset_button", w.reset_button, "QPushButton", "Reset",
         "Resets the current ink distribution to the reference ink distribution", {1, 6, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the whole test at the first missing widget, because the lines after it dereference
        // the pointer.
        ASSERT_NE(c.widget, nullptr);
        // The meta-object names the most derived class declared with Q_OBJECT, so replacing a
        // widget by such a subclass fails here although every cast to the base class would still
        // work.
        EXPECT_STREQ(c.widget->metaObject()->className(), c.className);
        if (!c.caption.isNull()) {
            EXPECT_EQ(captionOf(c.widget), c.caption);
        }
        EXPECT_EQ(c.widget->toolTip(), c.toolTip);
        // For the three rows with {} this proves the absence from the grid: the index is -1,
        // cellOf returns its default, and that equals the empty Cell of the row.
        EXPECT_EQ(cellOf(c.widget), c.cell);
    }
    // The three buttons of the developer row stay in no layout and out of sight.
    w.show();
    // The window has to be shown first. Children of a hidden window report isVisible() as false in
    // any case, so without show() the check would pass for every button.
    for (QPushButton* b : {w.Transformation.data(), w.LmapPerChannel.data(), w.LmapGlobalPigment.data()}) {
        // Being in no layout does not mean having no parent: the buttons remain children of the
        // Plots area, which owns them and would draw them if they were not hidden.
        EXPECT_EQ(b->parentWidget(), w.ButtonArea.data());
        EXPECT_FALSE(b->isVisible());
    }
}

// Checks the outer grid that holds the areas, whereas the previous test checks the grids inside
// them.
TEST_F(FixedAreas, AreasInTheCentralGrid)
{
    MainWindow w;
    const struct {
        QWidget* area;
        // Settings spans rows 1 to 3 of column 1, and Plots sits in row 3 of column 2, so both end
        // at the same grid row.
        Cell cell;
        // Empty flags mean the area fills its cell. Plots alone is aligned to the bottom, so it
        // keeps its preferred height at the lower edge when the row is taller.
        Qt::Alignment alignment;
    } cases[] = {
        {w.FilesArea, {0, 1, 1, 2}, {}},   {w.InputArea, {1, 1, 3, 1}, {}},   {w.ButtonArea, {3, 2, 1, 1}, Qt::AlignBottom},
        {w.ControlsArea, {4, 1, 1, 1}, {}}, {w.MessageArea, {4, 2, 1, 1}, {}}, {w.AboutArea, {0, 3, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area->metaObject()->className());
        EXPECT_EQ(cellOf(c.area), c.cell);
        EXPECT_EQ(alignmentOf(c.area), c.alignment);
    }
    EXPECT_EQ(w.FilesArea->title(), "Files");
    EXPECT_EQ(w.InputArea->title(), "Settings");
    EXPECT_EQ(w.ButtonArea->title(), "Plots");
    EXPECT_EQ(w.ControlsArea->title(), "Controls");
    EXPECT_EQ(w.MessageArea->title(), "Messages");
    // The About area is a bare QWidget, so it has no title to compare as the other five do.
    EXPECT_STREQ(w.AboutArea->metaObject()->className(), "QWidget");
}

TEST_F(FixedAreas, SpinBoxesAndListBoxes)
{
    MainWindow w;
    // One row holds the limits, the step, the number of decimals and the starting value of a box.
    // A changed range or default has to be changed here too.
    const struct {
        const char* name;
        QDoubleSpinBox* box;
        double minimum, maximum, step;
        int decimals;
        // The value in the box once the window is built and before anything is entered. It must
        // fit the decimals, as the box rounds to them: with one decimal 96.4 stays 96.4, while
        // 96.44 would also be held as 96.4.
        double shown;
    } spins[] = {
        {"ELpap", w.ELpap, 0, 100, 0.1, 1, 96.4},   {"ELmin", w.ELmin, 0, 100, 0.1, 1, 6.6},
        {"EGamma", w.EGamma, 1, 2.4, 0.05, 2, 1.6}, {"Slope", w.Slope, 0, 100, 0.5, 1, 25},
        {"Cutoff", w.Cutoff, 0, 100, 0.5, 1, 8.5},  {"ESmoothingSpan", w.ESmoothingSpan, 0, 100, 1, 0, 25},
    };
    for (const auto& c : spins) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.box->minimum(), c.minimum);
        EXPECT_EQ(c.box->maximum(), c.maximum);
        EXPECT_EQ(c.box->singleStep(), c.step);
        EXPECT_EQ(c.box->decimals(), c.decimals);
        // Allows a few units in the last place, because the box rounds the value to its decimals,
        // and that arithmetic need not give the same bits as the literal.
        EXPECT_DOUBLE_EQ(c.box->value(), c.shown);
        EXPECT_FALSE(c.box->isReadOnly());
    }
    // Collects the entries in the order of the box. The lists are compared with their order, so
    // swapping two entries fails as well as adding or dropping one.
    auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    // These are display texts and differ from the stored state: the mode behind "Digital Negative"
    // is "negative", as TransferShowsTheState uses it.
    EXPECT_EQ(items(w.selectModeBox), (QStringList{"Positive", "Digital Negative"}));
    // "global pigment map" is deliberately absent from the expected list. TransferShowsTheState
    // needs a method that the box does not offer and uses that one.
    EXPECT_EQ(items(w.methodbox), (QStringList{"auto", "per channel map", "free design"}));
    EXPECT_EQ(items(w.Etarget), (QStringList{"linear", "gamma", "custom"}));
    // The stored value behind "linearization" is "linearize", so the entry text cannot be compared
    // with the state directly.
    EXPECT_EQ(items(w.CorrectionBox), (QStringList{"none", "linearization"}));
    EXPECT_EQ(items(w.CorrectionTypeBox), (QStringList{"piecewise linear", "6th order poly fit", "moving averages"}));
    EXPECT_EQ(w.selectModeBox->currentText(), "Positive");
    // For the method, the target and the correction type the state holds the entry text itself, so
    // the box and the field can be compared as they are.
    EXPECT_EQ(w.methodbox->currentText(), w.method);
    EXPECT_EQ(w.Etarget->currentText(), w.target);
    EXPECT_EQ(w.CorrectionTypeBox->currentText(), w.CorrectionType);
    // These fields only display what the window's state holds; a name or path is not typed into
    // them.
    for (QLineEdit* e : {w.CalibrationFile.data(), w.PresetsFile.data(), w.LinearizationFile.data(), w.EInkName.data(),
                         w.EPaperName.data(), w.NoPatchesBox.data()})
        EXPECT_TRUE(e->isReadOnly());
    EXPECT_EQ(w.inkName, "Gray8 carbon (invented)");
}

TEST_F(FixedAreas, StylesAndSizes)
{
    MainWindow w;
    // Positive mode: a white mode box, white plot faces.
    EXPECT_TRUE(w.selectModeBox->styleSheet().contains("background-color:rgb(255,255,255)"));
    EXPECT_EQ(w.ax1->faceColor(), QColor(Qt::white));
    EXPECT_EQ(w.ax2->faceColor(), QColor(Qt::white));
    // Each of these buttons has a fixed width, its minimum and maximum being equal, somewhere from
    // 100 to 130 pixels. The range leaves room for fonts of different widths.
    for (QPushButton* b : {w.AboutButton.data(), w.GuideButton.data(), w.toggle_tool.data(), w.cursor_button.data(),
                           w.toggleScaleBox.data(), w.toggle_ref_button.data()}) {
        // 100 pixels unless the caption needs more in this system's font.
        EXPECT_GE(b->minimumWidth(), 100) << b->text().toStdString();
        EXPECT_EQ(b->minimumWidth(), b->maximumWidth()) << b->text().toStdString();
        EXPECT_LE(b->minimumWidth(), 130) << b->text().toStdString();
    }
    // The caption "About" is short enough that the lower bound of 100 applies exactly.
    EXPECT_EQ(w.AboutButton->width(), 100);
    // Differing limits show that Reset, unlike the buttons above, is free to change its width with
    // the layout.
    EXPECT_NE(w.reset_button->minimumWidth(), w.reset_button->maximumWidth());
    auto* version = named<QLabel>(w, "versionLabel");
    EXPECT_EQ(version->size(), QSize(120, 60));
    EXPECT_EQ(version->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    auto* logo = named<QPushButton>(w, "logoButton");
    EXPECT_EQ(logo->size(), QSize(60, 60));
    EXPECT_EQ(logo->iconSize(), QSize(60, 60));
    EXPECT_TRUE(logo->isFlat());
    // Holds only if the logo file was found, which is why SetUp copies it before the window is
    // built.
    EXPECT_FALSE(logo->icon().isNull());
    EXPECT_EQ(w.MessageArea->height(), 180);
    // Fixed height with expanding width: the message area takes spare room sideways and leaves
    // spare height to the rest of the window.
    EXPECT_EQ(w.MessageArea->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(w.MessageArea->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(w.messageBox->minimumHeight(), 100);
    EXPECT_TRUE(w.messageBox->isReadOnly());
    EXPECT_FALSE(w.AnsatzFunctionsButton->isCheckable());
    // Exclusivity concerns checkable buttons only, and AnsatzFunctionsButton is not checkable, so
    // clicking it does not leave it held down.
    EXPECT_TRUE(w.group->exclusive());
    // The same number as the plot buttons in the table of the first test: nine in the grid and
    // three in the developer row. A new plot button changes this count.
    EXPECT_EQ(w.group->buttons().size(), 12);
    // The group lists its buttons in the order they were added, not by grid cell, so this line and
    // the next pin the two ends of that order.
    EXPECT_EQ(w.group->buttons().first(), w.AnsatzFunctionsButton.data());
    EXPECT_EQ(w.group->buttons().last(), w.LallExperimental.data());
}

TEST_F(FixedAreas, MessagesAreFormattedParagraphs)
{
    MainWindow w;
    w.appendMessage("<b>First:</b> one<br>");
    w.appendMessage("second<br>");
    // The plain text shows what the markup became. The checks look for parts and their order
    // rather than the whole text, so messages already in the panel do not disturb them.
    const QString text = w.messageBox->toPlainText();
    // Covers two things at once: the bold tags are interpreted and not shown, and the closing
    // break turns into a line end after "one".
    EXPECT_TRUE(text.contains("First: one\n"));
    EXPECT_FALSE(text.contains("<b>"));
    EXPECT_LT(text.indexOf("First"), text.indexOf("second"));
}

// A plain TEST, since the function works on strings alone and needs neither a window nor a data
// folder.
TEST(PathForDisplay, RelativeInsideFullOutsideEmptyForNone)
{
    const struct {
        // The rows cover the edges. "./cal/../cal/a.cal" under the root is reduced to "cal/a.cal".
        // "/data/Tonvera2" begins with the same characters as the root but is not inside it, so it
        // stays whole. A file one level above is shown in full and not as "../a.cal". Relative and
        // empty paths come back as they are.
        QString path, root, shown;
    } cases[] = {
        {"/data/Tonvera/cal/a.cal", "/data/Tonvera", QDir::toNativeSeparators("cal/a.cal")},
        {"/data/Tonvera/./cal/../cal/a.cal", "/data/Tonvera", QDir::toNativeSeparators("cal/a.cal")},
        {"/elsewhere/a.cal", "/data/Tonvera", QDir::toNativeSeparators("/elsewhere/a.cal")},
        {"/data/Tonvera2/a.cal", "/data/Tonvera", QDir::toNativeSeparators("/data/Tonvera2/a.cal")},
        {"/data/a.cal", "/data/Tonvera", QDir::toNativeSeparators("/data/a.cal")},
        {"", "/data/Tonvera", ""},
        {"cal/a.cal", "/data/Tonvera", QDir::toNativeSeparators("cal/a.cal")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathForDisplay(c.path, c.root), c.shown) << c.path.toStdString();
}

// Each step sets fields of the window, calls update_gui_entries and reads the widgets. The steps
// build on one another: values not set again carry over, so their order matters.
TEST_F(FixedAreas, TransferShowsTheState)
{
    MainWindow w;
    // Must be on for the table below, because with the correction off the patch count shows "n.a."
    // whatever its value.
    w.correction = "linearize";
    // The patch count shows 21 and 51 only; anything else is no chart the correction can use.
    const struct {
        // The order of the rows is part of the test. 37 follows 21 and 0 follows 51, so the box
        // must go back to "n.a." and may not keep the last accepted number.
        int patches;
        QString shown;
    } cases[] = {{0, "n.a."}, {21, "21"}, {37, "n.a."}, {51, "51"}, {0, "n.a."}};
    for (const auto& c : cases) {
        w.NoPatches = c.patches;
        update_gui_entries(w);
        EXPECT_EQ(w.NoPatchesBox->text(), c.shown) << c.patches;
    }
    // A calibration outside the data folder shows its full path; none names the preset's own
    // ink models, which are then in force.
    w.calibration_filename = "/elsewhere/x.cal";
    // Lies inside the data folder, so the field shows "lin/print.dat", in contrast to the
    // calibration path, which lies outside and is shown whole.
    w.linearization_filename = dir.filePath("lin/print.dat");
    update_gui_entries(w);
    EXPECT_EQ(w.CalibrationFile->text(), QDir::toNativeSeparators("/elsewhere/x.cal"));
    EXPECT_EQ(w.LinearizationFile->text(), QDir::toNativeSeparators("lin/print.dat"));
    // With the correction off, a file left loaded is not in force: none is shown.
    w.NoPatches = 21;
    // The count of 21 and the file name are both still set, so the "n.a." in the two fields can
    // come only from the correction being off.
    w.correction = "none";
    update_gui_entries(w);
    EXPECT_EQ(w.LinearizationFile->text(), "n.a.");
    EXPECT_EQ(w.NoPatchesBox->text(), "n.a.");
    // Switched on again so that the "n.a." expected for the linearization file comes from the
    // stored name and not from the correction being off.
    w.correction = "linearize";
    w.calibration_filename.clear();
    w.linearization_filename = "n.a.";
    update_gui_entries(w);
    EXPECT_EQ(w.CalibrationFile->text(), "(the preset's own ink models)");
    EXPECT_EQ(w.LinearizationFile->text(), "n.a.");
    // Puts the correction box at a known entry before the unknown values arrive. The later check
    // for "none" then shows that "maybe" left the box where it was.
    w.correction = "none";
    update_gui_entries(w);
    // Values outside the known ones leave their boxes; the Method box alone shows a method it
    // does not offer, since such a method, when a preset brings it, makes the curves.
    w.mode = "sepia";
    w.target = "s-curve";
    w.correction = "maybe";
    w.method = "global pigment map";
    w.CorrectionType = "spline";
    // Neither 0 nor 1, so it is no valid on or off value, and the check box has to keep its state.
    w.LogFile = 2;
    // Read before the transfer, so the comparison does not depend on whether the box starts
    // checked.
    const bool log = w.checkLog->isChecked();
    update_gui_entries(w);
    EXPECT_EQ(w.selectModeBox->currentText(), "Positive");
    EXPECT_EQ(w.Etarget->currentText(), "linear");
    EXPECT_EQ(w.CorrectionBox->currentText(), "none");
    EXPECT_EQ(w.methodbox->currentText(), "global pigment map");
    EXPECT_EQ(w.CorrectionTypeBox->currentText(), "piecewise linear");
    EXPECT_EQ(w.checkLog->isChecked(), log);
    // After the ignored values a known one still goes through, so the mode box moves although
    // other fields hold unknown values.
    w.mode = "negative";
    // The angle brackets have to appear literally: the name is plain text in a line edit and must
    // be neither escaped nor read as a tag.
    w.inkName = "Carbon <6>";
    update_gui_entries(w);
    EXPECT_EQ(w.selectModeBox->currentText(), "Digital Negative");
    EXPECT_EQ(w.EInkName->text(), "Carbon <6>");
}

// Makes a picture of the window for viewing. The body states no expectation of its own.
TEST_F(FixedAreas, GrabAtStartSize)
{
    MainWindow w;
    w.show();
    // The first layout pass and the start's click on "Ansatz functions".
    QTest::qWait(400);
    saveGrab(&w, "window_start");
}

} // namespace
