#pragma once

#include "WorkingState.h"

// Orders the gray channels in use (gcs), splits them into blacks and nonblacks, chooses
// the black reference and every channel's correlation factor; for the method "auto" it
// also places the left, centre and right nodes and copies them into the window arrays.
// Throws std::runtime_error when "auto" in positive mode has no black reference ink.
void BasisSeed(WorkingState& w);
