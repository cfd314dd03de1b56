// Values typed into the window's spin boxes: each arrives whole, when the user presses Enter
// or leaves the box, and runs one recomputation; box, slider and state then agree. And every
// box is wide enough to show its widest value.
#include "traced_window.h"

#include "FloatSlider.h"
#include "InputDialogGO.h"
#include "MainWindow.h"
#include "screens.h"
#include "spin_fit.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Return, the keypad's Enter, or leaving the box ends the typing.
enum class Finish { Enter, KeypadEnter, LeaveBox };

class TypedValues : public TracedWindowTest {
protected:
    void SetUp() override
    {
        TracedWindowTest::SetUp();
        MainWindow::update_param_probe = [this](const QString& key, double value) { reports.emplace_back(key, value); };
    }
    void TearDown() override
    {
        MainWindow::update_param_probe = nullptr;
        TracedWindowTest::TearDown();
    }

    void start(MainWindow& w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
    }

    // The started window on the Center tab, where C is a gray ink of "per channel map"
    // between the nodes left and right; its centre 48.9.
    FloatSliderWithSpin* startOnCenterOfC(MainWindow& w, double left, double right)
    {
        w.method = QStringLiteral("per channel map");
        w.ch_C.gray = true;
        w.set_slider_visibility();
        start(w);
        w.tab_widget->setCurrentIndex(2);
        FloatSliderWithSpin* center = w.sliders.at("center").at("C_center").data();
        EXPECT_TRUE(center->spin->isVisible());
        placeC(w, left, right);
        return center;
    }
    static void placeC(MainWindow& w, double left, double right)
    {
        w.ch_C.left = left;
        w.ch_C.center = 48.9;
        w.ch_C.right = right;
        w.sync_sliders_from_arrays_safe();
    }

    // Types `text` over the box's whole text, as a user who selected and deleted it, and
    // finishes.
    void type(MainWindow& w, QDoubleSpinBox* box, const QString& text, Finish finish)
    {
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        box->selectAll();
        reports.clear();
        trace::start();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        EXPECT_EQ(box->text(), text);
        if (finish == Finish::Enter)
            QTest::keyClick(box, Qt::Key_Return);
        else if (finish == Finish::KeypadEnter)
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        else
            w.toggle_tool->setFocus();
        QApplication::processEvents();
        trace::stop();
    }

    // The handler calls that the typing made, outside any other handler.
    static QStringList handlerCalls(const QString& handler)
    {
        QStringList out;
        for (const QString& call : topLevel())
            if (call.startsWith(handler + "("))
                out << call;
        return out;
    }

    std::vector<std::pair<QString, double>> reports;  // update_param's calls
};

TEST_F(TypedValues, ACenterValueArrivesWholeAndIsClampedOnce)
{
    MainWindow w;
    FloatSliderWithSpin* center = startOnCenterOfC(w, 18.4, 80);

    struct Case {
        const char* typed;
        double left, right;
        Finish finish;
        double node;  // the centre stored, shown by the box and the slider
    };
    const Case cases[] = {
        {"55", 18.4, 80, Finish::Enter, 55},       // "5" alone would be clamped to 18.5
        {"40", 40.5, 80, Finish::LeaveBox, 40.6},  // at or below left: left + 0.1
        {"95", 18.4, 80, Finish::Enter, 79.9},     // at or above right: right - 0.1
        {"95", 18.4, 80.04, Finish::Enter, 79.9},  // 79.94 cannot be shown: the nearest that can
        {"95", 18.4, 80.08, Finish::Enter, 79.9},  // 79.98 would show as 80.0: one box step further
        {"10", 18.43, 80, Finish::Enter, 18.6},    // 18.53 likewise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " between " + std::to_string(c.left) + " and " + std::to_string(c.right));
        placeC(w, c.left, c.right);
        type(w, center->spin, c.typed, c.finish);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, "C_center");
        EXPECT_DOUBLE_EQ(reports[0].second, QString(c.typed).toDouble());
        EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
        EXPECT_DOUBLE_EQ(w.ch_C.center, c.node);
        EXPECT_DOUBLE_EQ(w.params.at("C_center"), c.node);
        EXPECT_DOUBLE_EQ(center->value(), c.node);
        EXPECT_EQ(center->spin->text(), QString::number(c.node, 'f', 1));
        EXPECT_EQ(center->slider->value(), qRound(c.node * 10));
    }
}

