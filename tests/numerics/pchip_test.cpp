#include "pchip.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using numerics::pchip;
using numerics::pchipSlopes;

namespace {

std::vector<double> slopes(std::vector<double> x, std::vector<double> y)
{
    std::vector<double> d(x.size());
    pchipSlopes(x, y, d);
    return d;
}

double at(std::vector<double> x, std::vector<double> y, double xq)
{
    double out = 0;
    pchip(x, y, std::span<const double>(&xq, 1), std::span<double>(&out, 1));
    return out;
}

}  // namespace

// Slopes worked by hand from the rule: harmonic mean inside, three-point ends with
// their sign and 3x limits.
struct SlopeCase {
    const char* what;
    std::vector<double> x, y, d;
};

class PchipSlopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(PchipSlopes, MatchHandValues)
{
    const SlopeCase& c = GetParam();
    const std::vector<double> d = slopes(c.x, c.y);
    ASSERT_EQ(d.size(), c.d.size());
    for (std::size_t k = 0; k < d.size(); ++k)
        EXPECT_NEAR(d[k], c.d[k], 1e-15) << c.what << " node " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PchipSlopes,
    ::testing::Values(
        // h = 1, 2; secants 1, 0.5: inner 1/((5/1 + 4/0.5)/9) = 9/13; ends 7/6 and 1/6
        SlopeCase{"harmonic mean", {0, 1, 3}, {0, 1, 2}, {7.0 / 6, 9.0 / 13, 1.0 / 6}},
        // secants 1, -1: inner 0; ends 2 and -2 (within three secants)
        SlopeCase{"peak", {0, 1, 2}, {0, 1, 0}, {2, 0, -2}},
        // secants 1, -10: left estimate 6.5 limited to 3; right -15.5 is within 30
        SlopeCase{"three-secant limit", {0, 1, 2}, {0, 1, -9}, {3, 0, -15.5}},
        // secants 1, 4: left estimate -0.5 has the wrong sign and becomes 0;
        // inner 1/((3/1 + 3/4)/6) = 1.6; right end 5.5
        SlopeCase{"wrong sign end", {0, 1, 2}, {0, 1, 5}, {0, 1.6, 5.5}},
        // equal secants give that secant
        SlopeCase{"equal secants", {-40, 0, 40}, {-1, 0, 1}, {0.025, 0.025, 0.025}},
        // a zero secant makes the inner slope 0
        SlopeCase{"flat neighbour", {-1000, 20, 60, 100, 5000}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},
        // two nodes: the straight line
        SlopeCase{"two nodes", {0, 2}, {1, 5}, {2, 2}}));

TEST(Pchip, StrictlyIncreasingAbscissaeOnly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> bad = {
        {0, 1, 1}, {0, 2, 1}, {0, nan, 2}, {nan, 1, 2}, {5}, {}};
    for (const auto& x : bad) {
        std::vector<double> y(x.size(), 0.0), d(x.size());
        EXPECT_THROW(pchipSlopes(x, y, d), std::runtime_error) << x.size();
    }
}

// The closed forms of the weight-curve nodes.
TEST(Pchip, BellThroughThreeNodes)
{
    const std::vector<double> x{-1000, 20, 60, 100, 5000}, y{0, 0, 1, 0, 0};
    EXPECT_EQ(at(x, y, 20), 0.0);
    EXPECT_EQ(at(x, y, 60), 1.0);
    EXPECT_EQ(at(x, y, 100), 0.0);
    EXPECT_DOUBLE_EQ(at(x, y, 40), 0.5);  // 3t^2 - 2t^3, t = 0.5
    EXPECT_DOUBLE_EQ(at(x, y, 80), 0.5);
    EXPECT_DOUBLE_EQ(at(x, y, 30), 3 * 0.0625 - 2 * 0.015625);
    EXPECT_EQ(at(x, y, 0), 0.0);
    // never negative between the nodes, so a following non-integer power stays real
    for (int k = 0; k <= 1000; ++k)
        EXPECT_GE(at(x, y, 19.9 + k * 0.0801), 0.0);
}

TEST(Pchip, FiniteSlopeAtLeftNode)
{
    const std::vector<double> x{-40, 0, 40, 80, 5000}, y{-1, 0, 1, 0, 0};
    EXPECT_NEAR(at(x, y, 20), 0.625, 1e-15);  // t + t^2 - t^3
    EXPECT_EQ(at(x, y, 40), 1.0);
    EXPECT_DOUBLE_EQ(at(x, y, 60), 0.5);
}

TEST(Pchip, FallingEndAndContinuedOuterPieces)
{
    const std::vector<double> x{-40, 0, 40, 80, 120}, y{-1, 0, 1, 0, -1};
    EXPECT_NEAR(at(x, y, 60), 0.625, 1e-15);  // 1 - 2u^2 + u^3
    // beyond the end nodes the outer pieces go on; here both are straight lines of
    // slope +-0.025
    EXPECT_NEAR(at(x, y, -80), -2.0, 1e-12);
    EXPECT_NEAR(at(x, y, 160), -2.0, 1e-12);

    // a curved outer piece: nodes 0,1,2 / 0,1,0 with slopes 2, 0, -2 give -3 at x = -1
    EXPECT_NEAR(at({0, 1, 2}, {0, 1, 0}, -1), -3.0, 1e-15);
    EXPECT_NEAR(at({0, 1, 2}, {0, 1, 0}, 3), -3.0, 1e-15);
}
