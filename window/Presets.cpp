// Loading a preset or a calibration into the working state and bringing the window in line.
#include "InkChain.h"
#include "MainWindow.h"
#include "PresetRebuild.h"
#include "SettingsTransfer.h"

#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "formats.h"
#include "paths.h"
#include "reader.h"
#include "updater.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace {

// The curves a load ends with: the method's own rebuild, then the whole pipeline.
void computeAsLoaded(WorkingState& w)
{
    std::vector<Kanal*> grays;
    if (w.method == QLatin1String("free design"))
        rebuild_free_design(w, grays);
    else if (w.method == QLatin1String("per channel map"))
        rebuild_per_channel_map(w, grays);
    else if (w.method == QLatin1String("auto"))
        redistribute_inks(w);
    makeTarget(w);
    redistribute_inks(w);
}

}  // namespace

void MainWindow::try_load(const std::function<void(WorkingState&)>& apply) const
{
    WorkingState scratch(developer);
    tvfile::copySettings(*this, scratch);
    apply(scratch);
    // The role boxes show the records' flags, and the switches take the toner and gloss
    // channels from them.
    scratch.tonerdefined = std::any_of(scratch.ac.begin(), scratch.ac.end(), [](const Kanal* c) { return c->toner; });
    scratch.glossdefined = std::any_of(scratch.ac.begin(), scratch.ac.end(), [](const Kanal* c) { return c->gloss; });
    pick_toner_and_gloss(scratch);
    computeAsLoaded(scratch);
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
    if (!loaded)
        plotquad = quadShown;
    return loaded;
}

void MainWindow::load_preset()
{
    // A cancelled choice ends the load: the curves, the reference lines and what Reset
    // returns to stay as they are.
    if (read_chosen_preset())
        show_loaded_preset();
}

void MainWindow::show_loaded_preset()
{
    if (method == QLatin1String("free design")) {
        rebuild_free_design(*this, grayChannels);
        sync_sliders_from_arrays_safe();
        _do_plot_ink_reference(*this);
        _do_plot_ink(*this);
        _do_plot_ax2(*this);
    } else if (method == QLatin1String("per channel map")) {
        rebuild_per_channel_map(*this, grayChannels);
        sync_sliders_from_arrays_safe();
        update_gui_entries(*this);
        _do_plot_ink_reference(*this);
        _do_plot_ink(*this);
        _do_plot_ax2(*this);
    } else if (method == QLatin1String("auto")) {
        update_gui_entries(*this);
        redistribute_inks(*this);
        sync_sliders_from_arrays_safe();
        _do_plot_ink_reference(*this);
        recalculate_and_plot();
        apply_channels();
    }

    // A preset outside the user data folder shows its whole path rather than ending the
    // load half-way.
    PresetsFile->setText(pathForDisplay(presets_filename, user_root));
    mode_remember = mode;
    set_mode_style();
    update_gui_entries(*this);
    store_for_reset();
    set_slider_visibility();
}

void MainWindow::load_calibration()
{
    calibration_filename_remember = calibration_filename;
    calibration_filename.clear();
    // A cancelled choice changes nothing and says nothing.
    if (!read_calibration(*this, [this](const auto& apply) { try_load(apply); }))
        return;
    update_gui_entries(*this);
    set_slider_visibility();
    redistribute_inks(*this);
    // The reference curves are those of this first pass, before the target is recomputed.
    for (Kanal* ch : gcs)
        ch->amount_ref = ch->amount;
    YS_ref = YS;
    ink_amount_all_ref = ink_amount_all;
    if ((Toner == 1 || Autotoner == 1) && tonerdefined)
        tonerChannel->amount_ref = tonerChannel->amount;
    sync_sliders_from_arrays_safe();
    _do_plot_ink_reference(*this);
    recalculate_and_plot();
    CalibrationFile->setText(pathForDisplay(calibration_filename, user_root));
    store_for_reset();
    appendMessage(QStringLiteral("<b>Calibration file:</b> The Calibration file \"") + calibration_filename.toHtmlEscaped() +
                  QStringLiteral("\" has been loaded. Please check the minimum lightness L_min and adjust it if "
                                 "necessary. Currently, the value for L_min is an estimate.<br>"));
}

void MainWindow::provide_default_preset()
{
    if (QFileInfo::exists(default_path))
        return;
    const QString shipped = resource_path(QStringLiteral("set/default.set"));
    if (QFileInfo(shipped).isFile())
        QFile::copy(shipped, default_path);  // refuses to overwrite; without it the reader falls back
}
