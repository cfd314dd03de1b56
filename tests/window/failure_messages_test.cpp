// Failures of the curve computation as the user meets them in the message panel.
#include "MainWindow.h"

#include "../reader/support.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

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
    static void type(QDoubleSpinBox* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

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
         {kAnsatz + "M: centre 67.7 lies above its right node 66.7 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "C: centre 84.5 lies above its right node 79.6 (the ink's density limit); lower the Ink Load."}},
        {"Ink Load typed as 200",
         [](MainWindow& w) { type(w.E_inkload, "200"); },
         {kAnsatz + "LM: centre 67.9 lies above its right node 37.6 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "LC: centre 94.0 lies above its right node 50.2 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "M: centre 99.5 lies above its right node 66.7 (the ink's density limit); lower the Ink Load.",
          kAnsatz + "C: centre 99.9 lies above its right node 79.6 (the ink's density limit); lower the Ink Load.",
          "ERROR: Interpolation nodes must strictly increase. LM: centre 67.9 lies above its right node 37.6 (the "
          "ink's density limit); lower the Ink Load."}},
        {"LLK made gray, then Apply Channels",
         [](MainWindow& w) {
             w.LLK_gray->click();
             w.refresh_button->click();
         },
         {kAnsatz + "LLK: centre 77.5 lies above its right node 27.1 (the ink's density limit); LLK stays lighter "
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

}  // namespace