TEST_F(TypedValues, TheBlackPointArrivesWholeAndIsClampedOnce)
{
    MainWindow w;
    start(w);
    struct Case {
        double paper;
        const char* typed;
        Finish finish;
        double black;  // the black point stored and shown
    };
    const Case cases[] = {
        {95, "40", Finish::Enter, 40},
        {95, "12.5", Finish::LeaveBox, 12.5},
        {95, "97.3", Finish::Enter, 94.9},    // 94.99 would show as 95.0, the paper white
        {95, "95", Finish::Enter, 94.9},
        {95.24, "99", Finish::Enter, 95.2},   // 95.23 shows as 95.2, below the paper white
        {95.27, "99", Finish::LeaveBox, 95.2},  // 95.26 would show as 95.3, above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " below " + std::to_string(c.paper));
        w.ELmin->setValue(20);
        w.L_pap = c.paper;
        type(w, w.ELmin, c.typed, c.finish);
        EXPECT_EQ(handlerCalls("update_Lmin_spin"), QStringList{"update_Lmin_spin(" + QString(c.typed) + ")"});
        EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
        EXPECT_DOUBLE_EQ(w.L_min, c.black);
        EXPECT_DOUBLE_EQ(w.ELmin->value(), c.black);
        EXPECT_EQ(w.ELmin->text(), QString::number(c.black, 'f', 1));
        EXPECT_DOUBLE_EQ(w.L_pap, c.paper);
    }

    // The paper white likewise stays above the black point, on a value its box shows.
    w.ELpap->setValue(95);
    w.ELmin->setValue(20);
    type(w, w.ELpap, "10", Finish::Enter);
    EXPECT_EQ(handlerCalls("update_Lpap_spin"), QStringList{"update_Lpap_spin(10)"});
    EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
    EXPECT_DOUBLE_EQ(w.L_pap, 20.1);
    EXPECT_EQ(w.ELpap->text(), "20.1");
}

TEST_F(TypedValues, TheInkLoadArrivesWhole)
{
    MainWindow w;
    w.method = QStringLiteral("auto");
    w.set_slider_visibility();
    start(w);
    w.tab_widget->setCurrentIndex(0);
    ASSERT_TRUE(w.E_inkload->isVisible());
    ASSERT_EQ(w.inkload, 20);
    for (const auto& [typed, finish] : {std::pair{"25", Finish::Enter}, {"18", Finish::LeaveBox}}) {
        SCOPED_TRACE(typed);
        type(w, w.E_inkload, typed, finish);
        EXPECT_EQ(handlerCalls("update_inkload_spin"), QStringList{"update_inkload_spin(" + QString(typed) + ")"});
        EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
        EXPECT_EQ(w.inkload, QString(typed).toDouble());
        EXPECT_EQ(w.E_inkload->text(), typed);
    }
}

