/*
 * Times BasisSeed and BasisBuild apart from each other on a fixed ink set. grayInkSet fills a
 * WorkingState by hand and runs both steps once, so each timed loop starts on a state that has
 * already been through them. That state is built outside the loop and used again by every
 * iteration.
 */
#include "BasisBuild.h"
#include "BasisSeed.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// An eight-ink printer with five gray inks, two of them black.
std::unique_ptr<WorkingState> grayInkSet(const char* mode, const char* method)
{
    auto ws = std::make_unique<WorkingState>();
    WorkingState& w = *ws;
    w.mode = mode;
    w.method = method;
    w.L_pap = 95;
    w.L_min = 15;
    // The target falls in a straight line from 95 at K = 0 to 15 at K = 100; K = 50 gives 95 - 80
    // * 50 / 100 = 55.
    w.L_tar = w.L_pap - (w.L_pap - w.L_min) * w.K / 100;
    w.printerChannels = w.channelsGroup8;
    struct Ink { Kanal* ch; bool gray, black; double s, Linf; };
    const Ink inks[] = {{&w.ch_K, true, true, 0.08, 5},     {&w.ch_C, false, false, 0.05, 40},
                        {&w.ch_M, false, false, 0.05, 40},  {&w.ch_Y, false, false, 0.02, 80},
                        {&w.ch_LC, false, false, 0.02, 60}, {&w.ch_LM, true, false, 0.012, 55},
                        {&w.ch_LK, true, false, 0.03, 25},  {&w.ch_LLK, true, true, 0.06, 8}};
    for (const Ink& ink : inks) {
        ink.ch->gray = ink.gray;
        ink.ch->black = ink.black;
        ink.ch->toner = ink.ch->gloss = false;
        ink.ch->s = ink.s;
        ink.ch->Linf = ink.Linf;
        // Tied to s so that stronger inks get larger values: 0.08 gives 2.7 and 0.012 gives 0.66.
        ink.ch->A_N = 0.3 + 30 * ink.s;
        ink.ch->Kinf = 100;
        ink.ch->left = 10;
        ink.ch->center = 50;
        ink.ch->right = 90;
    }
    // The build benchmark repeats only BasisBuild, so its seeding is done here.
    BasisSeed(w);
    BasisBuild(w);
    return ws;
}

void seed(benchmark::State& state, const char* mode)
{
    auto ws = grayInkSet(mode, "auto");
    for (auto _ : state) {
        BasisSeed(*ws);
        benchmark::DoNotOptimize(ws->gcs.data());
    }
}

void build(benchmark::State& state, const char* mode, const char* method)
{
    auto ws = grayInkSet(mode, method);
    for (auto _ : state) {
        BasisBuild(*ws);
        benchmark::DoNotOptimize(ws->I.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(seed, positive_auto, "positive");
BENCHMARK_CAPTURE(seed, negative_auto, "negative");
BENCHMARK_CAPTURE(build, positive_auto, "positive", "auto");
BENCHMARK_CAPTURE(build, positive_free_design, "positive", "free design");
BENCHMARK_CAPTURE(build, negative_auto, "negative", "auto");
