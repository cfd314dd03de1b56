#pragma once
// Shared by the plot layer tests: one QApplication for the whole test program.

#include <QApplication>

inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "plotlayer_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