// A value typed outside a box's range arrives as the nearest value of the range: not as the
// shorter number that a refused last keystroke would leave, nor as the value the box had.
// Then the window's own rules apply, and box and state agree. A text that is no number
// leaves everything as it was.
TEST_F(TypedValues, AValueOutsideTheRangeArrivesAsItsNearestValue)
{
    MainWindow w;
    w.method = QStringLiteral("auto");
    w.set_slider_visibility();
    start(w);
    w.tab_widget->setCurrentIndex(0);
    ASSERT_TRUE(w.E_inkload->isVisible());
    w.target = QStringLiteral("gamma");  // where the gamma counts
    struct Case {
        QPointer<QDoubleSpinBox> MainWindow::*box;
        const char* handler;
        double WorkingState::*state;
        double before;
        const char* typed;
        Finish finish;
        std::optional<double> arrives;  // the handler's value; none: no handler runs
        double applied;  // the state's value, which the box shows
    };
    const Case cases[] = {
        // More ink than the example inks take: stored all the same, and the message panel
        // says why the curves stay as they were.
        {&MainWindow::E_inkload, "update_inkload_spin", &WorkingState::inkload, 20, "250", Finish::Enter, 200, 200},
        {&MainWindow::E_inkload, "update_inkload_spin", &WorkingState::inkload, 20, "250", Finish::KeypadEnter, 200,
         200},
        {&MainWindow::E_inkload, "update_inkload_spin", &WorkingState::inkload, 20, "0", Finish::LeaveBox, 1, 1},
        {&MainWindow::E_inkload, "update_inkload_spin", &WorkingState::inkload, 20, "-5", Finish::Enter, 1, 1},
        {&MainWindow::E_inkload, "update_inkload_spin", &WorkingState::inkload, 20, "25.7", Finish::Enter, 26, 26},
        {&MainWindow::E_inkload, "update_inkload_spin", &WorkingState::inkload, 20, "-", Finish::Enter, {}, 20},
        {&MainWindow::E_inkload, "update_inkload_spin", &WorkingState::inkload, 20, "", Finish::LeaveBox, {}, 20},
        {&MainWindow::ELpap, "update_Lpap_spin", &WorkingState::L_pap, 95, "150", Finish::Enter, 100, 100},
        // The nearest value of the range, 100.0, lies above the paper white of 95: the black
        // point's own rule puts it just below.
        {&MainWindow::ELmin, "update_Lmin_spin", &WorkingState::L_min, 15, "150", Finish::Enter, 100, 94.9},
        {&MainWindow::EGamma, "update_PercentGamma_spin", &WorkingState::Gamma, 1.6, "0.5", Finish::Enter, 1, 1},
        {&MainWindow::EGamma, "update_PercentGamma_spin", &WorkingState::Gamma, 1.6, "0.5", Finish::KeypadEnter, 1, 1},
        {&MainWindow::EGamma, "update_PercentGamma_spin", &WorkingState::Gamma, 1.6, "3", Finish::LeaveBox, 2.4, 2.4},
        {&MainWindow::EGamma, "update_PercentGamma_spin", &WorkingState::Gamma, 1.6, "1.666", Finish::Enter, 1.67,
         1.67},
    };
    for (const Case& c : cases) {
        QDoubleSpinBox* box = (w.*c.box).data();
        static const char* const ends[] = {"Return", "keypad Enter", "leaving the box"};
        SCOPED_TRACE(std::string(c.handler) + " \"" + c.typed + "\", " + ends[int(c.finish)]);
        w.ELpap->setValue(95);
        w.ELmin->setValue(15);  // room for an Ink Load of 200
        box->setValue(c.before);
        ASSERT_DOUBLE_EQ(w.*c.state, c.before);
        type(w, box, c.typed, c.finish);
        QStringList calls;
        if (c.arrives)
            calls << QString("%1(%2)").arg(c.handler, QString::number(*c.arrives, 'g', 10));
        EXPECT_EQ(handlerCalls(c.handler), calls);
        EXPECT_DOUBLE_EQ(w.*c.state, c.applied);
        EXPECT_DOUBLE_EQ(box->value(), c.applied);
        EXPECT_EQ(box->text(), QString::number(c.applied, 'f', box->decimals()));
    }
}

// On a slider tab the slider follows the box to the nearest value of the range.
TEST_F(TypedValues, ASliderFollowsATypedValueToTheEndOfItsRange)
{
    MainWindow w;
    w.method = QStringLiteral("free design");
    w.ch_C.gray = true;
    w.set_slider_visibility();
    start(w);
    int amplitudeTab = -1;
    for (int tab = 0; tab < w.tab_widget->count(); ++tab)
        if (w.tab_widget->tabText(tab) == QLatin1String("Amplitude"))
            amplitudeTab = tab;
    ASSERT_GE(amplitudeTab, 0);
    w.tab_widget->setCurrentIndex(amplitudeTab);
    FloatSliderWithSpin* amplitude = w.sliders.at("amplitude").at("C_amplitude").data();
    ASSERT_TRUE(amplitude->spin->isVisible());
    for (const auto& [typed, finish, applied] :
         {std::tuple{"150", Finish::Enter, 100.0}, {"-2", Finish::LeaveBox, 0.0}}) {
        SCOPED_TRACE(typed);
        amplitude->setValue(50);
        type(w, amplitude->spin, typed, finish);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, "C_amplitude");
        EXPECT_DOUBLE_EQ(reports[0].second, applied);
        EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
        EXPECT_DOUBLE_EQ(w.ch_C.amplitude, applied);
        EXPECT_DOUBLE_EQ(w.params.at("C_amplitude"), applied);
        EXPECT_EQ(amplitude->spin->text(), QString::number(applied, 'f', 1));
        EXPECT_EQ(amplitude->slider->value(), qRound(applied * 10));
    }
}

// Typing changes nothing until it ends, in every box of the window, the slider boxes and the
// gloss-optimizer dialog's amount included; arrows still step at once.
TEST_F(TypedValues, NoBoxTakesAValueKeystrokeByKeystroke)
{
    MainWindow w;
    const auto boxes = w.findChildren<QDoubleSpinBox*>();
    EXPECT_GT(boxes.size(), 100);
    for (const QDoubleSpinBox* box : boxes)
        EXPECT_FALSE(box->keyboardTracking()) << box->parentWidget()->metaObject()->className();
    InputDialog_GO dialog("P900", {"K", "LLK"});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.second_input->keyboardTracking());
    EXPECT_EQ(cutValue(*dialog.second_input), "");
    dialog.hide();

    FloatSliderWithSpin* center = startOnCenterOfC(w, 18.4, 80);
    center->spin->setFocus();
    reports.clear();
    trace::start();
    QTest::keyClick(center->spin, Qt::Key_Up);
    trace::stop();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0].second, 49);
    EXPECT_DOUBLE_EQ(w.ch_C.center, 49);
    EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
}

