// The predictions run on every redraw while their plot is shown: after the first run
// they allocate nothing.
#include "prediction/LightnessModel.h"
#include "prediction/Probabilistic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "allocation_counter.h"

using namespace prediction;

namespace {

TEST(PredictionAllocations, TenInksAndTheCoverageModel)
{
    WorkingState w;
    w.printerName = QStringLiteral("P700");
    w.mode = QStringLiteral("positive");
    w.inkType = QStringLiteral("PK & MK");
    w.Gloss = 1;
    w.glossChannel = &w.ch_Y;
    for (Kanal* ch : w.allChannels)
        ch->amount = w.K * (0.2 + 0.05 * ch->index);
    w.ch_MK.black = true;
    w.gcs = {&w.ch_LLK, &w.ch_LK, &w.ch_MK};
    w.I.setConstant(3, 256, 1.0);
    w.Toner = 1;
    w.tonerdefined = true;
    w.tonerChannel = &w.ch_V;

    ProbabilisticWorkspace ws;
    auto run = [&] {
        InkTables t = inkCoverage(w, AmountSource::channels);
        removeGlossInk(w, t);
        const Curve L = predictProbabilistic(w, t, ws);
        const LightnessPrediction p = predictLightness(w);
        return L[128] + p.L_all[128];
    };
    run();
    for (const char* mode : {"positive", "negative"}) {
        w.mode = QString::fromLatin1(mode);
        const long before = allocationCount();
        const double v = run();
        EXPECT_EQ(allocationCount() - before, 0) << mode;
        EXPECT_TRUE(std::isfinite(v));
    }
}

} // namespace
