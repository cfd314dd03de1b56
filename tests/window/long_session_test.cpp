// A long session stays lean: thousands of handler calls and plot switches leave the
// window's objects, plot items and message panel bounded, and its memory with them.
#include "MainWindow.h"

#include "../reader/support.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include <unistd.h>

#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define TONVERA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONVERA_ASAN 1
#endif
#endif

namespace {

// Resident memory of this process in MB, from /proc/self/statm.
double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Its scripted dialogs cancel every file and folder choice.
class LongSession : public WindowWithDialogs<ScriptedDialogs> {
protected:
};

// What the session has built up, besides memory.
struct Footprint {
    int objects, topLevels, lines1, lines2, items1, items2, blocks;
    double mb;
};

Footprint footprint(MainWindow& w)
{
    QCoreApplication::processEvents();
    return {static_cast<int>(w.findChildren<QObject*>().size()),
            static_cast<int>(QApplication::topLevelWidgets().size()),
            static_cast<int>(w.ax1->lines().size()),
            static_cast<int>(w.ax2->lines().size()),
            w.ax1->itemCount(),
            w.ax2->itemCount(),
            w.messageBox->document()->blockCount(),
            residentMB()};
}

// One round of what a user does: settings, the method, the channels, a failure, and every
// plot button in turn.
std::vector<std::function<void(MainWindow&, int)>> actions()
{
    return {
        [](MainWindow& w, int i) { w.E_inkload->setValue(i % 2 ? 18 : 22); },
        [](MainWindow& w, int i) { w.ELmin->setValue(i % 2 ? 5.6 : 5.4); },
        [](MainWindow& w, int i) { w.EGamma->setValue(i % 2 ? 1.7 : 1.6); },
        [](MainWindow& w, int i) {
            const int index = i % 2 ? 1 : 0;
            w.methodbox->setCurrentIndex(index);
            Q_EMIT w.methodbox->activated(index);
        },
        [](MainWindow& w, int) { w.refresh_button->click(); },
        [](MainWindow& w, int) { w.toggle_ref_button->click(); },
        [](MainWindow& w, int) { w.toggleScaleBox->click(); },
        [](MainWindow& w, int i) { w.E_inkload->setValue(i % 2 ? 50 : 20); },  // fails at 50
        [](MainWindow& w, int) { w.Calibration->click(); },
        [](MainWindow& w, int) { w.CorrelationScale->click(); },
        [](MainWindow& w, int) { w.CalibrationError->click(); },  // folder choice cancelled
        [](MainWindow& w, int) { w.Transformation->click(); },
        [](MainWindow& w, int) { w.AnsatzFunctionsButton->click(); },
    };
}

TEST_F(LongSession, ThousandsOfActionsStayWithinBounds)
{
    MainWindow w;
    w.show();
    const auto steps = actions();
    const int round = static_cast<int>(steps.size());
    auto rounds = [&](int from, int to) {
        for (int r = from; r < to; ++r)
            for (const auto& step : steps)
                step(w, r);
    };
    // A panel already full of texts as long as the help texts, and a warm-up: what settles
    // (caches, first allocations) has settled before anything is measured.
    const QString earlier = QStringLiteral("<b>Earlier:</b> text %1 of an earlier hour of work, as long as the "
                                           "longest help texts the panel shows. ")
                                .repeated(4);
    for (int k = 0; k < kMessagePanelBlocks; ++k)
        w.appendMessage(earlier.arg(k) + QStringLiteral("<br>"));
    rounds(0, 40);
    const Footprint before = footprint(w);
    const int more = 2 * (1500 / round);  // even: every switch is back where it was
    rounds(40, 40 + more);
    const Footprint after = footprint(w);
    std::printf("%d actions: objects %d -> %d, blocks %d -> %d, %.1f MB -> %.1f MB\n", more * round,
                before.objects, after.objects, before.blocks, after.blocks, before.mb, after.mb);

    // Nothing piles up: the window's objects (a style animation may have ended), windows
    // and plot items are what they were.
    EXPECT_LE(after.objects, before.objects);
    EXPECT_EQ(after.topLevels, before.topLevels);
    EXPECT_EQ(after.lines1, before.lines1);
    EXPECT_EQ(after.lines2, before.lines2);
    EXPECT_EQ(after.items1, before.items1);
    EXPECT_EQ(after.items2, before.items2);
    // The panel keeps its latest texts: the newest is there, the earliest are gone.
    EXPECT_EQ(after.blocks, kMessagePanelBlocks);
    EXPECT_FALSE(w.messageBox->document()->isUndoAvailable());
    const QString panel = w.messageBox->toPlainText();
    EXPECT_TRUE(panel.trimmed().endsWith("except when the method \"auto\" is selected."));
    EXPECT_FALSE(panel.contains("Earlier: text 0 of"));
    EXPECT_TRUE(panel.contains(QStringLiteral("Earlier: text %1 of").arg(kMessagePanelBlocks - 1)));
#ifdef TONVERA_ASAN
    GTEST_SKIP() << "memory bound not checked under AddressSanitizer: its quarantine and shadow memory "
                    "make the resident size grow without a leak";
#else
    EXPECT_LT(after.mb - before.mb, 3.0) << "the session grew from " << before.mb << " MB to " << after.mb << " MB";
#endif
}

}  // namespace
