#pragma once
// Slots that run a window handler through the window's guard, so that no exception
// crosses Qt's signal delivery. A handler without parameters ignores the signal's
// arguments (a button's "checked" flag).

#include "MainWindow.h"

inline auto guardedSlot(MainWindow* w, void (MainWindow::*handler)())
{
    return [w, handler] { w->guarded([w, handler] { (w->*handler)(); }); };
}

template <class A>
auto guardedSlot(MainWindow* w, void (MainWindow::*handler)(A))
{
    return [w, handler](A value) { w->guarded([w, handler, &value] { (w->*handler)(value); }); };
}
