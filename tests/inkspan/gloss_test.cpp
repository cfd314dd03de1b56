// The total ink load and the gloss-optimizer curve.
#include "EightChannelState.h"
#include "helpers.h"

#include <gtest/gtest.h>

namespace {

// Printer channels K (carrying `total`) and Y as the gloss optimizer; no gray channel.
std::unique_ptr<WorkingState> glossState(const Curve& total)
{
    auto w = makeState("positive", "auto");
    w->printerChannels = {&w->ch_K, &w->ch_Y};
    w->ch_K.setAmount(total);
    w->glossChannel = &w->ch_Y;
    w->ch_Y.gloss = true;
    w->ch_Y.setAmount(constant(33));  // an earlier gloss curve must not feed back
    w->glossdefined = true;
    w->Gloss = 1;
    return w;
}

// The envelope starts at gloss[0] = 60 for K = 0 and ends at K = 100 on the total there plus
// gloss[1], bent by the exponent gloss[2] = 5. Here the end is 150 + 10 = 160, so at K = 50 it is
// 60 + 100 / 32 = 63.125. The gloss amount is the envelope minus the total at that point, never
// below 0.
TEST(Gloss, WorkedExample)
{
    Curve total = constant(0);
    total[51] = 15;   // K = 20
    total[127] = 70;  // K = 50
    total[128] = 0;
    total[255] = 150;
    auto w = glossState(total);
    w->K[127] = w->K[128] = 50;  // grid points at exactly K = 50 for the worked values
    Inkspan(*w);
    const Curve& go = w->ch_Y.amount;
    EXPECT_TRUE(sameCurve(w->ink_amount_all, total));
    EXPECT_EQ(go[127], 0);                  // 63.125 - 70 < 0
    EXPECT_NEAR(go[128], 63.125, 1e-12);    // envelope at K = 50
    // K = 20: 60 + 100 * 0.2^5 = 60.032, less the 15 already laid.
    EXPECT_NEAR(go[51], 45.032, 1e-9);
    EXPECT_NEAR(go[255], 10, 1e-12);
    EXPECT_EQ(go[0], 0);
}

struct GlossCase {
    const char* what;
    std::array<double, 3> gloss;
    double at0, at128, at255;  // expected GO at points 0, 128, 255 with a total of 20 everywhere
};

TEST(Gloss, EnvelopeSettings)
{
    // (K / 100)^5 at point 128. With a total of 20 the start values end the envelope at 20 + 10 =
    // 30, so the rest is 60 - 30 * x - 20 = 40 - 30 * x.
    const double x = std::pow(128 / 255.0, 5);
    const GlossCase cases[] = {
        {"start values", {60, 10, 5}, 0, 40 - 30 * x, 10},
        {"p = 0: constant envelope i100 + g100", {60, 10, 0}, 0, 10, 10},
        {"g100 < 0: nothing at K = 100", {60, -4, 5}, 0, 40 - 44 * x, 0},
        {"p < 0: point 0 is still 0", {60, 50, -1}, 0, 40 + 10 * (255 / 128.0), 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = glossState(constant(20));
        w->gloss = c.gloss;
        Inkspan(*w);
        const Curve& go = w->ch_Y.amount;
        // Compared exactly: with p = -1 the power at K = 0 is infinite, and it must not reach the
        // curve.
        EXPECT_EQ(go[0], c.at0);
        EXPECT_NEAR(go[128], c.at128, 1e-9);
        EXPECT_NEAR(go[255], c.at255, 1e-12);
        EXPECT_TRUE((go >= 0).all());
    }
}

TEST(Gloss, EmptyPrinterChannels)
{
    auto w = glossState(constant(20));
    w->printerChannels.clear();
    // With no printer channel the total is zeros, so the bare envelope from 60 down to 0 + 10
    // becomes the gloss curve.
    Inkspan(*w);
    EXPECT_TRUE(sameCurve(w->ink_amount_all, constant(0)));
    const Curve& go = w->ch_Y.amount;
    EXPECT_EQ(go[0], 0);
    for (int k = 1; k < 256; ++k)
        EXPECT_NEAR(go[k], 60 - 50 * std::pow(w->K[k] / 100, 5), 1e-12) << k;
    EXPECT_NEAR(go[255], 10, 1e-12);
}

TEST(Gloss, SwitchedOffOrUndefined)
{
    auto w = glossState(constant(20));
    w->Gloss = 0;
    Inkspan(*w);
    EXPECT_TRUE(sameCurve(w->ch_Y.amount, constant(0)));

    // Without a defined gloss channel the switch has no effect: the old 33 stays, where a defined
    // but switched-off one gets zeros. The total is still recomputed over the -1.
    for (int gloss : {0, 1, 2}) {
        auto v = glossState(constant(20));
        v->glossdefined = false;
        v->Gloss = gloss;
        v->ink_amount_all = constant(-1);
        Inkspan(*v);
        EXPECT_TRUE(sameCurve(v->ch_Y.amount, constant(33)));
        EXPECT_TRUE(sameCurve(v->ink_amount_all, constant(20)));
    }
}

// Every printer channel but the gloss optimizer counts, "no curve" as zeros.
TEST(TotalInk, LeavesOutTheGlossChannel)
{
    auto w = glossState(constant(20));
    w->printerChannels = {&w->ch_K, &w->ch_Y, &w->ch_C, &w->ch_M};
    w->ch_C.setAmount(constant(5));
    w->ch_M.clearAmount();
    w->glossdefined = false;
    Inkspan(*w);
    EXPECT_TRUE(sameCurve(w->ink_amount_all, constant(25)));
}

TEST(TotalInk, HoldsTheCurvesAfterTheToner)
{
    auto w = std::make_unique<WorkingState>();
    setUpEightChannelPositive(*w);
    Inkspan(*w);
    Curve sum = constant(0);
    for (Kanal* c : w->printerChannels)
        if (c != &w->ch_Y)
            sum += c->amount;
    EXPECT_TRUE(sameCurve(w->ink_amount_all, sum));
    // Some toner ink must be present, or the sum could not show that the toner curve is included.
    EXPECT_TRUE((w->ch_LLK.amount > 0).any());
    EXPECT_TRUE(w->ink_amount_all.allFinite());
    EXPECT_TRUE(w->ch_Y.amount.allFinite());
    // At K = 100 the envelope is the total plus 10, so 10 remains whatever the channels lay.
    EXPECT_NEAR(w->ch_Y.amount[255], 10, 1e-9);
}

}  // namespace
