/*
 * Keeps an integer slider and a decimal spin box on the same real value, using a whole number of
 * slider positions per unit. The constructor checks its arguments, derives that scale from the
 * step, builds the children and connects them last. A move of either child runs a handler that
 * sets the other with its signals blocked and then passes the value to the callback. Setting a
 * value from code goes through the same handlers, or past them when no report is wanted. Errors
 * thrown by the callback during signal delivery are either kept for the calling setter or logged.
 */
#include "FloatSlider.h"

#include "SpinBoxes.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

const QString kSpinSheet = QStringLiteral(
    "QDoubleSpinBox { background-color: rgb(220,220,230); }\n"
    "QDoubleSpinBox:hover { background-color: white; color: black; }");

// QString::arg replaces every %1, so one call colours both the handle and the sub-page.
const QString kHorizontalSheet = QStringLiteral(
    "QSlider::groove:horizontal { height: 6px; background: lightgray; border-radius: 3px; }\n"
    "QSlider::handle:horizontal { background: %1; border: 1px solid gray; width: 12px; "
    "margin: -4px 0; border-radius: 7px; }\n"
    "QSlider::sub-page:horizontal { background: %1; border-radius: 3px; }\n"
    "QSlider::tick:horizontal { background: black; height: 10px; }");

// The vertical sheet without its tick rule is the recolour sheet.
const QString kVerticalRules = QStringLiteral(
    "QSlider::groove:vertical { width: 6px; background: %1; border-radius: 3px; }\n"
    "QSlider::handle:vertical { background: %1; border: 1px solid gray; height: 12px; "
    "margin: 0 -4px; border-radius: 7px; }\n"
    "QSlider::sub-page:vertical { background: lightgray; border-radius: 3px; }");
const QString kVerticalTick = QStringLiteral(
    "\nQSlider::tick:vertical { background: black; height: 10px; }");

// Infinities are refused as well as NaN; `what` names the offending argument in the message.
void requireFinite(double v, const char* what) {
    if (!std::isfinite(v))
        throw std::runtime_error(std::string("slider ") + what + " must be a finite number, got " +
                                 QString::number(v).toStdString());
}

}  // namespace

// ---- colours ----

SliderColor::SliderColor(const char* text) : text_(QString::fromUtf8(text)) {}
SliderColor::SliderColor(const QString& text) : text_(text) {}
SliderColor::SliderColor(const std::array<double, 3>& rgb) : text_(hex_color(rgb)) {}
// An empty optional leaves text_ empty, which makes the widget's constructor set no style sheet on
// the slider.
SliderColor::SliderColor(const std::optional<std::array<double, 3>>& rgb) {
    if (rgb) text_ = hex_color(*rgb);
}

