/*
 * Checks makeTarget, which fills the 256-step curve L_tar of a WorkingState from its mode, target,
 * L_pap, L_min and Gamma, or from its control points CT. Each test builds a fresh state, runs
 * makeTarget on it in place and reads the arrays back. For "linear" and "gamma" the data runs from
 * the two end values to L_tar and on to CT; for "custom" it runs from CT to L_tar, and CT stays as
 * given. The last tests pin down what remains untouched when the input cannot be used.
 */
#include "updater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Leaves L_tar and CT as the WorkingState constructor sets them; the custom tests rely on those
// starting control points. The default ends 96.5 and 12.25 are exact in binary, so a test can
// compare an end with == without a rounding error from the literal.
std::unique_ptr<WorkingState> state(const char* mode, const char* target, double L_pap = 96.5,
                                    double L_min = 12.25, double Gamma = 1.6)
{
    auto w = std::make_unique<WorkingState>();
    w->mode = QString::fromLatin1(mode);
    w->target = QString::fromLatin1(target);
    w->L_pap = L_pap;
    w->L_min = L_min;
    w->Gamma = Gamma;
    return w;
}

struct EndCase {
    const char* mode;
    const char* target;
};

class TargetEnds : public testing::TestWithParam<EndCase> {};

TEST_P(TargetEnds, RunFromPaperToBlackAndWriteCT)
{
    auto w = state(GetParam().mode, GetParam().target);
    makeTarget(*w);
    // Index 0 is K = 0 and index 255 is K = 100. A positive puts paper at 0 and black at 255; a
    // negative swaps them.
    const bool positive = QString::fromLatin1(GetParam().mode) == QLatin1String("positive");
    // the black end is exactly L_min; the paper end L_pap up to one rounding
    EXPECT_EQ(w->L_tar[positive ? 255 : 0], 12.25);
    EXPECT_DOUBLE_EQ(w->L_tar[positive ? 0 : 255], 96.5);
    // CT follows K, not lightness: CT[0] is the paper end in a positive but the black end in a
    // negative.
    EXPECT_EQ(w->CT[0], w->L_tar[0]);
    EXPECT_EQ(w->CT[10], w->L_tar[255]);
    // monotone between the ends
    for (int i = 0; i < 255; ++i)
        EXPECT_TRUE(positive ? w->L_tar[i + 1] < w->L_tar[i] : w->L_tar[i + 1] > w->L_tar[i]) << i;
}

// "custom" is left out because its ends come from CT, not from L_pap and L_min.
INSTANTIATE_TEST_SUITE_P(Table, TargetEnds,
                         testing::Values(EndCase{"positive", "linear"}, EndCase{"positive", "gamma"},
                                         EndCase{"negative", "linear"}, EndCase{"negative", "gamma"}));

// Index i stands for K = i * 100 / 255, so 51 is exactly 20. With a span of 100 - 20 = 80, a
// positive gives 100 - 80 * 0.2 = 84 there and a negative 20 + 80 * 0.2 = 36. The eleven control
// points lie 10 apart in K, hence 8 apart in lightness.
TEST(MakeTarget, LinearValuesAndControlPoints)
{
    auto w = state("positive", "linear", 100, 20);
    makeTarget(*w);
    EXPECT_DOUBLE_EQ(w->L_tar[51], 84);   // K = 20
    EXPECT_DOUBLE_EQ(w->L_tar[102], 68);  // K = 40
    for (int k = 0; k < 11; ++k)
        EXPECT_NEAR(w->CT[k], 100 - 8.0 * k, 1e-12) << k;

    auto n = state("negative", "linear", 100, 20);
    makeTarget(*n);
    EXPECT_DOUBLE_EQ(n->L_tar[51], 36);
    for (int k = 0; k < 11; ++k)
        EXPECT_NEAR(n->CT[k], 20 + 8.0 * k, 1e-12) << k;
}

// L_min = 0 leaves the bare power times 100, and Gamma = 2 makes the factor Gamma - 1 in the
// exponent 1.
TEST(MakeTarget, GammaWorkedValues)
{
    // positive: 100 (1 - 0.2)^(1 + 1 * 0.2^2) at K = 20; negative: 100 * 0.2^(1 + 0.8^2)
    auto w = state("positive", "gamma", 100, 0, 2);
    makeTarget(*w);
    EXPECT_NEAR(w->L_tar[51], 79.28911793037756, 1e-12);
    auto n = state("negative", "gamma", 100, 0, 2);
    makeTarget(*n);
    EXPECT_NEAR(n->L_tar[51], 7.139851726906553, 1e-12);
}

