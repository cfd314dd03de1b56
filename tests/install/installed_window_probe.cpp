// Builds the main window as an installed program does, with the file locations that the
// installed libraries detect for themselves, and says whether the calibration that the
// Calibration field shows is a file of the user's.
#include "MainWindow.h"
#include "paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!is_frozen()) {
        std::fprintf(stderr, "not an installed layout: the libraries lie in %s\n", qPrintable(dev_base_dir()));
        return 2;
    }
    try {
        MainWindow w;
        const QString shown = w.CalibrationFile->text();
        const QString file = QDir(w.user_root).filePath(shown);
        std::printf("user data folder: %s\nCalibration field: %s\n", qPrintable(w.user_root), qPrintable(shown));
        if (shown.isEmpty() || !QFileInfo(file).isFile()) {
            std::fprintf(stderr, "the Calibration field names no file of the user's: %s\n", qPrintable(file));
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the window could not be built: %s\n", e.what());
        return 1;
    }
}
