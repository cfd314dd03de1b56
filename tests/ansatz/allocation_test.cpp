/*
 * Runs BasisSeed and BasisBuild repeatedly on one WorkingState and checks through a shared counter
 * that the repeats cost no allocation. Each parameter pair selects a mode and a method; the test
 * then sets a target and four channels, runs both steps once uncounted, and counts over twenty
 * more rounds. Every round calls BasisSeed before BasisBuild on the same state, so whatever the
 * first round sized is still there for the later ones.
 */
#include "BasisBuild.h"
#include "BasisSeed.h"
#include "inks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "allocation_counter.h"

namespace {

struct Case {
    const char* mode;
    const char* method;
};

class SliderStep : public ::testing::TestWithParam<Case> {};

// After the first call has sized the lists, further steps allocate nothing.
TEST_P(SliderStep, AllocatesNothing)
{
    auto ws = std::make_unique<WorkingState>();
    WorkingState& w = *ws;
    w.mode = GetParam().mode;
    w.method = GetParam().method;
    w.L_pap = 95;
    w.L_min = 15;
    // Falls linearly from 95 at K = 0 to 15 at K = 100, which is also L_min.
    w.L_tar = w.L_pap - (w.L_pap - 15) * w.K / 100;
    usePrinterChannels(w, {{&w.ch_K, true, 0.08, 1, 5},
                           {&w.ch_LK, false, 0.03, 1, 25},
                           {&w.ch_LLK, false, 0.015, 1, 45},
                           {&w.ch_C, false, 0.01, 1, 60}});
    for (Kanal* ch : w.printerChannels) {
        // Grows with s, so the channels differ in the negative cases too: 2.5 for s = 0.08, 1.25
        // for 0.03.
        ch->A_N = 0.5 + 2 * ch->s / 0.08;
        ch->Kinf = 100;
        ch->left = 10;
        ch->center = 50;
        ch->right = 90;
    }
    BasisSeed(w);
    BasisBuild(w);

    const long before = allocationCount().load();
    for (int step = 0; step < 20; ++step) {
        w.inkload = 20 + step;
        BasisSeed(w);
        BasisBuild(w);
    }
    EXPECT_EQ(allocationCount().load() - before, 0);
    const auto probe = std::make_unique<int>(1);  // the counter does see allocations
    EXPECT_GT(allocationCount().load() - before, 0);
    EXPECT_EQ(w.I.rows(), 4);
    EXPECT_TRUE(w.pendingMessages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderStep,
                         ::testing::Values(Case{"positive", "auto"}, Case{"negative", "auto"},
                                           Case{"positive", "free design"},
                                           Case{"negative", "free design"},
                                           Case{"positive", "per channel map"}));

}  // namespace
