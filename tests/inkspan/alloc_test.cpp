// The ink distribution runs on every slider step: it must not touch the heap.
#include "EightChannelState.h"

#include <Inkspan.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "allocation_counter.h"

namespace {

TEST(InkspanAllocations, NoneOnTheRecomputationPath)
{
    {  // the counter sees the heap
        // A single make_unique must raise the count by exactly 1. With a counter that never moves,
        // the zero expected in the loop below would prove nothing.
        const long before = allocationCount().load();
        auto probe = std::make_unique<int>(1);
        ASSERT_EQ(allocationCount().load() - before, 1);
    }
    struct Case {
        const char* mode;
        const char* method;
        int Toner, Autotoner;
    };
    for (const Case& c : {Case{"positive", "auto", 0, 1}, Case{"positive", "per channel map", 1, 0},
                          Case{"positive", "free design", 0, 1}, Case{"negative", "auto", 0, 0},
                          Case{"positive", "global pigment map", 0, 1}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.method);
        // The state, its two strings and the trace text are built before the count is read, so
        // they cannot show up in the difference.
        auto w = std::make_unique<WorkingState>();
        setUpEightChannelPositive(*w);
        w->mode = QString::fromLatin1(c.mode);
        w->method = QString::fromLatin1(c.method);
        w->Toner = c.Toner;
        w->Autotoner = c.Autotoner;
        w->YS[3] = 5;
        w->s_G = 0.04;
        w->n_G = 1.1;
        w->L_inf_G = 12;
        for (Kanal* ch : w->gcs)
            ch->amplitude = 40;
        Inkspan(*w);  // warm-up
        // Read after the first run: heap use that happens only once is left out, while an
        // allocation repeated on each run still breaks the expected zero.
        const long before = allocationCount().load();
        Inkspan(*w);
        EXPECT_EQ(allocationCount().load() - before, 0);
    }
}

}  // namespace
