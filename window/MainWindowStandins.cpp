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

void MainWindow::TabChange(int) {}
void MainWindow::toggle_cursor(bool) {}
void MainWindow::toggle_scale() {}
void MainWindow::set_mode_style() {}
void MainWindow::toggle_reference_lines() {}
void MainWindow::on_group_button_clicked(QAbstractButton*) {}
void MainWindow::getCxF_clicked() {}
void MainWindow::getCGATS_clicked() {}
void MainWindow::quad2ink_clicked() {}
void MainWindow::quad2ink() {}
void MainWindow::write_quad_clicked() {}
void MainWindow::set_GO_channel(int) {}
void MainWindow::make_GO_quad_clicked() {}
void MainWindow::save_presets_clicked() {}
void MainWindow::fit_ink_clicked() {}
void MainWindow::open_user_guide() {}
void MainWindow::info_about_clicked() {}
void MainWindow::info_about() {}
void MainWindow::confirm_exit_clicked() {}
void MainWindow::confirm_exit() {}
void MainWindow::on_draw() {}
void MainWindow::on_mouse_move(const plotlayer::MouseMove&) {}
void MainWindow::update_data_fast(double, double) {}
