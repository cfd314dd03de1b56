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
void MainWindow::select_mode(int) {}
void MainWindow::set_mode_style() {}
void MainWindow::toggle_reference_lines() {}
void MainWindow::reset_ink_curves() {}
void MainWindow::on_group_button_clicked(QAbstractButton*) {}
void MainWindow::update_fog(double) {}
void MainWindow::update_Lmin_spin(double) {}
void MainWindow::update_Lpap_spin(double) {}
void MainWindow::update_GOAmount(double) {}
void MainWindow::update_overlap_spin(double) {}
void MainWindow::update_target_spin(int) {}
void MainWindow::update_PercentGamma_spin(double) {}
void MainWindow::update_tonerstate_spin(bool val) { Toner = val ? 1 : 0; }
void MainWindow::update_Slope(double) {}
void MainWindow::update_Cutoff(double) {}
void MainWindow::update_autotonerstate_spin(bool) {}
void MainWindow::update_glossstate_spin(bool) {}
void MainWindow::update_BW(bool) {}
void MainWindow::update_smoothing_span_spin(double) {}
void MainWindow::apply_method(int) {}
void MainWindow::start_linearize(int) {}
void MainWindow::update_correction_type_spin(int) {}
void MainWindow::update_logging_from_checkbox(bool) {}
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
