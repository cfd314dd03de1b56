/*
 * Checks the cubic spline against curves it must reproduce exactly or nearly so. Two nodes give a
 * line, three a parabola, and from four on the not-a-knot ends apply. The end pieces continue
 * beyond the nodes instead of being held. Node values come back bit for bit, and unusable nodes
 * are refused on construction.
 */
#include "spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

TEST(CubicSpline, TwoNodesGiveTheLine)
{
    // The line through (1, 2) and (3, 6) is 2x, hence 4 at x = 2 and 0 at x = 0.
    const numerics::CubicSpline s(std::vector<double>{1, 3}, std::vector<double>{2, 6});
    EXPECT_DOUBLE_EQ(s(2), 4);
    EXPECT_DOUBLE_EQ(s(0), 0);  // continued beyond the nodes
}

TEST(CubicSpline, ThreeNodesGiveTheParabola)
{
    // The nodes lie on x^2, so x = 3 and x = -1 outside them must give 9 and 1.
    const numerics::CubicSpline s(std::vector<double>{0, 1, 2}, std::vector<double>{0, 1, 4});
    EXPECT_NEAR(s(1.5), 2.25, 1e-14);
    EXPECT_NEAR(s(3), 9, 1e-13);
    EXPECT_NEAR(s(-1), 1, 1e-13);
}

TEST(CubicSpline, ReproducesACubicOnUnevenNodes)
{
    // not-a-knot ends leave a cubic through the nodes unchanged
    const auto p = [](double x) { return x * x * x - 2 * x; };
    const std::vector<double> x{0, 1, 2, 4};
    const numerics::CubicSpline s(x, std::vector<double>{p(0), p(1), p(2), p(4)});
    // 27 - 6 = 21, in the wide interval between the nodes 2 and 4.
    EXPECT_NEAR(s(3), 21, 1e-12);
    EXPECT_NEAR(s(0.5), -0.875, 1e-13);

    std::vector<double> X(11), Y(11);
    const auto q = [](double t) { return 2e-4 * t * t * t - 0.01 * t * t + 3; };
    for (int k = 0; k < 11; ++k) {
        X[k] = 10.0 * k;
        Y[k] = q(X[k]);
    }
    const numerics::CubicSpline s11(X, Y);
    for (double t : {5.0, 37.5, 99.0})
        EXPECT_NEAR(s11(t), q(t), 1e-11) << t;
}

TEST(CubicSpline, HandWorkedBump)
{
    // Nodes 0..4 with values 0 0 1 0 0: without knots at 1 and 3 the spline is one cubic on
    // [0, 2], symmetric about 2, so p(x) = x (x - 1)(2 - 0.75 x) there.
    const numerics::CubicSpline s(std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{0, 0, 1, 0, 0});
    // p(0.5) = 0.5 * (-0.5) * 1.625 = -0.40625 and p(1.5) = 1.5 * 0.5 * 0.875 = 0.65625; the other
    // two checks are their mirror images about 2.
    EXPECT_NEAR(s(0.5), -0.40625, 1e-14);
    EXPECT_NEAR(s(1.5), 0.65625, 1e-14);
    EXPECT_NEAR(s(2.5), 0.65625, 1e-14);
    EXPECT_NEAR(s(3.5), -0.40625, 1e-14);
}

TEST(CubicSpline, ExactAtEveryNode)
{
    const std::vector<double> x{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const std::vector<double> y{90, 83, 76.1, 69, 62.3, 55, 48, 41.7, 34, 27, 20.3};
    const numerics::CubicSpline s(x, y);
    for (std::size_t k = 0; k < x.size(); ++k)
        EXPECT_EQ(s(x[k]), y[k]) << k;
    std::vector<double> out(x.size());
    // The array form has to be as exact at the nodes as the single call, the last node included.
    s.evaluate(x, out);
    EXPECT_EQ(out, y);
    EXPECT_TRUE(std::isnan(s(std::numeric_limits<double>::quiet_NaN())));
}

TEST(CubicSpline, RejectsBadNodes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using V = std::vector<double>;
    // Each line breaks one rule: at least two nodes, strictly increasing positions, finite
    // positions, finite values, equal counts.
    EXPECT_THROW(numerics::CubicSpline(V{1}, V{1}), std::runtime_error);
    EXPECT_THROW(numerics::CubicSpline(V{0, 1, 1, 2}, V{0, 1, 2, 3}), std::runtime_error);
    EXPECT_THROW(numerics::CubicSpline(V{0, nan, 2}, V{0, 1, 2}), std::runtime_error);
    EXPECT_THROW(numerics::CubicSpline(V{0, 1, 2}, V{0, nan, 2}), std::runtime_error);
    EXPECT_THROW(numerics::CubicSpline(V{0, 1, 2}, V{0, 1}), std::runtime_error);
}

}  // namespace
