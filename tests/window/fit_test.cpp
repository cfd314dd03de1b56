// The started window on the screen it is given (offscreen, or an X server of a laptop's
// size): it lies inside the available area, fits its content where the screen has room,
// and every button can be scrolled into view.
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

namespace {

TEST_F(WindowInDataFolder, StartedWindowFitsTheScreen)
{
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.plotshown == "shown_plot_ansatzfunctions"; }, 3000));
    QTest::qWait(200);  // an X server answers the resize and the move in its own time

    const QRect area = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    const QString size = QStringLiteral("%1x%2").arg(w.screen()->geometry().width()).arg(w.screen()->geometry().height());
    SCOPED_TRACE(size.toStdString());
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " outside " << area.width() << "x" << area.height();

    const QSize hint = w.content_widget->sizeHint().expandedTo(w.content_widget->minimumSizeHint());
    const QSize viewport = w.scroll_area->viewport()->size();
    // A direction with room shows the whole content and is centred; a direction without
    // takes the whole area and scrolls.
    if (frame.width() < area.width()) {
        EXPECT_GE(viewport.width(), hint.width());
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    } else {
        EXPECT_EQ(frame.left(), area.left());
    }
    if (frame.height() < area.height()) {
        EXPECT_GE(viewport.height(), hint.height());
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    } else {
        EXPECT_EQ(frame.top(), area.top());
    }
    if (hint.width() + 60 < area.width() && hint.height() + 60 < area.height()) {
        EXPECT_EQ(viewport, hint);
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
}

}  // namespace
