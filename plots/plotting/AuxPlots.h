#pragma once
// The auxiliary plots on ax2, one at a time, and the dispatcher that redraws the one shown
// (named by plotshown: "shown_" and the function's name).

#include "plotting/PlotWindow.h"

// Redraws the auxiliary plot that plotshown names; the calibration-error plot is left
// alone, an unknown or empty name draws nothing. Then asks canvas2 to redraw.
void _do_plot_ax2(PlotWindow& w);

// The common frame of the auxiliary plots.
namespace auxframe {
// Clears ax2 and sets plotshown.
void begin(PlotWindow& w, const QString& shown);
// The title's first line, a line break, then paperName, ", ", inkName.
QString title(const PlotWindow& w, const QString& firstLine);
// A legend in the plot's style for the current mode: negative mode adds the gray face,
// 0.6 frame opacity and white labels. Builds nothing for another mode unless
// `modeless` is set.
void legend(PlotWindow& w, plotlayer::LegendStyle style, bool modeless = false);
} // namespace auxframe

void plot_ansatzfunctions(PlotWindow& w);
void plot_calibration(PlotWindow& w);
void plot_correlation_scale(PlotWindow& w);
void plot_calibration_error(PlotWindow& w);
void plot_transformations(PlotWindow& w);
void plot_Lmap_per_channel(PlotWindow& w);
void plot_Lmap_global_pigment(PlotWindow& w);
void plot_K_shift(PlotWindow& w);
void plot_linearized_L(PlotWindow& w);
void plot_linearized_ink(PlotWindow& w);
void plot_L_predict(PlotWindow& w);
void plot_L_all_probabilistic(PlotWindow& w);
