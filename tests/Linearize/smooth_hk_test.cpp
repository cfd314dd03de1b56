/*
 * Checks smooth_hk as a centred moving average over a 256-entry curve, whose window narrows evenly
 * on both sides near the ends. Most expected values come from the curve of squares, where the mean
 * depends on the half-width, so a wrong window size shows. The other tests cover even spans,
 * straight lines and refused spans.
 */
#include "Linearize.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// x[i] = i^2: a window centred on c with half-width h has the mean c^2 + h(h+1)/3.
Curve squares()
{
    Curve x;
    for (int i = 0; i < 256; ++i)
        x[i] = static_cast<double>(i) * i;
    return x;
}

double mean(int c, int h) { return static_cast<double>(c) * c + h * (h + 1) / 3.0; }

TEST(SmoothHk, SpansZeroAndOneReturnTheInput)
{
    const Curve x = squares();
    EXPECT_TRUE((smooth_hk(x, 0) == x).all());
    EXPECT_TRUE((smooth_hk(x, 1) == x).all());
}

TEST(SmoothHk, EvenSpanCountsAsTheNextOdd)
{
    const Curve x = squares();
    EXPECT_TRUE((smooth_hk(x, 2) == smooth_hk(x, 3)).all());
    EXPECT_TRUE((smooth_hk(x, 24) == smooth_hk(x, 25)).all());
    EXPECT_TRUE((smooth_hk(x, 254) == smooth_hk(x, 255)).all());
    // The equalities above would also hold if both spans were wrong alike; this pins the window to
    // x[99..101], mean 10000 + 2/3.
    EXPECT_NEAR(smooth_hk(x, 2)[100], mean(100, 1), 1e-9);
}

TEST(SmoothHk, Span25WindowsNarrowAtTheEnds)
{
    const Curve x = squares();
    const Curve f = smooth_hk(x, 25.0);
    struct Case {
        int i;
        double expected;
    };
    // The half-width is min(i, 255 - i, 12): i = 243 still has 12, giving 59049 + 52 = 59101.
    for (const Case c : {Case{0, 0}, Case{1, 5.0 / 3},  // x[0..2]
                         Case{11, 165},                 // x[0..22]
                         Case{12, 196},                 // x[0..24]
                         Case{128, mean(128, 12)}, Case{242, mean(242, 12)},
                         Case{243, 59101},              // x[231..255]
                         Case{254, 64516 + 2.0 / 3},    // x[253..255]
                         Case{255, 65025}})
        EXPECT_NEAR(f[c.i], c.expected, 1e-9 * (1 + c.expected)) << c.i;
}

TEST(SmoothHk, Span255UsesTheWholeCurve)
{
    const Curve f = smooth_hk(squares(), 255);
    EXPECT_NEAR(f[127], mean(127, 127), 1e-9);  // x[0..254]
    EXPECT_NEAR(f[128], mean(128, 127), 1e-9);  // x[1..255]
    EXPECT_NEAR(f[3], mean(3, 3), 1e-9);
}

TEST(SmoothHk, ConstantAndLineUnchangedInputUntouched)
{
    Curve line;
    for (int i = 0; i < 256; ++i)
        line[i] = 3.5 - 0.25 * i;
    const Curve copy = line;
    for (double span : {0.0, 5.0, 25.0, 100.0, 255.0}) {
        // A symmetric window cancels the slope, so even the end values stay; a lopsided one would
        // shift them.
        EXPECT_TRUE(smooth_hk(line, span).isApprox(line, 1e-14)) << span;
        EXPECT_TRUE((smooth_hk(Curve::Constant(-1.25), span) == -1.25).all()) << span;
    }
    EXPECT_TRUE((line == copy).all());
}

TEST(SmoothHk, SpanOutOfRangeThrows)
{
    // NaN makes every ordered comparison false, so a plain below-or-above range test would let it
    // through.
    for (double span : {-1.0, 256.0, 2.5, std::nan("")})
        EXPECT_THROW(smooth_hk(squares(), span), std::runtime_error) << span;
}

}  // namespace
