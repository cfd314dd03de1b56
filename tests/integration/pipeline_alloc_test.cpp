// The whole recomputation runs on every slider step: after the first run has sized its
// lists it must not touch the heap. Nor does taking the inks whose models the curves take,
// which the window compares after every step.
#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"
#include "Pipeline.h"
#include "reader.h"
#include "updater.h"

#include <gtest/gtest.h>

#include "allocation_counter.h"

namespace {

TEST(PipelineAllocations, NoneAfterTheFirstStep)
{
    struct Case {
        const char* method;
        const char* target;
        int autotoner;
    };
    const Case cases[] = {
        {"auto", "linear", 0},
        {"auto", "gamma", 1},
        {"per channel map", "custom", 0},
        {"free design", "linear", 1},
    };
    for (const Case& c : cases) {
        auto w = std::make_unique<WorkingState>();
        w->data_dir = w->user_root = QStringLiteral(TONVERA_RESOURCES);
        w->presets_filename = w->data_dir + QStringLiteral("/set/default.set");
        read_preset(*w);
        w->method = QString::fromLatin1(c.method);
        w->target = QString::fromLatin1(c.target);
        w->tonerdefined = true;
        w->Autotoner = c.autotoner;
        InkModelUses uses;
        auto step = [&] {
            makeTarget(*w);
            DensityBounds(*w);
            BasisSeed(*w);
            BasisBuild(*w);
            Inkspan(*w);
            uses = inkModelsInUse(*w);
        };
        step();
        const long before = allocationCount().load();
        for (int i = 0; i < 10; ++i) {
            w->L_min += 0.1;
            step();
        }
        EXPECT_EQ(allocationCount().load() - before, 0) << c.method << " " << c.target;
        EXPECT_GT(w->ink_amount_all.maxCoeff(), 0) << c.method;
        EXPECT_NE(uses.begin(), uses.end()) << c.method;
    }
}

}  // namespace
