#pragma once

#include <WorkingState.h>

// The ink distribution: from the target curve, the gray channels in use (gcs) with their
// weight rows (I) and the channels' lightness models, every ink curve of a quad file:
// the gray amounts, the toner curve and the recommended toner, the total ink load and
// the gloss-optimizer curve. Throws std::runtime_error on inconsistent input; what was
// written before the failure stays.
void Inkspan(WorkingState& w);

namespace inkspan {

// Tone units below the toner's density limit at which the divisor starts to bend to 1.
inline constexpr double DK = 10;

// Replaces the automatic toner's divisor from DK below the toner's density limit Kinf on
// by a smooth cubic that reaches 1 with zero slope at K = 100. No tail for Kinf >= 100
// (or NaN). The start never lies before point 1, whatever Kinf is.
void tonerTail(Curve& toner_norm, double Kinf, const Curve& K);

}  // namespace inkspan
