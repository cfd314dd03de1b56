// The plot buttons: each draws its auxiliary plot.
#include "MainWindow.h"

#include "plotting/AuxPlots.h"

// Each handler passes the whole window to the free function that draws its plot and does nothing
// else. build_plots_area connects them to the buttons' own clicks, which Qt emits ahead of the
// button group's signal, so on_group_button_clicked finds plotshown as the drawing left it.
void MainWindow::plot_ansatzfunctions_clicked() { plot_ansatzfunctions(*this); }
void MainWindow::plot_calibration_clicked() { plot_calibration(*this); }
void MainWindow::plot_correlation_scale_clicked() { plot_correlation_scale(*this); }
void MainWindow::plot_calibration_error_clicked() { plot_calibration_error(*this); }
void MainWindow::plot_transformations_clicked() { plot_transformations(*this); }
void MainWindow::plot_L_predict_clicked() { plot_L_predict(*this); }
void MainWindow::plot_L_all_probabilistic_clicked() { plot_L_all_probabilistic(*this); }
void MainWindow::plot_Lmap_per_channel_clicked() { plot_Lmap_per_channel(*this); }
void MainWindow::plot_Lmap_global_pigment_clicked() { plot_Lmap_global_pigment(*this); }
void MainWindow::plot_K_shift_clicked() { plot_K_shift(*this); }
void MainWindow::plot_linearized_L_clicked() { plot_linearized_L(*this); }
void MainWindow::plot_linearized_ink_clicked() { plot_linearized_ink(*this); }
