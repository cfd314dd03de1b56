#include "DensityBounds.h"
#include "Linearize.h"
#include "updater.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The start state with what the default preset supplies: gamma target, an 8-channel
// printer, five gray channels with curves, and a 51-patch measurement that prints a few
// tones too dark in the middle.
std::unique_ptr<WorkingState> defaultState()
{
    auto w = std::make_unique<WorkingState>();
    w->target = QStringLiteral("gamma");
    w->correction = QStringLiteral("linearize");
    w->CorrectionType = QStringLiteral("6th order poly fit");
    w->printerChannels = w->channelsGroup8;
    for (Kanal* c : w->printerChannels)
        c->Linf = 10 + 5 * c->index;
    w->gcs = {&w->ch_C, &w->ch_M, &w->ch_LC, &w->ch_LM, &w->ch_LK};
    for (Kanal* c : w->gcs)
        c->setAmount((w->K / 100).pow(1 + 0.1 * c->index) * 40);
    makeTarget(*w);
    w->No_samples = 51;
    for (int i = 0; i < 51; ++i) {
        const double k = 2.0 * i;
        w->K_sample.push_back(k);
        w->Lab_L.push_back(w->L_tar[static_cast<int>(std::lround(k * 2.55))] - 3 * std::sin(k * 0.0314159));
    }
    return w;
}

// Argument 0: the gamma target; 1: the custom target (spline through the control points).
void BM_makeTarget(benchmark::State& state)
{
    auto w = defaultState();
    if (state.range(0) == 1)
        w->target = QStringLiteral("custom");
    for (auto _ : state) {
        makeTarget(*w);
        benchmark::DoNotOptimize(w->L_tar.data());
    }
}
BENCHMARK(BM_makeTarget)->Arg(0)->Arg(1);

void BM_DensityBounds(benchmark::State& state)
{
    auto w = defaultState();
    for (auto _ : state) {
        DensityBounds(*w);
        benchmark::DoNotOptimize(w->ch_K.Kinf);
    }
}
BENCHMARK(BM_DensityBounds);

void BM_Linearize(benchmark::State& state)
{
    auto w = defaultState();
    for (auto _ : state) {
        Linearize(*w);
        benchmark::DoNotOptimize(w->ch_C.amount_corr.data());
    }
}
BENCHMARK(BM_Linearize);

}  // namespace
