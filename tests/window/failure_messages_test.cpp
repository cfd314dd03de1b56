// Failures of the curve computation as the user meets them in the message panel.
#include "MainWindow.h"

#include "../reader/support.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

class FailureMessages : public WindowWithDialogs<ScriptedDialogs> {
protected:

    // The panel's error lines, in order.
    static QStringList errors(const MainWindow& w)
    {
        QStringList out;
        for (const QString& line : w.messageBox->toPlainText().split('\n'))
            if (line.startsWith("ERROR:"))
                out << line.trimmed();
        return out;
    }

    // Types `text` into a spin box as the user does: select all, then key by key, then Enter.
    // Types `text` into the box without confirming it.
    static void typeOnly(QDoubleSpinBox* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Types `text` and presses Return: a spin box takes a typed value then.
    static void type(QDoubleSpinBox* box, const QString& text)
    {
        typeOnly(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void enter(QDoubleSpinBox* box, const QString& text) { type(box, text); }

};

const QString kAnsatz = QStringLiteral(
    "ERROR: Cannot create the ansatz functions. You may have to reload the default preset or to restart the program. ");

// The user actions that break the ansatz nodes of the shipped preset, and every error line
// each leaves in the panel: one per distinct failure, with its channel, values and remedy.
TEST_F(FailureMessages, NameTheChannelTheValuesAndTheSettingOncePerAction)
{
    struct Case {
        const char* what;
        std::function<void(MainWindow&)> act;
        QStringList expected;
    } cases[] = {
        {"Ink Load typed as 50",
         [](MainWindow& w) { type(w.E_inkload, "50"); },
         {kAnsatz + "M: centre 68.6 lies above its right node 67.5 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "C: centre 85.6 lies above its right node 80.4 (the ink's density limit); lower the Ink Load."}},
        {"Ink Load typed as 100",
         [](MainWindow& w) { type(w.E_inkload, "100"); },
         {kAnsatz + "LM: centre 41.3 lies above its right node 38.0 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "LC: centre 73.8 lies above its right node 51.0 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "M: centre 92.6 lies above its right node 67.5 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "C: centre 99.5 lies above its right node 80.4 (the ink's density limit); lower the Ink Load."}},
        {"Ink Load typed as 200",
         [](MainWindow& w) { type(w.E_inkload, "200"); },
         {kAnsatz + "LM: centre 68.8 lies above its right node 38.0 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "LC: centre 95.3 lies above its right node 51.0 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "M: centre 100.8 lies above its right node 67.5 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "C: centre 101.3 lies above its right node 80.4 (the ink's density limit); lower the Ink Load."}},
        {"LLK made gray, then Apply Channels",
         [](MainWindow& w) {
             w.LLK_gray->click();
             w.refresh_button->click();
         },
         {kAnsatz + "LLK: centre 78.5 lies above its right node 27.5 (the ink's density limit); LLK stays lighter "
                    "than L* 71.4, too light to be matched to the black: take it out of the gray inks or lower the "
                    "Ink Load."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        w.show();
        ASSERT_EQ(errors(w), QStringList{});
        c.act(w);
        EXPECT_EQ(errors(w), c.expected);
    }
}

// A black point the computation cannot follow is refused before the ansatz is built, with one
// line that names L_min, its value and the bound.
TEST_F(FailureMessages, NameTheBlackPointWhereItIsTheCause)
{
    // The Ink Load is named where the lowest one, 1, puts the centre of C no further than the
    // Overlap past 100 and below 120, the furthest a right node can lie: each bound alone
    // takes the advice away.
    const struct {
        const char* what;
        const char* typed;
        QString expected;
        const char* overlap = nullptr;  // typed first; else the shipped 15
    } cases[] = {
        // The box keeps the black point one step below the paper white: 96.3.
        {"L_min typed as L_pap", "96.4",
         "ERROR: L_min 96.3 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 44498.6, past "
         "the dark end at 100 by more than the Overlap 15, and leaves the black inks no room. Lower L_min to 57.7 "
         "or below."},
        {"L_min typed too close to L_pap for the Ink Load", "90",
         "ERROR: L_min 90.0 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 695.3, past the "
         "dark end at 100 by more than the Overlap 15, and leaves the black inks no room. Lower L_min to 57.7 or "
         "below, or lower the Ink Load."},
        // Above L* 94.5 the centre of C lies past the dark end even at the lowest Ink Load, 1.
        {"L_min typed too close to L_pap for any Ink Load", "95",
         "ERROR: L_min 95.0 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 3178.5, past the "
         "dark end at 100 by more than the Overlap 15, and leaves the black inks no room. Lower L_min to 57.7 or "
         "below."},
        // At Ink Load 1 the centre of C falls between 115 and 120: below the cap, but past 100
        // by more than the Overlap.
        {"L_min too close for any Ink Load by the Overlap alone", "94.6",
         "ERROR: L_min 94.6 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 2472.1, past the "
         "dark end at 100 by more than the Overlap 15, and leaves the black inks no room. Lower L_min to 57.7 or "
         "below."},
        // At Ink Load 1 the centre of C falls between 120 and 130: within the Overlap 30 of 100, but
        // past the cap.
        {"L_min too close for any Ink Load by the cap alone", "94.7",
         "ERROR: L_min 94.7 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 2617.6, at or "
         "past 120, the furthest a right node can lie. Lower L_min to 59.3 or below.",
         "30"},
        {"L_min too close for this Ink Load with the Overlap 30", "94.6",
         "ERROR: L_min 94.6 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 2472.1, at or "
         "past 120, the furthest a right node can lie. Lower L_min to 59.3 or below, or lower the Ink Load.",
         "30"},
        // LK prints L* 5.45 at full ink: with L_min 1.0 its curve rose to 84 % at level 243 and fell to 38 % at
        // 255, and the print got lighter again at the dark end.
        {"L_min typed darker than the black reaches", "1",
         "ERROR: L_min 1.0 is darker than the darkest black reaches (L* 5.4 at 100 % LK), so the curves would turn "
         "lighter again at the dark end; raise L_min to at least 5.4."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        w.show();
        if (c.overlap)
            enter(w.Eoverlap, c.overlap);
        ASSERT_EQ(errors(w), QStringList{});
        enter(w.ELmin, c.typed);
        EXPECT_EQ(errors(w).join('\n').toStdString(), c.expected.toStdString());
        EXPECT_TRUE(w.curves_failed);
        saveGrab(w.messageBox, QStringLiteral("failure_messages_black_point_%1").arg(&c - cases));
    }

    // The bounds the lines give are the ones the computation takes.
    for (const char* typed : {"57.7", "5.4"}) {
        SCOPED_TRACE(typed);
        MainWindow w;
        w.show();
        enter(w.ELmin, typed);
        EXPECT_EQ(errors(w), QStringList{});
        EXPECT_FALSE(w.curves_failed);
    }
}

TEST_F(FailureMessages, APresetWithItsBlackPointAbovePaperIsRefusedForThatSetting)
{
    QFile shipped(dir.filePath("set/default.set"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray text = shipped.readAll();
    ASSERT_TRUE(text.contains("\"L_min\": 6.6,"));
    text.replace("\"L_min\": 6.6,", "\"L_min\": 97.5,");
    QFile light(dir.filePath("set/light.set"));
    ASSERT_TRUE(light.open(QIODevice::WriteOnly));
    light.write(text);
    light.close();

    MainWindow w;
    w.show();
    dlg.openAnswers = {light.fileName()};
    w.LoadPresetsButton->click();
    const QStringList lines = errors(w);
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(": L_min 97.5 must lie below L_pap 96.4 by at least 0.1; lower L_min or raise "
                                  "L_pap."))
        << lines[0].toStdString();
}

// A choice of target runs the curves' computation itself: where it fails, the curves on hand
// (computed for the custom target) no longer match the settings, and neither the quad file
// nor the preset is written until a setting computes again.
TEST_F(FailureMessages, AFailedTargetChoiceRefusesTheQuadAndSave)
{
    MainWindow w;
    w.show();
    const auto chooseTarget = [&](const char* target) {
        const int i = w.Etarget->findText(target);
        w.Etarget->setCurrentIndex(i);
        Q_EMIT w.Etarget->activated(i);
    };
    // A custom target does not end at L_min: a black point darker than the inks reach computes.
    chooseTarget("custom");
    enter(w.ELmin, "1");
    ASSERT_EQ(errors(w), QStringList{});
    ASSERT_FALSE(w.curves_failed);

    chooseTarget("linear");
    EXPECT_EQ(errors(w), QStringList{"ERROR: L_min 1.0 is darker than the darkest black reaches (L* 5.4 at 100 % LK), "
                                     "so the curves would turn lighter again at the dark end; raise L_min to at "
                                     "least 5.4."});
    EXPECT_TRUE(w.curves_failed);
    const QString quad = dir.filePath("quad/after the failure.quad"), preset = dir.filePath("set/after the failure.set");
    dlg.saveAnswers = QStringList{quad};
    w.Tonvera->click();
    dlg.saveAnswers = QStringList{preset};
    w.SavePresetsButton->click();
    EXPECT_FALSE(QFile::exists(quad));
    EXPECT_FALSE(QFile::exists(preset));
    EXPECT_EQ(errors(w).mid(1),
              (QStringList{"ERROR: Cannot write the quad file: the last recomputation of the curves failed, so the "
                           "curves on hand match no setting. Change the setting back or reload the preset, then write "
                           "the file again.",
                           "ERROR: Cannot save the preset: the last recomputation of the curves failed, so the "
                           "settings on hand make no curves and the preset would not load again. Change the setting "
                           "back or reload the preset, then save again."}));
    saveGrab(w.messageBox, "failure_messages_failed_target_choice");

    // The black point the line names computes again, and the quad file is written.
    enter(w.ELmin, "5.4");
    EXPECT_FALSE(w.curves_failed);
    dlg.saveAnswers = QStringList{quad};
    w.Tonvera->click();
    EXPECT_TRUE(QFile::exists(quad)) << errors(w).join('\n').toStdString();
}

// One state gives one set of lines, whichever way the user reached it.
TEST_F(FailureMessages, TheSameStateGivesTheSameLines)
{
    const std::function<void(MainWindow&)> roads[] = {
        [](MainWindow& w) { type(w.E_inkload, "100"); },
        [](MainWindow& w) {
            type(w.E_inkload, "200");
            type(w.E_inkload, "100");
        },
        [](MainWindow& w) {
            enter(w.ELmin, "96.4");
            enter(w.ELmin, "6.6");
            type(w.E_inkload, "100");
        },
    };
    QStringList first;
    for (const auto& road : roads) {
        SCOPED_TRACE(&road - roads);
        MainWindow w;
        w.show();
        road(w);
        w.messageBox->clear();
        w.refresh_button->click();
        const QStringList lines = errors(w);
        EXPECT_EQ(lines.size(), 4);
        if (first.isEmpty())
            first = lines;
        EXPECT_EQ(lines, first);
    }
}

// The next action that meets the same failure reports it again.
TEST_F(FailureMessages, EachActionReportsItsOwnFailures)
{
    MainWindow w;
    w.show();
    type(w.E_inkload, "50");
    ASSERT_EQ(errors(w).size(), 2);
    w.refresh_button->click();
    const QStringList twice = errors(w);
    ASSERT_EQ(twice.size(), 4);
    EXPECT_EQ(twice.mid(2), twice.mid(0, 2));
}

// The panel scrolled back to its first lines: what the next action adds is still brought
// into view, its last line included where it wraps.
TEST_F(FailureMessages, WhatAnActionAddsIsScrolledIntoView)
{
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Enough explanations that the panel scrolls.
    for (QPushButton* button : {w.Calibration.data(), w.CorrelationScale.data(), w.Transformation.data()})
        button->click();
    QScrollBar* bar = w.messageBox->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    const struct {
        const char* what;
        std::function<void()> act;
        const char* added;  // the start of the paragraph that must be in view
    } cases[] = {
        {"Ink Load 45", [&] { w.E_inkload->setValue(45); }, "ERROR: Cannot create the ansatz functions."},
        {"\"Ton Vera\"", [&] { w.Tonvera->click(); }, "ERROR: Cannot write the quad file: "},
        // The words said at the end of an action, on the state it leaves.
        {"Ink Load 40", [&] { w.E_inkload->setValue(40); }, "WARNING: Predicted tone reversal"},
        {"Ink Load 20", [&] { w.E_inkload->setValue(20); }, "Tone order: Predicted tone order holds again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the top with the wheel, as the user scrolls.
        QWidget* viewport = w.messageBox->viewport();
        for (int notch = 0; notch < 200 && bar->value() > 0; ++notch) {
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &up);
        }
        ASSERT_EQ(bar->value(), 0);

        c.act();
        QApplication::processEvents();
        // The last paragraph that begins so, at its end.
        const QTextDocument* doc = w.messageBox->document();
        QTextBlock added;
        for (QTextBlock b = doc->lastBlock(); b.isValid() && !added.isValid(); b = b.previous())
            if (b.text().startsWith(QLatin1String(c.added)))
                added = b;
        ASSERT_TRUE(added.isValid()) << w.messageBox->toPlainText().toStdString();
        EXPECT_GT(added.layout()->lineCount(), 1) << "a line that wraps";
        QTextCursor end(added);
        end.movePosition(QTextCursor::EndOfBlock);
        EXPECT_TRUE(viewport->rect().contains(w.messageBox->cursorRect(end)))
            << "end of the paragraph at " << w.messageBox->cursorRect(end).y() << ", viewport height "
            << viewport->height();
        EXPECT_EQ(bar->value(), bar->maximum());
    }
    saveGrab(w.messageBox, QStringLiteral("messages_scrolled_to_the_refusal"));
}

// Text typed into a box that takes its value on Return is still taken when the window goes
// away; by then the state is gone, and no handler may run on it.
TEST_F(FailureMessages, AWindowDestroyedWithTypedTextRunsNoHandler)
{
    auto w = std::make_unique<MainWindow>();
    w->show();
    typeOnly(w->ELmin, "96.4");
    EXPECT_EQ(w->L_min, 6.6);
    w.reset();
}

}  // namespace
