#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <exception>
#include <functional>
#include <optional>

class QDoubleSpinBox;
class QLabel;
class QSlider;

// Colour of a slider's style sheet: either a style-sheet colour text ("rgb(90, 153, 242)",
// "limegreen") taken as it is, or an RGB triple of reals in 0..1 written as "#RRGGBB".
// Empty means the slider keeps the style it inherits.
class SliderColor {
public:
    SliderColor() = default;
    SliderColor(std::nullopt_t) {}
    SliderColor(const char* text);
    SliderColor(const QString& text);
    SliderColor(const std::array<double, 3>& rgb);
    SliderColor(const std::optional<std::array<double, 3>>& rgb);

    const QString& text() const { return text_; }
    bool empty() const { return text_.isEmpty(); }

private:
    QString text_;
};

// "#RRGGBB" from three components in 0..1: the integer part of c*255 as two upper-case hex
// digits each. Throws std::runtime_error for a component that is NaN or outside 0..1.
QString hex_color(const std::array<double, 3>& rgb);

// The common core of the two slider widgets: a label, an integer QSlider and a QDoubleSpinBox
// that follow each other through the integer scale `factor`, and report changes to `on_change`.
class FloatSliderWithSpin : public QWidget {
    Q_OBJECT
public:
    // The value the widget holds: the spin box's value.
    double value() const;
    // Sets both widgets and reports two or three times: the spin box's new value if it changed,
    // then `val` twice. Throws std::runtime_error for a NaN or infinite `val` (nothing changes).
    void setValue(double val);
    // Sets both widgets without any report.
    void setValueSilent(double val);

    // Handler of the slider's moves: the spin box follows silently, then position/factor is
    // reported.
    void _update_spin_from_slider(int value);
    // Handler of the spin box's changes: the slider follows silently, then `value` is reported.
    void _update_slider_from_spin(double value);

    std::function<void(double)> on_change;
    // Told when the user takes hold of the handle (true) and lets it go (false): the values
    // reported in between are one drag.
    std::function<void(bool)> on_hold;
    // The handle is held down.
    bool held() const;
    QLabel* label = nullptr;
    int factor = 1;
    QSlider* slider = nullptr;
    QDoubleSpinBox* spin = nullptr;

protected:
    FloatSliderWithSpin(Qt::Orientation orientation, const QString& label_text, double minimum,
                        double maximum, double step, double initial,
                        std::function<void(double)> on_change, const SliderColor& color);

private:
    void report(double value);
    void rethrowPending();

    // An exception thrown by `on_change` while Qt emits a signal is held here instead of
    // unwinding through Qt, and rethrown once the widget's own call into Qt has returned.
    std::exception_ptr pending_;
    int ownCalls_ = 0;
};

class FloatSliderWithSpinH : public FloatSliderWithSpin {
    Q_OBJECT
public:
    explicit FloatSliderWithSpinH(const QString& label_text = QStringLiteral("Value:"),
                                  double minimum = 0.0, double maximum = 1.0, double step = 0.1,
                                  double initial = 0.0,
                                  std::function<void(double)> on_change = {},
                                  const SliderColor& color = {});
};

class FloatSliderWithSpinV : public FloatSliderWithSpin {
    Q_OBJECT
public:
    explicit FloatSliderWithSpinV(const QString& label_text = QStringLiteral("Value:"),
                                  double minimum = 0.0, double maximum = 1.0, double step = 0.1,
                                  double initial = 0.0,
                                  std::function<void(double)> on_change = {},
                                  const SliderColor& color = {});

    // Recolours groove and handle with the colour of `rgb_tuple` (see hex_color); the
    // sub-page stays light gray and the tick rule is dropped.
    void update_color(const std::array<double, 3>& rgb_tuple);
};

// Scale, ticks and decimals that a step and a range give; exposed for the tests.
namespace slider_scale {
// Integer part of 1/step. Throws std::runtime_error for a step outside (0, 1] or one so small
// that the slider positions would not fit an int.
int factor(double step);
// Integer part of value*factor, kept within the int range (value must not be NaN).
int position(double value, int factor);
// (integer part of span*factor) / 10, rounded down, at least 1.
int tick_interval(double minimum, double maximum, int factor);
// Characters after the "." of the step's shortest fixed-point text, or the whole text's length
// when it has no ".".
int decimals(double step);
}  // namespace slider_scale
