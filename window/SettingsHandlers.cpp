// The handlers of the method, correction, correction type, mode and log settings.
#include "MainWindow.h"

#include "BasisBuild.h"
#include "BasisSeed.h"
#include "Inkspan.h"
#include "Linearize.h"
#include "SettingsTransfer.h"
#include "ShownDecimals.h"
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "reader.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

// The help text of each method, shown when it is chosen.
QString methodHelp(const QString& method)
{
    if (method == QLatin1String("auto"))
        return QStringLiteral(
            "<b>Auto:</b> For the method \"auto\" the ink functions (right window) differ from the \"Ansatz functions\" "
            "due the lightness mapping to the target function (linear, gamma or custom). The placements, shapes and "
            "amplitudes of the ink functions are calculated automatically such that the corresponding quad file prints "
            "according to the targeted lightness curve. The locations of the ink centers can be adjusted by changing the "
            "\"Ink Load\" under the Ink tab. The sliders under the tabs \"Left\", \"Center\", \"Right\" and \"Amplitude\" "
            "are disabled.");
    if (method == QLatin1String("per channel map"))
        return QStringLiteral(
            "<b>Per channel map:</b> The method \"per channel map\" is similar to \"auto\". But the placements and widths "
            "of the ink functions can be adjusted by the user, while the shape and amplitude of the ink functions are "
            "calculated in order to print according to the target lightness curve. For this method the \"Amplitude\" "
            "sliders and the \"Ink Load\" dial are disabled.");
    if (method == QLatin1String("global pigment map"))
        return QStringLiteral(
            "<b>Global pigment map:</b> For the method \"global pigment map\" the ink distribution curves are calculated "
            "based on the global lightness fit (red dashed line under \"Pigment scale\"). This method can only be used if "
            "the lightness of all gray inks on the pigment scale correlate very well. If the correlation is poor, e.g. when "
            "different types of inks are used (Ink Type = \"PK & MK\"), this method does not yield a quad file which prints "
            "along the targeted lightness.");
    return QStringLiteral(
        "<b>Free design:</b> For the method \"free design\" the ink amount curves are NOT computed to automatically yield "
        "the targeted lightness. Rather, the sliders \"Left\", \"Center\", \"Right\" and \"Amplitude\" must be tuned in "
        "order to arrive at the desired ink distribution and lightness. To obtain an ink distribution which prints on the "
        "targeted lightness curve one of the lightness prediction tools can be observed in the left window when adjusting "
        "the sliders.");
}

// The mode as the mode box names it.
QString modeItem(const QString& mode)
{
    return mode == QLatin1String("negative") ? QStringLiteral("Digital Negative") : QStringLiteral("Positive");
}

// Item `index` of a list that fills a combo box; an index outside it ends the handler.
const QString& itemOf(const QStringList& list, int index, const char* what)
{
    if (index < 0 || index >= list.size())
        throw std::runtime_error(std::string("No ") + what + " at position " + std::to_string(index) + ".");
    return list[index];
}

// The nodes, amplitudes and exponents as their sliders show them: "auto" places the nodes to
// the last bit, and a method that computes with the sliders' values computes with what they
// show, as a preset saved now and loaded again would.
void nodesAsShown(WorkingState& w)
{
    for (Kanal* ch : w.ac)
        for (double* v : {&ch->left, &ch->center, &ch->right, &ch->amplitude, &ch->power})
            *v = shownValue(*v, shown_decimals::slider);
}

} // namespace

void MainWindow::apply_method(int val)
{
    // After the methods offered the box may hold the one in force that they lack (a
    // preset's); picked again, it stays in force. Any other choice takes it out of the box.
    const bool notOffered = val == methods.size() && methodbox->count() > val;
    method = notOffered ? methodbox->itemText(val) : itemOf(methods, val, "method");
    showMethod(*this);
    if (method != QLatin1String("auto"))
        nodesAsShown(*this);
    toggle_ref_button->setText(QStringLiteral("Hide Reference"));
    appendMessage(methodHelp(method) + QStringLiteral("<br>"));
    set_slider_visibility();
    inkload = E_inkload->value();
    overlap = Eoverlap->value();
    recompute([this] {
        BasisSeed(*this);
        BasisBuild(*this);
        Inkspan(*this);
        store_for_reset();
        sync_sliders_from_arrays_safe();
    });
    _do_plot_ink_reference(*this);
}

