// One slider step as the user sees it, on the shipped default preset: the recomputation,
// the ink plot and the ansatz plot, and both canvases drawn offscreen at their start size.
// With the shipped linearization loaded and the correction on, the linearized-ink plot is
// the one on view, drawn either from the corrected curves of the last linearization
// ("stale") or from curves linearized again in each step, as the window does. After each
// recomputation the predicted tone order and the climb of the curves to be written are judged,
// and the inks whose models the curves take are taken (whether the calibration named still
// gives them is judged only where these change).
// The shipped negative preset is stepped with its lightness prediction on view.
#include "BasisBuild.h"
#include "Dialogs.h"
#include "Linearize.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "EndPoints.h"
#include "Inkspan.h"
#include "Pipeline.h"
#include "plotting/AuxPlots.h"
#include "plotting/InkPlot.h"
#include "prediction/ToneOrder.h"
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

enum class Correction { none, stale, renewed };

// Answers the linearization file chooser with the shipped file.
struct ShippedLinearization : Dialogs {
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QStringLiteral(TONVERA_RESOURCES "/lin/R2880-gray8-linear.dat");
    }
};

void BM_SliderStep(benchmark::State& state, Correction correction, bool negative = false)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "slider_step_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // outlives Qt's statics at exit
    (void)app;
    PlotWindow w;
    w.data_dir = w.user_root = QStringLiteral(TONVERA_RESOURCES);
    w.presets_filename =
        w.data_dir + (negative ? QStringLiteral("/set/negative.set") : QStringLiteral("/set/default.set"));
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
    if (negative)
        plot_L_predict(w);
    else
        plot_ansatzfunctions(w);
    if (correction != Correction::none) {
        ShippedLinearization chooser;
        setDialogs(&chooser);
        read_linearization(w);
        setDialogs(nullptr);
        w.correction = QStringLiteral("linearize");
        Linearize(w);
        plot_linearized_ink(w);
    }
    for (auto _ : state) {
        w.left[w.gcs.front()->index] += 1e-9; // as a slider step would
        w.L_min += 1e-9;
        recompute(w);
        _do_plot_ink(w);
        if (correction == Correction::renewed)
            Linearize(w);
        const prediction::ToneOrder order = prediction::judgeToneOrder(w);
        benchmark::DoNotOptimize(order.largestRise);
        const std::optional<endpoints::Climbs> climbs = endpoints::judgeClimbs(w, true);
        benchmark::DoNotOptimize(climbs);
        const InkModelUses uses = inkModelsInUse(w);
        benchmark::DoNotOptimize(uses.begin());
        _do_plot_ax2(w);
        w.canvas1->replot(QCustomPlot::rpImmediateRefresh);
        w.canvas2->replot(QCustomPlot::rpImmediateRefresh);
        benchmark::DoNotOptimize(w.ink_amount_all.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_SliderStep, plain, Correction::none)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_SliderStep, linearized_stale, Correction::stale)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_SliderStep, linearized_renewed, Correction::renewed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_SliderStep, negative_predict, Correction::none, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

