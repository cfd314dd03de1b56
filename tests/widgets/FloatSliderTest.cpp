#include "FloatSlider.h"
#include "SpinBoxes.h"
#include "spin_fit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Qt's warnings (a style sheet it cannot parse, a failed callback) land here.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << msg;
}

class QtApp : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "sliders_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtApp);

using Reports = std::vector<double>;

// Both classes, so that every table runs on the twins alike.
std::unique_ptr<FloatSliderWithSpin> make(bool vertical, double minimum, double maximum,
                                          double step, double initial,
                                          std::function<void(double)> cb = {},
                                          const SliderColor& color = {}) {
    if (vertical)
        return std::make_unique<FloatSliderWithSpinV>("x", minimum, maximum, step, initial,
                                                      std::move(cb), color);
    return std::make_unique<FloatSliderWithSpinH>("x", minimum, maximum, step, initial,
                                                  std::move(cb), color);
}

// A style sheet as selector -> its declarations, blanks around each trimmed.
QMap<QString, QStringList> rules(const QString& sheet) {
    QMap<QString, QStringList> out;
    for (const QString& chunk : sheet.split('}', Qt::SkipEmptyParts)) {
        const qsizetype brace = chunk.indexOf('{');
        if (brace < 0) continue;
        QStringList decls;
        for (const QString& d : chunk.mid(brace + 1).split(';', Qt::SkipEmptyParts))
            if (!d.trimmed().isEmpty()) decls << d.trimmed();
        out.insert(chunk.left(brace).trimmed(), decls);
    }
    return out;
}

// ---- scale, ticks, decimals ----

struct ScaleCase {
    double minimum, maximum, step;
    int factor, first, last, tick, decimals;
};

TEST(FloatSlider, ScaleTicksAndDecimalsFollowStepAndRange) {
    const ScaleCase cases[] = {
        {0, 100, 0.1, 10, 0, 1000, 100, 1},  // left, center, amplitude, custom
        {0, 120, 0.1, 10, 0, 1200, 120, 1},  // right
        {0, 20, 0.1, 10, 0, 200, 20, 1},     // power
        {0, 50, 0.1, 10, 0, 500, 50, 1},     // toner
        {1, 15, 0.1, 10, 10, 150, 14, 1},    // gloss shape
        {0, 20, 1, 1, 0, 20, 2, 1},          // GO(K=100)
        {0, 100, 1, 1, 0, 100, 10, 1},       // GO(K=0)
        {0, 1.9, 0.1, 10, 0, 19, 1, 1},      // under 20 positions
        {0, 1, 0.1, 10, 0, 10, 1, 1},        // the defaults
        {0, 10, 0.25, 4, 0, 40, 4, 2},
        {0, 10, 0.3, 3, 0, 30, 3, 1},
        {0, 1, 0.01, 100, 0, 100, 10, 2},
        {0, 10, 0.5, 2, 0, 20, 2, 1},
        {-5, 5, 0.1, 10, -50, 50, 10, 1},
    };
    for (bool vertical : {false, true})
        for (const ScaleCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (vertical ? "V " : "H ") << c.minimum << ".."
                                            << c.maximum << " step " << c.step);
            auto w = make(vertical, c.minimum, c.maximum, c.step, 0);
            EXPECT_EQ(w->factor, c.factor);
            EXPECT_EQ(w->slider->minimum(), c.first);
            EXPECT_EQ(w->slider->maximum(), c.last);
            EXPECT_EQ(w->slider->tickInterval(), c.tick);
            EXPECT_EQ(w->spin->decimals(), c.decimals);
            EXPECT_DOUBLE_EQ(w->spin->singleStep(), c.step);
            EXPECT_DOUBLE_EQ(w->spin->minimum(), c.minimum);
            EXPECT_DOUBLE_EQ(w->spin->maximum(), c.maximum);
        }
    EXPECT_EQ(slider_scale::decimals(0.00001), 5);  // fixed text, not "1e-05"
}

