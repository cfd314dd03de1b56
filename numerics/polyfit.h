#pragma once

#include <cstddef>
#include <span>

namespace numerics {

// Number of distinct finite values in x: a least-squares polynomial of degree d through
// points at these positions is unique when this is at least d + 1 and every x is finite.
std::size_t distinctFinite(std::span<const double> x);

// Unweighted least-squares polynomial through (x[k], y[k]). The degree is coeffs.size() - 1;
// coeffs[0] belongs to the highest power. Solved by QR on the Vandermonde matrix with each
// column scaled to unit length, which keeps degree 6 over tones 0..100 well conditioned.
// Throws std::runtime_error when x or y holds a value that is not finite or the fit is not
// unique (fewer distinct positions than coefficients).
void polyfit(std::span<const double> x, std::span<const double> y, std::span<double> coeffs);

}  // namespace numerics
