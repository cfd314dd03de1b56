// The plot selector: the group of the twelve plot buttons highlights the clicked one and
// explains its plot in the message panel; the Toner, Gloss and Target tabs explain
// themselves when they come to the front.
#include "MainWindow.h"

#include "Dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

// The highlight is made with style sheets alone: on_group_button_clicked gives this one to each
// button of the group and then kSelectedStyle to a single one. Padding, border and font size are
// the same in both, so a button keeps its size when the highlight moves.
const QString kPlainStyle = QStringLiteral(
    "QPushButton { color: black; background-color: rgb(255,255,120); font-size: 13px; padding: 2px;"
    " border-style: solid; border-color: black; border-width: 1px; border-radius: 4px; }"
    "QPushButton:hover { background-color: lightcyan; }");
// Hovering has to set the text colour here as well: the white text of the selected state would
// hardly be readable on light cyan.
const QString kSelectedStyle = QStringLiteral(
    "QPushButton { color: white; background-color: darkslategrey; font-size: 13px; padding: 2px;"
    " border-style: solid; border-color: black; border-width: 1px; border-radius: 4px; }"
    "QPushButton:hover { color: black; background-color: lightcyan; }");

// The explanations that do not depend on the state, by caption.
QString plotHelp(const QString& caption)
{
    // Built once, on the first call, and kept for later ones. The keys are the button texts given
    // in build_plots_area, compared exactly, so a caption changed there must be changed here too.
    // "L all (probabilistic)" has no entry because its text depends on the mode;
    // on_group_button_clicked writes it itself.
    static const QHash<QString, QString> help{
        {QStringLiteral("Calibration"),
         QStringLiteral("<b>Calibration:</b> The continuous lightness functions are fits of the lightness raw data "
                        "measured from the ink separation print.")},
        {QStringLiteral("Correlation scale"),
         QStringLiteral("<b>Correlation scale:</b> The lightness of the fit functions is shown on the correlation scale "
                        "p_i = c_i × K_ink, where c_i is the correlation factor (CORR under the Ink tab) and K_ink the ink "
                        "amount from the \"Calibration\" plot.")},
        {QStringLiteral("Calibration error"),
         QStringLiteral("<b>Calibration error:</b> Deviation of the measured lightness L(K_ink) from the fit function used "
                        "in Tonvera.")},
        {QStringLiteral("Ansatz functions"),
         QStringLiteral("<b>Ansatz functions:</b> All ink ansatz functions are normalized to 1. The generic ansatz "
                        "functions can be manipulated using the sliders under the Left, Center and Right tabs below the "
                        "right ink distribution plot, except when the method \"auto\" is selected.")},
        {QStringLiteral("L predict"),
         QStringLiteral("<b>L predict:</b> The lightness is predicted based on the combined inks and their correlation "
                        "(CORR).")},
        {QStringLiteral("K-shift and smoothing"),
         QStringLiteral("<b>K-shift and smoothing:</b> Shift DK (blue) of the measured lightness data required to fit "
                        "the target curve (linear, gamma or custom). Also shown is the (negative) lightness deviation from "
                        "the target curve (green squares), the correction DL (green) of the measured lightness, and a "
                        "tight tolerance range of DL = +/-1 (gray shading).")},
        {QStringLiteral("L-shift: lightness"),
         QStringLiteral("<b>L-shift: lightness:</b> Measured lightness (black squares) before linearization and "
                        "predicted lightness (blue line) after application of the correction.")},
        {QStringLiteral("Linearized ink curves"),
         QStringLiteral("<b>Linearized ink curves:</b> Ink curves before (dashed lines) and after linearization (full "
                        "lines). The linearized ink distribution cannot be edited, because it is not based on ansatz "
                        "functions. The ink distribution in the right window still shows the ink distribution before "
                        "linearization. ")},
        {QStringLiteral("Transformation"),
         QStringLiteral("<b>Transformation:</b> The \"Transformation\" plot shows the ink amount required for an "
                        "individual ink channel to print on the target curve (linear, gamma or custom).")},
        {QStringLiteral("L map: per channel"),
         QStringLiteral("<b>L map: per channel:</b> Dashed lines: Lightness L(p_i) on the correlation scale before "
                        "mapping the ink amounts to the target curve (green dashes). Solid lines: Lightness L(K) on the "
                        "blackness scale (K) after mapping the ink amounts to the target curve (all on top of each "
                        "other). The vertical dotted lines (if present) indicate a singularity of the mapping function "
                        "beyond which the respective ink cannot be used anymore for the methods \"auto\" and \"per "
                        "channel map\".")},
        {QStringLiteral("L map: global pigment"),
         QStringLiteral("<b>L map: global pigment:</b> Lightness L(K) (red line) which results if all ink channels are "
                        "mapped to the global lightness fit (red dashed line under \"Pigment scale\"). The method \"global "
                        "pigment map\" is not well suited for the Ink Type \"PK & MK\".")},
    };
    // A caption without an entry gives a null string and leaves the table unchanged; the caller
    // then appends nothing but its line break.
    return help.value(caption);
}

