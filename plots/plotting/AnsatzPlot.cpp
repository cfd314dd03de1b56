/*
 * Draws one weight curve per channel of gcs on ax2, then a dotted upright line at the density
 * limits that fall below K = 100. The frame is cleared first, so lines from an earlier auxiliary
 * plot do not stay underneath.
 */
#include "plotting/AuxPlots.h"
#include "prediction/LightnessModel.h"

#include "elementwise.h"

using namespace plotlayer;

void plot_ansatzfunctions(PlotWindow& w)
{
    auxframe::begin(w, QStringLiteral("shown_plot_ansatzfunctions"));
    Axes& ax2 = *w.ax2;
    const std::span<const double> K = numerics::view(w.K);

    const size_t count = w.gcs.size();
    for (size_t i = 0; i < count; ++i) {
        const Kanal& ch = *w.gcs[i];
        const Curve row = prediction::weightRow(w, i);
        // The map is shared with the ink plot, whose line sits under the bare channel name; the
        // prefix keeps that entry from being replaced.
        w.lines.insert(QStringLiteral("Ansatz_") + ch.name,
                       ax2.plot(K, numerics::view(row), {.label = ch.name, .color = channelColor(ch), .width = 1.2}));
    }
    for (const Kanal* ch : w.gcs) {
        // The negated test skips a NaN limit as well as one of exactly 100.
        if (!(ch->Kinf < 100))
            continue;
        const double x[2] = {ch->Kinf, ch->Kinf};
        const double y[2] = {0, 1};
        w.lines.insert(ch->name + QStringLiteral("_inf2"),
                       ax2.plot(x, y, {.label = QStringLiteral("K_inf_") + ch->name, .color = channelColor(*ch),
                                       .style = LineStyle::Dotted, .width = 1}));
    }

    auxframe::legend(w, {.placement = Placement::CenterLeft, .fontSize = kFontSmall});
    ax2.setXLim(0, 100);
    ax2.setTitle(auxframe::title(w, QStringLiteral("Ansatz functions")));
    ax2.setXLabel(QStringLiteral("K (key)"));
    ax2.setYLabel(QStringLiteral("Ink ansatz functions"), 90);
    ax2.setGrid(true);
    w.canvas2->requestRedraw();
}
