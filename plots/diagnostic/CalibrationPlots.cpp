// The calibration plot (each printer ink's lightness over its amount) and the
// correlation-scale plot (the same over the pigment scale p = corr x K_ink).
#include "diagnostic/Diagnostic.h"

#include <limits>

using namespace plotlayer;
using namespace diagnostic;

namespace {

// The mode is compared with these exact strings; in any other mode both plots skip their curves
// and guide lines.
const QString kPositive = QStringLiteral("positive");
const QString kNegative = QStringLiteral("negative");

} // namespace

// Draws the paper lines, then one 256-point curve per printer ink by sampling the ink's model at
// each K. The two models take different units: positiveL gets the amount in percent together with
// the paper white, negativeL a fraction, so K = 50 is passed as 0.5.
void plot_calibration(PlotWindow& w)
{
    auxframe::begin(w, QStringLiteral("shown_plot_calibration"));
    Axes& ax2 = *w.ax2;
    const bool positive = w.mode == kPositive;
    if (positive || w.mode == kNegative) {
        hline(ax2, w.L_pap,
              {.label = QStringLiteral("paper white"), .color = namedColor(positive ? QStringLiteral("gray") : QStringLiteral("white")),
               .style = LineStyle::Dashed, .width = 1.2});
        hline(ax2, w.L_min,
              {.label = QStringLiteral("paper black"), .color = namedColor(QStringLiteral("black")),
               .style = LineStyle::Dashed, .width = 1.2});
        for (const Kanal* ch : w.printerChannels) {
            Curve L;
            for (int k = 0; k < 256; ++k)
                L[k] = positive ? positiveL(*ch, w.L_pap, w.K[k]) : negativeL(*ch, w.K[k] / 100);
            const QString label = positive ? ch->name : QStringLiteral("L(") + ch->name + QStringLiteral(")");
            ax2.plot(view(w.K), view(L), {.label = label, .color = channelColor(*ch), .width = 1.2});
        }
    }
    // Legend and frame stand outside the mode test, so axes and labels are set in every mode.
    auxframe::legend(w, {.fontSize = kFontSmall});
    finishFrame(w, QStringLiteral("Calibration: Lightness in print"), QStringLiteral("Ink amount $K_\\text{ink}$ [%]"),
                QStringLiteral("L"), 0, true);
}

// Here w.K serves as the scale p. Each sample is turned back into an ink amount by dividing by the
// ink's corr, and the curve is cut near the point where that amount reaches 100 %, which a square
// marks.
void plot_correlation_scale(PlotWindow& w)
{
    auxframe::begin(w, QStringLiteral("shown_plot_correlation_scale"));
    Axes& ax2 = *w.ax2;
    // Keeps the divisor above zero when corr is 0, so that K = 0 gives 0 rather than 0 / 0 = NaN.
    const double eps = std::numeric_limits<double>::epsilon(); // 2^-52
    const bool positive = w.mode == kPositive;
    if (positive || w.mode == kNegative) {
        for (const Kanal* ch : w.printerChannels) {
            // The lightness at the ink amount K / (corr + eps), and at 100 % ink.
            Curve L;
            // With corr = 0.5, the sample at K = 40 is evaluated at 80 % ink and the one at K = 60
            // at 120 %, beyond full ink.
            for (int k = 0; k < 256; ++k)
                L[k] = positive ? positiveL(*ch, w.L_pap, w.K[k] / (ch->corr + eps))
                                : negativeL(*ch, (w.K[k] / 100) / (ch->corr + eps));
            const double mark100 = positive ? positiveL(*ch, w.L_pap, 100) : negativeL(*ch, 1);
            // A count, not a crossing: the curve keeps its first N100 points.
            std::size_t N100 = 0;
            // Counts samples lighter than full ink in positive mode and darker ones in negative
            // mode. The count marks the 100 % cut as long as lightness runs steadily towards
            // mark100 along K. A NaN sample fails either comparison and is not counted.
            for (int k = 0; k < 256; ++k)
                N100 += positive ? (L[k] > mark100) : (L[k] < mark100);
            const QColor color = channelColor(*ch);
            ax2.plot(view(w.K).first(N100), view(L).first(N100), {.label = ch->name, .color = color, .width = 1.0});
            // Full ink lies at p = 100 corr, so corr = 0.5 puts the square at 50. A corr above 1
            // puts it right of the 0 to 100 range that finishFrame sets.
            const double x100[1] = {100 * ch->corr};
            const double y100[1] = {mark100};
            ax2.plot(x100, y100,
                     {.label = QStringLiteral("100% ") + ch->name, .color = color, .style = LineStyle::None,
                      .width = 0.5, .marker = Marker::Square, .markerFilled = false});
        }
        // The enclosing test has let just two modes through, so the else branch is the negative
        // one.
        if (positive) {
            hline(ax2, w.L_pap,
                  {.label = QStringLiteral("paper white"), .color = namedColor(QStringLiteral("green")),
                   .style = LineStyle::Dashed, .width = 1.0, .markerSize = 7});
            // An ink whose Linf is zero, negative or NaN gets no dotted line.
            for (const Kanal* ch : w.printerChannels)
                if (ch->Linf > 0)
                    hline(ax2, ch->Linf,
                          {.label = QStringLiteral("L_inf_") + ch->name, .color = channelColor(*ch),
                           .style = LineStyle::Dotted, .width = 1.2});
        } else {
            hline(ax2, w.L_pap,
                  {.label = QStringLiteral("paper white"), .color = namedColor(QStringLiteral("white")),
                   .style = LineStyle::Dashed, .width = 1.2});
            hline(ax2, w.L_min,
                  {.label = QStringLiteral("paper black"), .color = namedColor(QStringLiteral("limegreen")),
                   .style = LineStyle::Dashed, .width = 1.2});
        }
        auxframe::legend(w, {.columns = 3, .fontSize = kFontSmall});
    }
    // Another mode draws no title.
    const QString title = positive ? QStringLiteral("Ink lightness on the correlation scale")
                          : w.mode == kNegative ? QStringLiteral("Lightness in print on the correlation scale")
                                                : QString();
    // Called in every mode: an empty title makes finishFrame leave the title out, while limits,
    // labels and redraw still follow.
    finishFrame(w, title, QStringLiteral("$p_i = c_i \\times K_\\text{ink}$"), QStringLiteral("L"), 0, true);
}
