#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace numerics {

// Cubic spline through (x[k], y[k]) with not-a-knot ends: the third derivative is continuous
// at the second and the second-to-last node. Two nodes give the straight line, three the
// parabola through them. Outside the nodes the end pieces are continued. Fixed capacity,
// so building and evaluating allocate nothing.
class CubicSpline {
public:
    static constexpr std::size_t maxNodes = 256;

    // Throws std::runtime_error unless 2 <= nodes <= maxNodes, x strictly increasing (a NaN
    // counts as not increasing) and every y finite.
    CubicSpline(std::span<const double> x, std::span<const double> y);

    // Exact at the nodes; NaN gives NaN.
    double operator()(double t) const;
    // out[k] = spline at t[k] (out may be t itself).
    void evaluate(std::span<const double> t, std::span<double> out) const;

private:
    std::size_t n_ = 0;
    // piece k: y_k + c2 s + c1 s^2 + c0 s^3 with s = t - x_k
    std::array<double, maxNodes> x_{}, y_{}, c0_{}, c1_{}, c2_{};
};

}  // namespace numerics
