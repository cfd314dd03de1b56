#pragma once
// How many decimals the window's boxes show of the values they edit. A preset's values are
// read to these, so that the values the curves are computed with are the values shown.

#include <QString>

#include <algorithm>
#include <cmath>

namespace shown_decimals {
constexpr int L_pap = 1;
constexpr int L_min = 1;
constexpr int Gamma = 2;
constexpr int overlap = 0;
constexpr int inkload = 0;
constexpr int slope = 1;
constexpr int cutoff = 1;
constexpr int SmoothingSpan = 0;
// Every slider's box: nodes, amplitudes, exponents, toner, gloss and target points (steps
// of 0.1 show one decimal, and so, by the sliders' rule, do steps of 1).
constexpr int slider = 1;
// The gloss-optimizer dialog's amount.
constexpr int GOAmount = 2;
}  // namespace shown_decimals

// The value a box with `decimals` decimals shows for `v`, rounded as the box rounds it.
inline double shownValue(double v, int decimals) { return QString::number(v, 'f', decimals).toDouble(); }

// Whether `shown` is `v` but for the noise of a number held in binary: arrow steps of 0.1 from
// 5.5 give 5.400000000000004, which the box shows as 5.4.
inline bool sameButForNoise(double v, double shown) { return std::fabs(shown - v) <= 1e-9 * std::max(1.0, std::fabs(v)); }
