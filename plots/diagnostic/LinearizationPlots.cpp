// What the linearization did with the lightness measured from a test print: the tone and
// lightness shifts, the lightness before and after, and the ink curves before and after.
// The three plots draw only while the correction is "linearize".
#include "diagnostic/Diagnostic.h"

#include "elementwise.h"
#include "interp.h"

#include <QFileInfo>

#include <vector>

using namespace plotlayer;
using namespace diagnostic;

namespace {

const QString kPositive = QStringLiteral("positive");
const QString kNegative = QStringLiteral("negative");

// The results of a linearization run are all there and belong to the same patches.
bool linearized(const PlotWindow& w)
{
    const std::size_t n = w.K_sample.size();
    return n > 0 && w.Lab_L.size() == n && w.Lab_b.size() == n && w.KN.size() == n && w.Delta_KN.size() == n
           && w.L_tar_discrete.size() == n && !w.linearization_target().empty();
}

// The frame of one of the three plots.
struct Frame {
    QString shown;
    QString firstTitleLine;
    QString yLabel;
    double yRotation;
};

// Title, labels, x range, grid and the redraw; the y range is the plot's own.
void finish(PlotWindow& w, const Frame& f)
{
    finishFrame(w, f.firstTitleLine, QStringLiteral("K (key)"), f.yLabel, f.yRotation, false);
}

// Starts one of the three plots. Returns false when it must draw no curves: with the
// correction off it leaves another plot on view as it was, while this plot, when it is on
// view, shows its frame with a note instead of a linearization that no longer applies;
// with the correction on but the linearization's results missing (`needsRun`) it shows
// its frame with a note, and says so in the message panel when the user turns to this
// plot.
bool begin(PlotWindow& w, const Frame& f, bool needsRun = true)
{
    const bool turnedTo = w.plotshown != f.shown;
    if (w.correction != QLatin1String("linearize")) {
        if (turnedTo)
            return false;
        // Redrawn after every recomputation: the note alone, no message, no dialog.
        auxframe::begin(w, f.shown);
        note(w, QStringLiteral("No linearization: the correction is \"none\".\n"
                               "Choose \"linearization\" under Correction."));
        finish(w, f);
        return false;
    }
    auxframe::begin(w, f.shown);
    if (!needsRun || linearized(w))
        return true;
    note(w, QStringLiteral("No linearization yet:\nchoose a linearization file under Correction."));
    finish(w, f);
    if (turnedTo)
        w.appendMessage(QStringLiteral("<b>Linearization plots:</b> no linearization has run yet; "
                                       "choose a linearization file under Correction to see its curves.<br>"));
    return false;
}

std::vector<double> difference(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> d(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        d[i] = a[i] - b[i];
    return d;
}

// The tone shift of a correction type, with its name; null for an unknown type.
const Curve* toneShift(const PlotWindow& w, const QString& type)
{
    if (type == QLatin1String("moving averages"))
        return &w.Delta_K_moving;
    if (type == QLatin1String("piecewise linear"))
        return &w.Delta_K_piecewise;
    if (type == QLatin1String("6th order poly fit"))
        return &w.Delta_K_poly;
    return nullptr;
}

// The linearized and the distributed curve of one channel.
void linAndAmount(Axes& ax2, const Kanal& ch, const Curve& K)
{
    const QColor color = channelColor(ch);
    ax2.plot(view(K), view(ch.amount_corr), {.label = ch.name + QStringLiteral("_lin"), .color = color, .width = 1});
    ax2.plot(view(K), view(ch.amount), {.label = ch.name, .color = color, .style = LineStyle::Dashed, .width = 1});
}

} // namespace

void plot_K_shift(PlotWindow& w)
{
    const Frame frame{QStringLiteral("shown_plot_K_shift"), QStringLiteral("Shift to the ") + w.target + QStringLiteral(" target curve"),
                      QStringLiteral("$\\Delta$K,   \n$\\Delta$L    "), 0};
    if (!begin(w, frame))
        return;
    Axes& ax2 = *w.ax2;
    const bool positive = w.mode == kPositive;
    const bool negative = w.mode == kNegative;
    // The band of +-1 around zero.
    if (positive)
        ax2.rectangle(0, -1, 100, 2, QColor(0, 0, 0), 0.1);
    else if (negative)
        ax2.rectangle(0, -1, 100, 2, QColor(255, 255, 255), 0.2);

    if (w.CorrectionType == QLatin1String("moving averages"))
        ax2.plot(view(w.K), view(w.Delta_K_moving),
                 {.label = QStringLiteral("$\\Delta$K (moving averages)"), .color = namedColor(QStringLiteral("blue")),
                  .width = 1});
    else if (w.CorrectionType == QLatin1String("piecewise linear"))
        ax2.plot(w.KN, w.Delta_KN,
                 {.label = QStringLiteral("$\\Delta$K (piecewise linear)"), .color = namedColor(QStringLiteral("black")),
                  .width = 1, .marker = Marker::Circle, .markerFilled = false});
    else if (w.CorrectionType == QLatin1String("6th order poly fit"))
        ax2.plot(view(w.K), view(w.Delta_K_poly),
                 {.label = QStringLiteral("$\\Delta$K (6th order poly fit)"), .color = namedColor(QStringLiteral("red")),
                  .width = 1});

    const QColor green = namedColor(QStringLiteral("limegreen"));
    const LineOptions measured{.label = QString(), .color = green, .style = LineStyle::None, .width = 1, .marker = Marker::Square,
                               .markerFilled = false};
    if (positive) {
        ax2.plot(view(w.K), view(w.Delta_L), {.label = QStringLiteral("$\\Delta$L corrected"), .color = green, .width = 1.5});
        LineOptions o = measured;
        o.label = QStringLiteral("$-\\Delta$L measured");
        ax2.plot(w.K_sample, difference(w.L_tar_discrete, w.Lab_L), o);
    } else if (negative) {
        const Curve minusDelta_L = -w.Delta_L;
        ax2.plot(view(w.K), view(minusDelta_L),
                 {.label = QStringLiteral("$-\\Delta$L corrected"), .color = green, .width = 1.5});
        LineOptions o = measured;
        o.label = QStringLiteral("$\\Delta$L measured");
        ax2.plot(w.K_sample, difference(w.Lab_L, w.L_tar_discrete), o);
    }
    auxframe::legend(w, {});
    finish(w, frame);
}

void plot_linearized_L(PlotWindow& w)
{
    const Frame frame{QStringLiteral("shown_plot_linearized_L"),
                      QStringLiteral("Simulated L shift to the ") + w.target + QStringLiteral(" target curve"),
                      QStringLiteral("L, b"), 0};
    if (!begin(w, frame))
        return;
    Axes& ax2 = *w.ax2;
    const bool positive = w.mode == kPositive;
    ax2.plot(view(w.K), w.linearization_target(),
             {.label = QStringLiteral("L target"), .color = namedColor(QStringLiteral("limegreen")),
              .style = LineStyle::Dashed, .width = 3.0});
    ax2.plot(w.K_sample, w.Lab_L,
             {.label = QStringLiteral("L measured"), .color = namedColor(QStringLiteral("black")),
              .style = LineStyle::None, .marker = Marker::Square, .markerFilled = false});
    // The lightness the last prediction plot drew; before any prediction it is the start
    // value of zeros, which predicts nothing and is left out.
    if (positive && !(w.L_all == 0).all())
        ax2.plot(view(w.K), view(w.L_all),
                 {.label = QStringLiteral("L pred. before lin."), .color = namedColor(QStringLiteral("orange")), .width = 1});
    if (const Curve* shift = toneShift(w, w.CorrectionType)) {
        // The measured lightness resampled onto the tone axis, moved by the tone shift.
        Curve L_meas;
        numerics::interp(view(w.K), w.K_sample, w.Lab_L, {L_meas.data(), 256});
        const Curve x = w.K + *shift;
        ax2.plot(view(x), view(L_meas),
                 {.label = QStringLiteral("L pred. after lin.\n(") + w.CorrectionType + QStringLiteral(")"),
                  .color = namedColor(QStringLiteral("red")), .width = 1});
    }
    if (positive) {
        const QColor blue = namedColor(QStringLiteral("blue"));
        std::vector<double> b10(w.Lab_b.size());
        for (std::size_t i = 0; i < b10.size(); ++i)
            b10[i] = 10 * w.Lab_b[i];
        ax2.plot(w.K_sample, b10, {.label = QStringLiteral("10 x b measured"), .color = blue, .width = 1.0});
        hline(ax2, b10[0],
              {.label = QStringLiteral("10 x b paper meas."), .color = blue, .style = LineStyle::Dotted, .width = 1.0});
    }
    auxframe::legend(w, {});
    ax2.setYLim(0, 100);
    finish(w, frame);
}

void plot_linearized_ink(PlotWindow& w)
{
    Frame frame{QStringLiteral("shown_plot_linearized_ink"),
                QStringLiteral("Linearized ink distribution (target: ") + w.target + QStringLiteral(")"),
                QStringLiteral("Ink amount [%]"), 90};
    // The curves of a quad file on view need no linearization run.
    if (!begin(w, frame, !w.plotquad))
        return;
    Axes& ax2 = *w.ax2;
    double top = 0;
    if (!w.plotquad) {
        for (const Kanal* ch : w.gcs) {
            const QColor color = channelColor(*ch);
            ax2.plot(view(w.K), view(ch->amount_corr),
                     {.label = ch->name + QStringLiteral("_lin"), .color = color, .width = 1});
            vline(ax2, ch->Kinf,
                  {.label = QStringLiteral("K_inf_") + ch->name, .color = color, .style = LineStyle::Dotted, .width = 1});
            ax2.plot(view(w.K), view(ch->amount), {.label = ch->name, .color = color, .style = LineStyle::Dashed, .width = 1});
        }
        if ((w.Toner == 1 || w.Autotoner == 1) && w.tonerdefined && w.tonerChannel)
            linAndAmount(ax2, *w.tonerChannel, w.K);
        // min(largest amplitude, 100), where a NaN largest stays NaN.
        const double a = numerics::largest(numerics::view(w.amplitude));
        top = 100 < a ? 100 : a;
    } else {
        // A quad file is on view: its own curves, in the order of the file.
        const std::size_t count = std::min<std::size_t>(w.quad_names.size(), w.quad_curves.size());
        double fileTop = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Kanal* ch = w.channel(w.quad_names[qsizetype(i)]);
            if (!ch)
                continue;
            ax2.plot(view(w.K), view(w.quad_curves[i]), {.label = ch->name, .color = channelColor(*ch), .width = 1});
            fileTop = std::max(fileTop, w.quad_curves[i].maxCoeff());
        }
        top = fileTop > 0 ? std::min(fileTop, 100.0) : 100;
        frame.firstTitleLine = QStringLiteral("Quad file: ") + QFileInfo(w.qfilename).fileName();
    }
    ax2.setYLim(0, top);
    auxframe::legend(w, {.columns = 4, .fontSize = kFontSmall});
    finish(w, frame);
}
