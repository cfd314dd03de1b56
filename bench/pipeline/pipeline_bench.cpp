// The recomputation that runs on every slider step, on the shipped default preset.
#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"
#include "reader.h"
#include "updater.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The file name has to be set before read_preset, and the method after it, so that reading the
// preset cannot replace the method under test.
std::unique_ptr<WorkingState> defaultPreset(const char* method)
{
    auto w = std::make_unique<WorkingState>();
    w->data_dir = w->user_root = QStringLiteral(TONVERA_RESOURCES);
    w->presets_filename = w->data_dir + QStringLiteral("/set/default.set");
    read_preset(*w);
    w->method = QString::fromLatin1(method);
    return w;
}

// The steps take nothing but w, so what one works out reaches the next through it, and their order
// matters.
void recompute(WorkingState& w)
{
    makeTarget(w);
    DensityBounds(w);
    BasisSeed(w);
    BasisBuild(w);
    Inkspan(w);
}

void BM_Pipeline(benchmark::State& state, const char* method, int toner)
{
    auto w = defaultPreset(method);
    w->tonerdefined = true;
    w->Autotoner = toner;
    // An untimed first run keeps one-time work, such as first allocations, out of the loop.
    recompute(*w);
    for (auto _ : state) {
        // The input differs each time yet hardly moves: a million iterations add 0.001.
        w->L_min += 1e-9;  // as a slider step would
        recompute(*w);
        benchmark::DoNotOptimize(w->ink_amount_all.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Pipeline, auto, "auto", 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pipeline, auto_autotoner, "auto", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pipeline, per_channel_map, "per channel map", 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pipeline, free_design, "free design", 0)->Unit(benchmark::kMicrosecond);
