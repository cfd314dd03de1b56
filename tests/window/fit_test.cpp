// The started window on the screen it is given (offscreen, or an X server of a laptop's
// size, bare or under a window manager that adds a title bar): its frame lies inside the
// available area, it fits its content where the screen has room, and every button can be
// scrolled into view.
#include "MainWindow.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// under_xvfb.sh names the window manager it started; a bare screen frames nothing.
QString windowManager()
{
    return qEnvironmentVariable("TONVERA_WINDOW_MANAGER");
}

// Shows the window as the program does and waits until it stands: started, and under a
// window manager framed and fitted again. Waits generously, as a busy machine may need.
void startWindow(MainWindow& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.plotshown == "shown_plot_ansatzfunctions"; }, 10000));
    if (windowManager().isEmpty())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry().top() < w.geometry().top(); }, 20000))
        << "no title bar arrived from " << windowManager().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.awaiting_frame; }, 5000));
    // The fit that the frame brings is queued: what is queued after it runs after it.
    bool queued = false;
    QTimer::singleShot(0, &w, [&queued] { queued = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return queued; }, 5000));
}

TEST_F(WindowInDataFolder, StartedWindowFitsTheScreen)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(startWindow(w));
    QTest::qWait(200);  // an X server answers the resize and the move in its own time

    const QRect area = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    QString size = QStringLiteral("%1x%2").arg(w.screen()->geometry().width()).arg(w.screen()->geometry().height());
    if (!windowManager().isEmpty())
        size += QLatin1Char('_') + windowManager();
    SCOPED_TRACE(size.toStdString());
    EXPECT_TRUE(area.contains(frame)) << "frame " << text(frame).toStdString() << " outside "
                                      << text(area).toStdString();

    const QSize hint = w.content_widget->sizeHint().expandedTo(w.content_widget->minimumSizeHint());
    const QSize viewport = w.scroll_area->viewport()->size();
    QScrollBar* vertical = w.scroll_area->verticalScrollBar();
    QScrollBar* horizontal = w.scroll_area->horizontalScrollBar();
    // A direction with room shows the whole content, no more, and is centred; a direction
    // without takes the whole area and scrolls where the content cannot shrink to it.
    const QSize least = w.content_widget->minimumSizeHint();
    if (frame.width() < area.width()) {
        EXPECT_EQ(viewport.width(), hint.width());
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
        EXPECT_FALSE(horizontal->isVisible());
    } else {
        EXPECT_EQ(frame.left(), area.left());
        EXPECT_EQ(horizontal->isVisible(), least.width() > viewport.width());
    }
    if (frame.height() < area.height()) {
        EXPECT_EQ(viewport.height(), hint.height());
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
        EXPECT_FALSE(vertical->isVisible());
    } else {
        EXPECT_EQ(frame.top(), area.top());
        EXPECT_EQ(vertical->isVisible(), least.height() > viewport.height());
    }
    // What scrolls can be scrolled: its bar is on the screen, not below or beside it.
    for (QScrollBar* bar : {vertical, horizontal}) {
        if (bar->isVisible()) {
            const QRect at(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_TRUE(area.contains(at)) << "scroll bar at " << text(at).toStdString();
        }
    }

    saveGrab(&w, "fitted_window_" + size);
    const QPixmap screen = w.screen()->grabWindow(0);
    if (!screen.isNull()) {
        QDir().mkpath(screensDir());
        screen.save(QDir(screensDir()).filePath("fitted_screen_" + size + ".png"));
    }

    // Every button of every tab page can be brought into the viewport.
    QStringList reached;
    for (int page = 0; page < w.tab_widget->count(); ++page) {
        w.tab_widget->setCurrentIndex(page);
        QApplication::processEvents();
        for (QAbstractButton* button : w.content_widget->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            w.scroll_area->ensureWidgetVisible(button, 0, 0);
            QApplication::processEvents();
            const QRect at(button->mapTo(w.scroll_area->viewport(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(w.scroll_area->viewport()->rect().contains(at)) << button->text().toStdString();
            reached << button->text();
        }
    }
    for (const char* text : {"Ton Vera", "Exit", "Apply Channels", "Load"})
        EXPECT_TRUE(reached.contains(text)) << text;

    // The user's own size and place stay: the window fits itself only at the start.
    if (!windowManager().isEmpty()) {
        const QRect mine(area.topLeft() + QPoint(30, 20), QSize(700, 450));
        w.resize(mine.size());
        w.move(mine.topLeft());
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.size() == mine.size() && w.pos() == mine.topLeft(); }, 5000));
        QTest::qWait(300);
        EXPECT_EQ(w.size(), mine.size());
        EXPECT_EQ(w.pos(), mine.topLeft());
    }
}

// A window that shows both scroll bars when it is fitted again (the pass after the window
// manager's frame) fits its content, not content plus the bars it had.
TEST_F(WindowInDataFolder, FitAgainCountsNoScrollBarAsContent)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(startWindow(w));
    const QSize hint = w.content_widget->sizeHint().expandedTo(w.content_widget->minimumSizeHint());
    const QRect area = w.screen()->availableGeometry();
    // Room for the content, the scroll area's border and a title bar.
    if (hint.width() + 40 > area.width() || hint.height() + 40 > area.height())
        GTEST_SKIP() << "the screen has no room for the whole content";

    w.resize(700, 450);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.scroll_area->horizontalScrollBar()->isVisible(); }, 5000));
    ASSERT_TRUE(w.scroll_area->verticalScrollBar()->isVisible());
    w.fit_window_to_content();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.scroll_area->viewport()->size() == hint; }, 5000))
        << w.scroll_area->viewport()->width() << "x" << w.scroll_area->viewport()->height() << " for "
        << hint.width() << "x" << hint.height();
    EXPECT_FALSE(w.scroll_area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(w.scroll_area->verticalScrollBar()->isVisible());
}

}  // namespace