TEST(FloatSlider, BuildsLabelSliderSpinInOrderWithDefaults) {
    const FloatSliderWithSpinH h;
    const FloatSliderWithSpinV v;
    for (const FloatSliderWithSpin* w : {static_cast<const FloatSliderWithSpin*>(&h),
                                         static_cast<const FloatSliderWithSpin*>(&v)}) {
        const bool vertical = w == &v;
        SCOPED_TRACE(vertical ? "V" : "H");
        EXPECT_EQ(w->label->text(), "Value:");
        EXPECT_EQ(w->value(), 0.0);
        EXPECT_EQ(w->slider->orientation(), vertical ? Qt::Vertical : Qt::Horizontal);
        EXPECT_EQ(w->slider->tickPosition(), QSlider::TicksBelow);
        EXPECT_EQ(w->spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_EQ(w->spin->maximumWidth(), widestValueWidth(*w->spin));
        EXPECT_EQ(w->spin->minimumWidth(), w->spin->maximumWidth());
        EXPECT_FALSE(w->spin->keyboardTracking());

        auto* layout = qobject_cast<QBoxLayout*>(w->layout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->direction(), vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        ASSERT_EQ(layout->count(), 3);
        EXPECT_EQ(layout->itemAt(0)->widget(), w->label);
        EXPECT_EQ(layout->itemAt(1)->widget(), w->slider);
        EXPECT_EQ(layout->itemAt(2)->widget(), w->spin);
    }
}

// ---- reports ----

TEST(FloatSlider, ConstructionReportsNothing) {
    for (bool vertical : {false, true})
        for (double initial : {0.0, 37.5, 150.0, -3.0}) {
            Reports got;
            auto w = make(vertical, 0, 100, 0.1, initial, [&](double v) { got.push_back(v); });
            EXPECT_TRUE(got.empty()) << initial;
        }
}

struct SetValueCase {
    double minimum, maximum, step, initial, val;
    Reports reports;
    double spin;
    int position;
};

TEST(FloatSlider, SetValueReportsTwoOrThreeTimes) {
    const SetValueCase cases[] = {
        // The spin box rounds to 12.3 and reports that first; then 12.34 twice.
        {0, 100, 0.1, 0, 12.34, {12.3, 12.34, 12.34}, 12.3, 123},
        // Beyond the range: both widgets clamp, the value itself is reported twice.
        {0, 100, 0.1, 0, 150, {100, 150, 150}, 100, 1000},
        {0, 100, 0.1, 100, 150, {150, 150}, 100, 1000},
        {0, 100, 0.1, 0, -5, {-5, -5}, 0, 0},
        // The spin box already shows the value: exactly two reports.
        {0, 100, 0.1, 50, 50, {50, 50}, 50, 500},
        {0, 100, 0.1, 12.3, 12.34, {12.34, 12.34}, 12.3, 123},
        {0, 100, 1, 0, 60, {60, 60, 60}, 60, 60},
        {1, 15, 0.1, 1, 2.56, {2.6, 2.56, 2.56}, 2.6, 25},
    };
    for (bool vertical : {false, true})
        for (const SetValueCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (vertical ? "V " : "H ") << c.initial << " -> "
                                            << c.val);
            Reports got;
            auto w = make(vertical, c.minimum, c.maximum, c.step, c.initial,
                          [&](double v) { got.push_back(v); });
            w->setValue(c.val);
            ASSERT_EQ(got.size(), c.reports.size());
            for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.reports[i]) << i;
            // The last two reports are the value itself, neither rounded nor clamped.
            EXPECT_EQ(got.back(), c.val);
            EXPECT_DOUBLE_EQ(w->value(), c.spin);
            EXPECT_EQ(w->slider->value(), c.position);
        }
}

TEST(FloatSlider, WholeStepShowsOneDecimal) {
    FloatSliderWithSpinV w("GO(K=0)", 0, 100, 1, 0);
    w.setValue(60);
    EXPECT_EQ(w.spin->text(), "60.0");
}

