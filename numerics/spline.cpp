/*
 * Finds the slopes of a cubic spline at its nodes from a tridiagonal system, then turns them into
 * power coefficients for each piece. All fitting happens in the constructor, which validates the
 * input before storing it; evaluation then just picks a piece and sums its terms. The solver
 * overwrites its arguments, so the constructor passes scratch arrays and reads the slopes back
 * from the right-hand side.
 */
#include "spline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace numerics {

namespace {

// Solves the tridiagonal system (sub dl, diagonal d, super du) for b in place, by Gaussian
// elimination with partial pivoting: the not-a-knot end rows are not diagonally dominant.
// dl, d, du are overwritten.
void solveTridiagonal(std::size_t n, double* dl, double* d, double* du, double* b)
{
    const auto singular = [] {
        throw std::runtime_error("Cubic spline: the system for the slopes is singular.");
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (std::fabs(d[i]) >= std::fabs(dl[i])) {
            // The pivot is the larger of the two candidates, so zero here means that neither row
            // can eliminate this column.
            if (d[i] == 0)
                singular();
            const double fact = dl[i] / d[i];
            d[i + 1] -= fact * du[i];
            b[i + 1] -= fact * b[i];
            dl[i] = 0;  // from here on dl holds the second superdiagonal
        } else {
            // Rows i and i + 1 trade places. The new pivot row reaches one column further right,
            // and that extra entry is kept in dl[i] for the back substitution.
            const double fact = d[i] / dl[i];
            d[i] = dl[i];
            const double temp = d[i + 1];
            d[i + 1] = du[i] - fact * temp;
            if (i + 2 < n) {
                dl[i] = du[i + 1];
                du[i + 1] = -fact * dl[i];
            } else {
                // In the last pair of rows there is no column i + 2, so nothing spills over.
                dl[i] = 0;
            }
            du[i] = temp;
            const double tb = b[i];
            b[i] = b[i + 1];
            b[i + 1] = tb - fact * b[i + 1];
        }
    }
    if (d[n - 1] == 0)
        singular();
    b[n - 1] /= d[n - 1];
    if (n > 1)
        b[n - 2] = (b[n - 2] - du[n - 2] * b[n - 1]) / d[n - 2];
    // The test compares before it decrements, so the body runs from n - 3 down to 0, the rows that
    // can have a second superdiagonal term.
    for (std::size_t i = n - 2; i-- > 0;)
        b[i] = (b[i] - du[i] * b[i + 1] - dl[i] * b[i + 2]) / d[i];
}

}  // namespace

CubicSpline::CubicSpline(std::span<const double> x, std::span<const double> y)
{
    const std::size_t n = x.size();
    if (n != y.size())
        throw std::runtime_error("Cubic spline: the nodes need as many values as positions.");
    if (n < 2 || n > maxNodes)
        throw std::runtime_error("Cubic spline: needs 2 to " + std::to_string(maxNodes) +
                                 " nodes, got " + std::to_string(n) + ".");
    for (std::size_t k = 0; k + 1 < n; ++k)
        if (!(x[k + 1] > x[k]))
            throw std::runtime_error("Cubic spline: the positions must be strictly increasing.");
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(y[k]))
            throw std::runtime_error("Cubic spline: the values must be finite.");
    // From here on n_ is at least 2, which the n_ - 1 and n_ - 2 indices in evaluation depend on.
    n_ = n;
    std::copy(x.begin(), x.end(), x_.begin());
    std::copy(y.begin(), y.end(), y_.begin());

    std::array<double, maxNodes> h{}, slope{}, dl{}, d{}, du{}, m{};
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = x[k + 1] - x[k];
        slope[k] = (y[k + 1] - y[k]) / h[k];
    }
    if (n == 2) {
        m[0] = m[1] = slope[0];
    } else if (n == 3) {
        // both ends not-a-knot: the one parabola through the three nodes
        d[0] = 1;
        du[0] = 1;
        // On a parabola the slopes at both ends of an interval average to its secant. For y = x^2
        // at 0, 1, 2 the rows are m0 + m1 = 2, m0 + 4 m1 + m2 = 12 and m1 + m2 = 6, solved by 0,
        // 2, 4.
        m[0] = 2 * slope[0];
        dl[0] = h[1];
        d[1] = 2 * (h[0] + h[1]);
        du[1] = h[0];
        m[1] = 3 * (h[0] * slope[1] + h[1] * slope[0]);
        dl[1] = 1;
        d[2] = 1;
        m[2] = 2 * slope[1];
        solveTridiagonal(n, dl.data(), d.data(), du.data(), m.data());
    } else {
        // row k (inner): h_k m_{k-1} + 2 (h_{k-1} + h_k) m_k + h_{k-1} m_{k+1}
        //              = 3 (h_k slope_{k-1} + h_{k-1} slope_k)
        for (std::size_t k = 1; k + 1 < n; ++k) {
            dl[k - 1] = h[k];
            d[k] = 2 * (h[k - 1] + h[k]);
            du[k] = h[k - 1];
            m[k] = 3 * (h[k] * slope[k - 1] + h[k - 1] * slope[k]);
        }
        // The end rows state the not-a-knot condition with the third slope eliminated, which keeps
        // the matrix tridiagonal. For y = x^3 at 0, 1, 2 the first row is m0 + 2 m1 = (5 * 1 + 7)
        // / 2 = 6, met by slopes 0 and 3.
        const double d0 = x[2] - x[0];
        d[0] = h[1];
        du[0] = d0;
        m[0] = ((h[0] + 2 * d0) * h[1] * slope[0] + h[0] * h[0] * slope[1]) / d0;
        const double dn = x[n - 1] - x[n - 3];
        d[n - 1] = h[n - 3];
        dl[n - 2] = dn;
        m[n - 1] = (h[n - 2] * h[n - 2] * slope[n - 3] + (2 * dn + h[n - 2]) * h[n - 3] * slope[n - 2]) / dn;
        solveTridiagonal(n, dl.data(), d.data(), du.data(), m.data());
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // A piece of length 1 with slopes 0 and 3 and secant 1 gives t = 1, hence c0 = 1, c1 = 0
        // and c2 = 0, which is s^3.
        const double t = (m[k] + m[k + 1] - 2 * slope[k]) / h[k];
        c0_[k] = t / h[k];
        c1_[k] = (slope[k] - m[k]) / h[k] - t;
        c2_[k] = m[k];
    }
}

double CubicSpline::operator()(double t) const
{
    if (std::isnan(t))
        return t;
    // The last node starts no piece, so its stored value is returned directly instead of a rounded
    // sum.
    if (t == x_[n_ - 1])
        return y_[n_ - 1];
    // Left of the first node k stays 0 and s is negative. The search stops at n_ because the
    // entries behind it are unused zeros and would break the ascending order.
    std::size_t k = 0;
    if (t >= x_[n_ - 1])
        k = n_ - 2;
    else if (t > x_[0])
        k = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.begin() + n_, t) - x_.begin()) - 1;
    const double s = t - x_[k];
    // ascending powers; at a node s = 0 and the sum is the node value exactly
    double r = y_[k];
    double z = s;
    r += c2_[k] * z;
    z *= s;
    r += c1_[k] * z;
    z *= s;
    r += c0_[k] * z;
    return r;
}

void CubicSpline::evaluate(std::span<const double> t, std::span<double> out) const
{
    if (out.size() != t.size())
        throw std::invalid_argument("Cubic spline: the result must hold one value per position.");
    for (std::size_t k = 0; k < t.size(); ++k)
        out[k] = (*this)(t[k]);
}

}  // namespace numerics
