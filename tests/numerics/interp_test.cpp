/*
 * Checks linear interpolation between nodes, first one position at a time from a table and then
 * over whole arrays. Outside the nodes the end values are held, and a NaN position gives NaN.
 * Inputs whose lengths do not fit together are rejected before a result is expected.
 */
#include "interp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// The uneven spacing matters: at 2.5 the result is 20 - 20 * 1.5 / 2 = 5, which a fixed step of 1
// would miss.
const std::vector<double> xp{0, 1, 3};
const std::vector<double> fp{10, 20, 0};

struct Case {
    double x;
    double expected;
};

class InterpCases : public testing::TestWithParam<Case> {};

TEST_P(InterpCases, HoldsEndsAndInterpolatesInside)
{
    EXPECT_DOUBLE_EQ(numerics::interp(GetParam().x, xp, fp), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, InterpCases,
                         testing::Values(Case{-5, 10},   // held below the first node
                                         Case{0, 10}, Case{0.25, 12.5}, Case{1, 20},
                                         Case{2, 10}, Case{2.5, 5}, Case{3, 0},
                                         Case{7, 0}));  // held above the last node

TEST(Interp, NaNPositionGivesNaN)
{
    EXPECT_TRUE(std::isnan(numerics::interp(std::numeric_limits<double>::quiet_NaN(), xp, fp)));
}

TEST(Interp, NodesAreExactAndArraysWorkInPlace)
{
    // 100/255 steps: the nodes themselves must come back bit for bit
    std::vector<double> K(256), L(256);
    for (int i = 0; i < 256; ++i) {
        K[i] = i * (100.0 / 255.0);
        L[i] = 100 - 0.3 * K[i] * K[i] / 100;
    }
    // 255 * (100.0 / 255.0) may round to a neighbour of 100, so the last node is set outright.
    K[255] = 100;
    std::vector<double> x = K;
    // `x` is both input and output, so each position must be read before its result replaces it.
    numerics::interp(x, K, L, x);
    EXPECT_EQ(x, L);
}

TEST(Interp, MismatchedNodesThrow)
{
    EXPECT_THROW(numerics::interp(1.0, xp, std::vector<double>{1, 2}), std::invalid_argument);
    EXPECT_THROW(numerics::interp(1.0, std::vector<double>{}, std::vector<double>{}), std::invalid_argument);
    // One output place for two positions is a mismatch too.
    std::vector<double> out(1);
    EXPECT_THROW(numerics::interp(std::vector<double>{1, 2}, xp, fp, out), std::invalid_argument);
}

}  // namespace