QString hex_color(const std::array<double, 3>& rgb) {
    QString out = QStringLiteral("#");
    for (double c : rgb) {
        // Written so that NaN fails too: a NaN cast to int would be undefined.
        if (!(c >= 0.0 && c <= 1.0))
            throw std::runtime_error("colour component " + QString::number(c).toStdString() +
                                     " lies outside 0..1");
        // The product is truncated, not rounded: 0.5 gives 127.5, then 127, then "7F". The width
        // of 2 with a '0' fill keeps small components at two digits, so 0.02 gives "05".
        out += QStringLiteral("%1").arg(static_cast<int>(c * 255.0), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// ---- scale ----

namespace slider_scale {

// Gives the slider positions per unit: a step of 0.1 gives 10, and 0.3 gives 3 because the
// fraction of 3.33 is dropped. A step of at most 1 makes the result at least 1, so it can serve as
// a divisor when positions are turned back into values. The negated test also catches NaN.
int factor(double step) {
    if (!(step > 0.0 && step <= 1.0))
        throw std::runtime_error("slider step must lie in (0, 1], got " +
                                 QString::number(step).toStdString());
    const double f = std::trunc(1.0 / step);
    // Compared while still a double, because converting an out-of-range double to int is
    // undefined. A step of 1e-10 would need 1e10 positions and is refused here.
    if (f > INT_MAX)
        throw std::runtime_error("slider step " + QString::number(step).toStdString() +
                                 " is too small for integer slider positions");
    return static_cast<int>(f);
}

// Truncates toward zero: with factor 10, 0.26 gives 2 and -0.26 gives -2. Products beyond int,
// infinite ones included, stop at the nearest int limit before the cast.
int position(double value, int factor) {
    if (std::isnan(value)) throw std::runtime_error("slider value is not a number");
    const double p = std::trunc(value * factor);
    if (p >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (p <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(p);
}

// Aims at about ten intervals over the range: 0..10 with factor 10 has 100 positions and a tick
// every 10. With 0..0.5 the division 5 / 10 gives 0, which is raised to 1.
int tick_interval(double minimum, double maximum, int factor) {
    const int positions = position(maximum - minimum, factor);
    return std::max(1, positions / 10);
}

// Without a precision argument, to_chars writes the shortest digits that read back as the same
// double, so 0.1 is "0.1" and not its long binary expansion. 0.25 gives 2; 1.0 is written "1", has
// no point, and gives 1.
int decimals(double step) {
    char buf[512];  // the longest fixed text of a double is about 330 characters
    const auto res = std::to_chars(buf, buf + sizeof buf, step, std::chars_format::fixed);
    if (res.ec != std::errc()) throw std::runtime_error("slider step cannot be written as text");
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const auto dot = text.rfind('.');
    return static_cast<int>(dot == std::string_view::npos ? text.size() : text.size() - dot - 1);
}

}  // namespace slider_scale

// ---- the widget ----

FloatSliderWithSpin::FloatSliderWithSpin(Qt::Orientation orientation, const QString& label_text,
                                         double minimum, double maximum, double step,
                                         double initial, std::function<void(double)> on_change_,
                                         const SliderColor& color)
    : QWidget(nullptr), on_change(std::move(on_change_)) {
    // Refuse bad arguments before any child exists.
    requireFinite(minimum, "minimum");
    requireFinite(maximum, "maximum");
    requireFinite(initial, "initial value");
    const int f = slider_scale::factor(step);

    // Constructed with `this`, the layout installs itself on the widget, and addWidget then makes
    // each child owned by the widget. No separate deletion is needed.
    QBoxLayout* layout = orientation == Qt::Horizontal
                             ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                             : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);

    label = new QLabel(label_text);
    layout->addWidget(label);

    // Must be set before the slider's range and value, which are computed with it.
    factor = f;

    slider = new QSlider(orientation);
    // The range comes before the value because QSlider clamps a value to the range it has at that
    // moment.
    slider->setRange(slider_scale::position(minimum, factor),
                     slider_scale::position(maximum, factor));
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(slider_scale::tick_interval(minimum, maximum, factor));
    slider->setValue(slider_scale::position(initial, factor));
    layout->addWidget(slider);

    spin = new QDoubleSpinBox;
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    // Decimals come before the value, since the spin box rounds what it is given to its current
    // decimals. Range and decimals must also be final before the width is fitted below, as both
    // affect the widest text.
    spin->setDecimals(slider_scale::decimals(step));
    spin->setValue(initial);
    spin->setStyleSheet(kSpinSheet);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // As narrow as its widest value, so that two dozen vertical sliders stand side by side.
    settleSpinBox(*spin, true);
    layout->addWidget(spin);

    if (!color.empty())
        slider->setStyleSheet((orientation == Qt::Horizontal ? kHorizontalSheet
                                                             : kVerticalRules + kVerticalTick)
                                  .arg(color.text()));

    // Connected last, so that building reports nothing. The callback may throw; that must not
    // unwind through Qt's signal delivery.
    auto guarded = [this](auto&& handler) {
        try {
            handler();
        } catch (...) {
            // setValue is on the stack and will rethrow this. Only the first error is kept; later
            // ones during the same call are dropped.
            if (ownCalls_ > 0) {
                if (!pending_) pending_ = std::current_exception();
            } else {
                // A move by the user: nobody up the stack could take the error.
                try {
                    // Rethrown only to tell apart exceptions that carry a message.
                    throw;
                } catch (const std::exception& e) {
                    qWarning("slider callback failed: %s", e.what());
                } catch (...) {
                    qWarning("slider callback failed");
                }
            }
        }
    };
    connect(slider, &QSlider::valueChanged, this,
            [this, guarded](int v) { guarded([&] { _update_spin_from_slider(v); }); });
    connect(spin, &QDoubleSpinBox::valueChanged, this,
            [this, guarded](double v) { guarded([&] { _update_slider_from_spin(v); }); });
    // on_hold is looked up when the signal arrives, so it can be assigned after construction. Its
    // exceptions take the same guarded path as those of on_change.
    const auto hold = [this, guarded](bool down) {
        guarded([&] {
            if (on_hold)
                on_hold(down);
        });
    };
    connect(slider, &QSlider::sliderPressed, this, [hold] { hold(true); });
    connect(slider, &QSlider::sliderReleased, this, [hold] { hold(false); });
}

bool FloatSliderWithSpin::held() const { return slider->isSliderDown(); }

// Rounded to the box's decimals: with a step of 0.1, value() is 0.3 after setValue(0.26).
double FloatSliderWithSpin::value() const { return spin->value(); }

void FloatSliderWithSpin::report(double value) {
    // Calling an empty std::function would throw, so a widget without a callback simply reports
    // nothing.
    if (on_change) on_change(value);
}

void FloatSliderWithSpin::rethrowPending() {
    if (pending_) {
        auto e = pending_;
        // Cleared before the throw, otherwise the next setValue would raise the same error again.
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

void FloatSliderWithSpin::_update_spin_from_slider(int value) {
    // The cast avoids integer division: position 7 with factor 10 must give 0.7, not 0.
    const double fval = static_cast<double>(value) / factor;
    // Blocked so that the spin box does not run its own handler, which would move the slider back
    // and report a second time.
    spin->blockSignals(true);
    spin->setValue(fval);
    spin->blockSignals(false);
    report(fval);
}

void FloatSliderWithSpin::_update_slider_from_spin(double value) {
    const int pos = slider_scale::position(value, factor);
    slider->blockSignals(true);
    slider->setValue(pos);
    slider->blockSignals(false);
    report(value);
}

void FloatSliderWithSpin::setValue(double val) {
    requireFinite(val, "value");
    // The spin box's own change (if any) runs its handler and reports its rounded value.
    ++ownCalls_;
    spin->setValue(val);
    // Reached even when the callback throws, because the connected handler catches everything. A
    // counter rather than a flag lets a callback call setValue again without ending the outer
    // call's protection.
    --ownCalls_;
    // A kept error leaves here, before the two direct reports. Those run outside signal delivery
    // of this call, so their exceptions go straight to the caller.
    rethrowPending();
    _update_slider_from_spin(val);
    report(val);
}

void FloatSliderWithSpin::setValueSilent(double val) {
    requireFinite(val, "value");
    // Computed before any signal is blocked, so nothing of this widget's own can throw between
    // blocking and unblocking.
    const int pos = slider_scale::position(val, factor);
    // Both are blocked before either is set; otherwise the first change would run its handler and
    // report.
    spin->blockSignals(true);
    slider->blockSignals(true);
    spin->setValue(val);
    slider->setValue(pos);
    spin->blockSignals(false);
    slider->blockSignals(false);
}

FloatSliderWithSpinH::FloatSliderWithSpinH(const QString& label_text, double minimum,
                                           double maximum, double step, double initial,
                                           std::function<void(double)> on_change,
                                           const SliderColor& color)
    : FloatSliderWithSpin(Qt::Horizontal, label_text, minimum, maximum, step, initial,
                          std::move(on_change), color) {}

FloatSliderWithSpinV::FloatSliderWithSpinV(const QString& label_text, double minimum,
                                           double maximum, double step, double initial,
                                           std::function<void(double)> on_change,
                                           const SliderColor& color)
    : FloatSliderWithSpin(Qt::Vertical, label_text, minimum, maximum, step, initial,
                          std::move(on_change), color) {}

void FloatSliderWithSpinV::update_color(const std::array<double, 3>& rgb_tuple) {
    // hex_color runs first, so a component outside 0..1 throws while the old sheet is still in
    // place. setStyleSheet replaces the whole sheet rather than adding to it.
    slider->setStyleSheet(kVerticalRules.arg(hex_color(rgb_tuple)));
}
