#pragma once

#include "WorkingState.h"

// Replaces the weight matrix I with one 256-point weight curve per entry of gcs, row i
// for gcs[i]. A channel whose bell curve cannot be made gets a message and a zero row;
// a failure in a later shaping step throws std::runtime_error.
void BasisBuild(WorkingState& w);
