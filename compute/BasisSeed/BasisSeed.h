#pragma once

#include "WorkingState.h"

// Orders the gray channels in use (gcs), splits them into blacks and nonblacks, chooses
// the black reference and every channel's correlation factor; for the method "auto" it
// also places the left, centre and right nodes and copies them into the window arrays.
// Throws std::runtime_error, before anything is written, when L_min does not lie below
// L_pap or is darker than the inks reach; and when "auto" in positive mode has no black
// reference ink or L_min lies too close to L_pap for the nodes to fit on the tone axis (the
// centres placed so far then stay where they fell).
void BasisSeed(WorkingState& w);