// The title of the box that replaces a linearization plot's help while the correction is off.
QString unavailableTitle(const QString& caption)
{
    // Besides giving the title, this picks out the plots that need a linearization: the caller
    // takes a non-empty result as the sign that the caption is one of them.
    if (caption == QLatin1String("K-shift and smoothing"))
        return QStringLiteral("K-shift not available");
    if (caption == QLatin1String("L-shift: lightness"))
        return QStringLiteral("L-shift not available");
    if (caption == QLatin1String("Linearized ink curves"))
        return QStringLiteral("Linearized ink curves not available");
    // Empty means that the plot does not depend on the correction setting, so no box is shown for
    // it.
    return {};
}

// The button whose plot plotshown names; null for a name without a button (or none yet).
QAbstractButton* buttonOfPlot(const MainWindow& w)
{
    // The table is filled anew on each call, not kept static, so it holds the buttons the window
    // has now; a static one would keep the pointers of the first call. The left column must match
    // the names stored in plotshown letter by letter, and a new plot button needs a row here to
    // keep the highlight right.
    const std::pair<const char*, QAbstractButton*> buttons[] = {
        {"shown_plot_ansatzfunctions", w.AnsatzFunctionsButton},
        {"shown_plot_calibration", w.Calibration},
        {"shown_plot_correlation_scale", w.CorrelationScale},
        {"shown_plot_transformations", w.Transformation},
        {"shown_plot_L_predict", w.LpredFreeDesign},
        {"shown_plot_Lmap_global_pigment", w.LmapGlobalPigment},
        {"shown_plot_Lmap_per_channel", w.LmapPerChannel},
        {"shown_plot_calibration_error", w.CalibrationError},
        {"shown_plot_K_shift", w.KshiftSmoothing},
        {"shown_plot_linearized_L", w.LightnessCurves},
        {"shown_plot_linearized_ink", w.LinearizedInkCurves},
        {"shown_plot_L_all_probabilistic", w.LallExperimental},
    };
    for (const auto& [shown, button] : buttons)
        if (w.plotshown == QLatin1String(shown))
            return button;
    // The caller takes null as "no other button to keep", and the clicked button then gets the
    // highlight.
    return nullptr;
}

} // namespace

