#include "MainWindow.h"
#include "StartProgram.h"

#include <QApplication>

int main(int, char**)
{
    // The program takes no command line: the application object gets only its name.
    static int argc = 1;
    static char name[] = "tonvera";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    return startProgram(app, [] { return std::make_unique<MainWindow>(); });
}