TEST(FloatSlider, SetValueSilentTruncatesTheSliderAndReportsNothing) {
    struct Case {
        double val;
        int position;
        double spin;
    };
    const Case cases[] = {{12.37, 123, 12.4}, {150, 1000, 100}, {-1, 0, 0}, {99.99, 999, 100}};
    for (bool vertical : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (vertical ? "V " : "H ") << c.val);
            Reports got;
            auto w = make(vertical, 0, 100, 0.1, 50, [&](double v) { got.push_back(v); });
            w->setValueSilent(c.val);
            EXPECT_EQ(w->slider->value(), c.position);
            EXPECT_DOUBLE_EQ(w->value(), c.spin);
            EXPECT_TRUE(got.empty());
            // Signals are live again afterwards.
            w->slider->setValue(505);
            EXPECT_EQ(got, Reports{50.5});
        }
}

// ---- the user's moves ----

TEST(FloatSlider, UserMovesFollowEachOtherAndReport) {
    Reports got;
    FloatSliderWithSpinH w("K", 0, 100, 0.1, 50.4, [&](double v) { got.push_back(v); });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // One step of the handle from 504 to 505 reports the exact quotient.
    w.slider->setFocus();
    QTest::keyClick(w.slider, Qt::Key_Right);
    EXPECT_EQ(w.slider->value(), 505);
    EXPECT_DOUBLE_EQ(w.value(), 50.5);
    EXPECT_EQ(got, Reports{50.5});

    // A typed value arrives whole, when Enter is pressed: no report on the way, and the
    // slider waits for it too.
    got.clear();
    w.spin->setFocus();
    w.spin->selectAll();
    QTest::keyClicks(w.spin, "60.5");
    EXPECT_EQ(got, Reports{});
    EXPECT_EQ(w.slider->value(), 505);
    QTest::keyClick(w.spin, Qt::Key_Return);
    EXPECT_EQ(got, Reports{60.5});
    EXPECT_EQ(w.slider->value(), 605);

    // The arrow keys step the box at once.
    got.clear();
    QTest::keyClick(w.spin, Qt::Key_Up);
    EXPECT_EQ(got, Reports{60.6});
    EXPECT_EQ(w.slider->value(), 606);
}

// A drag of the handle is held from the press to the release, and reports its values on the
// way; a key is no drag.
TEST(FloatSlider, ADragOfTheHandleIsHeldFromThePressToTheRelease) {
    Reports got;
    std::vector<std::pair<bool, bool>> holds;  // what on_hold was told, and held() then
    FloatSliderWithSpinH w("K", 0, 100, 0.1, 50, [&](double v) { got.push_back(v); });
    w.on_hold = [&](bool held) { holds.emplace_back(held, w.held()); };
    w.resize(400, 40);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    const QPoint handle = w.slider->rect().center();  // 50 of 0..100
    QTest::mousePress(w.slider, Qt::LeftButton, {}, handle);
    EXPECT_TRUE(w.held());
    QTest::mouseMove(w.slider, handle + QPoint(40, 0));
    QTest::mouseMove(w.slider, handle + QPoint(80, 0));
    EXPECT_TRUE(w.held());
    EXPECT_EQ(got.size(), 2u);
    EXPECT_GT(w.value(), 50);
    QTest::mouseRelease(w.slider, Qt::LeftButton, {}, handle + QPoint(80, 0));
    EXPECT_FALSE(w.held());
    EXPECT_EQ(holds, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));

    holds.clear();
    w.slider->setFocus();
    QTest::keyClick(w.slider, Qt::Key_Right);
    EXPECT_TRUE(holds.empty());
    EXPECT_EQ(got.size(), 3u);
}

