/*
 * Computes tidy tick values and runs a second axis whose ticks are tidy in another quantity but
 * sit at positions of the main axis. The ends of the main range go through the forward conversion,
 * tidy ticks are found between the results, and the inverse brings each tick back. Conversions and
 * settings live in a State shared by SecondaryAxis, whose setters write it, and the ticker, which
 * reads it when asked for ticks, so a change shows at the next drawing.
 */
#include "plotlayer/PlotTicks.h"

#include "plotlayer/PlotItems.h"
#include "plotlayer/PlotStyle.h"

#include "plotlayer/QCustomPlotInclude.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace plotlayer {

std::vector<double> tidyTicks(double lo, double hi, int maxIntervals, TickSteps steps)
{
    std::vector<double> ticks;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    if (lo > hi)
        std::swap(lo, hi);
    const double span = hi - lo;
    if (!(span > 0))
        return ticks;
    const int n = std::max(maxIntervals, 1);

    // A step is m * 10^p with an integer m, so that every tick is the integer k*m
    // multiplied or divided by an exact power of ten: the correctly rounded decimal.
    static constexpr int withQuarters[] = {10, 20, 25, 50};
    static constexpr int decimal[] = {10, 20, 50};
    const std::span<const int> mantissas =
        steps == TickSteps::decimal ? std::span<const int>(decimal) : std::span<const int>(withQuarters);
    // The mantissas have two digits, so the first step tried, 10 * 10^p, is at most a tenth of
    // span / n. Steps only grow from there, so the first that fits is the smallest. For 0 to 1
    // with n = 5, p starts at -3; a step of 0.1 leaves 10 intervals, 0.2 leaves 5 and is taken.
    int p = int(std::floor(std::log10(span / n))) - 2;
    for (int guard = 0; guard < 40; ++guard, ++p) {
        if (std::abs(p) > 22) // powers of ten beyond this are not exact doubles
            break;
        const double scale = std::pow(10.0, std::abs(p));
        const auto at = [&](long long units) { return p >= 0 ? double(units) * scale : double(units) / scale; };
        for (const int m : mantissas) {
            const double step = at(m);
            // The slack of 1e-9 steps keeps a tick on the border: 0.3 / 0.1 comes out just under 3
            // and would otherwise lose the tick at 0.3.
            const auto k0 = static_cast<long long>(std::ceil(lo / step - 1e-9));
            const auto k1 = static_cast<long long>(std::floor(hi / step + 1e-9));
            if (k1 - k0 > n)
                continue;
            for (long long k = k0; k <= k1; ++k)
                ticks.push_back(at(k * m) + 0.0); // + 0.0 turns -0.0 into 0.0
            return ticks;
        }
    }
    return ticks;
}

struct SecondaryAxis::State {
    Conversion forward;
    Conversion inverse;
    TickFormatter formatter;
    int maxIntervals = 8;
    TickSteps steps = TickSteps::withQuarters;

    std::vector<Tick> ticksFor(double lo, double hi) const
    {
        std::vector<Tick> out;
        const double a = forward(lo), b = forward(hi);
        // A decreasing conversion swaps the ends, hence min and max. A non-finite result at either
        // end leads to no ticks.
        const std::vector<double> values = tidyTicks(std::min(a, b), std::max(a, b), maxIntervals, steps);
        const double tol = 1e-9 * std::max(std::abs(hi - lo), 1e-300);
        for (const double v : values) {
            const double pos = inverse(v);
            if (!std::isfinite(pos) || pos < std::min(lo, hi) - tol || pos > std::max(lo, hi) + tol)
                continue;
            out.push_back({pos, v, QString()});
        }
        // Labels are made after the filter, so the index given to the formatter counts the kept
        // ticks without holes.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i].label = formatter ? formatter(out[i].value, int(i)) : QString::number(out[i].value, 'g', 10);
        return out;
    }
};

namespace {

// Hands QCustomPlot the secondary ticks at their main-axis positions.
class SecondaryTicker : public QCPAxisTicker {
public:
    explicit SecondaryTicker(std::shared_ptr<SecondaryAxis::State> state) : state_(std::move(state)) {}

    // Replaces the whole of QCustomPlot's tick generation, which keeps ticks and labels paired.
    // Locale, number format and precision are ignored because the labels come from the state;
    // subTicks and tickLabels may be null.
    void generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override
    {
        ticks.clear();
        if (subTicks)
            subTicks->clear();
        if (tickLabels)
            tickLabels->clear();
        for (const auto& t : state_->ticksFor(range.lower, range.upper)) {
            ticks.push_back(t.position);
            if (tickLabels)
                tickLabels->push_back(t.label);
        }
    }

private:
    std::shared_ptr<SecondaryAxis::State> state_;
};

} // namespace

SecondaryAxis::SecondaryAxis(QCPAxis* axis, QCPAxis* mainAxis, Conversion forward, Conversion inverse,
                             SideText* label)
    : axis_(axis), main_(mainAxis), label_(label), state_(std::make_shared<State>())
{
    state_->forward = std::move(forward);
    state_->inverse = std::move(inverse);
    axis_->setTicker(QSharedPointer<QCPAxisTicker>(new SecondaryTicker(state_)));
    axis_->setVisible(true);
    axis_->setTicks(true);
    axis_->setTickLabels(true);
    axis_->setSubTicks(false);
    follow();
}

// The new ticker releases the SecondaryTicker and its hold on the state. The axis, and the label
// if there is one, must still be alive here.
SecondaryAxis::~SecondaryAxis()
{
    // The axis outlives this object and goes back to closing the frame.
    axis_->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    axis_->setLabel(QString());
    if (label_)
        label_->setText(QString());
    axis_->setTicks(false);
    axis_->setTickLabels(false);
}

void SecondaryAxis::setLabel(const QString& markup)
{
    const ShownText t = shownText(markup);
    plainLabel_ = t.plain;
    htmlLabel_ = t.html;
    if (label_)
        label_->setText(markup);
    else
        axis_->setLabel(t.plain);
}

QString SecondaryAxis::label() const
{
    return plainLabel_;
}

QString SecondaryAxis::labelHtml() const
{
    return htmlLabel_;
}

void SecondaryAxis::setTickLabelStyle(double sizePoints, double rotationDegrees)
{
    QFont f = axis_->tickLabelFont();
    f.setPointSizeF(sizePoints);
    axis_->setTickLabelFont(f);
    axis_->setTickLabelRotation(rotationDegrees);
}

void SecondaryAxis::setFormatter(TickFormatter formatter)
{
    state_->formatter = std::move(formatter);
}

void SecondaryAxis::setMaxIntervals(double n)
{
    // Limited while still a double, since converting an out-of-range double to int is undefined.
    // 7.9 gives 7, 0.4 gives 1, and NaN or an infinity also gives 1.
    const double whole = std::isfinite(n) ? std::trunc(n) : 1.0;
    state_->maxIntervals = int(std::clamp(whole, 1.0, 1000.0));
}

int SecondaryAxis::maxIntervals() const
{
    return state_->maxIntervals;
}

void SecondaryAxis::setTickSteps(TickSteps steps)
{
    state_->steps = steps;
}

std::vector<SecondaryAxis::Tick> SecondaryAxis::ticks() const
{
    const QCPRange r = main_->range();
    return state_->ticksFor(r.lower, r.upper);
}

void SecondaryAxis::follow()
{
    // The range is copied unconverted because tick positions are main-axis values; only the labels
    // carry the other quantity.
    axis_->setRange(main_->range());
}

} // namespace plotlayer
