// Drawing cost of the ink plot's load: about 50 lines of 256 points, a filled area and
// a legend in four columns, drawn offscreen.

#include "plotlayer/PlotCanvas.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace plotlayer;

namespace {

// The platform is chosen before the application is built, because the constructor reads it; one
// already set in the environment is kept. The benchmarks share the one application, since Qt
// allows no second beside it.
QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv for as long as it lives, so they must be
    // static too.
    static int argc = 1;
    static char name[] = "plotlayer_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv); // outlives Qt's statics at exit
    return *a;
}

// The load shared by the benchmarks here. Twelve channels with three lines each, three sums and
// eleven extra lines make 50. `channels` keeps only the twelve solid lines, the ones that
// moveChannels rewrites.
struct InkPlot {
    std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
    std::vector<Line*> channels;
    std::vector<double> K = std::vector<double>(256);

    InkPlot()
    {
        Axes& ax = canvas->axes();
        // 256 levels spread over 0 to 100, both ends included: i = 51 gives 20 and i = 255 gives
        // 100.
        for (int i = 0; i < 256; ++i)
            K[std::size_t(i)] = i * (100.0 / 255.0);
        std::vector<double> total(256, 0.0), gloss(256);
        for (int c = 0; c < 12; ++c) {
            // The hue stops at 11/12, because 1 would be the same red as 0.
            const QColor color = QColor::fromHsvF(float(c) / 12.f, 0.8f, 0.7f);
            std::vector<double> y(256);
            for (std::size_t i = 0; i < 256; ++i) {
                // A bell of height 60 centred at 8 * c + 8, from 8 for the first channel to 96 for
                // the last. The centres lie closer together than the bells are wide, so neighbours
                // overlap and the sum is built from several inks.
                y[i] = 60 * std::exp(-std::pow((K[i] - 8 * c - 8) / 12, 2));
                total[i] += y[i];
            }
            channels.push_back(ax.plot(K, y, {.label = QString("C%1").arg(c), .color = color, .width = 1.2}));
            ax.plot(K, y, {.label = QString("C%1_ref").arg(c), .color = color, .style = LineStyle::Dashed,
                           .width = 1.2});
            // Two points with the same K draw a vertical line, at 70 for the first channel and 81
            // for the last.
            ax.plot(std::vector<double>{70.0 + c, 70.0 + c}, std::vector<double>{0, 100},
                    {.label = "_nolegend_", .color = color, .style = LineStyle::Dotted, .width = 1.2});
        }
        for (std::size_t i = 0; i < 256; ++i)
            gloss[i] = total[i] + 10;
        ax.plot(K, total, {.label = "all", .width = 0.7});
        ax.plot(K, gloss, {.label = "all+gloss", .color = namedColor("orange"), .width = 0.7});
        ax.plot(K, total, {.label = "all_ref", .style = LineStyle::Dashed, .width = 0.7});
        // Only the first four of these are visible; the other seven exist but are hidden.
        for (int extra = 0; extra < 11; ++extra)
            ax.plot(K, total, {.label = "_nolegend_", .color = namedColor("gray"), .width = 0.3, .visible = extra < 4});
        ax.fillBetween(K, total, gloss, namedColor("orange"), 0.1);
        ax.setXLim(0, 100);
        ax.setYLim(0, 200);
        ax.setTitle("Ink distribution (method: auto, target: linear)\nPaper, Inks");
        ax.setXLabel("K");
        ax.setYLabel("Ink amount [%]");
        ax.setGrid(true);
        ax.setLegend({.columns = 4, .placement = Placement::UpperLeft, .fontSize = kFontSmall});
        // The first drawing is done here, outside any timed loop.
        canvas->replot();
    }
};

void BM_InkPlotReplot(benchmark::State& state)
{
    app();
    InkPlot plot;
    // Nothing changes between iterations, so this is the cost of drawing alone. The immediate
    // refresh repaints within the call; a queued one would wait for an event loop that does not
    // run here.
    for (auto _ : state)
        plot.canvas->replot(QCustomPlot::rpImmediateRefresh);
    state.counters["lines"] = double(plot.canvas->axes().lines().size());
}
BENCHMARK(BM_InkPlotReplot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// New data for every channel line, as one slider step gives.
void moveChannels(InkPlot& plot, double shift)
{
    // One buffer serves all lines. They all get the same curve, between 40 and 60, and the shift
    // moves its phase.
    std::vector<double> y(256);
    for (Line* l : plot.channels) {
        for (std::size_t i = 0; i < 256; ++i)
            y[i] = 50 + 10 * std::sin(plot.K[i] / 10 + shift);
        l->setData(plot.K, y);
    }
}

void BM_InkPlotUpdateAndReplot(benchmark::State& state)
{
    app();
    InkPlot plot;
    double shift = 0;
    for (auto _ : state) {
        // Each iteration brings different data, and the time includes computing the sines and
        // handing them over.
        shift += 0.1;
        moveChannels(plot, shift);
        plot.canvas->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_InkPlotUpdateAndReplot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the ink plot does on every slider step: new data, the legend, title and labels set
// again, one drawing. The texts repeat, so their laid-out form comes from the cache.
void BM_InkPlotRelabelAndReplot(benchmark::State& state)
{
    app();
    InkPlot plot;
    Axes& ax = plot.canvas->axes();
    double shift = 0;
    for (auto _ : state) {
        shift += 0.1;
        moveChannels(plot, shift);
        ax.setLegend({.columns = 4, .placement = Placement::UpperLeft, .fontSize = kFontSmall});
        ax.setTitle("Ink distribution (method: auto, target: linear)\nPaper, Inks");
        // These labels differ from the constructor's, so the first iteration meets them new and
        // the later ones repeat them.
        ax.setXLabel("Ink amount $K_\\text{ink}$ [%]");
        ax.setYLabel("$\\Delta$K,   \n$\\Delta$L    ", 0);
        plot.canvas->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_InkPlotRelabelAndReplot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Times a crosshair and its label moving over the finished plot. Both are marked as overlay, so
// after the one full replot that follows their creation the loop calls only redrawOverlay.
void BM_OverlayRedraw(benchmark::State& state)
{
    app();
    InkPlot plot;
    Axes& ax = plot.canvas->axes();
    Line* cross = ax.plot(std::vector<double>{50}, std::vector<double>{20},
                          {.label = QString(), .style = LineStyle::None, .marker = Marker::Plus, .markerSize = 25,
                           .overlay = true});
    TextItem* text = ax.text(50, 25, "X: 50.00\nY: 20.00", {.box = true, .overlay = true});
    plot.canvas->replot();
    double x = 0;
    for (auto _ : state) {
        // Runs through 0 to 100 and starts over: 99 goes to 100 and 100 to 0, so the cross stays
        // within the X limits.
        x = x > 99 ? 0 : x + 1;
        cross->setData(std::vector<double>{x}, std::vector<double>{20});
        text->setPosition(x, 25);
        plot.canvas->redrawOverlay();
    }
}
BENCHMARK(BM_OverlayRedraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
