#pragma once
// Tick placement: tidy tick values with a bound on the number of intervals, and the
// secondary y axis whose scale is another quantity of the main y axis, given by a
// forward conversion and its inverse.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCPAxis;

namespace plotlayer {

class SideText;

// The tidy steps a locator may take, times a power of ten: 1, 2, 2.5 and 5; or 1, 2 and 5
// only, so that every tick has no more decimals than its step (2.5 gives 0.25 and 0.75).
enum class TickSteps { withQuarters, decimal };

// Tidy tick values (steps of 1, 2, 2.5 or 5 times a power of ten) inside [lo, hi], with
// the smallest step that leaves at most maxIntervals intervals between the first and the
// last tick (values below 1 count as 1). Each tick is an integer multiple of the step computed so
// that it is the double nearest to its decimal value: 11 steps of 0.2 give exactly 2.2,
// and a tick at zero is +0.0. An empty or non-finite range gives no ticks.
std::vector<double> tidyTicks(double lo, double hi, int maxIntervals, TickSteps steps = TickSteps::withQuarters);

// Conversion between the main y axis and the secondary axis' quantity, applied to one
// value at a time. It may be non-linear and decreasing.
using Conversion = std::function<double(double)>;
// Tick label text from the tick value and its index among the ticks shown.
using TickFormatter = std::function<QString(double value, int index)>;

// The secondary axis on the right of an axes. The axes owns it; clearing the axes
// deletes it together with its conversions, formatter and locator.
class SecondaryAxis {
public:
    struct Tick {
        double position; // on the main y axis
        double value;    // in the secondary quantity
        QString label;
    };

    // `label` (may be null) shows the axis label as rich text beside the axis.
    SecondaryAxis(QCPAxis* axis, QCPAxis* mainAxis, Conversion forward, Conversion inverse,
                  SideText* label = nullptr);
    ~SecondaryAxis();
    SecondaryAxis(const SecondaryAxis&) = delete;
    SecondaryAxis& operator=(const SecondaryAxis&) = delete;

    void setLabel(const QString& markup);
    QString label() const;     // as shown
    QString labelHtml() const; // as the rich text drawn
    // Tick label font size in points and rotation in degrees.
    void setTickLabelStyle(double sizePoints, double rotationDegrees);
    void setFormatter(TickFormatter formatter);
    // At most the whole part of n intervals between ticks (below 1 counts as 1).
    void setMaxIntervals(double n);
    int maxIntervals() const;
    void setTickSteps(TickSteps steps);

    // The ticks for the main axis' current range, as the next drawing shows them.
    std::vector<Tick> ticks() const;
    // Brings the axis' range into line with the main axis (each drawing does this).
    void follow();

    QCPAxis* axis() const { return axis_; }

    struct State;

private:
    QCPAxis* axis_;
    QCPAxis* main_;
    SideText* label_;
    QString plainLabel_, htmlLabel_;
    std::shared_ptr<State> state_;
};

} // namespace plotlayer
