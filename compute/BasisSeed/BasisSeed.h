#pragma once

#include "WorkingState.h"

#include <optional>

// Orders the gray channels in use (gcs), splits them into blacks and nonblacks, chooses
// the black reference and every channel's correlation factor; for the method "auto" it
// also places the left, centre and right nodes and copies them into the window arrays.
// Throws std::runtime_error, before anything is written, when L_min does not lie below
// L_pap or is darker than the inks reach, or, for a digital negative, when L_pap is lighter
// than the inks reach; and when "auto" in positive mode has no black reference ink or L_min
// lies too close to L_pap for the nodes to fit on the tone axis (the centres placed so far
// then stay where they fell).
void BasisSeed(WorkingState& w);

// How far the inks in use reach at an end of the target, and the ink that reaches it.
struct InkReach {
    double L;
    const Kanal* ink;
};
// The darkest black point the curves can follow: in print on paper what the darkest black
// ink in use prints at full ink; for a digital negative what the negative prints where it
// holds no ink, the lowest Lmin_N of the gray inks in use. None without such an ink.
std::optional<InkReach> blackPointReach(const WorkingState& w);
// For a digital negative, the lightest paper white the curves can follow: what the gray
// ink in use that prints lightest at full ink prints there, by its negative model. None in
// print on paper (the paper itself is what no ink prints) or without a gray ink.
std::optional<InkReach> paperWhiteReach(const WorkingState& w);
// A reach as its box shows it, one decimal: the bound the refusals name and accept.
double shownReach(double L);

// The ink by whose model "auto" places the gray inks (the black reference): on paper the
// printer channel that reaches L_pap - 25 with the least ink, on a negative the one that
// prints lightest at 40 % ink. It may be a channel that is not in use. None where no channel
// qualifies (a negative then takes its first gray ink).
const Kanal* blackReference(const WorkingState& w);
