#pragma once

#include "WorkingState.h"

// Gives every channel of printerChannels its density limit Kinf (and, in negative mode,
// block_N). Positive mode: the tone K[j] of the last sample before the first sign change of
// L_tar - Linf (a sign of 0 counts as a change of its own), or 130 when there is none.
// Negative mode: Kinf = 100 (Lmax_N - Lmin_N) / (L_pap - Lmin_N) and block_N the negative
// model's amount for L_pap. A degenerate negative model gives the IEEE results (infinite or
// NaN) for that channel only. Any other mode writes nothing.
void DensityBounds(WorkingState& w);
