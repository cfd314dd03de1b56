#pragma once

#include <span>

// Monotone piecewise cubic Hermite interpolation (PCHIP).
//
// Inner slopes: zero where the neighbouring secants differ in sign or one is zero, else
// their weighted harmonic mean (w1 = 2h_k + h_{k-1}, w2 = h_k + 2h_{k-1}); equal secants
// give that secant. End slopes: the one-sided three-point estimate, zero where its sign
// differs from the adjacent secant, limited to three times that secant where the two
// secants next to the end differ in sign. Beyond the end nodes the outer pieces continue.
//
// Pieces are evaluated in the factored Hermite basis, so the curve is exact at the nodes
// and a piece between two non-negative nodes with zero slopes never dips below zero.
namespace numerics {

// Slopes at the nodes. x must increase strictly (a NaN counts as not increasing) and
// hold at least two nodes; otherwise std::runtime_error. d has the size of x.
void pchipSlopes(std::span<const double> x, std::span<const double> y, std::span<double> d);

// Value at xq of the curve with nodes x, y and slopes d (from pchipSlopes).
double pchipValue(std::span<const double> x, std::span<const double> y,
                  std::span<const double> d, double xq);

// Interpolates at every xq into out (same size as xq). Throws like pchipSlopes.
// Does not allocate for up to 16 nodes.
void pchip(std::span<const double> x, std::span<const double> y, std::span<const double> xq,
           std::span<double> out);

}  // namespace numerics
