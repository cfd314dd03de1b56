#include "hermite.h"

#include <gtest/gtest.h>

#include <cmath>

using numerics::HermitePiece;

// The toner tail: from 1.3 with slope 0 at K = 40 down to 1 with slope 0 at K = 100.
TEST(HermitePiece, TonerTailExample)
{
    const HermitePiece H{40, 100, 1.3, 1, 0, 0};
    EXPECT_DOUBLE_EQ(H(40), 1.3);
    EXPECT_NEAR(H(70), 1.15, 1e-15);
    EXPECT_DOUBLE_EQ(H(100), 1);
}

// End values and end slopes are the given ones, and a cubic is reproduced exactly.
TEST(HermitePiece, ReproducesACubic)
{
    auto f = [](double x) { return 0.5 * x * x * x - 2 * x * x + 3 * x - 7; };
    auto df = [](double x) { return 1.5 * x * x - 4 * x + 3; };
    const double a = -1.5, b = 2.25;
    const HermitePiece H{a, b, f(a), f(b), df(a), df(b)};
    for (double x : {-3.0, -1.5, -0.2, 0.0, 1.0, 2.25, 4.0})
        EXPECT_NEAR(H(x), f(x), 1e-12 * (1 + std::abs(f(x)))) << "x = " << x;
    const double d = 1e-6;
    EXPECT_NEAR((H(a + d) - H(a - d)) / (2 * d), df(a), 1e-6);
    EXPECT_NEAR((H(b + d) - H(b - d)) / (2 * d), df(b), 1e-6);
}