// Reversing the index turns K into 100 - K, which swaps the two formulas. "custom" has no such
// symmetry, as it ignores the mode.
TEST(MakeTarget, NegativeMirrorsPositive)
{
    for (const char* target : {"linear", "gamma"}) {
        auto p = state("positive", target);
        auto n = state("negative", target);
        makeTarget(*p);
        makeTarget(*n);
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR(n->L_tar[i], p->L_tar[255 - i], 1e-12) << target << ' ' << i;
    }
}

// At Gamma = 1 the exponent is 1 for every K, so the power becomes the straight line.
TEST(MakeTarget, GammaOneEqualsLinear)
{
    for (const char* mode : {"positive", "negative"}) {
        auto lin = state(mode, "linear", 96.5, 12.25, 1);
        auto gam = state(mode, "gamma", 96.5, 12.25, 1);
        makeTarget(*lin);
        makeTarget(*gam);
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR(gam->L_tar[i], lin->L_tar[i], 1e-12) << mode << ' ' << i;
    }
}

TEST(MakeTarget, FlatWhenPaperEqualsBlack)
{
    for (const char* target : {"linear", "gamma"}) {
        auto w = state("positive", target, 40, 40);
        makeTarget(*w);
        EXPECT_TRUE((w->L_tar == 40).all()) << target;
    }
}

TEST(MakeTarget, CustomPassesThroughControlPointsInBothModes)
{
    for (const char* mode : {"positive", "negative"}) {
        auto w = state(mode, "custom");
        // A copy, so that a write to CT by makeTarget would show in the comparison below.
        const ControlPoints ct = w->CT;  // start values 90 - 0.7 CS
        makeTarget(*w);
        EXPECT_EQ(w->L_tar[0], ct[0]);
        EXPECT_EQ(w->L_tar[255], ct[10]);
        EXPECT_TRUE((w->CT == ct).all());
        // a straight line of control points gives the straight line
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR(w->L_tar[i], 90 - 0.7 * w->K[i], 1e-12) << i;

        // a bent set: the curve meets every control point where K does (0 and 100) and
        // lies on the spline in between; paper, black and gamma play no part
        w->CT << 95, 80, 70, 66, 60, 50, 42, 30, 22, 15, 10;
        makeTarget(*w);
        // Copied because the next makeTarget call writes into the same L_tar.
        const Curve first = w->L_tar;
        EXPECT_EQ(first[0], 95);
        EXPECT_EQ(first[255], 10);
        w->L_pap = 50;
        w->L_min = 3;
        w->Gamma = 3;
        makeTarget(*w);
        EXPECT_TRUE((w->L_tar == first).all());
    }
}

TEST(MakeTarget, CustomThroughInteriorControlPoint)
{
    // CS[5] = 50 is not on the grid: the curve between K[127] and K[128] brackets CT[5]
    auto w = state("positive", "custom");
    w->CT << 95, 80, 70, 66, 60, 50, 42, 30, 22, 15, 10;
    makeTarget(*w);
    EXPECT_GT(w->L_tar[127], 50);
    EXPECT_LT(w->L_tar[128], 50);
    // K[127] is about 49.80 and K[128] about 50.20, equally far from 50, so their mean misses
    // CT[5] only by the curve's slight bend between them.
    EXPECT_NEAR((w->L_tar[127] + w->L_tar[128]) / 2, 50, 0.1);
}

TEST(MakeTarget, UnknownTargetOrModeWritesNothing)
{
    // Each pair has one unknown name beside a valid one, so each check is tested alone.
    for (auto [mode, target] : {std::pair{"positive", "sigmoid"}, std::pair{"sepia", "linear"}}) {
        auto w = state(mode, target);
        // 7 lies below L_min = 12.25, so no value of a computed curve could pass for it.
        w->L_tar.setConstant(7);
        const ControlPoints ct = w->CT;
        makeTarget(*w);
        EXPECT_TRUE((w->L_tar == 7).all()) << mode << ' ' << target;
        EXPECT_TRUE((w->CT == ct).all());
    }
}

TEST(MakeTarget, CustomWithoutASplineThrowsAndKeepsTheTarget)
{
    auto w = state("positive", "custom");
    w->L_tar.setConstant(7);
    // One NaN among the control points is enough to make the spline impossible; the throw must
    // come before L_tar is written.
    w->CT[4] = std::nan("");
    EXPECT_THROW(makeTarget(*w), std::runtime_error);
    EXPECT_TRUE((w->L_tar == 7).all());
}

}  // namespace
