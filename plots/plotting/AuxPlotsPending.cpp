// Auxiliary plots that are still being built: each draws its empty frame under its own
// name, so the plot buttons and the dispatcher work meanwhile.
#include "plotting/AuxPlots.h"

namespace {
void pending(PlotWindow& w, const char* name)
{
    auxframe::begin(w, QStringLiteral("shown_") + QLatin1String(name));
    w.ax2->setXLim(0, 100);
    w.ax2->setTitle(auxframe::title(w, QLatin1String(name) + QStringLiteral(" (not available yet)")));
    w.ax2->setGrid(true);
    w.canvas2->requestRedraw();
}
} // namespace

void plot_calibration(PlotWindow& w) { pending(w, "plot_calibration"); }
void plot_correlation_scale(PlotWindow& w) { pending(w, "plot_correlation_scale"); }
void plot_calibration_error(PlotWindow& w) { pending(w, "plot_calibration_error"); }
void plot_transformations(PlotWindow& w) { pending(w, "plot_transformations"); }
void plot_Lmap_per_channel(PlotWindow& w) { pending(w, "plot_Lmap_per_channel"); }
void plot_Lmap_global_pigment(PlotWindow& w) { pending(w, "plot_Lmap_global_pigment"); }
void plot_K_shift(PlotWindow& w) { pending(w, "plot_K_shift"); }
void plot_linearized_L(PlotWindow& w) { pending(w, "plot_linearized_L"); }
void plot_linearized_ink(PlotWindow& w) { pending(w, "plot_linearized_ink"); }
