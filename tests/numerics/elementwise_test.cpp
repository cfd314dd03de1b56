/*
 * Checks the elementwise helpers on small vectors whose results can be worked out by hand. Much of
 * it concerns NaN, which has to pass through signs, differences and maxima and also counts as
 * nonzero. The rest pins down the edges: an empty input, a grid of one point and an output of the
 * wrong length.
 */
#include "elementwise.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Elementwise, Sign)
{
    EXPECT_EQ(numerics::sign(3.5), 1.0);
    EXPECT_EQ(numerics::sign(-1e-300), -1.0);
    EXPECT_EQ(numerics::sign(0.0), 0.0);
    // -0.0 compares equal to 0.0, so this accepts a zero of either sign.
    EXPECT_EQ(numerics::sign(-0.0), 0.0);
    EXPECT_EQ(numerics::sign(std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_TRUE(std::isnan(numerics::sign(nan)));
}

TEST(Elementwise, DiffAndNonzeroPositions)
{
    // Six neighbour differences follow from these seven values: 0, -1, -1, 0, NaN, NaN. The single
    // NaN spoils the two differences it takes part in.
    const std::vector<double> s{1, 1, 0, -1, -1, nan, -1};
    std::vector<double> d(6);
    numerics::diff(s, d);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], -1);
    EXPECT_EQ(d[2], -1);
    EXPECT_EQ(d[3], 0);
    EXPECT_TRUE(std::isnan(d[4]) && std::isnan(d[5]));

    std::array<std::size_t, 6> positions;
    ASSERT_EQ(numerics::nonzero(d, positions), 4u);  // NaN is not zero
    EXPECT_EQ(positions[0], 1u);
    EXPECT_EQ(positions[1], 2u);
    EXPECT_EQ(positions[2], 4u);
    EXPECT_EQ(positions[3], 5u);
    // The output has to be exactly one shorter than the input, so seven places for seven values
    // are refused.
    std::vector<double> tooLong(7);
    EXPECT_THROW(numerics::diff(s, tooLong), std::invalid_argument);
}

TEST(Elementwise, LinspaceIncludesBothEnds)
{
    std::vector<double> g(51);
    numerics::linspace(0, 100, g);
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[1], 2);
    EXPECT_EQ(g[25], 50);
    EXPECT_EQ(g[50], 100);
    std::vector<double> g21(21);
    numerics::linspace(0, 100, g21);
    EXPECT_EQ(g21[3], 15);
    EXPECT_EQ(g21[20], 100);
    // With one point there is no step to divide by, and the start value is returned.
    std::vector<double> one(1);
    numerics::linspace(5, 9, one);
    EXPECT_EQ(one[0], 5);
}

TEST(Elementwise, LargestIsNaNWhenAnyValueIs)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(numerics::largest(std::vector<double>{3, -1, 7.5, 2}), 7.5);
    EXPECT_EQ(numerics::largest(std::vector<double>{-4, -2}), -2);
    EXPECT_EQ(numerics::largest(std::vector<double>{1, inf}), inf);
    // Minus infinity is the neutral start of a maximum, so an empty input gives it and does not
    // throw.
    EXPECT_EQ(numerics::largest(std::vector<double>{}), -inf);
    EXPECT_TRUE(std::isnan(numerics::largest(std::vector<double>{1, nan, 5})));
    EXPECT_TRUE(std::isnan(numerics::largest(std::vector<double>{9, 1, nan})));
}

}  // namespace
