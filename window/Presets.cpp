// Loading a preset or a calibration into the working state and bringing the window in line.
#include "MainWindow.h"
#include "SettingsTransfer.h"

#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "Linearize.h"
#include "formats.h"
#include "paths.h"
#include "reader.h"

#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QLineEdit>

void MainWindow::try_load(const std::function<void(WorkingState&)>& apply) const
{
    WorkingState scratch(developer);
    tvfile::copySettings(*this, scratch);
    apply(scratch);
    compute_preset(scratch);
}

void MainWindow::copy_computed_settings(WorkingState& scratch) const
{
    tvfile::copySettings(*this, scratch);
    for (Kanal* k : scratch.ac) {
        if (k->index < 0 || k->index >= 12)
            continue;
        const Roles& r = computed_roles[static_cast<size_t>(k->index)];
        k->gray = r.gray;
        k->black = r.black;
        k->toner = r.toner;
        k->gloss = r.gloss;
    }
}

bool MainWindow::read_chosen_preset()
{
    const bool quadShown = plotquad;
    plotquad = false;
    presets_filename_remember = presets_filename;
    calibration_filename_remember = calibration_filename;
    presets_filename.clear();
    // The reader checks the whole file, and try_load what the curves make of it, before
    // anything changes; a cancelled choice puts the previous name back.
    bool loaded = false;
    try {
        loaded = read_preset(*this, [this](const auto& apply) { try_load(apply); });
    } catch (...) {
        plotquad = quadShown;
        throw;
    }
    if (!loaded) {
        plotquad = quadShown;
        return false;
    }
    compute_preset(*this);
    tvfile::rememberNamedPreset(*this, false);
    tone_order_anew = ink_climb_anew = true;
    return true;
}

void MainWindow::load_preset()
{
    // A cancelled choice ends the load: the curves, the reference lines and what Reset
    // returns to stay as they are.
    const QString before = mode, methodBefore = method;
    if (!read_chosen_preset())
        return;
    say_loaded_preset(before, methodBefore, before, false);
    show_loaded_preset();
}

QString MainWindow::preset_display_name() const
{
    // A preset outside the user data folder shows its whole path; the starter preset built
    // into the program has no path.
    return presets_filename.isEmpty() ? tvfile::builtInPresetName()
                                      : pathForDisplay(presets_filename, user_root);
}

void MainWindow::show_loaded_preset()
{
    // The state is what the load computed: the widgets show it without running a handler.
    show_settings(*this);
    sync_sliders_from_arrays_safe();
    PresetsFile->setText(preset_display_name());
    mode_remember = mode;
    set_mode_style();
    // The switches' widgets and lines first: the redraw shows the lines of what is on.
    set_slider_visibility();
    _do_plot_ink_reference(*this);
    _do_plot_ink(*this);
    _do_plot_ax2(*this);
    store_for_reset();
    // A linearization that comes with a preset is judged as one the user chooses.
    if (correction == QLatin1String("linearize") && No_samples > 0 && !linearization_failed)
        if (const auto warning = linearizationWarning(*this))
            appendMessage(*warning);
    judge_tone_order();
}

void MainWindow::load_calibration()
{
    calibration_filename_remember = calibration_filename;
    calibration_filename.clear();
    // A cancelled choice changes nothing and says nothing.
    endpoints::EndEstimate estimated;
    if (!read_calibration(*this, [this](const auto& apply) { try_load(apply); }, &estimated))
        return;
    compute_preset(*this);
    tone_order_anew = ink_climb_anew = true;
    for (Kanal* ch : gcs)
        ch->amount_ref = ch->amount;
    show_loaded_preset();
    appendMessage(calibrationLoadedText(estimated));
}

QString MainWindow::calibrationLoadedText(const endpoints::EndEstimate& estimated) const
{
    const auto shown = [](double L) { return QLocale::c().toString(L, 'f', 1); };
    const bool negative = mode == QLatin1String("negative");
    QString text = QStringLiteral("<b>Calibration file:</b> The Calibration file \"") + calibration_filename.toHtmlEscaped() +
                   QStringLiteral("\" has been loaded.");
    if (estimated.L_min)
        text += QStringLiteral(" Please check the minimum lightness L_min and adjust it if necessary. Currently, the "
                               "value for L_min is an estimate.");
    if (negative && estimated.L_pap)
        text += QStringLiteral(" In a digital negative the paper white L_pap is an estimate too: please check it as "
                               "well.");
    // An end point with nothing to estimate it from is kept as it was, and said so.
    QStringList kept, at;
    if (!estimated.L_min) {
        kept << QStringLiteral("L_min");
        at << shown(L_min);
    }
    if (negative && !estimated.L_pap) {
        kept << QStringLiteral("L_pap");
        at << shown(L_pap);
    }
    if (!kept.isEmpty())
        text += QStringLiteral(" %1 %2 kept at %3, not estimated: %4.")
                    .arg(kept.join(QStringLiteral(" and ")),
                         kept.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                         at.join(QStringLiteral(" and ")),
                         !negative ? QStringLiteral("no gray ink in use has the black role, so no black gives "
                                                    "the black point")
                         : estimated.L_min ? QStringLiteral("no gray ink in use has the black role, so no black "
                                                            "carries the white end")
                                           : QStringLiteral("no gray ink is in use"));
    return text + QStringLiteral("<br>");
}

void MainWindow::provide_default_preset()
{
    if (QFileInfo::exists(default_path))
        return;
    const QString shipped = resource_path(QStringLiteral("set/default.set"));
    if (QFileInfo(shipped).isFile())
        QFile::copy(shipped, default_path);  // refuses to overwrite; without it the reader falls back
}