// Typing "5" then "5" into a box of 30..90 would take 5 (clamped to 30) on the first key.
TEST(FloatSlider, ATypedValueArrivesWholeWhenTheBoxIsLeft) {
    Reports got;
    QWidget top;
    auto* layout = new QHBoxLayout(&top);
    auto* w = new FloatSliderWithSpinH("C", 30, 90, 0.1, 48.9, [&](double v) { got.push_back(v); });
    auto* other = new QLineEdit;
    layout->addWidget(w);
    layout->addWidget(other);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    EXPECT_FALSE(w->spin->keyboardTracking());

    w->spin->setFocus();
    w->spin->selectAll();
    QTest::keyClicks(w->spin, "55");
    EXPECT_EQ(got, Reports{});
    EXPECT_EQ(w->spin->text(), "55");
    other->setFocus();
    EXPECT_EQ(got, Reports{55});
    EXPECT_DOUBLE_EQ(w->value(), 55);
    EXPECT_EQ(w->slider->value(), 550);

    // The wheel over the focused box steps at once.
    got.clear();
    w->spin->setFocus();
    const QPointF at(w->spin->width() / 2.0, w->spin->height() / 2.0);
    QWheelEvent wheel(at, w->spin->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->spin, &wheel);
    EXPECT_EQ(got, Reports{55.1});
    EXPECT_EQ(w->slider->value(), 551);
}

TEST(FloatSlider, WithoutCallbackTheWidgetsStillFollowEachOther) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "V" : "H");
        auto w = make(vertical, 0, 100, 0.1, 0);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->slider->setValue(505);
        EXPECT_DOUBLE_EQ(w->value(), 50.5);
        w->spin->setFocus();
        w->spin->selectAll();
        QTest::keyClicks(w->spin, "12.7");
        QTest::keyClick(w->spin, Qt::Key_Enter);
        EXPECT_EQ(w->slider->value(), 127);
        w->setValue(33.3);
        EXPECT_EQ(w->slider->value(), 333);
    }
}

// A number typed outside the range, or with more decimals than the box shows, arrives as the
// nearest value the box allows: not as the shorter number a refused keystroke would leave,
// nor as the old value. A text that is no number leaves the value as it was.
TEST(FloatSlider, ATypedNumberArrivesAsTheNearestValueTheBoxAllows) {
    Reports got;
    QWidget top;
    auto* layout = new QHBoxLayout(&top);
    auto* w = new FloatSliderWithSpinH("C", 30, 90, 0.1, 48.9, [&](double v) { got.push_back(v); });
    auto* other = new QLineEdit;
    layout->addWidget(w);
    layout->addWidget(other);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));

    // Return, or the keypad's Enter, or leaving the box ends the typing.
    enum class End { Return, KeypadEnter, Leave };
    struct Case {
        const char* typed;
        End end;
        Reports reports;  // what the callback receives
        const char* shown;
        int position;  // the slider's
    };
    const Case cases[] = {
        {"150", End::Return, {90}, "90.0", 900},       // "15" alone fell back to 48.9
        {"150", End::KeypadEnter, {90}, "90.0", 900},
        {"5", End::Leave, {30}, "30.0", 300},          // fell back to 48.9
        {"-5", End::Return, {30}, "30.0", 300},        // the sign was refused: "5"
        {"-5", End::KeypadEnter, {30}, "30.0", 300},
        {"55.57", End::Return, {55.6}, "55.6", 556},    // the last digit was refused: 55.5
        {"55.57", End::KeypadEnter, {55.6}, "55.6", 556},
        {"48.94", End::Return, {}, "48.9", 489},       // the value it has
        {"", End::Return, {}, "48.9", 489},
        {"-", End::Leave, {}, "48.9", 489},
    };
    for (const Case& c : cases) {
        static const char* const ends[] = {"Return", "keypad Enter", "leaving the box"};
        SCOPED_TRACE(testing::Message() << '"' << c.typed << "\", " << ends[int(c.end)]);
        w->setValueSilent(48.9);
        got.clear();
        w->spin->setFocus();
        w->spin->selectAll();
        QTest::keyClick(w->spin, Qt::Key_Delete);
        QTest::keyClicks(w->spin, c.typed);
        EXPECT_EQ(w->spin->text(), c.typed);
        if (c.end == End::Return)
            QTest::keyClick(w->spin, Qt::Key_Return);
        else if (c.end == End::KeypadEnter)
            QTest::keyClick(w->spin, Qt::Key_Enter, Qt::KeypadModifier);
        else
            other->setFocus();
        EXPECT_EQ(got, c.reports);
        EXPECT_EQ(w->spin->text(), c.shown);
        EXPECT_EQ(w->slider->value(), c.position);
    }

    // A suffix stays where it is; the number before it is read.
    auto* percent = new QDoubleSpinBox;
    percent->setRange(0, 100);
    percent->setDecimals(1);
    percent->setSuffix(" %");
    percent->setValue(50);
    settleSpinBox(*percent);
    layout->addWidget(percent);
    percent->setFocus();
    percent->selectAll();
    QTest::keyClicks(percent, "150");
    EXPECT_EQ(percent->text(), "150 %");
    QTest::keyClick(percent, Qt::Key_Return);
    EXPECT_EQ(percent->value(), 100);
    EXPECT_EQ(percent->text(), "100.0 %");
}

