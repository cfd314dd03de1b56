// One slider step as the user sees it, on the shipped default preset: the recomputation,
// the ink plot and the ansatz plot, and both canvases drawn offscreen at their start size.
#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "reader.h"
#include "updater.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void recompute(PlotWindow& w)
{
    makeTarget(w);
    DensityBounds(w);
    BasisSeed(w);
    BasisBuild(w);
    Inkspan(w);
}

void BM_SliderStep(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "slider_step_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // outlives Qt's statics at exit
    (void)app;
    PlotWindow w;
    w.data_dir = w.user_root = QStringLiteral(TONVERA_RESOURCES);
    w.presets_filename = w.data_dir + QStringLiteral("/set/default.set");
    read_preset(w);
    w.inkName = QStringLiteral("R2880 inks");
    recompute(w);
    for (Kanal* ch : w.ac) {
        if (ch->toner)
            w.tonerChannel = ch;
        if (ch->gloss)
            w.glossChannel = ch;
    }
    make_plot_objects(w);
    // The canvases' start size in the window is their size hint.
    w.canvas1->resize(w.canvas1->sizeHint());
    w.canvas2->resize(w.canvas2->sizeHint());
    _do_plot_ink_reference(w);
    plot_ansatzfunctions(w);
    for (auto _ : state) {
        w.left[w.gcs.front()->index] += 1e-9; // as a slider step would
        w.L_min += 1e-9;
        recompute(w);
        _do_plot_ink(w);
        _do_plot_ax2(w);
        w.canvas1->replot(QCustomPlot::rpImmediateRefresh);
        w.canvas2->replot(QCustomPlot::rpImmediateRefresh);
        benchmark::DoNotOptimize(w.ink_amount_all.data());
    }
}

} // namespace

BENCHMARK(BM_SliderStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

