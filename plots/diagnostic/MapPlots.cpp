// How the target lightness maps onto the inks: the amount each printer ink alone needs
// (transformation plot), each gray ink's own lightness map, and the map through the
// global pigment model that the method "global pigment map" uses.
#include "diagnostic/Diagnostic.h"

#include <stdexcept>

using namespace plotlayer;
using namespace diagnostic;

namespace {

const QString kPigmentAxis = QStringLiteral("$p_i = c_i \\times K_\\text{ink}$,  K");

Line* targetLine(PlotWindow& w)
{
    return w.ax2->plot(view(w.K), view(w.L_tar),
                       {.label = QStringLiteral("L target"), .color = namedColor(QStringLiteral("limegreen")),
                        .style = LineStyle::Dashed, .width = 3});
}

// The lightness of one ink with the axis read as pigment: at ink amount K / corr.
Curve pigmentCurve(const PlotWindow& w, const Kanal& ch)
{
    Curve P;
    for (int k = 0; k < 256; ++k)
        P[k] = positiveL(ch, w.L_pap, w.K[k] / ch.corr);
    return P;
}

// The frame the two lightness maps share.
void finishLightnessMap(PlotWindow& w, const QString& firstTitleLine)
{
    finishFrame(w, firstTitleLine, kPigmentAxis, QStringLiteral("L"), 0, true);
}

} // namespace

void plot_transformations(PlotWindow& w)
{
    auxframe::begin(w, QStringLiteral("shown_plot_transformations"));
    Axes& ax2 = *w.ax2;
    for (const Kanal* ch : w.printerChannels) {
        Curve a;
        for (int k = 0; k < 256; ++k)
            a[k] = positiveAmount(ch->s, ch->n, ch->Linf, w.L_pap, w.L_tar[k]);
        ax2.plot(view(w.K), view(a), {.label = ch->name, .color = channelColor(*ch), .width = 1.2});
    }
    for (const Kanal* ch : w.printerChannels)
        if (ch->Kinf < 100)
            vline(ax2, ch->Kinf,
                  {.label = QStringLiteral("K_inf_") + ch->name, .color = channelColor(*ch), .style = LineStyle::Dotted,
                   .width = 1});
    auxframe::legend(w, {.fontSize = kFontSmall}, true);
    finishFrame(w, QStringLiteral("Ink per channel to print \"") + w.target + QStringLiteral("\""), QStringLiteral("K (key)"),
                QStringLiteral("Ink amount [%]"), 90, true);
}

void plot_Lmap_per_channel(PlotWindow& w)
{
    auxframe::begin(w, QStringLiteral("shown_plot_Lmap_per_channel"));
    Axes& ax2 = *w.ax2;
    targetLine(w);
    for (const Kanal* ch : w.gcs) {
        // The model applied to its own inverse of the target: the target itself where the
        // target lies between Linf and paper white.
        Curve E;
        for (int k = 0; k < 256; ++k)
            E[k] = positiveL(*ch, w.L_pap, positiveAmount(ch->s, ch->n, ch->Linf, w.L_pap, w.L_tar[k]));
        const Curve P = pigmentCurve(w, *ch);
        const QColor color = channelColor(*ch);
        ax2.plot(view(w.K), view(P),
                 {.label = ch->name + QStringLiteral(" pig"), .color = color, .style = LineStyle::Dashed, .width = 1.2});
        ax2.plot(view(w.K), view(E), {.label = ch->name, .color = color, .width = 1.2});
        vline(ax2, ch->Kinf,
              {.label = QStringLiteral("K_inf ") + ch->name, .color = color, .style = LineStyle::Dotted, .width = 1.2});
    }
    auxframe::legend(w, {.columns = 4, .placement = Placement::UpperRight, .fontSize = kFontSmall}, true);
    finishLightnessMap(w, QStringLiteral("Linearization per channel"));
}

void plot_Lmap_global_pigment(PlotWindow& w)
{
    auxframe::begin(w, QStringLiteral("shown_plot_Lmap_global_pigment"));
    Axes& ax2 = *w.ax2;
    if (!w.s_G || !w.n_G || !w.L_inf_G) {
        // A calibration without the global model: say so instead of failing on every redraw.
        targetLine(w);
        auxframe::legend(w, {.columns = 2, .fontSize = kFontSmall}, true);
        note(w, QStringLiteral("No global pigment model:\nload a calibration that has one."));
        finishLightnessMap(w, QStringLiteral("Mapping to the global fit"));
        return;
    }
    const double s_G = *w.s_G, n_G = *w.n_G, L_inf_G = *w.L_inf_G;
    const std::size_t count = w.gcs.size();
    if (static_cast<Eigen::Index>(count) > w.I.rows())
        throw std::runtime_error("the weight matrix has fewer rows than there are gray channels");

    // The total pigment the target needs at each tone.
    Curve pigment_abs;
    for (int k = 0; k < 256; ++k)
        pigment_abs[k] = positiveAmount(s_G, n_G, L_inf_G, w.L_pap, w.L_tar[k]);

    targetLine(w);
    Curve norm = Curve::Zero();
    std::vector<Curve> mapped(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Kanal& ch = *w.gcs[i];
        for (int k = 0; k < 256; ++k)
            mapped[i][k] = positiveL(ch, w.L_pap, pigment_abs[k] / ch.corr);
        norm += w.I.row(static_cast<Eigen::Index>(i)).transpose();
        const QColor color = channelColor(ch);
        ax2.plot(view(w.K), view(pigmentCurve(w, ch)),
                 {.label = ch.name + QStringLiteral(" pig"), .color = color, .style = LineStyle::Dashed, .width = 1.0});
        ax2.plot(view(w.K), view(mapped[i]), {.label = ch.name, .color = color, .width = 0.8});
        vline(ax2, ch.Kinf,
              {.label = QStringLiteral("K_inf ") + ch.name, .color = color, .style = LineStyle::Dotted, .width = 1.2});
    }
    norm[0] = 1;
    // L_pap, then each channel's weighted share added in channel order.
    Curve L_all = Curve::Constant(w.L_pap);
    for (std::size_t i = 0; i < count; ++i) {
        const Curve share = w.I.row(static_cast<Eigen::Index>(i)).transpose() / norm;
        L_all += (mapped[i] - w.L_pap) * share;
    }
    ax2.plot(view(w.K), view(L_all),
             {.label = QStringLiteral("L predicted"), .color = namedColor(QStringLiteral("red")), .width = 2});
    auxframe::legend(w, {.columns = 2, .fontSize = kFontSmall}, true);
    finishLightnessMap(w, QStringLiteral("Mapping to the global fit"));
}