// Every box shows its whole value: the callers' ranges, in the window's font and after a
// larger font arrives through a style sheet.
TEST(FloatSlider, TheBoxShowsItsWidestValueWhole) {
    QWidget top;
    top.setStyleSheet("QWidget { font-size: 13px; }");
    auto* layout = new QHBoxLayout(&top);
    std::vector<FloatSliderWithSpin*> all;
    for (const auto& [maximum, step] : {std::pair{100.0, 0.1}, {120.0, 0.1}, {20.0, 0.1}, {50.0, 0.1}, {20.0, 1.0}}) {
        all.push_back(new FloatSliderWithSpinV("K", 0, maximum, step, maximum));
        all.push_back(new FloatSliderWithSpinH("K", 0, maximum, step, maximum));
    }
    for (auto* w : all)
        layout->addWidget(w);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    for (const char* sheet : {"QWidget { font-size: 13px; }", "QWidget { font-size: 22px; }"}) {
        SCOPED_TRACE(sheet);
        top.setStyleSheet(sheet);
        QApplication::processEvents();
        for (auto* w : all)
            EXPECT_EQ(cutValue(*w->spin), "") << w->spin->maximum();
    }
}

// A value clamped beside its neighbour lands on one that the box shows, at least the gap away.
TEST(SpinBoxes, ClampedValuesLandOnValuesTheBoxShows) {
    struct Case {
        double neighbour, gap;
        int side;
        double expected;
    };
    const Case cases[] = {
        {95.0, 0.01, -1, 94.9},    // 94.99 would show as 95.0
        {95.24, 0.01, -1, 95.2},   // 95.23 shows as 95.2, still below
        {95.27, 0.01, -1, 95.2},   // 95.26 would show as 95.3, above
        {20.0, 0.01, +1, 20.1},
        {40.0, 0.1, -1, 39.9},     // on the grid already, whatever the sum's last bit
        {18.4, 0.1, +1, 18.5},
        {18.43, 0.1, +1, 18.6},    // 18.53 would show as 18.5, nearer than the gap
        {80.04, 0.1, -1, 79.9},    // 79.94 shows as 79.9, further than the gap
        {0.05, 0.1, -1, 0.05 - 0.1},  // nothing below 0.05 that the box shows: as it is
        {100.0, 0.1, +1, 100.0 + 0.1},
    };
    QDoubleSpinBox box;
    box.setRange(0, 100);
    box.setDecimals(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.neighbour << (c.side > 0 ? " + " : " - ") << c.gap);
        EXPECT_DOUBLE_EQ(showableBeside(box, c.neighbour, c.gap, c.side), c.expected);
    }
}

// ---- colours and style sheets ----

TEST(FloatSlider, HexColourOfAnRgbTriple) {
    struct Case {
        std::array<double, 3> rgb;
        const char* text;
    };
    const Case cases[] = {{{0.35, 0.6, 0.95}, "#5999F2"},
                          {{0.63, 0.63, 0.63}, "#A0A0A0"},
                          {{0.54, 0, 1}, "#8900FF"},
                          {{0, 0, 0}, "#000000"},
                          {{1, 1, 1}, "#FFFFFF"},
                          {{0.05, 0.01, 0.999}, "#0C02FE"}};
    for (const Case& c : cases) EXPECT_EQ(hex_color(c.rgb), c.text);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::array<double, 3> bad : {std::array<double, 3>{nan, 0, 0},
                                      std::array<double, 3>{0, -0.1, 0},
                                      std::array<double, 3>{0, 0, 1.01}})
        EXPECT_THROW(hex_color(bad), std::runtime_error);
}

