#pragma once

#include "WorkingState.h"

// Computes the target lightness curve L_tar over K from mode and target: "linear" and
// "gamma" run from L_pap to L_min (reversed in negative mode) and write their values at CS
// into CT; "custom" is the not-a-knot spline through (CS, CT). Any other mode or target
// writes nothing. Throws std::runtime_error when the custom control points admit no spline.
void makeTarget(WorkingState& w);
