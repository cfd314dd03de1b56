// The predictions run on every redraw while their plot is shown: after the first run
// they allocate nothing.
#include "prediction/LightnessModel.h"
#include "prediction/Probabilistic.h"
#include "prediction/ToneOrder.h"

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

// The tone-order judge runs after every recomputation, on the plain and on the linearized
// curves, in both modes, also where it finds a reversal.
TEST(PredictionAllocations, TheToneOrderJudge)
{
    WorkingState w;
    w.mode = QStringLiteral("positive");
    w.inkType = QStringLiteral("PK");
    for (Kanal* ch : w.allChannels)
        ch->black = false;
    w.ch_LK.black = true;
    w.gcs = {&w.ch_C, &w.ch_LK};
    w.I.setConstant(2, 256, 1.0);
    w.L_tar = 95 - 0.9 * w.K;
    // C stops at the middle while LK goes on slowly: lighter again there.
    w.ch_C.amount = (w.K < 50).select(60.0, Curve::Zero());
    w.ch_LK.amount = 0.2 * w.K;
    w.CorrectionType = QStringLiteral("piecewise linear");
    w.Delta_K_piecewise = 3 * (w.K / 100) * (1 - w.K / 100);
    for (Kanal* ch : w.gcs)
        ch->amount_corr = ch->amount;

    prediction::ToneOrder o = prediction::judgeToneOrder(w);
    ASSERT_TRUE(o.judged);
    ASSERT_TRUE(o.reversal);
    for (const char* correction : {"none", "linearize"})
        for (const char* mode : {"positive", "negative"}) {
            w.correction = QString::fromLatin1(correction);
            w.mode = QString::fromLatin1(mode);
            w.L_tar = w.mode == QLatin1String("positive") ? Curve(95 - 0.9 * w.K) : Curve(5 + 0.9 * w.K);
            const long before = allocationCount();
            o = prediction::judgeToneOrder(w);
            EXPECT_EQ(allocationCount() - before, 0) << correction << " " << mode;
            EXPECT_TRUE(o.judged);
        }
}

} // namespace