using Rules = QMap<QString, QStringList>;

const Rules kSpinRules = {
    {"QDoubleSpinBox", {"background-color: rgb(220,220,230)"}},
    {"QDoubleSpinBox:hover", {"background-color: white", "color: black"}},
};

Rules horizontalRules(const QString& c) {
    return {
        {"QSlider::groove:horizontal", {"height: 6px", "background: lightgray", "border-radius: 3px"}},
        {"QSlider::handle:horizontal",
         {"background: " + c, "border: 1px solid gray", "width: 12px", "margin: -4px 0",
          "border-radius: 7px"}},
        {"QSlider::sub-page:horizontal", {"background: " + c, "border-radius: 3px"}},
        {"QSlider::tick:horizontal", {"background: black", "height: 10px"}},
    };
}

Rules verticalRules(const QString& c, bool tick) {
    Rules r = {
        {"QSlider::groove:vertical", {"width: 6px", "background: " + c, "border-radius: 3px"}},
        {"QSlider::handle:vertical",
         {"background: " + c, "border: 1px solid gray", "height: 12px", "margin: 0 -4px",
          "border-radius: 7px"}},
        {"QSlider::sub-page:vertical", {"background: lightgray", "border-radius: 3px"}},
    };
    if (tick) r.insert("QSlider::tick:vertical", {"background: black", "height: 10px"});
    return r;
}

TEST(FloatSlider, ColouredSheetsCarryTheColourTextUnchanged) {
    const FloatSliderWithSpinH h("C", 0, 100, 0.1, 0, {}, "rgb(90, 153, 242)");
    EXPECT_EQ(rules(h.slider->styleSheet()), horizontalRules("rgb(90, 153, 242)"));
    EXPECT_EQ(rules(h.spin->styleSheet()), kSpinRules);

    const FloatSliderWithSpinV v("K=0", 0, 100, 0.1, 0, {}, QStringLiteral("limegreen"));
    EXPECT_EQ(rules(v.slider->styleSheet()), verticalRules("limegreen", true));
    EXPECT_EQ(rules(v.spin->styleSheet()), kSpinRules);

    // An RGB triple is written like update_color writes it.
    const FloatSliderWithSpinV t("x", 0, 1, 0.1, 0, {},
                                 std::optional<std::array<double, 3>>({0.35, 0.6, 0.95}));
    EXPECT_EQ(rules(t.slider->styleSheet()), verticalRules("#5999F2", true));
}

TEST(FloatSlider, WithoutColourTheSliderHasNoSheetOfItsOwn) {
    const SliderColor none[] = {SliderColor(), SliderColor(""), SliderColor(std::nullopt),
                                SliderColor(std::optional<std::array<double, 3>>())};
    for (bool vertical : {false, true})
        for (const SliderColor& c : none) {
            auto w = make(vertical, 0, 100, 0.1, 0, {}, c);
            EXPECT_TRUE(w->slider->styleSheet().isEmpty());
            EXPECT_EQ(rules(w->spin->styleSheet()), kSpinRules);
        }
}

TEST(FloatSlider, UpdateColourRecoloursGrooveAndHandleAndDropsTheTicks) {
    FloatSliderWithSpinV v("K=10", 0, 50, 0.1, 0, {}, "rgb(160,160,160)");
    v.update_color({0.63, 0.63, 0.63});
    EXPECT_EQ(rules(v.slider->styleSheet()), verticalRules("#A0A0A0", false));
    // A slider built without a colour can be recoloured too.
    FloatSliderWithSpinV plain;
    plain.update_color({0.35, 0.6, 0.95});
    EXPECT_EQ(rules(plain.slider->styleSheet()), verticalRules("#5999F2", false));
    // A bad component leaves the sheet as it was.
    EXPECT_THROW(v.update_color({0.5, std::nan(""), 0.5}), std::runtime_error);
    EXPECT_EQ(rules(v.slider->styleSheet()), verticalRules("#A0A0A0", false));
}

