// The toner stage: manual spline, recommended curve, automatic toner with its tail.
#include "helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr double kGray = 50;  // every gray amount before the toner stage

// One gray channel laying kGray everywhere ("free design"), LLK as toner with
// s = 0.05, n = 1, Linf = 10 on white paper (L_pap = 100).
std::unique_ptr<WorkingState> tonerState(double Kinf, const char* mode = "positive")
{
    auto w = makeState(mode, "free design");
    Kanal& gray = w->ch_LK;
    gray.amplitude = kGray;
    setGray(*w, {&gray}, {constant(1)});
    w->tonerChannel = &w->ch_LLK;
    setPositiveModel(w->ch_LLK, 0.05, 1, 10);
    w->ch_LLK.Kinf = Kinf;
    w->tonerdefined = true;
    w->L_tar = 100 - 80 * w->K / 100;
    return w;
}

// Tones at which the toner alone would need recommended/0.3: divisor 1.3 inside.
void targetForDivisor13(WorkingState& w)
{
    const Curve t = w.slope * (w.K / 100) * (1 - (w.K / 100).pow(w.cutoff));
    for (int k = 1; k < 255; ++k)
        w.L_tar[k] = 10 + 90 * std::exp(-0.05 * (t[k] / 0.3));
}

Curve divisor(const WorkingState& w) { return kGray / w.ch_LK.amount; }

TEST(RecommendedToner, WorkedValues)
{
    auto w = tonerState(130);
    w->Toner = 1;
    w->K[127] = 50;  // a grid point at exactly K = 50 for the worked value
    Inkspan(*w);
    EXPECT_EQ(w->toner3amount[0], 0);
    EXPECT_EQ(w->toner3amount[255], 0);
    EXPECT_NEAR(w->toner3amount[127], 12.465473, 5e-7);
    Eigen::Index top = 0;
    EXPECT_NEAR(w->toner3amount.maxCoeff(&top), 17.16, 0.01);
    EXPECT_NEAR(w->K[top], 77, 1);
    EXPECT_TRUE(sameCurve(w->ch_LK.amount, constant(kGray)));  // the manual toner scales nothing
}

TEST(ManualToner, SplineReproducesACubic)
{
    auto f = [](double x) { return 2 + 0.5 * x - 0.012 * x * x + 0.0001 * x * x * x; };
    auto w = tonerState(130);
    w->Toner = 1;
    for (int j = 0; j < 11; ++j)
        w->YS[j] = f(w->KS[j]);
    Inkspan(*w);
    for (int k = 0; k < 256; ++k)
        EXPECT_NEAR(w->ch_LLK.amount[k], f(w->K[k]), 1e-10) << k;
}

TEST(ManualToner, DipsBelowZeroAreClipped)
{
    auto w = tonerState(130);
    w->Toner = 1;
    w->YS.setZero();
    Inkspan(*w);
    EXPECT_TRUE(sameCurve(w->ch_LLK.amount, constant(0)));

    w->YS[4] = 10;  // a spike at K = 40: the spline swings below 0 beside it
    Inkspan(*w);
    const Curve& a = w->ch_LLK.amount;
    EXPECT_TRUE((a >= 0).all());
    EXPECT_NEAR(a[102], 10, 1e-12);  // K[102] = 40
    int zeros = 0;
    for (int k = 0; k < 256; ++k)
        zeros += a[k] == 0;
    EXPECT_GT(zeros, 40);
}

TEST(ManualToner, ControlPointsMustIncrease)
{
    auto w = tonerState(130);
    w->Toner = 1;
    w->KS[5] = w->KS[4];
    EXPECT_THROW(Inkspan(*w), std::runtime_error);
    w->KS[5] = nan_;
    EXPECT_THROW(Inkspan(*w), std::runtime_error);
}

TEST(Toner, NotDefinedChangesNothing)
{
    auto w = tonerState(50);
    w->tonerdefined = false;
    w->Toner = 1;
    w->Autotoner = 1;
    w->toner3amount = constant(3);
    w->ch_LLK.amount = constant(4);
    Inkspan(*w);
    EXPECT_TRUE(sameCurve(w->toner3amount, constant(3)));
    EXPECT_TRUE(sameCurve(w->ch_LLK.amount, constant(4)));
    EXPECT_TRUE(sameCurve(w->ch_LK.amount, constant(kGray)));
}

TEST(Toner, OffGivesZeroCurve)
{
    auto w = tonerState(50);
    w->toner3amount = constant(3);
    w->ch_LLK.clearAmount();
    Inkspan(*w);
    EXPECT_TRUE(w->ch_LLK.hasAmount);
    EXPECT_TRUE(sameCurve(w->ch_LLK.amount, constant(0)));
    EXPECT_TRUE(sameCurve(w->toner3amount, constant(3)));
}

TEST(AutomaticToner, SharesEachToneBetweenTonerAndGrays)
{
    auto w = tonerState(130);
    w->Autotoner = 1;
    Inkspan(*w);
    const Curve d = divisor(*w);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[255], 1);
    EXPECT_EQ(w->ch_LLK.amount[0], w->toner3amount[0]);
    EXPECT_EQ(w->ch_LLK.amount[255], w->toner3amount[255]);
    for (int k : {30, 128, 200}) {
        // toner alone would need T; the toner keeps t/d of it, the grays 1/d of theirs
        const double T = -(1 / 0.05) * std::log((w->L_tar[k] - 10) / 90);
        EXPECT_NEAR(w->ch_LLK.amount[k] / T + w->ch_LK.amount[k] / kGray, 1, 1e-12) << k;
    }
}

