#pragma once

#include <Eigen/Core>

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>

// Small element-wise helpers: signs, consecutive differences, non-zero positions, even grids,
// the largest value.
namespace numerics {

// A read-only view of an Eigen array or vector, for the span-based routines.
template <class Derived>
std::span<const double> view(const Eigen::DenseBase<Derived>& a)
{
    return {a.derived().data(), static_cast<std::size_t>(a.size())};
}

template <class Derived>
std::span<double> view(Eigen::DenseBase<Derived>& a)
{
    return {a.derived().data(), static_cast<std::size_t>(a.size())};
}

// -1, 0 or +1; NaN stays NaN, so a later difference of signs is NaN as well.
inline double sign(double x)
{
    if (x > 0)
        return 1.0;
    if (x < 0)
        return -1.0;
    if (x == 0)
        return 0.0;
    return x;
}

// out[k] = x[k + 1] - x[k]; out holds one value fewer than x.
inline void diff(std::span<const double> x, std::span<double> out)
{
    if (x.empty() || out.size() != x.size() - 1)
        throw std::invalid_argument("diff: the result must hold one value fewer than the input");
    for (std::size_t k = 0; k + 1 < x.size(); ++k)
        out[k] = x[k + 1] - x[k];
}

// Writes the positions of the non-zero values of x in ascending order and returns how many
// there are. NaN is not zero and counts. `positions` must have room for every value of x.
inline std::size_t nonzero(std::span<const double> x, std::span<std::size_t> positions)
{
    if (positions.size() < x.size())
        throw std::invalid_argument("nonzero: too little room for the positions");
    std::size_t count = 0;
    for (std::size_t k = 0; k < x.size(); ++k)
        if (x[k] != 0)
            positions[count++] = k;
    return count;
}

// out.size() values evenly spaced from a to b, both included: a + k * ((b - a) / (n - 1)),
// with the last value exactly b. A single value is a.
inline void linspace(double a, double b, std::span<double> out)
{
    const std::size_t n = out.size();
    if (n == 0)
        return;
    if (n == 1) {
        out[0] = a;
        return;
    }
    const double step = (b - a) / static_cast<double>(n - 1);
    for (std::size_t k = 0; k < n; ++k)
        out[k] = static_cast<double>(k) * step + a;
    out[n - 1] = b;
}

// The largest value, NaN when any value is NaN; -inf for no values.
inline double largest(std::span<const double> v)
{
    double top = -std::numeric_limits<double>::infinity();
    for (const double x : v) {
        if (std::isnan(x))
            return x;
        if (x > top)
            top = x;
    }
    return top;
}

}  // namespace numerics
