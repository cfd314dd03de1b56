/*
 * Checks the least-squares polynomial fit against lines and sixth-degree curves with known
 * coefficients. Coefficients are ordered from the highest power down to the constant, and the
 * length of the output array sets the degree. Inputs that do not determine the polynomial, or that
 * hold a NaN, must throw.
 */
#include "polyfit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

TEST(Polyfit, StraightLineByHand)
{
    // through (0,0), (1,1), (2,1): slope 1/2, intercept 1/6
    std::array<double, 2> c;
    numerics::polyfit(std::vector<double>{0, 1, 2}, std::vector<double>{0, 1, 1}, c);
    EXPECT_NEAR(c[0], 0.5, 1e-15);
    EXPECT_NEAR(c[1], 1.0 / 6, 1e-15);
}

TEST(Polyfit, DegreeSixLeastSquaresOverTones)
{
    // Eight evenly spaced tones: the alternating binomials of 7 are orthogonal to every
    // polynomial of degree 6 on them, so adding them to p leaves the fit at p.
    const std::array<double, 7> p{3e-11, -1e-8, 1.2e-6, -7e-5, 2e-3, -0.03, 0.5};
    const std::array<double, 8> residue{-1, 7, -21, 35, -35, 21, -7, 1};
    std::vector<double> x(8), y(8);
    for (int k = 0; k < 8; ++k) {
        x[k] = k * (100.0 / 7);
        // Horner's scheme, which relies on `p` starting with the coefficient of the sixth power.
        double v = 0;
        for (double pk : p)
            v = v * x[k] + pk;
        y[k] = v + 0.01 * residue[k];
    }
    std::array<double, 7> c;
    numerics::polyfit(x, y, c);
    // Coefficient k multiplies x^(6 - k), so its tolerance shrinks by the same power of 100. An
    // error in any coefficient is thus judged by its effect at x = 100.
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(c[k], p[k], 1e-10 * std::pow(100.0, -(6 - k)) + 1e-10 * std::fabs(p[k])) << k;
}

TEST(Polyfit, ExactThroughSevenOf51Patches)
{
    std::vector<double> x(51), y(51);
    for (int k = 0; k < 51; ++k) {
        x[k] = 2.0 * k;
        y[k] = 1e-10 * std::pow(x[k], 6) - 5e-3 * x[k] * x[k] + 1;
    }
    std::array<double, 7> c;
    numerics::polyfit(x, y, c);
    const std::array<double, 7> expected{1e-10, 0, 0, 0, -5e-3, 0, 1};
    // Both sides are scaled to their contribution at x = 100: the leading 1e-10 becomes 100 and
    // -5e-3 becomes -50, so one tolerance suits them all.
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(c[k] * std::pow(100.0, 6 - k), expected[k] * std::pow(100.0, 6 - k), 1e-9) << k;
}

TEST(Polyfit, NotDeterminedOrNotFiniteThrows)
{
    std::array<double, 7> c;
    const std::vector<double> six{0, 20, 40, 60, 80, 100};
    EXPECT_THROW(numerics::polyfit(six, six, c), std::runtime_error);
    // Seven entries, but 0 occurs twice, which leaves six distinct positions for seven
    // coefficients.
    const std::vector<double> repeated{0, 0, 20, 40, 60, 80, 100};
    EXPECT_THROW(numerics::polyfit(repeated, repeated, c), std::runtime_error);
    std::vector<double> withNaN{0, 10, 20, 30, 40, 50, 60, 70};
    // Seven distinct finite positions remain, enough for degree 6, yet the fit still throws
    // because of the NaN.
    withNaN[3] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(numerics::polyfit(withNaN, std::vector<double>(8, 1.0), c), std::runtime_error);
    EXPECT_EQ(numerics::distinctFinite(repeated), 6u);
    EXPECT_EQ(numerics::distinctFinite(withNaN), 7u);
}

}  // namespace
