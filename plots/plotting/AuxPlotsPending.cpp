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

void plot_L_predict(PlotWindow& w) { pending(w, "plot_L_predict"); }
void plot_L_all_probabilistic(PlotWindow& w) { pending(w, "plot_L_all_probabilistic"); }
