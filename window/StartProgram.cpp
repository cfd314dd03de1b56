/*
 * Brings up the window behind a splash screen and runs the event loop. startProgram calls startUp,
 * which returns splash, event filter and window in one StartedProgram; this object owns them until
 * the loop ends. A std::exception on the way becomes a dialog and the status 1.
 */
#include "StartProgram.h"

#include "Dialogs.h"
#include "ToolTipFilter.h"
#include "paths.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVariant>

StartedProgram startUp(QApplication& app, const WindowFactory& makeWindow)
{
    StartedProgram started;

    QPixmap pixmap(resource_path(QStringLiteral("splash3.2.png")));
    if (QScreen* primary = QGuiApplication::primaryScreen())
        pixmap.setDevicePixelRatio(primary->devicePixelRatio());
    started.splash = std::make_unique<QSplashScreen>(pixmap, Qt::WindowStaysOnTopHint);
    started.splash->show();
    // Lets the splash paint now, because the event loop does not run yet while makeWindow works.
    app.processEvents();

    started.filter = std::make_unique<ToolTipFilter>(true);
    app.setProperty("tt_filter", QVariant::fromValue<QObject*>(started.filter.get()));
    app.installEventFilter(started.filter.get());

    started.window = makeWindow();
    started.window->show();

    QSplashScreen* splash = started.splash.get();
    QMainWindow* window = started.window.get();
    // The splash is the timer's context, so the call is dropped if the splash is destroyed first.
    QTimer::singleShot(2000, splash, [splash, window] { splash->finish(window); });

    app.setStyleSheet(app.styleSheet()
                      + QStringLiteral("QMessageBox QLabel { font-size: 15px; }"
                                       "QMessageBox QPushButton { font-size: 13px; }"));
    return started;
}

int startProgram(QApplication& app, const WindowFactory& makeWindow)
{
    StartedProgram started;
    try {
        started = startUp(app, makeWindow);
    } catch (const std::exception& e) {
        dialogs().critical(nullptr, QStringLiteral("Tonvera"),
                           QStringLiteral("Tonvera could not start:\n%1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    app.exec();
    return 0;
}
