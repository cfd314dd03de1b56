#pragma once

#include <Kanal.h>

// Cubic spline through the eleven toner control points with not-a-knot end conditions
// (the first two and the last two intervals each carry one cubic), evaluated at the
// tones of `at`; outside the nodes the end cubics continue.
// Kept private to the ink distribution until the shared spline of numerics/ replaces it.
namespace inkspan {

// Throws std::runtime_error when x is not strictly increasing (a NaN counts as not).
Curve notAKnotSpline(const ControlPoints& x, const ControlPoints& y, const Curve& at);

}  // namespace inkspan