// Every box of the window, the slider boxes and the gloss-optimizer dialog's amount included,
// takes every keystroke of a number beyond its range.
TEST_F(TypedValues, EveryBoxTakesANumberBeyondItsRangeToItsEnd)
{
    MainWindow w;
    InputDialog_GO dialog("P900", {"K", "LLK"});
    QList<QDoubleSpinBox*> boxes = w.findChildren<QDoubleSpinBox*>();
    boxes << dialog.second_input;
    for (QDoubleSpinBox* box : boxes) {
        if (!box->isEnabled() || box->isReadOnly())
            continue;  // the CORR column and the toner at K=0 take no typing
        const QString beyond = QString::number(10 * box->maximum() + 1, 'f', 0);
        box->selectAll();
        QTest::keyClicks(box, beyond);
        EXPECT_EQ(box->text(), beyond) << box->parentWidget()->metaObject()->className();
        box->setValue(box->value());  // the typed text is dropped
    }
}

// The curves the window holds: the target, every channel's ink and the total.
struct Curves {
    Curve target, total;
    std::vector<Curve> inks;
    explicit Curves(const MainWindow& w) : target(w.L_tar), total(w.ink_amount_all)
    {
        for (const Kanal* ch : w.ac)
            inks.push_back(ch->hasAmount ? ch->amount : Curve::Zero());
    }
    bool operator==(const Curves& o) const
    {
        return (target == o.target).all() && (total == o.total).all() && inks.size() == o.inks.size() &&
               std::equal(inks.begin(), inks.end(), o.inks.begin(), [](const Curve& a, const Curve& b) {
                   return (a == b).all();
               });
    }
};

void chooseTarget(MainWindow& w, const QString& target)
{
    const int index = w.Etarget->findText(target);
    ASSERT_GE(index, 0);
    w.Etarget->setCurrentIndex(index);
    Q_EMIT w.Etarget->activated(index);
}

