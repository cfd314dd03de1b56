#pragma once

#include "WorkingState.h"

// The tone at which the target curve L_tar reaches the lightness L_alpha. Every interval
// of K is searched and the last hit wins: a strict crossing is interpolated linearly, a
// sample equal to L_alpha gives the interval's left end. Without a hit the result is the
// end of the tone axis whose target lightness is nearer to L_alpha (0 for a patch lighter
// than the paper end of a positive target), and 100 when neither is nearer (NaN, a tie).
// j, the patch index, only identifies the caller's patch.
double findintersection(const WorkingState& w, double L_alpha, int j);
