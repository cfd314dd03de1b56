#pragma once
// The relative-density scale beside the lightness axis: the optical density of a print
// of lightness L measured against the paper, d = -log10(Y / Y_P).

#include <QString>

namespace prediction {

// CIE Y of the paper in percent, always the cube form: 100 ((L_P + 16) / 116)^3.
double paperY(double L_P);

// Lightness to relative density; the ratio Y / Y_P is floored at 1e-5, so d is at most 5.
double lstar_to_rel_d(double l_abs, double Y_P);
// Relative density to lightness.
double rel_d_to_lstar(double d_rel, double Y_P);
// Tick label: one decimal from 0 to 2.2, both included; empty text elsewhere.
QString density_formatter(double x, int pos);
// The locator's bound on the number of intervals (its whole part is used).
double densityIntervals(double L_P);

} // namespace prediction
