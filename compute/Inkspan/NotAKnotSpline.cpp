/*
 * Solves one linear system for the slopes at all nodes, then evaluates every tone with the cubic
 * Hermite piece of the interval it falls in.
 */
#include "NotAKnotSpline.h"

#include <hermite.h>

#include <Eigen/LU>

#include <algorithm>
#include <stdexcept>

namespace inkspan {

Curve notAKnotSpline(const ControlPoints& x, const ControlPoints& y, const Curve& at)
{
    constexpr int n = ControlPoints::RowsAtCompileTime;
    static_assert(n >= 4);
    Eigen::Array<double, n - 1, 1> dx, secant;
    for (int i = 0; i + 1 < n; ++i) {
        dx[i] = x[i + 1] - x[i];
        if (!(dx[i] > 0))
            throw std::runtime_error("The spline's nodes are not strictly increasing.");
        secant[i] = (y[i + 1] - y[i]) / dx[i];
    }

    // Slopes at the nodes: continuity of the second derivative inside, and a continuous
    // third derivative at the second and the second-last node.
    Eigen::Matrix<double, n, n> A = Eigen::Matrix<double, n, n>::Zero();
    Eigen::Matrix<double, n, 1> b;
    for (int i = 1; i + 1 < n; ++i) {
        A(i, i - 1) = dx[i];
        A(i, i) = 2 * (dx[i - 1] + dx[i]);
        A(i, i + 1) = dx[i - 1];
        b[i] = 3 * (dx[i] * secant[i - 1] + dx[i - 1] * secant[i]);
    }
    // End rows. With nodes 10 apart the first reads 10 m0 + 20 m1; for a straight line of slope s,
    // b[0] is 30 s, which m0 = m1 = s satisfies.
    const double d0 = x[2] - x[0];
    A(0, 0) = dx[1];
    A(0, 1) = d0;
    b[0] = ((dx[0] + 2 * d0) * dx[1] * secant[0] + dx[0] * dx[0] * secant[1]) / d0;
    const double d1 = x[n - 1] - x[n - 3];
    A(n - 1, n - 2) = d1;
    A(n - 1, n - 1) = dx[n - 3];
    b[n - 1] = (dx[n - 2] * dx[n - 2] * secant[n - 3] + (2 * d1 + dx[n - 2]) * dx[n - 3] * secant[n - 2])
               / d1;
    // The end rows are not diagonally dominant (10 against 20 in that example), hence the
    // pivoting.
    const Eigen::Matrix<double, n, 1> slope = A.partialPivLu().solve(b);

    Curve out;
    const double* first = x.data();
    const double* last = x.data() + n;
    for (int k = 0; k < out.size(); ++k) {
        // A tone below x[0] gives -1 and one at or beyond the last node gives n - 1; the clamp
        // moves both to the end intervals.
        const auto j = std::clamp<std::ptrdiff_t>(std::upper_bound(first, last, at[k]) - first - 1, 0, n - 2);
        const numerics::HermitePiece piece{x[j], x[j + 1], y[j], y[j + 1], slope[j], slope[j + 1]};
        out[k] = piece(at[k]);
    }
    return out;
}

}  // namespace inkspan
