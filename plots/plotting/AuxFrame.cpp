/*
 * Holds the frame shared by the auxiliary plots and the dispatcher that repeats the plot on view.
 * The name that begin stores in plotshown is the one _do_plot_ax2 later looks up, so a plot that
 * passes a name missing from the table would not be redrawn.
 */
#include "plotting/AuxPlots.h"

using namespace plotlayer;

namespace auxframe {

void begin(PlotWindow& w, const QString& shown)
{
    w.ax2->clear();
    w.plotshown = shown;
}

QString title(const PlotWindow& w, const QString& firstLine)
{
    return firstLine + QStringLiteral("\n") + w.paperName + QStringLiteral(", ") + w.inkName;
}

void legend(PlotWindow& w, LegendStyle style, bool modeless)
{
    // With modeless set both tests are skipped, so the caller's style is used unchanged even in
    // negative mode. Otherwise a mode that is neither negative nor positive leaves before
    // setLegend.
    if (!modeless && w.mode == QLatin1String("negative")) {
        styleNegativeLegend(style);
    } else if (!modeless && w.mode != QLatin1String("positive")) {
        return;
    }
    w.ax2->setLegend(style);
}

} // namespace auxframe

void _do_plot_ax2(PlotWindow& w)
{
    using Plot = void (*)(PlotWindow&);
    struct Entry {
        const char* shown;
        Plot plot;
    };
    // In the order the names are tested.
    static const Entry table[] = {
        {"shown_plot_ansatzfunctions", plot_ansatzfunctions},
        {"shown_plot_calibration", plot_calibration},
        {"shown_plot_correlation_scale", plot_correlation_scale},
        {"shown_plot_transformations", plot_transformations},
        {"shown_plot_L_predict", plot_L_predict},
        {"shown_plot_Lmap_global_pigment", plot_Lmap_global_pigment},
        {"shown_plot_Lmap_per_channel", plot_Lmap_per_channel},
        {"shown_plot_calibration_error", nullptr},
        {"shown_plot_K_shift", plot_K_shift},
        {"shown_plot_linearized_L", plot_linearized_L},
        {"shown_plot_linearized_ink", plot_linearized_ink},
        {"shown_plot_L_all_probabilistic", plot_L_all_probabilistic},
    };
    for (const Entry& e : table) {
        if (w.plotshown != QLatin1String(e.shown))
            continue;
        // The calibration-error plot asks for a folder: a recomputation leaves it alone.
        if (!e.plot)
            return;
        e.plot(w);
        // The plot just called may have rewritten plotshown through begin, so the search must not
        // go on comparing.
        break;
    }
    w.canvas2->requestRedraw();
}
