#pragma once
// What the diagnostic plots share: the channels' lightness models and their inverse as
// the plots evaluate them, and a few drawing steps.

#include "plotting/AuxPlots.h"

#include "elementwise.h"

#include <cmath>
#include <span>

namespace diagnostic {

using numerics::view;

// Positive model: L = Linf + (L_pap - Linf) exp(-s a^n) at the ink amount a (percent).
inline double positiveL(const Kanal& ch, double L_pap, double a)
{
    return ch.Linf + (L_pap - ch.Linf) * std::exp(-ch.s * std::pow(a, ch.n));
}

// Negative model: L = Lmin_N + (Lmax_N - Lmin_N) (1 - exp(-A_N f^n_N))^gam_N at the
// fraction f of full ink (amount / 100).
inline double negativeL(const Kanal& ch, double f)
{
    return ch.Lmin_N + (ch.Lmax_N - ch.Lmin_N) * std::pow(1 - std::exp(-ch.A_N * std::pow(f, ch.n_N)), ch.gam_N);
}

// The amount with which one ink alone prints L in positive mode:
// (-(1/s) ln(|L - Linf| / (L_pap - Linf)))^(1/n), in this order. NaN where the power is not
// real, +inf for L at Linf; symmetric about Linf.
inline double positiveAmount(double s, double n, double Linf, double L_pap, double L)
{
    return std::pow(-(1.0 / s) * std::log(std::fabs(L - Linf) / (L_pap - Linf)), 1.0 / n);
}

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
