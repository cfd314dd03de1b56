#pragma once

#include "WorkingState.h"

#include <QString>

#include <optional>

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

// The tone shift that CorrectionType names among those of the last run (Delta_K_piecewise,
// Delta_K_poly or Delta_K_moving); zeros for any other text. Linearize corrects with it.
Curve chosenShift(const WorkingState& w);

// How far the measured patches of the last linearization lie from the target it ran on.
// The shipped test print departs by 2.1 L* at most, single-ink ramps on the shipped preset
// by 25 L* and more: beyond the bound, a file is not a test print of the current curves.
constexpr double linearizationDepartureBound = 12.0;

struct LinearizationDeparture {
    double departure = 0;  // the largest |Lab_L - L_tar_discrete| over the patches, L*
    int patch = 0;         // its index
    double tone = 0;       // its nominal tone, percent
    double measured = 0;   // its measured L*
    double target = 0;     // the target's L* at that tone
    double levels = 0;     // the largest distance (in input levels of 0..255) the ink moves
};

// Read after Linearize has run on the loaded data; throws std::runtime_error when its
// results do not cover No_samples patches.
LinearizationDeparture linearizationDeparture(const WorkingState& w);

// The message panel's warning (HTML, ending in "<br>") when the departure exceeds the
// bound; nothing otherwise.
std::optional<QString> linearizationWarning(const WorkingState& w);

// The same warning for a question (plain text) and, as a quad file's header names it, on one
// line: "departure of the linearization file "LK.dat" from the target by 55.1 L* at the 30 % patch".
struct LinearizationConcern {
    QString text;
    QString note;
};
std::optional<LinearizationConcern> linearizationConcern(const WorkingState& w);
