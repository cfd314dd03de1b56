#pragma once
// Writing the working state into the window's widgets.

#include <QString>

class MainWindow;
class QLineEdit;

// A file as the file fields show it: relative to `root` in the system's own notation; a
// file outside `root` with its full path instead, and no name as the empty text.
QString pathForDisplay(const QString& path, const QString& root);

// A name longer than its box shows from its start, and whole in the tool tip.
void showWholeName(QLineEdit& box);

// The Method box shows the method in force. One it does not offer (a preset's "global
// pigment map" without the developer flag) stands after the methods offered while it is in
// force, and goes when another method is in force; the items before it are `methods`, so
// an index below methods.size() names the same method as ever.
void showMethod(MainWindow& w);

// The Calibration field: the calibration named, or that the preset's own models are in force.
void showCalibrationName(MainWindow& w);

// Copies the settings, the correlation factors and the channel roles into the widgets.
// The role boxes are set with their signals blocked; every other spin box and check box
// whose shown value changes runs its handler at once; the combo boxes run nothing. Takes
// the toner and gloss-optimizer channels from the records' role flags on the way.
void update_gui_entries(MainWindow& w);
// update_gui_entries for a state that is already computed: no box or switch runs its
// handler, so the settings stay exactly as they are, whatever a box rounds them to.
void show_settings(MainWindow& w);
