// The ink distribution on an eight-channel printer in positive mode, as every slider step
// runs it. Run with --benchmark_repetitions=10 for medians.
#include <EightChannelState.h>
#include <Inkspan.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The mode is set after the positive set-up and replaces the one made there, so the negative case
// runs on the same channels.
void run(benchmark::State& state, const char* method, int Toner, int Autotoner, const char* mode = "positive")
{
    auto w = std::make_unique<WorkingState>();
    setUpEightChannelPositive(*w);
    w->mode = QString::fromLatin1(mode);
    w->method = QString::fromLatin1(method);
    w->Toner = Toner;
    w->Autotoner = Autotoner;
    // Set once and not restored between iterations: each one starts from what the previous Inkspan
    // left in the state.
    for (Kanal* c : w->gcs)
        c->amplitude = 40;
    for (auto _ : state) {
        Inkspan(*w);
        benchmark::DoNotOptimize(w->ink_amount_all.data());
        // DoNotOptimize keeps the pointer alive; this makes the compiler treat memory as read, so
        // the writes behind it cannot be dropped.
        benchmark::ClobberMemory();
    }
}

// The two numbers are Toner and Autotoner, in that order; the manual case swaps them to 1, 0.
void BM_Inkspan_Auto_Autotoner_Gloss(benchmark::State& s) { run(s, "auto", 0, 1); }
void BM_Inkspan_PerChannelMap_ManualToner_Gloss(benchmark::State& s) { run(s, "per channel map", 1, 0); }
void BM_Inkspan_FreeDesign_Autotoner_Gloss(benchmark::State& s) { run(s, "free design", 0, 1); }
void BM_Inkspan_Negative_Auto_Autotoner_Gloss(benchmark::State& s) { run(s, "auto", 0, 1, "negative"); }

BENCHMARK(BM_Inkspan_Auto_Autotoner_Gloss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inkspan_PerChannelMap_ManualToner_Gloss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inkspan_FreeDesign_Autotoner_Gloss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inkspan_Negative_Auto_Autotoner_Gloss)->Unit(benchmark::kMicrosecond);

}  // namespace
