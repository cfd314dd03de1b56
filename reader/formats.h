#pragma once

// The file formats of presets, calibrations, raw lightness (linearization) files and quad
// files: parsing into plain records, checking in full, and writing. Nothing here touches a
// WorkingState except the apply/serialize functions, which only run on checked records.
// Every failure is a std::runtime_error whose message names the file and the value.

#include "EndPoints.h"
#include "WorkingState.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tvfile {

inline const QString kPresetFormat = QStringLiteral("Tonvera preset");
inline const QString kCalibrationFormat = QStringLiteral("Tonvera calibration");
inline constexpr int kPresetVersion = 1;
inline constexpr int kCalibrationVersion = 1;

// Writes through QSaveFile: either the new content is complete on disk or the old file
// stays as it was.
void saveFile(const QString& path, const QByteArray& bytes);
// Writes files that belong together (a quad file and its log): a file that cannot be
// written leaves all of them as they were. Only a failure while the finished files take
// their places can leave the earlier ones written, and the message then names them.
void saveFiles(const std::vector<std::pair<QString, QByteArray>>& files);

// Path as stored in a file: relative to the user data folder when it lies below it.
QString toStoredPath(const QString& path, const QString& userRoot);
// Path as the window keeps it: a stored relative path joined to the user data folder.
QString fromStoredPath(const QString& stored, const QString& userRoot);

// ---- raw lightness files (also the linearization files)

struct LabTable {
    std::vector<double> K, L, a, b;
    QString channel;  // from the "# Channel: " header line, empty when absent
    QString paper, ink;
};
// What a file without data rows gives: a refusal, or an empty table where the reader
// draws what there is (the calibration error).
enum class EmptyRaw { refuse, allow };
LabTable parseRawLightness(const QByteArray& bytes, const QString& fileName, EmptyRaw empty = EmptyRaw::refuse);
// Reads (through the guarded open) and parses the raw lightness file at `path`.
LabTable readRawLightness(const QString& path, EmptyRaw empty = EmptyRaw::refuse);
// Checks what a linearization needs on top: 21 or 51 patches, tones rising from 0 to at
// most 100, lightness within 0..100.
void checkLinearization(const LabTable& t, const QString& fileName);

// ---- presets

struct PresetChannel {
    bool gray = false, black = false, toner = false, gloss = false;
    double corr = 1, left = 0, center = 50, right = 100, amplitude = 1, power = 2;
    double s = 0.1, n = 1, Linf = 0;
    double A_N = 0.1, n_N = 1, gam_N = 1, Lmin_N = 0, Lmax_N = 100;
};

struct Preset {
    QString printerName, mode, method, target, correction, CorrectionType;
    int LogFile = 0;
    QString linearization_filename;  // "n.a." or a stored path
    QString calibration_filename;    // stored path, may be empty
    QString inkName, paperName, inkType;
    double L_pap = 100, L_min = 0, Gamma = 1.6, overlap = 15, inkload = 20, SmoothingSpan = 25;
    int BW = 0, Toner = 0, Autotoner = 0, Gloss = 0;
    double slope = 25, cutoff = 8.5;
    ControlPoints YS, CT;
    std::array<double, 3> gloss{};
    Curve L_tar;
    std::optional<double> s_G, n_G, L_inf_G;
    std::optional<int> NoPatches;  // 0 (none), 21 or 51; absent in older presets
    std::array<PresetChannel, 12> channels;  // channel order
};

Preset parsePreset(const QByteArray& bytes, const QString& fileName, const WorkingState& w);
// Rounds the values the window's boxes and sliders edit to the decimals they show; what was
// rounded among the values the preset's curves are computed with, as "Ink Load 20.4 → 20".
QStringList roundToShown(Preset& p, const WorkingState& w);
// One toner and one gloss-optimizer channel, one toner switch: what a preset holds beyond
// that is settled as the role boxes and switches would settle it; what was settled, as
// clauses of a sentence about the preset.
QStringList settleRoles(Preset& p, const WorkingState& w);
QByteArray presetJson(const WorkingState& w);
// Sets every attribute the preset carries, the nodes lists le_temp ... co_temp included.
// Cannot fail: the preset was checked in full by parsePreset.
void applyPreset(const Preset& p, WorkingState& w);
// Everything a preset carries, taken from a working state as it is (nothing is checked).
Preset presetOf(const WorkingState& w);
// The settings, roles, nodes and models of `from` onto `to`, as a load of `from`'s preset
// would set them (the window arrays left ... power too).
void copySettings(const WorkingState& from, WorkingState& to);
// How the window and the files written name the starter preset built into the program, which
// has no path.
inline QString builtInPresetName() { return QStringLiteral("(built-in starter preset)"); }
// How they name the calibration where none is named: the ink models in force are those a
// preset carried, traced to no calibration file.
inline QString presetModelsName() { return QStringLiteral("(the preset's own ink models)"); }
// The calibration as a quad file and its log name it: its stored path, or presetModelsName.
QString calibrationRecord(const WorkingState& w);
// Takes what Save would write now as the settings of the preset presets_filename names,
// loaded (saved false) or just saved.
void rememberNamedPreset(WorkingState& w, bool saved, const QByteArray& bytes = {});
// The preset as a quad file and its log name it: its stored path (or builtInPresetName), and
// where what Save would write now differs from the settings it held when it was loaded or
// saved ("Log File" aside, which changes no curve), " (changed since it was loaded)" or
// "… saved".
QString presetRecord(const WorkingState& w);
// le_temp ... co_temp from the records as they are (a cancelled load keeps the user's nodes).
void tempsFromRecords(WorkingState& w);
// The channel group of a printer model; empty when the model is unknown.
const std::vector<Kanal*>* printerGroup(WorkingState& w, const QString& printerName);

