// The two lightness prediction plots on ax2: "L predict" with its relative-density scale,
// and the probabilistic prediction over all ink combinations.
#include "plotting/AuxPlots.h"
#include "prediction/DensityScale.h"
#include "prediction/LightnessModel.h"
#include "prediction/Probabilistic.h"

#include "NegativeFilm.h"
#include "elementwise.h"

#include <QFileInfo>

using namespace plotlayer;
using namespace prediction;
using numerics::view;

namespace {

const QString kShownPredict = QStringLiteral("shown_plot_L_predict");
const QString kShownProbabilistic = QStringLiteral("shown_plot_L_all_probabilistic");

// What stops or limits a prediction goes to the message panel once: while the plot stays
// on view it is redrawn after every slider step, and the same condition would fill the
// panel with copies. A notice is told again once the plot has been left or the condition
// has gone away in between.
class Notices {
public:
    Notices(PlotWindow& w, const QString& shown)
        : w_(w), memory_(shown == kShownPredict ? predictMemory() : probabilisticMemory())
    {
        if (w.plotshown != shown || memory_.owner != &w) {
            memory_.owner = &w;
            memory_.told.clear();
        }
    }
    ~Notices() { memory_.told = now_; }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    void add(const QString& html)
    {
        now_.append(html);
        if (!memory_.told.contains(html))
            w_.appendMessage(html);
    }

private:
    struct Memory {
        const PlotWindow* owner = nullptr;
        QStringList told;
    };
    static Memory& predictMemory()
    {
        static Memory m;
        return m;
    }
    static Memory& probabilisticMemory()
    {
        static Memory m;
        return m;
    }

    PlotWindow& w_;
    Memory& memory_;
    QStringList now_;
};

QColor plotColorOf(const PlotWindow& w, const QString& name)
{
    const RGB& c = w.plotColor(name);
    return rgbColor(c[0], c[1], c[2]);
}

// Limits, title, axis labels and grid of a prediction plot.
void frame(PlotWindow& w, const QString& title, const QString& xLabel)
{
    Axes& ax2 = *w.ax2;
    ax2.setXLim(0, 100);
    ax2.setYLim(0, 100);
    ax2.setTitle(title);
    ax2.setXLabel(xLabel);
    ax2.setYLabel(QStringLiteral("L"), 0);
    ax2.setGrid(true);
}

// The frame of a plot that has no prediction to show, with a pointer to the reason: white on
// a negative's gray face, where gray letters would vanish.
void emptyFrame(PlotWindow& w, const QString& title, const QString& xLabel)
{
    frame(w, title, xLabel);
    const QString ink = w.mode == QLatin1String("negative") ? QStringLiteral("white") : QStringLiteral("gray");
    w.ax2->text(50, 50, QStringLiteral("No prediction: see the message panel"),
                {.color = namedColor(ink), .align = Qt::AlignHCenter | Qt::AlignVCenter});
    w.canvas2->requestRedraw();
}

// The density of a print of lightness L against the paper, on the right of ax2. The
// conversions keep their own Y_P: the canvas calls them at every later drawing.
void densityScale(PlotWindow& w)
{
    const double L_P = w.L_pap;
    const double Y_P = paperY(L_P);
    SecondaryAxis* secax = w.ax2->secondaryYAxis([Y_P](double l_abs) { return lstar_to_rel_d(l_abs, Y_P); },
                                                 [Y_P](double d_rel) { return rel_d_to_lstar(d_rel, Y_P); });
    secax->setLabel(QStringLiteral("Relative density"));
    secax->setTickLabelStyle(9, 0);
    secax->setFormatter(density_formatter);
    secax->setMaxIntervals(densityIntervals(L_P));
    // The labels have one decimal: no step of 0.25, whose ticks they would round.
    secax->setTickSteps(TickSteps::decimal);
}

QString predictXLabel(const PlotWindow& w)
{
    if (w.mode == QLatin1String("negative"))
        return negativeToneLabel();
    return QStringLiteral("K (key)");
}

void drawPositivePrediction(PlotWindow& w, const LightnessPrediction& p)
{
    Axes& ax2 = *w.ax2;
    const std::span<const double> K = view(w.K);
    const double x[2] = {0, 100};
    const double y[2] = {w.L_pap, w.L_min};
    const QColor black = plotColorOf(w, QStringLiteral("K"));
    ax2.plot(x, y, {.label = QStringLiteral("linear"), .color = namedColor(QStringLiteral("black")),
                    .style = LineStyle::Dotted, .width = 0.5});
    ax2.plot(K, view(w.L_tar), {.label = QStringLiteral("L target"), .color = namedColor(QStringLiteral("limegreen")),
                                .style = LineStyle::Dashed, .width = 3});
    ax2.plot(K, view(p.L_toner), {.label = QStringLiteral("L due to toner"), .color = channelColor(*w.tonerChannel),
                                  .width = 1.2});
    if (p.hasMK) {
        ax2.plot(K, view(p.L_MK), {.label = QStringLiteral("L due to MK"), .color = black, .style = LineStyle::Dashed,
                                   .width = 1.2});
        ax2.plot(K, view(p.L_PK), {.label = QStringLiteral("L due to PK"), .color = black, .width = 1.2});
    } else {
        ax2.plot(K, view(p.L_PK), {.label = QStringLiteral("L due gray inks"), .color = black, .width = 1.2});
    }
    ax2.plot(K, view(w.L_all), {.label = QStringLiteral("L total"), .color = namedColor(QStringLiteral("red")),
                                .width = 1.2});
}

void drawNegativePrediction(PlotWindow& w)
{
    Axes& ax2 = *w.ax2;
    const std::span<const double> K = view(w.K);
    const double x[2] = {0, 100};
    const double y[2] = {w.L_min, w.L_pap};
    ax2.plot(x, y, {.label = QStringLiteral("linear"), .color = namedColor(QStringLiteral("white")),
                    .style = LineStyle::Dotted, .width = 0.5});
    ax2.plot(K, view(w.L_tar), {.label = QStringLiteral("L target"), .color = namedColor(QStringLiteral("limegreen")),
                                .style = LineStyle::Dashed, .width = 3});
    ax2.plot(K, view(w.L_all), {.label = QStringLiteral("L total"), .color = namedColor(QStringLiteral("red")),
                                .width = 1.2});
}

// The exclusion pass runs on every redraw while the plot is shown: its room is kept.
ProbabilisticWorkspace& workspace()
{
    static ProbabilisticWorkspace ws;
    return ws;
}

QString probabilisticTitle(const PlotWindow& w)
{
    if (w.plotquad)
        return QStringLiteral("Lightness estimate\n\"") + QFileInfo(w.qfilename).fileName() + QStringLiteral("\"");
    return auxframe::title(w, QStringLiteral("Probabilistic lightness prediction"));
}

// Channels of the viewed quad file that lay ink but are none of the printer's inks.
QStringList quadChannelsLeftOut(const PlotWindow& w, const InkTables& t)
{
    QStringList out;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(w.quad_names.size()), w.quad_curves.size());
    for (std::size_t i = 0; i < count; ++i) {
        const QString& name = w.quad_names[static_cast<qsizetype>(i)];
        if (t.find(name) < 0 && (w.quad_curves[i] > 0).any())
            out.append(name);
    }
    return out;
}

} // namespace

