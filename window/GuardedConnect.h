#pragma once
// Connects a widget's signal to a handler of the window through the slot guard, so that a
// failing handler ends with a message in the panel instead of crossing Qt's event loop.

#include "MainWindow.h"

#include <QObject>

// The handler takes the first of the signal's arguments that it names (none for a click).
template <class Sender, class Signal, class... Args>
QMetaObject::Connection connectGuarded(MainWindow* w, Sender* sender, Signal signal,
                                       void (MainWindow::*handler)(Args...))
{
    return QObject::connect(sender, signal, w, [w, handler](Args... args) {
        w->guarded([&] { (w->*handler)(args...); });
    });
}
