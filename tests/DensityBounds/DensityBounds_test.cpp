/*
 * Checks which tone DensityBounds stores in a channel's Kinf, and in negative mode its block_N
 * too. In positive mode the tone is that of the last sample before L_tar - Linf first changes
 * sign, or 130 when it never does. The tests build a state without a window, set the few inputs
 * that matter, run the function on it and compare the channel records with known values.
 */
#include "DensityBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// L_tar[i] = 100 - i: F = L_tar - Linf changes sign where i passes 100 - Linf.
std::unique_ptr<WorkingState> positiveState()
{
    auto w = std::make_unique<WorkingState>();
    w->mode = QStringLiteral("positive");
    for (int i = 0; i < 256; ++i)
        w->L_tar[i] = 100 - i;
    w->printerChannels = {&w->ch_K, &w->ch_LK};
    return w;
}

struct Case {
    const char* what;
    double Linf;
    double expected;  // a tone; values below 0 mean "the index -expected"
};

class PositiveBounds : public testing::TestWithParam<Case> {};

TEST_P(PositiveBounds, FirstSignChange)
{
    auto w = positiveState();
    w->ch_K.Linf = GetParam().Linf;
    DensityBounds(*w);
    const double e = GetParam().expected;
    // A negative `expected` is an index: -49 stands for K[49], about 19.2. Index 0 has no negative
    // form, so that case gives the tone 0 itself, which equals K[0].
    EXPECT_EQ(w->ch_K.Kinf, e < 0 ? w->K[static_cast<int>(-e)] : e) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PositiveBounds,
    testing::Values(Case{"target above Linf everywhere", -200, 130},
                    Case{"target below Linf everywhere", 200, 130},
                    Case{"crossing between samples 49 and 50", 50.5, -49},
                    Case{"equal at sample 50 from above: the sample before", 50, -49},
                    Case{"equal at sample 0: tone 0", 100, 0},
                    Case{"equal at the last sample", -155, -254}));

TEST(DensityBounds, FirstOfSeveralCrossingsWins)
{
    auto w = positiveState();
    for (int i = 0; i < 256; ++i)
        w->L_tar[i] = 50 + 30 * std::cos(i / 20.0);  // crosses 50 near 31, 94, 157, ...
    w->ch_K.Linf = 50;
    DensityBounds(*w);
    EXPECT_EQ(w->ch_K.Kinf, w->K[31]);
}

TEST(DensityBounds, NaNInTheTargetCountsAsChange)
{
    auto w = positiveState();
    // Linf lies below the whole target, so without the NaN the result would be 130; the step from
    // sample 99 to 100 is the only change.
    w->ch_K.Linf = -300;
    w->L_tar[100] = nan;
    DensityBounds(*w);
    EXPECT_EQ(w->ch_K.Kinf, w->K[99]);
}

TEST(DensityBounds, OnlyPrinterChannelsAreWritten)
{
    auto w = positiveState();
    // L_tar - Linf is 0.5 at sample 69 and -0.5 at 70, so the bound is K[69].
    w->ch_LK.Linf = 30.5;
    DensityBounds(*w);
    EXPECT_EQ(w->ch_LK.Kinf, w->K[69]);
    EXPECT_EQ(w->ch_C.Kinf, 100);  // not a printer channel: record default
    EXPECT_EQ(w->ch_K.block_N, 100);  // positive mode leaves block_N

    auto empty = positiveState();
    empty->printerChannels.clear();
    DensityBounds(*empty);
    EXPECT_EQ(empty->ch_K.Kinf, 100);
}

TEST(DensityBounds, NegativeModeFormulas)
{
    auto w = std::make_unique<WorkingState>();
    w->mode = QStringLiteral("negative");
    w->L_pap = 50;
    w->printerChannels = {&w->ch_K, &w->ch_C, &w->ch_M};
    for (Kanal* c : w->printerChannels) {
        c->Lmax_N = 90;
        c->Lmin_N = 10;
        c->A_N = 2;
        c->Linf = 1000;  // not read in negative mode
    }
    // With r = 0.5: 0.5^(1/2) = 0.7071, -(1/2) ln 0.2929 = 0.614, and the exponent 1/0.5 squares
    // it to 0.377, or 37.7 percent.
    w->ch_C.gam_N = 2;
    w->ch_C.n_N = 0.5;
    w->ch_M.Lmax_N = 50;  // equal to L_pap: the logarithm of 0
    // A NaN target would show up in the results if negative mode read it.
    w->L_tar.setConstant(nan);
    DensityBounds(*w);
    // Kinf = 100 * 80 / 40; r = 40 / 80; block_N = 100 |-(1/2) ln|1 - 0.5^(1/gam_N)||^(1/n_N)
    EXPECT_EQ(w->ch_K.Kinf, 200);
    EXPECT_NEAR(w->ch_K.block_N, 34.657359027997266, 1e-12);
    EXPECT_NEAR(w->ch_C.block_N, 37.69635675594621, 1e-12);
    EXPECT_EQ(w->ch_M.Kinf, 100);
    EXPECT_EQ(w->ch_M.block_N, std::numeric_limits<double>::infinity());
}

TEST(DensityBounds, OtherModeWritesNothing)
{
    auto w = positiveState();
    w->mode = QStringLiteral("sepia");
    // This Linf would give K[49] in positive mode, so an unchanged 100 shows that nothing was
    // written.
    w->ch_K.Linf = 50.5;
    DensityBounds(*w);
    EXPECT_EQ(w->ch_K.Kinf, 100);
    EXPECT_EQ(w->ch_K.block_N, 100);
}

}  // namespace
