// The lightness predictions that run on every redraw while their plot is shown: the
// probabilistic one over all combinations of ten inks, and the coverage model.
#include "prediction/LightnessModel.h"
#include "prediction/Probabilistic.h"
#include "prediction/ToneOrder.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace prediction;

namespace {

// A ten-ink printer whose inks all lay ink, each its own bell over the tone axis.
void tenInks(WorkingState& w)
{
    w.printerName = QStringLiteral("P7000");
    w.mode = QStringLiteral("positive");
    w.inkType = QStringLiteral("PK");
    int i = 0;
    for (Kanal* ch : w.allChannels) {
        const double centre = 10.0 + 9.0 * i;
        for (int j = 0; j < 256; ++j)
            ch->amount[j] = 40 * std::exp(-std::pow((w.K[j] - centre) / 25, 2));
        ch->s = 0.03 + 0.002 * i;
        ch->n = 1.0 + 0.01 * i;
        ch->Linf = 5.0 + 6.0 * i;
        ++i;
    }
}

// The same inks as a digital negative: every ink with a negative model as well, and no
// weight at the first level (the negative's unprinted end), once the gray inks are set.
void negativeModels(WorkingState& w)
{
    w.mode = QStringLiteral("negative");
    w.I.col(0).setZero();
    int i = 0;
    for (Kanal* ch : w.allChannels) {
        ch->A_N = 2.5 + 0.1 * i;
        ch->n_N = 1.0 + 0.02 * i;
        ch->gam_N = 0.9 + 0.03 * i;
        ch->Lmin_N = 15.3 + 0.05 * i;
        ch->Lmax_N = 70 + 2.0 * i;
        ++i;
    }
}

// The six gray inks of the coverage model, every weight 1.
void sixGrays(WorkingState& w)
{
    w.gcs = {&w.ch_K, &w.ch_C, &w.ch_M, &w.ch_LC, &w.ch_LM, &w.ch_LK};
    w.ch_K.black = true;
    w.I.setConstant(static_cast<Eigen::Index>(w.gcs.size()), 256, 1.0);
}

void BM_ProbabilisticTenInks(benchmark::State& state, bool wide, bool negative)
{
    WorkingState w;
    tenInks(w);
    if (negative) {
        sixGrays(w);
        negativeModels(w);
    }
    ProbabilisticWorkspace ws;
    const bool before = useWideLanes(wide);
    for (auto _ : state) {
        InkTables t = inkCoverage(w, AmountSource::channels);
        removeGlossInk(w, t);
        Curve L = predictProbabilistic(w, t, ws);
        benchmark::DoNotOptimize(L.data());
    }
    useWideLanes(before);
}

void BM_PredictLightness(benchmark::State& state, bool negative)
{
    WorkingState w;
    tenInks(w);
    sixGrays(w);
    if (negative)
        negativeModels(w);
    for (auto _ : state) {
        LightnessPrediction p = predictLightness(w);
        benchmark::DoNotOptimize(p.L_all.data());
    }
}

// The tone-order judge on the same six gray inks, on their own curves and on linearized
// ones (weights resampled at the shifted tones).
void BM_JudgeToneOrder(benchmark::State& state, bool linearized, bool negative)
{
    WorkingState w;
    tenInks(w);
    sixGrays(w);
    w.L_tar = 95 - 0.9 * w.K;
    if (negative) {
        negativeModels(w);
        w.L_tar = 15.9 + 0.75 * w.K;
    }
    if (linearized) {
        w.correction = QStringLiteral("linearize");
        w.CorrectionType = QStringLiteral("piecewise linear");
        w.Delta_K_piecewise = 3 * (w.K / 100) * (1 - w.K / 100);
        for (Kanal* ch : w.gcs)
            ch->amount_corr = ch->amount;
    }
    for (auto _ : state) {
        ToneOrder o = judgeToneOrder(w);
        benchmark::DoNotOptimize(o.largestRise);
    }
}

} // namespace

// Four-tone registers where the processor has them (what the program uses there), and the
// two-tone registers of any x86-64 processor; a digital negative on the program's registers.
BENCHMARK_CAPTURE(BM_ProbabilisticTenInks, program, true, false)
    ->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ProbabilisticTenInks, sse2, false, false)
    ->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ProbabilisticTenInks, negative, true, true)
    ->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PredictLightness, positive, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PredictLightness, negative, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JudgeToneOrder, plain, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JudgeToneOrder, linearized, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JudgeToneOrder, negative, false, true)->Unit(benchmark::kMicrosecond);
