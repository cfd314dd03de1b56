#pragma once

#include "WorkingState.h"

// Corrects the ink curves against the lightness measured from a test print (No_samples,
// Lab_L, K_sample): finds each inner patch's tone on the target, spreads the tone shifts
// over K (piecewise linear, degree-6 polynomial less its end line, moving average), takes
// the one CorrectionType names and resamples amount into amount_corr for every channel of
// gcs and for the toner channel when a toner curve is on. With BW 1 the target is taken
// from the measured end points while it runs; L_pap and L_min are restored afterwards,
// also when the run fails. Throws std::runtime_error for inconsistent linearization data
// (checked before anything is written) and for "6th order poly fit" with fewer than seven
// patches at distinct tones.
void Linearize(WorkingState& w);

// Centred moving average over `N` values (an even span counts as the next odd one); towards
// the ends the window narrows so that it stays centred, and the first and last values are
// kept. N must be a whole number from 0 to 255. The input is not changed.
Curve smooth_hk(const Curve& x, double N);
