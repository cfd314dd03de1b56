/*
 * Builds a shape-preserving cubic in two stages: a slope for every node, then the value of the
 * piece that holds each query. The slope stage also validates the nodes. Evaluation relies on that
 * without checking again, so the slopes have to be computed first.
 */
#include "pchip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace numerics {
namespace {

int sign(double v) { return (v > 0) - (v < 0); }

// One-sided three-point slope at an end node; h0, m0 belong to the end interval.
double endSlope(double h0, double h1, double m0, double m1)
{
    double d = ((2 * h0 + h1) * m0 - h0 * m1) / (h0 + h1);
    if (sign(d) != sign(m0))
        d = 0;
    else if (sign(m0) != sign(m1) && std::fabs(d) > 3 * std::fabs(m0))
        d = 3 * m0;
    return d;
}

}  // namespace

void pchipSlopes(std::span<const double> x, std::span<const double> y, std::span<double> d)
{
    const std::size_t n = x.size();
    if (n < 2)
        throw std::runtime_error("Interpolation needs at least two nodes.");
    if (y.size() != n || d.size() != n)
        throw std::runtime_error("Interpolation nodes and values differ in number.");
    for (std::size_t k = 0; k + 1 < n; ++k)
        if (!(x[k + 1] > x[k]))  // also catches NaN
            throw std::runtime_error("Interpolation nodes must strictly increase.");

    auto h = [&](std::size_t k) { return x[k + 1] - x[k]; };
    auto m = [&](std::size_t k) { return (y[k + 1] - y[k]) / h(k); };

    if (n == 2) {
        d[0] = d[1] = m(0);
        return;
    }
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double m0 = m(k - 1), m1 = m(k);
        // Zero secants must be caught here, because the harmonic mean below divides by both.
        if (m0 == 0 || m1 == 0 || sign(m0) != sign(m1)) {
            d[k] = 0;
        } else if (m0 == m1) {
            d[k] = m0;
        } else {
            const double w1 = 2 * h(k) + h(k - 1);
            const double w2 = h(k) + 2 * h(k - 1);
            // With equal spacing and secants 1 and 3, w1 = w2 = 3 and the slope is 1 / ((3 + 1) /
            // 6) = 1.5, nearer the flatter side than the plain mean 2.
            d[k] = 1.0 / ((w1 / m0 + w2 / m1) / (w1 + w2));
        }
    }
    d[0] = endSlope(h(0), h(1), m(0), m(1));
    // The right end mirrors the left: intervals are passed from the end inwards. Index n - 3 is
    // valid because two nodes have already returned.
    d[n - 1] = endSlope(h(n - 2), h(n - 3), m(n - 2), m(n - 3));
}

double pchipValue(std::span<const double> x, std::span<const double> y,
                  std::span<const double> d, double xq)
{
    const std::size_t n = x.size();
    // Piece k covers [x[k], x[k+1]); values outside use the outer pieces.
    std::size_t k = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), xq) - x.begin());
    // The search gives 0 left of the first node and n from the last node on. Clamping before the
    // subtraction keeps k in 0..n - 2: with 4 nodes and xq on the last, 4 becomes 3, then piece 2
    // with t = 1.
    k = std::clamp<std::size_t>(k, 1, n - 1) - 1;
    const double hk = x[k + 1] - x[k];
    const double t = (xq - x[k]) / hk;
    const double s = 1 - t;
    return y[k] * ((1 + 2 * t) * s * s) + hk * d[k] * (t * s * s) +
           y[k + 1] * (t * t * (3 - 2 * t)) + hk * d[k + 1] * (t * t * (t - 1));
}

void pchip(std::span<const double> x, std::span<const double> y, std::span<const double> xq,
           std::span<double> out)
{
    if (out.size() != xq.size())
        throw std::runtime_error("Interpolation output has the wrong size.");
    std::array<double, 16> local{};
    std::vector<double> heap;
    // Views whichever buffer is used; both live until the function returns.
    std::span<double> d;
    if (x.size() <= local.size()) {
        d = std::span<double>(local.data(), x.size());
    } else {
        heap.resize(x.size());
        d = heap;
    }
    pchipSlopes(x, y, d);
    for (std::size_t i = 0; i < xq.size(); ++i)
        out[i] = pchipValue(x, y, d, xq[i]);
}

}  // namespace numerics