void plot_L_predict(PlotWindow& w)
{
    Notices notices(w, kShownPredict);
    auxframe::begin(w, kShownPredict);
    const LightnessPrediction p = predictLightness(w);
    const QString title = auxframe::title(w, QStringLiteral("Lightness prediction"));
    if (!p.ok()) {
        // The frame only: no curve that could pass for a prediction.
        notices.add(p.problem);
        emptyFrame(w, title, predictXLabel(w));
        return;
    }
    w.L_all = p.L_all;
    if (w.mode == QLatin1String("negative"))
        drawNegativePrediction(w);
    else
        drawPositivePrediction(w, p);
    auxframe::legend(w, {});
    frame(w, title, predictXLabel(w));
    densityScale(w);
    w.canvas2->requestRedraw();
}

void plot_L_all_probabilistic(PlotWindow& w)
{
    Notices notices(w, kShownProbabilistic);
    auxframe::begin(w, kShownProbabilistic);
    const QString title = probabilisticTitle(w);
    if (printerGroupOf(w) == PrinterGroup::none) {
        notices.add(QStringLiteral("<b>L all (probabilistic):</b> the printer \"%1\" belongs to none of the printer "
                                   "groups, so its inks are not known and there is no prediction.<br>")
                        .arg(w.printerName.toHtmlEscaped()));
        emptyFrame(w, title, QStringLiteral("K (key)"));
        return;
    }
    if (w.mode == QLatin1String("negative") && !filmBlack(w.gcs)) {
        notices.add(QStringLiteral("<b>L all (probabilistic):</b> no gray ink is in use, so no ink's model tells what "
                                   "the bare film prints, and there is no prediction. Give a channel the GRAY role "
                                   "in the Ink tab.<br>"));
        emptyFrame(w, title, QStringLiteral("K (key)"));
        return;
    }
    InkTables t = inkCoverage(w, w.plotquad ? AmountSource::quadFile : AmountSource::channels);
    if (w.plotquad) {
        const QStringList leftOut = quadChannelsLeftOut(w, t);
        if (!leftOut.isEmpty())
            notices.add(QStringLiteral("<b>L all (probabilistic):</b> the printer %1 has no channel %2 of the quad "
                                       "file \"%3\"; the estimate leaves them out.<br>")
                            .arg(w.printerName.toHtmlEscaped(), leftOut.join(QStringLiteral(", ")).toHtmlEscaped(),
                                 QFileInfo(w.qfilename).fileName().toHtmlEscaped()));
    }
    if (!removeGlossInk(w, t))
        notices.add(QStringLiteral("<b>L all (probabilistic):</b> the gloss optimizer %1 is not an ink of the "
                                   "printer %2, so it takes no part in the prediction anyway.<br>")
                        .arg(w.glossChannel->name.toHtmlEscaped(), w.printerName.toHtmlEscaped()));
    w.L_all = predictProbabilistic(w, t, workspace());
    if (w.mode == QLatin1String("positive")) {
        Axes& ax2 = *w.ax2;
        ax2.plot(view(w.K), view(w.L_tar), {.label = QStringLiteral("Lightness target"),
                                            .color = namedColor(QStringLiteral("limegreen")), .width = 4});
        ax2.plot(view(w.K), view(w.L_all), {.label = QStringLiteral("Total lightness"),
                                            .color = namedColor(QStringLiteral("red")), .width = 1.2});
        ax2.setLegend({});
    }
    frame(w, title, QStringLiteral("K (key)"));
    w.canvas2->requestRedraw();
}
