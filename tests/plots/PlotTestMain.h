#pragma once
// Shared by the plot layer tests: one QApplication for the whole test program. It is
// never destroyed: Qt's own statics may be gone by the time exit handlers run.

#include <QApplication>

inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "plotlayer_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