// "linearization" reads a file, and the linearization runs with it. A choice that is
// cancelled or refused changes nothing: the correction, its box and the Files area stay as
// they were, and so do the corrected curves (those of the file in force, or none at all
// where the correction was "none", even with a file loaded before).
void MainWindow::start_linearize(int val)
{
    if (val == 0) {
        end_quad_view();
        correction = QStringLiteral("none");
        LinearizationFile->setText(QStringLiteral("n.a."));
        NoPatchesBox->setText(QStringLiteral("n.a."));
        // A linearization plot on view no longer applies: it shows its note.
        _do_plot_ax2(*this);
        // A quad file now holds the curves without the correction.
        judge_tone_order();
        return;
    }
    if (val != 1)
        return;
    const QString before = correction;
    auto putBack = [&] {
        correction = before;
        CorrectionBox->setCurrentIndex(correction == QLatin1String("linearize") ? 1 : 0);
    };
    correction = QStringLiteral("linearize");
    appendMessage(QStringLiteral("<b>Linearization:</b> Make sure the selected linearization file is compatible with "
                                 "the current settings (preset).<br>"));
    bool read = false;
    try {
        read = read_linearization(*this);
    } catch (...) {
        putBack();
        throw;
    }
    if (!read) {
        putBack();
        return;
    }
    LinearizationFile->setText(pathForDisplay(linearization_filename, user_root));
    if (NoPatches == 21 || NoPatches == 51)
        NoPatchesBox->setText(QString::number(NoPatches));
    linearization_step();
    // A file far from the target still loads, but the user is told what it will do.
    if (const auto warning = linearizationWarning(*this))
        appendMessage(*warning);
}

void MainWindow::update_correction_type_spin(int val)
{
    CorrectionType = itemOf(correctiontypes, val, "correction type");
    linearization_step();
}

// A mode stands only with a preset loaded for it: where the choice of the preset is
// cancelled or the preset refused, the mode, its box and its styling go back to what they
// were, and nothing else has changed.
void MainWindow::select_mode(int val)
{
    const QString before = mode, methodBefore = method;
    auto putBack = [&] {
        mode = before;
        selectModeBox->setCurrentIndex(mode == QLatin1String("negative") ? 1 : 0);
        set_mode_style();
        ax1->requestRedraw();
        ax2->requestRedraw();
    };
    if (val == 0)
        mode = QStringLiteral("positive");
    else if (val == 1)
        mode = QStringLiteral("negative");
    const QString chosen = mode;
    set_mode_style();
    bool loaded = false;
    try {
        loaded = read_chosen_preset();
    } catch (...) {
        putBack();
        throw;
    }
    if (!loaded) {
        putBack();
        return;
    }
    say_loaded_preset(before, methodBefore, chosen, true);
    show_loaded_preset();
}

// One line after every load: which preset is in force, with the mode and method where the
// load changed them. Where the preset brings another mode than the one the user had, or
// chose in the box, the box turns over without a word but for the mode's line, which then
// is that one line.
void MainWindow::say_loaded_preset(const QString& modeBefore, const QString& methodBefore, const QString& chosen,
                                   bool chosenInBox)
{
    const QString preset = preset_display_name().toHtmlEscaped();
    const QString method = this->method.toHtmlEscaped();
    const bool newMethod = this->method != methodBefore;
    const bool negative = mode == QLatin1String("negative");
    QString text;
    if (mode != chosen) {
        text = QStringLiteral("<b>Mode:</b> The preset \"%1\" is a %2 preset, so the mode is now \"%3\", as the "
                              "preset says.")
                   .arg(preset, negative ? QStringLiteral("negative") : QStringLiteral("positive"), modeItem(mode));
        if (chosenInBox)
            text += QStringLiteral(" For \"%1\", choose it again and load a %2 preset.")
                        .arg(modeItem(chosen), negative ? QStringLiteral("positive") : QStringLiteral("negative"));
        if (newMethod)
            text += QStringLiteral(" The method is now \"%1\".").arg(method);
    } else {
        text = QStringLiteral("<b>Preset:</b> The preset \"%1\" has been loaded").arg(preset);
        if (mode != modeBefore && newMethod)
            text += QStringLiteral("; the mode is now \"%1\" and the method \"%2\"").arg(modeItem(mode), method);
        else if (mode != modeBefore)
            text += QStringLiteral("; the mode is now \"%1\"").arg(modeItem(mode));
        else if (newMethod)
            text += QStringLiteral("; the method is now \"%1\"").arg(method);
        text += QLatin1Char('.');
    }
    appendMessage(text + QStringLiteral("<br>"));
}

void MainWindow::update_logging_from_checkbox(bool val) { LogFile = val ? 1 : 0; }
