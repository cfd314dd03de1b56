/*
 * Interpolates linearly in a table of nodes, for one position or for a list. Both public forms
 * check the table once and then share one per-position routine, which relies on that check.
 */
#include "interp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace numerics {

namespace {

void checkNodes(std::span<const double> xp, std::span<const double> fp)
{
    if (xp.empty() || xp.size() != fp.size())
        throw std::invalid_argument(
            "Linear interpolation needs as many values as positions, at least one.");
}

double interpChecked(double x, std::span<const double> xp, std::span<const double> fp)
{
    // NaN compares false with everything, so it would otherwise pass both range tests and reach
    // the search.
    if (std::isnan(x))
        return x;
    const std::size_t n = xp.size();
    if (x < xp[0])
        return fp[0];
    if (x > xp[n - 1])
        return fp[n - 1];
    // j: the last node with xp[j] <= x
    const std::size_t j =
        static_cast<std::size_t>(std::upper_bound(xp.begin(), xp.end(), x) - xp.begin()) - 1;
    // The last node has no j + 1 to read.
    if (j == n - 1 || xp[j] == x)
        return fp[j];
    const double slope = (fp[j + 1] - fp[j]) / (xp[j + 1] - xp[j]);
    double r = slope * (x - xp[j]) + fp[j];
    // With values inf and 1 the slope is -inf and the first form gives -inf + inf = NaN; from the
    // right node, -inf times a negative distance plus 1 gives inf.
    if (std::isnan(r)) {
        // an infinite end value: try from the other node before giving up
        r = slope * (x - xp[j + 1]) + fp[j + 1];
        // Two equal infinities make the slope itself NaN, so both attempts fail and the shared
        // value is returned.
        if (std::isnan(r) && fp[j] == fp[j + 1])
            r = fp[j];
    }
    return r;
}

}  // namespace

double interp(double x, std::span<const double> xp, std::span<const double> fp)
{
    checkNodes(xp, fp);
    return interpChecked(x, xp, fp);
}

void interp(std::span<const double> x, std::span<const double> xp, std::span<const double> fp,
            std::span<double> out)
{
    checkNodes(xp, fp);
    if (out.size() != x.size())
        throw std::invalid_argument("Linear interpolation: the result must hold one value per position.");
    for (std::size_t k = 0; k < x.size(); ++k)
        out[k] = interpChecked(x[k], xp, fp);
}

}  // namespace numerics
