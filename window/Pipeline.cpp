// The recomputation pipeline and the handlers of the value settings: paper white and black
// point, overlap, target and gamma, toner slope and cutoff, black-and-white update and
// smoothing span. Each stores its value, runs its own steps in a fixed order and then the
// pipeline, which also renews a linearization that is on; the black-and-white update and the
// smoothing span touch only the linearization and run the linearization step alone.
#include "MainWindow.h"
#include "Pipeline.h"

#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "ShownDecimals.h"
#include "SpinBoxes.h"
#include "updater.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include <cstdio>

void MainWindow::compute_curves() { ::compute_curves(*this); }

void MainWindow::linearize_curves() { ::linearize_curves(*this); }

// The corrected curves always belong to the curves just computed: with the correction on and
// a linearization loaded, every recomputation renews them before the auxiliary plot reads them.
void MainWindow::recalculate_and_plot()
{
    compute_curves();
    _do_plot_ink(*this);
    renew_linearization();
    _do_plot_ax2(*this);
    judge_tone_order();
}

void MainWindow::renew_linearization() { ::renew_linearization(*this); }

void MainWindow::end_quad_view()
{
    if (!plotquad)
        return;
    _do_plot_ink(*this);
    _do_plot_ax2(*this);
}

void MainWindow::linearization_step()
{
    if (correction != QLatin1String("linearize"))
        return;
    end_quad_view();
    linearize_curves();
    judge_tone_order();
    if (plotshown == QLatin1String("shown_plot_linearized_ink"))
        plot_linearized_ink(*this);
    else if (plotshown == QLatin1String("shown_plot_linearized_L"))
        plot_linearized_L(*this);
    else if (plotshown == QLatin1String("shown_plot_K_shift"))
        plot_K_shift(*this);
}

// The black point stays below the paper white and the paper white above the black point.
// A corrected value is the nearest one the box can show on the allowed side; it goes into
// the box silently, so box and state agree and the pipeline runs once.
void MainWindow::update_Lmin_spin(double val)
{
    if (val >= L_pap) {
        L_min = showableBeside(*ELmin, L_pap, 0.01, -1);
        const QSignalBlocker quiet(ELmin.data());
        ELmin->setValue(L_min);
    } else {
        L_min = val;
    }
    recompute([this] {
        makeTarget(*this);
        DensityBounds(*this);
        Inkspan(*this);
    });
}

void MainWindow::update_Lpap_spin(double val)
{
    if (val <= L_min) {
        L_pap = showableBeside(*ELpap, L_min, 0.01, +1);
        const QSignalBlocker quiet(ELpap.data());
        ELpap->setValue(L_pap);
    } else {
        L_pap = val;
    }
    recompute([this] {
        makeTarget(*this);
        DensityBounds(*this);
        Inkspan(*this);
    });
}

// Only "auto" places the nodes from the overlap; the other methods just keep the value.
void MainWindow::update_overlap_spin(double val)
{
    overlap = val;
    if (method != QLatin1String("auto"))
        return;
    recompute([this] {
        BasisSeed(*this);
        BasisBuild(*this);
        Inkspan(*this);
        sync_sliders_from_arrays_safe();
    });
}

void MainWindow::update_target_spin(int val)
{
    if (val == 0) {
        target = QStringLiteral("linear");
    } else if (val == 1) {
        target = QStringLiteral("gamma");
        appendMessage(QStringLiteral(
            "<b>Gamma:</b> The gamma correction is intended to yield the same relative visual lightness of the image in "
            "print as when viewed on screen. When printing on Hahnemühle Photo Rag 308 with OEM vivid magenta K3 inks a "
            "Gamma value of 1.6 yields almost the same lightness in print as Epson's ABW mode with the settings: darker, "
            "no color correction (0,0), and highest quality.<br>"));
    } else if (val == 2) {
        target = QStringLiteral("custom");
        // The points the linear or gamma target left, to the last bit, are computed with as
        // their sliders show them, as a preset saved now and loaded again would.
        for (double& point : CT)
            point = shownValue(point, shown_decimals::slider);
        appendMessage(QStringLiteral("<b>Custom:</b> A custom lightness target can be created by moving the sliders or "
                                     "dials under the Target tab.<br>"));
    }
    set_slider_visibility();
    compute_curves();
    store_for_reset();
    sync_sliders_from_arrays_safe();
    _do_plot_ink_reference(*this);
    recalculate_and_plot();
}

// Gamma shapes the gamma target only. Under another target the value is kept for it and
// nothing is recomputed; as it shapes none of the curves there, it is also the gamma of
// the reference, so Reset keeps it.
void MainWindow::update_PercentGamma_spin(double val)
{
    Gamma = val;
    if (target != QLatin1String("gamma")) {
        Gamma_ref = val;
        return;
    }
    compute_curves();
    sync_sliders_from_arrays_safe();
    recalculate_and_plot();
}

void MainWindow::update_Slope(double val)
{
    slope = val;
    recompute([this] { Inkspan(*this); });
}

void MainWindow::update_Cutoff(double val)
{
    cutoff = val;
    recompute([this] { Inkspan(*this); });
}

void MainWindow::update_BW(bool val)
{
    BW = val ? 1 : 0;
    linearization_step();
}

void MainWindow::update_smoothing_span_spin(double val)
{
    SmoothingSpan = val;
    if (correction != QLatin1String("linearize"))
        return;
    linearization_step();
    appendMessage(QStringLiteral(
        "<b>Smoothing span:</b> The smoothing span only affects the Correction Type \"moving averages\".\n"));
}

// Neither is connected to a control.
void MainWindow::update_fog(double val)
{
    fog = val;
    std::fputs(("fog: " + QString::number(val) + "\n").toUtf8().constData(), stdout);
}

void MainWindow::update_GOAmount(double val) { GOAmount = val; }
