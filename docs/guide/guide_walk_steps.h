#pragma once
// What the guide's walk shares between its files: the checks and the user's actions its steps
// are made of, and the steps on the curves' ends and the calibration's refusals.

#include "guide_walk.h"

class MainWindow;
class QCheckBox;
class QComboBox;

namespace guide {

QString inData(const Walk& walk, const char* path);
// The window must not have reported a failure while the guide's pictures were taken.
void checkNoError(const MainWindow& w, const char* step);
// Chooses an item of a combo box the way a user does: the box's activated signal runs the
// handler.
void choose(QComboBox* box, const QString& item);
void tick(QCheckBox* box);
void checkNoMessageBox(const Walk& walk);
// The panel says `text` once, and the guide quotes it as the program gives it.
void quoted(const MainWindow& w, const Walk& walk, const QString& text, const char* what);

// The end points and the climb lines (guide_walk_ends.cpp).
void blackPointEstimate(MainWindow& w, Walk& walk);
void climbStepped(MainWindow& w, Walk& walk);
void climbLinearized(MainWindow& w, Walk& walk);
void climbInTheMiddle(MainWindow& w, Walk& walk);
void climbWithoutABlack(MainWindow& w, Walk& walk);
void climbWithTwoBlacks(MainWindow& w, Walk& walk);
void negativePaperWhite(MainWindow& w, Walk& walk);
void negativePaperWhiteKept(MainWindow& w, Walk& walk);
void refusedCalibrations(MainWindow& w, Walk& walk);
void refusedCalibrate(MainWindow& w, Walk& walk);
void blackPointExample(MainWindow& w, Walk& walk);

// A newcomer's first hour (guide_walk_newcomer.cpp).
void sampleMeasurementsCxf(MainWindow& w, Walk& walk);
void sampleMeasurementsCgats(MainWindow& w, Walk& walk);
void negativeImage(MainWindow& w, Walk& walk);
void inkSetOnPaper(MainWindow& w, Walk& walk);
void inkSetOnFilm(MainWindow& w, Walk& walk);

} // namespace guide
