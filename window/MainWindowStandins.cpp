// Window operations whose full behaviour comes with the layout, the channel roles, the
// settings handlers and the preset set-up. Until then each is a stand-in that keeps its
// name; the few whose effect the start-up needs do that much.
#include "MainWindow.h"

#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

void MainWindow::load_calibration() {}
void MainWindow::load_preset() {}
void MainWindow::update_printer_spin(int) {}
void MainWindow::set_printer() {}
void MainWindow::update_inkType_spin(int) {}
void MainWindow::update_inkload_spin(double) {}
