/*
 * Fits a least-squares polynomial by checking the points, building a matrix of powers, scaling its
 * columns and solving with pivoted QR. The coefficients are written after the last check, so a
 * throw leaves the caller's buffer as it was.
 */
#include "polyfit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace numerics {

std::size_t distinctFinite(std::span<const double> x)
{
    std::vector<double> v;
    v.reserve(x.size());
    for (double xi : x)
        if (std::isfinite(xi))
            v.push_back(xi);
    // std::unique drops only adjacent duplicates, so equal values must be brought together first.
    // NaN has to be gone by now, since it breaks the ordering std::sort requires.
    std::sort(v.begin(), v.end());
    return static_cast<std::size_t>(std::unique(v.begin(), v.end()) - v.begin());
}

void polyfit(std::span<const double> x, std::span<const double> y, std::span<double> coeffs)
{
    if (x.size() != y.size())
        throw std::runtime_error("Polynomial fit: needs as many values as positions.");
    if (coeffs.empty())
        throw std::runtime_error("Polynomial fit: needs at least one coefficient.");
    for (std::size_t k = 0; k < x.size(); ++k)
        if (!std::isfinite(x[k]) || !std::isfinite(y[k]))
            throw std::runtime_error("Polynomial fit: the points must be finite.");
    const Eigen::Index rows = static_cast<Eigen::Index>(x.size());
    const Eigen::Index cols = static_cast<Eigen::Index>(coeffs.size());
    const int degree = static_cast<int>(cols) - 1;
    if (distinctFinite(x) < coeffs.size())
        throw std::runtime_error("Polynomial fit of degree " + std::to_string(degree) + ": needs at least " +
                                 std::to_string(cols) + " distinct positions, got " +
                                 std::to_string(distinctFinite(x)) + ".");

    // Vandermonde matrix, highest power in column 0; powers by repeated multiplication
    Eigen::MatrixXd A(rows, cols);
    Eigen::VectorXd b(rows);
    for (Eigen::Index r = 0; r < rows; ++r) {
        double p = 1.0;
        A(r, cols - 1) = p;
        // Fills the row from right to left: x = 2 with three columns gives 4, 2, 1.
        for (Eigen::Index c = cols - 2; c >= 0; --c) {
            p *= x[static_cast<std::size_t>(r)];
            A(r, c) = p;
        }
        b(r) = y[static_cast<std::size_t>(r)];
    }
    const Eigen::VectorXd scale = A.colwise().norm().transpose();
    for (Eigen::Index c = 0; c < cols; ++c)
        A.col(c) /= scale(c);

    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(A);
    // Distinct positions can still be too close for their powers to be told apart numerically, so
    // the rank is tested as well.
    if (qr.rank() < cols)
        throw std::runtime_error("Polynomial fit of degree " + std::to_string(degree) +
                                 ": the points do not determine it.");
    const Eigen::VectorXd c = qr.solve(b);
    // The solution belongs to the scaled columns. If a column was divided by 5 and its solution is
    // 10, the coefficient of the original power is 10 / 5 = 2.
    for (Eigen::Index k = 0; k < cols; ++k)
        coeffs[static_cast<std::size_t>(k)] = c(k) / scale(k);
}

}  // namespace numerics