// ---- calibrations

struct CalibrationChannel {
    std::optional<std::array<double, 3>> positive;  // s, n, Linf
    std::optional<std::array<double, 5>> negative;  // A_N, n_N, gam_N, Lmin_N, Lmax_N
    double rms = 0;                                  // fit residual, informative
};

struct Calibration {
    QString paperName, inkName;
    std::optional<double> L_pap;  // paper lightness of the measurement, informative
    std::optional<double> s_G, n_G, L_inf_G;
    std::map<int, CalibrationChannel> channels;  // by channel index
};

Calibration parseCalibration(const QByteArray& bytes, const QString& fileName, const WorkingState& w);
QByteArray calibrationJson(const Calibration& c, const WorkingState& w);
// Model fields onto the records, and the global model.
void applyInkModels(const Calibration& c, WorkingState& w);
// Refuses (throws, the reason alone) a calibration that does not hold the model every ink
// whose model the curves of w's settings use takes (inkModelsInUse, with the calibration's
// models in force: the mode's, and the automatic toner's model of print on paper): one that
// holds no model of the mode at all, or one that lacks some of those inks, whose curves
// would mix its models with those loaded before.
void checkCalibrationCovers(const Calibration& c, const WorkingState& w);
// The inks in use (inkModelsInUse) of the settings of w for which the calibration does not
// hold the models the records of w hold, of the kind each takes: none held, or others (beyond the
// noise of a number written and read back).
struct ModelMismatch {
    QStringList missing, differing;            // of the mode's models
    QStringList otherMissing, otherDiffering;  // of the other kind: a negative's automatic toner's
    bool any() const
    {
        return !missing.isEmpty() || !differing.isEmpty() || !otherMissing.isEmpty() || !otherDiffering.isEmpty();
    }
};
ModelMismatch modelMismatch(const WorkingState::CalibrationModels& held, const WorkingState& w);
// The ink models of a calibration read from `file`, as the working state keeps them.
WorkingState::CalibrationModels calibrationModels(const Calibration& c, const QString& file);
// After a change of what the curves take models from (roles, switches, method, mode, printer):
// the calibration whose models were read last (calibration_models) is named while the curves
// take the models it holds alone, and not while they take one it does not give them (another
// kind, another ink, or a model other than the preset's). The panel's line where the name
// changed, else the empty text.
QString judgeNamedCalibration(WorkingState& w);
// "print on paper (s, n, Linf)" or "a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N)".
QString modelsOfMode(const QString& mode);
// "LC", "LC and LM", "C, LC and LM".
QString inkNamesText(const QStringList& names);
// The end points "Load Calibration" sets: the calibration's models applied to a copy of the
// settings of w, and the estimates worked out there.
endpoints::EndEstimate estimateCalibrationEnds(const Calibration& c, const WorkingState& w);

// ---- quad files

struct QuadFile {
    QStringList names;
    std::vector<std::array<int, 256>> curves;  // 0..65535, one per name
};

QuadFile parseQuad(const QByteArray& bytes, const QString& fileName, const WorkingState& w);
// Refuses, before anything is asked or written, while the curves are left from a failed
// recomputation or a gray channel has no curve.
void checkQuadState(const WorkingState& w);
// The quad file of the current curves (or, with GO_flag 1, the gloss-optimizer quad); every
// curve written must be a number from 0 to 100 %. Each of `warnings` becomes a comment line
// "# Warning: ..." of the header: what the user was told before writing it anyway.
QByteArray quadText(const WorkingState& w, const QDateTime& when, const QStringList& warnings = {});
// One ink percent as a quad value: percent x 655.35, rounded, clamped to 0..65535.
int quadValue(double percent);
// A readable record of the settings and curves behind a quad file, with the quad file's
// warnings.
QByteArray logText(const WorkingState& w, const QString& quadPath, const QDateTime& when,
                   const QStringList& warnings = {});

}  // namespace tvfile
