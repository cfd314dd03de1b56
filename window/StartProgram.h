#pragma once

#include <QMainWindow>
#include <QSplashScreen>

#include <functional>
#include <memory>

class QApplication;
class ToolTipFilter;

using WindowFactory = std::function<std::unique_ptr<QMainWindow>()>;

// What the start leaves running until the event loop ends.
struct StartedProgram {
    std::unique_ptr<QSplashScreen> splash;
    std::unique_ptr<ToolTipFilter> filter;
    std::unique_ptr<QMainWindow> window;
};

// Splash screen, tool-tip filter, main window, message-box style: everything before the
// event loop. A failure while the window is built propagates.
StartedProgram startUp(QApplication& app, const WindowFactory& makeWindow);

// The whole start: startUp, then the event loop. A window that cannot be built ends the
// start with a critical message naming the reason and the exit status 1.
int startProgram(QApplication& app, const WindowFactory& makeWindow);