// Runs after the clicked button's own plot handler and works out from plotshown whether that plot
// came. It then moves the highlight and either shows a box, returns silently or appends an
// explanation to the message panel. It draws nothing itself.
void MainWindow::on_group_button_clicked(QAbstractButton* btn)
{
    // The highlight marks the plot on view. The click has run the plot already: where it
    // drew nothing new (a cancelled folder choice, a linearization plot without a
    // linearization) the plot shown before stays, and so does its button.
    QAbstractButton* shown = buttonOfPlot(*this);
    // Example: "Calibration" is on view and a click on "L predict" draws nothing. Then shown is
    // the Calibration button, btn is not, drawn is false and Calibration keeps the highlight. Had
    // the plot come, plotshown would name it and shown would equal btn. A second click on the plot
    // already on view also counts as drawn.
    const bool drawn = !shown || shown == btn;
    const QList<QAbstractButton*> buttons = group->buttons();
    // All buttons go back to plain first, so that one highlight at most is left whichever button
    // had it before. In the line after the loop shown cannot be null when it is used, because
    // drawn is false only if a button was found.
    for (QAbstractButton* b : buttons)
        b->setStyleSheet(kPlainStyle);
    (drawn ? btn : shown)->setStyleSheet(kSelectedStyle);

    // Stays empty when the box below is shown, or when the mode is neither of the two handled for
    // the probabilistic plot; the panel then gets the line break alone.
    QString message;
    const QString caption = btn->text();
    const QString unavailable = unavailableTitle(caption);
    // This test has to come before the one on drawn. A linearization plot clicked without a
    // linearization may leave the old plot in place, and the silent return would then swallow the
    // box that tells the user why.
    if (!unavailable.isEmpty() && correction != QLatin1String("linearize")) {
        dialogs().information(this, unavailable,
                              QStringLiteral("This plot is only available when \"Correction\" is set to \"linearization\"."));
    } else if (!drawn) {
        // Nothing to explain: the plot did not come.
        return;
    } else if (caption == QLatin1String("L all (probabilistic)")) {
        // The prediction is explained for "positive" only; for "negative" the text says that the
        // plot is not available.
        if (mode == QLatin1String("positive"))
            message = QStringLiteral(
                "<b>L all (probabilistic):</b> The lightness is predicted based on a probabilistic pigment coverage. It "
                "does not depend on the correlation factors CORR. The lightness in the mid-tones tends to be slightly "
                "overpredicted for matte papers and slightly underpredicted for glossy papers.");
        else if (mode == QLatin1String("negative"))
            message = QStringLiteral("<b>L all (probabilistic):</b> This plot is not currently available for the mode "
                                     "\"Digital Negative\".");
    } else {
        // The remaining captions have fixed texts. The linearization plots get here too, once the
        // correction is "linearize" and the plot has come.
        message = plotHelp(caption);
    }
    appendMessage(message + QStringLiteral("<br>"));
}

// Takes the position of the tab that came to the front and appends its help text each time, even
// if the same text was shown before. Positions other than the three below add nothing.
void MainWindow::TabChange(int i)
{
    // The tabs are known by position, not by title: inserting, removing or moving a tab ahead of
    // these means changing the numbers 5, 6 and 7 as well, or the help appears under the wrong
    // tab.
    if (i == 5)
        appendMessage(QStringLiteral(
            "<b>Toner tab:</b> The Toner tab has sliders to control the strength of the toner in the range K=0 ... 100. "
            "The sliders are only accessible if one ink has been defined as the toner ink under the Ink tab <b>AND</b> if "
            "the toner ink is activated by checking the Toner box under SETTINGS.<br>"));
    else if (i == 6)
        appendMessage(QStringLiteral(
            "<b>Gloss tab:</b> The sliders under the Gloss tab get activated only if one ink has been defined as the GLOSS "
            "optimizer under the Ink tab <b>AND</b> if the gloss optimizer is activated by checking the Gloss box under "
            "SETTINGS. The sliders change the amount of GO at K=0, at K=100 and change the shape of the envelope of the "
            "coverage (total amount of liquid deposited).<br>"));
    else if (i == 7)
        appendMessage(QStringLiteral(
            "<b>Target tab:</b> The sliders under the Target tab get activated only if \"custom\" has been selected from the "
            "Target dropdown menu under Settings. The change of the target function can be monitored under \"L predict\". "
            "Watch for singularities when using an automatic method (singularities can jump)!<br>"));
}
