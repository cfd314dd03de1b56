#pragma once

// Reading and writing of presets, calibrations, linearizations and quad files.
// Each function takes the working state, asks the user through the Dialogs seam where it
// must, checks a file in full before it changes anything, and throws std::runtime_error
// with a message that names the file and the value when it refuses one.

#include "EndPoints.h"
#include "WorkingState.h"

#include <functional>
#include <optional>
#include <vector>

// What the caller computes after a load, tried before the file changes anything: it gets a
// function that applies the checked file to a state and throws to refuse the file.
using LoadCheck = std::function<void(const std::function<void(WorkingState&)>& apply)>;

// Loads presets_filename, or, when it is empty, the preset the user chooses; true when a
// preset was loaded. A cancelled choice (false) puts presets_filename_remember back and
// changes nothing else. A linearization file that the preset names but that cannot be read
// does not refuse the preset: it loads with the correction "none" and a message naming the
// file.
bool read_preset(WorkingState& w, const LoadCheck& check = {});
// Loads the starter preset (the shipped default preset) for a start whose default preset
// `unusable` cannot be used: the installed file where there is one other than `unusable`,
// else the copy built into the program. Returns the path loaded (empty for the built-in
// copy, which leaves presets_filename empty).
QString read_starter_preset(WorkingState& w, const QString& unusable, const LoadCheck& check = {});
// Saves the current settings as a preset file the user names. Refuses, before asking for a
// name, settings whose curves the last recomputation could not make, and, through `check`
// (the load's own), any preset that the program's load would refuse.
void save_presets(WorkingState& w, const LoadCheck& check = {});
// Loads the calibration the user chooses: lightness models, global pigment model and an
// estimated L_min (and, for a digital negative, L_pap). A cancelled choice puts
// calibration_filename_remember back and returns false; true when a calibration was loaded,
// and `estimated`, where given, gets what was estimated. A file that does not hold the models
// of the mode in force of every ink the curves use is refused (checkCalibrationCovers) before
// anything is estimated.
bool read_calibration(WorkingState& w, const LoadCheck& check = {}, endpoints::EndEstimate* estimated = nullptr);
// Fits the lightness model of the current mode to the raw lightness files of a folder
// (one per channel, "<name>.dat"), shows the fits and writes a calibration file.
void fit_ink(WorkingState& w);
// Loads a linearization (a raw lightness file of 21 or 51 patches); true when a file was
// read. A cancelled choice (false) or a refused file (thrown) leaves the data loaded before
// and `correction` as they were: what follows is the caller's decision, as is running the
// linearization itself.
bool read_linearization(WorkingState& w);
// What the user knowingly accepts in a quad file before its name is asked: a warning for
// its header and log, and how the message panel words it once written.
struct QuadConcern {
    QString header;   // "predicted tone reversal of 4.4 L* between input levels 197 and 202"
    QString written;  // "with a predicted tone reversal of 4.4 L* between input levels 197 and 202"
};
// Asked once the curves have passed every refusal, before the name: the concerns the user
// accepted (none: nothing to accept), or no value where the user declined, and then
// nothing is written (the asker says so).
using QuadConsent = std::function<std::optional<std::vector<QuadConcern>>()>;

// Writes the quad file of the current curves (GO_flag 1: the gloss-optimizer quad), and
// with LogFile 1 a log file beside it. Refuses, before asking for a name, curves left from a
// failed recomputation (curves_failed, linearization_failed) or not fit to be written; then
// asks `consent`, where given.
void write_quad(WorkingState& w, const QuadConsent& consent = {});
// The refusal of write_quad that needs no curve written, for a caller that asks more first.
void check_quad_state(const WorkingState& w);
// Reads a quad file for viewing: quad_names, quad_curves, qfilename, plotquad true.
void read_quad(WorkingState& w);
// Prepares the view of the quad file read last (totals and axis tops) and hands it to the
// quad drawer of the window.
void plotquad(WorkingState& w);

// The window installs the drawing of a viewed quad file here: it draws quad_curves under
// quad_names with the vertical axis up to quad_ymax_total when its scaleTotal is set, else
// quad_ymax. Without a drawer plotquad only prepares the values.
using QuadDrawer = std::function<void(WorkingState&)>;
void setQuadDrawer(QuadDrawer drawer);