QStringList sheetWarnings() {
    QStringList out;
    for (const QString& w : g_warnings)
        if (w.contains("stylesheet", Qt::CaseInsensitive) || w.contains("property", Qt::CaseInsensitive))
            out << w;
    return out;
}

TEST(FloatSlider, QtAcceptsEverySheet) {
    g_warnings.clear();
    QWidget top;
    auto* layout = new QHBoxLayout(&top);
    layout->addWidget(new FloatSliderWithSpinH("C", 0, 100, 0.1, 40, {}, "rgb(90, 153, 242)"));
    auto* v = new FloatSliderWithSpinV("Shape", 1, 15, 0.1, 3, {}, "rgb(0,0,0)");
    layout->addWidget(v);
    layout->addWidget(new FloatSliderWithSpinV("K=0", 0, 100, 0.1, 50, {}, "limegreen"));
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    top.grab();
    v->update_color({0.54, 0, 1});
    top.grab();
    EXPECT_EQ(sheetWarnings(), QStringList()) << g_warnings.join('\n').toStdString();

    // The detector itself: a broken sheet is noticed.
    g_warnings.clear();
    auto* broken = new QSlider;
    broken->setStyleSheet("QSlider::groove { background: red;");
    layout->addWidget(broken);
    top.grab();
    EXPECT_FALSE(sheetWarnings().isEmpty()) << g_warnings.join('\n').toStdString();
}

// ---- refusals and failing callbacks ----

TEST(FloatSlider, RefusesStepsOutsideZeroToOneAndNonFiniteNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double step : {0.0, -0.1, 1.5, 2.0, nan, inf, 1e-12}) {
        try {
            FloatSliderWithSpinH w("x", 0, 100, step, 0);
            ADD_FAILURE() << "step " << step << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("step"), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(FloatSliderWithSpinV("x", 0, 100, 1.0, 0));
    EXPECT_THROW(FloatSliderWithSpinV("x", nan, 100, 0.1, 0), std::runtime_error);
    EXPECT_THROW(FloatSliderWithSpinV("x", 0, inf, 0.1, 0), std::runtime_error);
    EXPECT_THROW(FloatSliderWithSpinV("x", 0, 100, 0.1, nan), std::runtime_error);

    // A non-finite value changes nothing and reports nothing.
    Reports got;
    FloatSliderWithSpinH w("x", 0, 100, 0.1, 20, [&](double v) { got.push_back(v); });
    for (double bad : {nan, inf, -inf}) {
        EXPECT_THROW(w.setValue(bad), std::runtime_error);
        EXPECT_THROW(w.setValueSilent(bad), std::runtime_error);
    }
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(w.value(), 20.0);
    EXPECT_EQ(w.slider->value(), 200);
    // A huge finite value clamps like any value beyond the range.
    w.setValueSilent(1e300);
    EXPECT_EQ(w.slider->value(), 1000);
    EXPECT_EQ(w.value(), 100.0);
}

TEST(FloatSlider, ACallbackErrorReachesTheCallerOfSetValue) {
    int calls = 0;
    bool fail = true;
    FloatSliderWithSpinV w("x", 0, 100, 0.1, 0, [&](double) {
        ++calls;
        if (fail) throw std::runtime_error("boom");
    });
    // The first report comes from the spin box's own signal; its error ends setValue there.
    try {
        w.setValue(12.34);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "boom");
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.slider->value(), 123);

    // A user's move whose callback fails is logged, not thrown through Qt.
    g_warnings.clear();
    w.slider->setValue(500);
    EXPECT_EQ(w.value(), 50.0);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].contains("boom"));

    // Nothing is left over: the next call works as usual.
    fail = false;
    calls = 0;
    w.setValue(70);
    EXPECT_EQ(calls, 3);
}

}  // namespace