// Kinf = 50: from K0 = 40 (point 102) the divisor bends smoothly to 1 at K = 100.
TEST(AutomaticToner, TailWorkedExample)
{
    auto w = tonerState(50);
    w->Autotoner = 1;
    targetForDivisor13(*w);
    Inkspan(*w);
    const Curve d = divisor(*w);
    EXPECT_NEAR(d[101], 1.3, 1e-12);
    EXPECT_NEAR(d[102], 1.3, 1e-12);
    EXPECT_GT(d[178], 1.15);  // K = 69.8
    EXPECT_LT(d[179], 1.15);  // K = 70.2
    for (int k = 103; k < 256; ++k)
        EXPECT_LT(d[k], d[k - 1]) << k;
    EXPECT_EQ(w->ch_LK.amount[255], kGray);
    EXPECT_EQ(w->ch_LLK.amount[255], 0);
}

TEST(AutomaticToner, NoTailFromKinf100On)
{
    auto a = tonerState(100);
    auto b = tonerState(130);
    for (WorkingState* w : {a.get(), b.get()}) {
        w->Autotoner = 1;
        targetForDivisor13(*w);
        Inkspan(*w);
    }
    EXPECT_TRUE(sameCurve(a->ch_LK.amount, b->ch_LK.amount));
    EXPECT_TRUE(sameCurve(a->ch_LLK.amount, b->ch_LLK.amount));
    EXPECT_NEAR(divisor(*a)[254], 1.3, 1e-12);
}

TEST(AutomaticToner, TargetAtPaperWhite)
{
    // Toner recommended where the toner alone needs nothing: no ink at all there.
    auto w = tonerState(130);
    w->Autotoner = 1;
    w->L_tar[80] = w->L_pap;
    Inkspan(*w);
    EXPECT_EQ(w->ch_LLK.amount[80], 0);
    EXPECT_EQ(w->ch_LK.amount[80], 0);

    // No toner recommended and none needed: the grays keep their amount.
    w->slope = 0;
    Inkspan(*w);
    EXPECT_EQ(w->ch_LLK.amount[80], 0);
    EXPECT_EQ(w->ch_LK.amount[80], kGray);
}

TEST(AutomaticToner, GlobalPigmentMapOnlyRecomputesTheRecommendation)
{
    auto w = tonerState(50);
    w->method = QStringLiteral("global pigment map");
    setGlobalModel(*w, 0.05, 1, 10);
    w->Autotoner = 1;
    w->ch_LLK.clearAmount();
    Inkspan(*w);
    EXPECT_FALSE(w->ch_LLK.hasAmount);
    EXPECT_NEAR(w->toner3amount[128], 25 * w->K[128] / 100 * (1 - std::pow(w->K[128] / 100, 8.5)), 1e-12);
    // the single gray channel carries the whole pigment, unscaled
    for (int k = 1; k < 256; ++k)
        EXPECT_EQ(w->ch_LK.amount[k], w->pigment_abs[k] > 100 ? 100 : w->pigment_abs[k]) << k;
    EXPECT_GT(w->ch_LK.amount[200], 0);
}

TEST(AutomaticToner, NegativeModeUsesThePositiveTonerModel)
{
    auto a = tonerState(50, "positive");
    auto b = tonerState(50, "negative");
    for (WorkingState* w : {a.get(), b.get()}) {
        w->Autotoner = 1;
        Inkspan(*w);
    }
    EXPECT_TRUE(sameCurve(a->ch_LLK.amount, b->ch_LLK.amount));
    EXPECT_TRUE(sameCurve(a->ch_LK.amount, b->ch_LK.amount));
}

TEST(TonerTail, WorkedExample)
{
    Curve d = constant(1.3);
    inkspan::tonerTail(d, 50, WorkingState().K);
    EXPECT_EQ(d[101], 1.3);
    EXPECT_EQ(d[102], 1.3);
    EXPECT_GT(d[178], 1.15);
    EXPECT_LT(d[179], 1.15);
    EXPECT_EQ(d[255], 1);
}

// A limit below about 10.4 would start the tail before the first point: it starts at
// point 1. Infinite, NaN and large limits never cast to an index.
TEST(TonerTail, StartStaysOnTheCurve)
{
    const Curve K = WorkingState().K;
    Curve before;
    for (int k = 0; k < 256; ++k)
        before[k] = 1 + 0.3 * std::sin(k / 40.0);
    struct Case {
        double Kinf;
        int start;  // -1: no tail
    };
    const Case cases[] = {{10 + 100.0 / 255, 1}, {10.2, 1}, {10, 1}, {5, 1}, {0, 1}, {-50, 1}, {-inf, 1},
                          {11, 2}, {50, 102}, {99.9, 229}, {100, -1}, {130, -1}, {inf, -1}, {nan_, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kinf);
        Curve d = before;
        inkspan::tonerTail(d, c.Kinf, K);
        EXPECT_TRUE(d.allFinite());
        if (c.start < 0) {
            EXPECT_TRUE(sameCurve(d, before));
            continue;
        }
        for (int k = 0; k <= c.start; ++k)
            EXPECT_EQ(d[k], before[k]) << k;
        EXPECT_NE(d[c.start + 1], before[c.start + 1]);
        EXPECT_EQ(d[255], 1);
    }
    // A start that is not finite gives no meaningful tail: the divisor stands as it is.
    Curve d = before;
    d[102] = inf;
    Curve e = d;
    inkspan::tonerTail(e, 50, K);
    EXPECT_TRUE(sameCurve(e, d));
}

}  // namespace
