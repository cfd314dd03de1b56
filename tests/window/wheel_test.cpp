// The mouse wheel over the window's fields and plots: it scrolls the page unless a field has focus.
#include "traced_window.h"

#include "FloatSlider.h"
#include "MainWindow.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// One notch of the wheel, downwards, over the middle of `over`.
void wheelDown(QWidget* over)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &e);
}

// The first slider widget that a tab page shows enabled, with room to move either way; its
// tab is left current. The method "free design" shows the node and amplitude sliders.
FloatSliderWithSpin* movableSlider(MainWindow& w, int& tab)
{
    w.method = QStringLiteral("free design");
    w.set_slider_visibility();
    for (tab = 1; tab < w.tab_widget->count(); ++tab) {
        w.tab_widget->setCurrentIndex(tab);
        QApplication::processEvents();
        for (auto* s : w.tab_widget->widget(tab)->findChildren<FloatSliderWithSpin*>())
            if (s->isVisible() && s->isEnabled() && s->slider->value() > s->slider->minimum() &&
                s->slider->value() < s->slider->maximum())
                return s;
    }
    return nullptr;
}

class Wheel : public TracedWindowTest {
protected:
    // A started window smaller than its content, so that the page can scroll.
    void start(MainWindow& w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.plotshown == "shown_plot_ansatzfunctions"; }, 3000));
        w.resize(700, 450);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
        ASSERT_GT(w.scroll_area->verticalScrollBar()->maximum(), 0);
    }
};

TEST_F(Wheel, UnfocusedFieldScrollsThePageAndFocusedFieldChangesItsValue)
{
    MainWindow w;
    start(w);
    QScrollBar* page = w.scroll_area->verticalScrollBar();
    const auto onInkTab = [&](QWidget* field) {
        return [&w, field] {
            w.tab_widget->setCurrentIndex(0);
            return field;
        };
    };
    FloatSliderWithSpin* slider = nullptr;

    struct Case {
        const char* name;
        std::function<QWidget*()> show;  // brings the field on screen
        std::function<QString()> value;
    };
    const Case cases[] = {
        {"L_min", onInkTab(w.ELmin), [&] { return w.ELmin->text(); }},
        {"ink load", onInkTab(w.E_inkload), [&] { return w.E_inkload->text(); }},
        {"target", onInkTab(w.Etarget), [&] { return w.Etarget->currentText(); }},
        {"ink type", onInkTab(w.PK_MK_Box), [&] { return w.PK_MK_Box->currentText(); }},
        // Last: it shows the sliders of "free design".
        {"slider's field",
         [&]() -> QWidget* {
             int tab = 0;
             slider = movableSlider(w, tab);
             return slider ? slider->spin : nullptr;
         },
         [&] { return slider->spin->text(); }},
    };
    // The preset's L_min is the darkest its black reaches: one step down would be refused.
    w.ELmin->setValue(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* field = c.show();
        QApplication::processEvents();
        ASSERT_TRUE(field && field->isVisible() && field->isEnabled());
        w.toggle_tool->setFocus();
        ASSERT_FALSE(field->hasFocus());
        page->setValue(0);
        const QString before = c.value();

        trace::start();
        wheelDown(field);
        trace::stop();
        EXPECT_EQ(c.value(), before);
        EXPECT_EQ(trace::all(), QStringList());
        EXPECT_GT(page->value(), 0);

        // Once the field has focus the wheel is the field's own again.
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        const int scrolled = page->value();
        trace::start();
        wheelDown(field);
        trace::stop();
        EXPECT_NE(c.value(), before);
        EXPECT_TRUE(trace::all().contains("recalculate_and_plot")) << trace::all().join(", ").toStdString();
        EXPECT_EQ(page->value(), scrolled);
    }
}

// The plots take no wheel input: over either canvas the wheel scrolls the page, focused or not.
TEST_F(Wheel, WheelOverAPlotScrollsThePage)
{
    MainWindow w;
    start(w);
    QScrollBar* page = w.scroll_area->verticalScrollBar();
    const std::pair<const char*, QWidget*> canvases[] = {{"auxiliary plot", w.canvas2}, {"ink plot", w.canvas1}};
    for (const auto& [name, canvas] : canvases) {
        SCOPED_TRACE(name);
        for (const bool focused : {false, true}) {
            if (focused)
                canvas->setFocus();
            page->setValue(0);
            trace::start();
            wheelDown(canvas);
            trace::stop();
            EXPECT_GT(page->value(), 0) << (focused ? "focused" : "unfocused");
            EXPECT_EQ(trace::all(), QStringList());
        }
    }
}

// The sliders keep their wheel: it moves them whether or not they have focus.
TEST_F(Wheel, SlidersKeepTheirWheel)
{
    MainWindow w;
    start(w);
    int tab = 0;
    FloatSliderWithSpin* slider = movableSlider(w, tab);
    ASSERT_TRUE(slider);
    w.toggle_tool->setFocus();
    const int page = w.scroll_area->verticalScrollBar()->value();
    const int before = slider->slider->value();
    trace::start();
    wheelDown(slider->slider);
    trace::stop();
    EXPECT_NE(slider->slider->value(), before);
    EXPECT_TRUE(trace::all().contains("recalculate_and_plot"));
    EXPECT_EQ(w.scroll_area->verticalScrollBar()->value(), page);
}

// No field of the window takes focus from the wheel, neither itself nor through the line
// edit inside it: the user's wheel reaches that inner edit first.
TEST_F(Wheel, NoFieldTakesFocusFromTheWheel)
{
    MainWindow w;
    QList<QWidget*> fields;
    for (QAbstractSpinBox* box : w.content_widget->findChildren<QAbstractSpinBox*>())
        fields << box;
    for (QComboBox* box : w.content_widget->findChildren<QComboBox*>())
        fields << box;
    ASSERT_GT(fields.size(), 20);
    for (QWidget* field : fields) {
        EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus) << field->objectName().toStdString();
        for (QWidget* inner : field->findChildren<QWidget*>())
            EXPECT_NE(inner->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
    }
}

}  // namespace