// Gamma shapes the gamma target only. Typed while another target is in force, it is kept,
// shown, saved with the preset and used once the gamma target is chosen; nothing is
// recomputed before.
TEST_F(TypedValues, AGammaTypedUnderAnotherTargetIsKeptForTheGammaTarget)
{
    // The shipped preset's gamma target at t = K/100 = 0.6 (level 153): L_min + (L_pap -
    // L_min)(1 - t)^(1 + (Gamma - 1) t^2).
    const auto gammaTarget = [](double gamma) { return 6.6 + 89.8 * std::pow(0.4, 1.0 + (gamma - 1.0) * 0.36); };
    const struct {
        const char* typed;
        double gamma;  // the box's range holds it, 1.0 to 2.4
        const char* shown;
    } cases[] = {{"1.2", 1.2, "1.20"}, {"0.5", 1.0, "1.00"}, {"2.25", 2.25, "2.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Where the gamma target is in force when the value is typed.
        MainWindow typedUnderGamma;
        start(typedUnderGamma);
        chooseTarget(typedUnderGamma, "gamma");
        type(typedUnderGamma, typedUnderGamma.EGamma, c.typed, Finish::Enter);
        ASSERT_DOUBLE_EQ(typedUnderGamma.Gamma, c.gamma);

        MainWindow w;
        start(w);
        ASSERT_EQ(w.target, "linear");
        const Curves linear(w);
        type(w, w.EGamma, c.typed, Finish::Enter);
        EXPECT_DOUBLE_EQ(w.Gamma, c.gamma);
        EXPECT_EQ(w.EGamma->text().toStdString(), c.shown);
        EXPECT_EQ(handlerCalls("update_PercentGamma_spin").size(), 1);
        EXPECT_EQ(trace::count("recalculate_and_plot"), 0);
        EXPECT_EQ(trace::count("makeTarget"), 0);
        EXPECT_TRUE(Curves(w) == linear) << "nothing recomputed while the target is linear";
        if (&c == cases)
            saveGrab(&w, QStringLiteral("window_gamma_typed_under_linear"));

        chooseTarget(w, "gamma");
        EXPECT_DOUBLE_EQ(w.Gamma, c.gamma);
        EXPECT_EQ(w.EGamma->text().toStdString(), c.shown);
        EXPECT_NEAR(w.L_tar[153], gammaTarget(c.gamma), 1e-9);
        EXPECT_TRUE(Curves(w) == Curves(typedUnderGamma)) << "the curves of the typed gamma";
        EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR")) << w.messageBox->toPlainText().toStdString();
    }
}

TEST_F(TypedValues, AGammaTypedUnderAnotherTargetIsSavedWithThePreset)
{
    const QString path = dir.filePath("set/gamma kept.set");
    {
        MainWindow w;
        start(w);
        type(w, w.EGamma, "1.2", Finish::Enter);
        dlg.saveAnswers = {path};
        w.SavePresetsButton->click();
        ASSERT_TRUE(QFileInfo::exists(path)) << w.messageBox->toPlainText().toStdString();
    }
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(saved.readAll()).object();
    EXPECT_EQ(o["target"].toString(), "linear");
    EXPECT_EQ(o["Gamma"].toDouble(), 1.2);

    MainWindow w;
    start(w);
    dlg.openAnswers = {path};
    w.LoadPresetsButton->click();
    EXPECT_EQ(w.target, "linear");
    EXPECT_DOUBLE_EQ(w.Gamma, 1.2);
    EXPECT_EQ(w.EGamma->text(), "1.20");
    chooseTarget(w, "gamma");
    EXPECT_NEAR(w.L_tar[153], 6.6 + 89.8 * std::pow(0.4, 1.072), 1e-9);
}

// Reset returns the gamma to the reference only where it shaped the curves: a gamma typed
// while another target is in force shapes none there, and Reset keeps it.
TEST_F(TypedValues, ResetKeepsAGammaTypedUnderAnotherTarget)
{
    const struct {
        const char* target;
        double afterReset;
    } cases[] = {{"linear", 1.2}, {"custom", 1.2}, {"gamma", 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        MainWindow w;
        start(w);
        chooseTarget(w, c.target);
        const Curves reference(w);
        type(w, w.EGamma, "1.2", Finish::Enter);
        w.ELpap->setValue(90.0);  // something Reset puts back
        w.reset_button->click();
        EXPECT_DOUBLE_EQ(w.Gamma, c.afterReset);
        EXPECT_DOUBLE_EQ(w.EGamma->value(), c.afterReset);
        EXPECT_DOUBLE_EQ(w.L_pap, 96.4);
        EXPECT_TRUE(Curves(w) == reference) << "the curves of the reference";
    }
}

// At 1366x768 every box of the Ink tab and of the slider tabs shows its widest value whole:
// with "auto" (Ink Load and Ink Overlap shown) and with "free design" (most sliders shown).
TEST_F(TypedValues, EveryBoxShowsItsWholeValueAt1366x768)
{
    MainWindow w;
    w.target = QStringLiteral("custom");
    w.Toner = 1;
    w.Gloss = 1;
    start(w);
    w.resize(1366, 768);
    int checked = 0;
    for (const char* method : {"auto", "free design"}) {
        w.method = QLatin1String(method);
        w.set_slider_visibility();
        QApplication::processEvents();
        for (int tab = 0; tab < w.tab_widget->count(); ++tab) {
            w.tab_widget->setCurrentIndex(tab);
            QApplication::processEvents();
            const QString title = w.tab_widget->tabText(tab);
            if (w.method == QLatin1String("auto") && tab == 0)
                saveGrab(w.tab_widget, QStringLiteral("ink_tab_1366x768"));
            else if (w.method == QLatin1String("free design") && title == QLatin1String("Amplitude"))
                saveGrab(w.tab_widget, QStringLiteral("amplitude_tab_1366x768"));
            for (const QDoubleSpinBox* box : w.tab_widget->widget(tab)->findChildren<QDoubleSpinBox*>()) {
                if (!box->isVisible())
                    continue;
                ++checked;
                const auto* owner = qobject_cast<const FloatSliderWithSpin*>(box->parentWidget());
                EXPECT_EQ(cutValue(*box), "") << method << ", " << title.toStdString() << " "
                                              << (owner ? owner->label->text().toStdString() : "box");
            }
        }
    }
    EXPECT_GT(checked, 60);
    // The Settings area's boxes too.
    for (const QDoubleSpinBox* box : {w.ELpap.data(), w.ELmin.data(), w.EGamma.data(), w.Slope.data(),
                                      w.Cutoff.data(), w.ESmoothingSpan.data()})
        EXPECT_EQ(cutValue(*box), "");
    saveGrab(&w, QStringLiteral("window_1366x768"));
}

}  // namespace
