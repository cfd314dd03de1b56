#pragma once

#include <span>

namespace numerics {

// Piecewise linear interpolation of the points (xp[k], fp[k]) at x. xp must be ascending.
// Outside xp the first and the last value of fp are held; a NaN x gives NaN; at a node the
// node's value is returned exactly.
double interp(double x, std::span<const double> xp, std::span<const double> fp);

// The same at every x[k], into out[k] (out may be x itself). Allocates nothing.
void interp(std::span<const double> x, std::span<const double> xp, std::span<const double> fp,
            std::span<double> out);

}  // namespace numerics
