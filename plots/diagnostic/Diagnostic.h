#pragma once
// What the diagnostic plots share: the channels' lightness models and their inverse as
// the plots evaluate them, and a few drawing steps.

#include "plotting/AuxPlots.h"
#include "prediction/InkModel.h"

#include "elementwise.h"

#include <span>

namespace diagnostic {

using numerics::view;

using prediction::negativeL;
using prediction::positiveAmount;
using prediction::positiveL;

// A horizontal line across the tone axis (0 to 100) at height y.
plotlayer::Line* hline(plotlayer::Axes& ax, double y, const plotlayer::LineOptions& opts);
// A vertical line at x from 0 to 100.
plotlayer::Line* vline(plotlayer::Axes& ax, double x, const plotlayer::LineOptions& opts);

// The frame's last steps: x range 0 to 100 (the y range too when `yFixed`), the title
// (its first line, then paper and inks; no title when the line is empty), the labels,
// the grid and the redraw request.
void finishFrame(PlotWindow& w, const QString& firstTitleLine, const QString& xLabel, const QString& yLabel,
                 double yRotation, bool yFixed);

// Says on the plot why it shows no curves: a boxed note in the middle of the plot area,
// which the next clear takes away.
void note(PlotWindow& w, const QString& text);

} // namespace diagnostic
