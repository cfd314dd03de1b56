#include "reader.h"

#include "Dialogs.h"
#include "calibrate.h"
#include "formats.h"
#include "guardedfile.h"
#include "paths.h"
#include "Pipeline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace tvfile;

namespace {

QuadDrawer& quadDrawer()
{
    static QuadDrawer drawer;
    return drawer;
}

// The name a file is written under: the chosen one with the kind's ending unless it already
// ends with it, whatever the case ("curve v1.2" becomes "curve v1.2.quad"); a trailing dot
// is not doubled ("trailing." becomes "trailing.quad").
QString withSuffix(const QString& path, const QString& suffix)
{
    const QString ending = QLatin1Char('.') + suffix;
    if (path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path.endsWith(QLatin1Char('.')) ? path + suffix : path + ending;
}

// The log file beside a quad file: its name with the ending ".log".
QString logPathOf(const QString& quadPath)
{
    const QFileInfo fi(quadPath);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".log"));
}

LabTable readLinearizationFile(const QString& path)
{
    LabTable t = readRawLightness(path);
    checkLinearization(t, path);
    return t;
}

void applyLinearization(const LabTable& t, const QString& path, WorkingState& w)
{
    w.No_samples = static_cast<int>(t.K.size());
    w.NoPatches = w.No_samples;
    w.K_sample = t.K;
    w.Lab_L = t.L;
    w.Lab_b = t.b;
    w.linearization_filename = QDir::cleanPath(path);
}

// The caller's trial of a checked file (where it gives one), before the file changes
// anything; its refusal names the file.
void tryBeforeApplying(const LoadCheck& check, const std::function<void(WorkingState&)>& apply,
                       const QString& kind, const QString& file)
{
    if (!check)
        return;
    try {
        check(apply);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(
            QStringLiteral("%1 \"%2\" cannot be loaded: %3").arg(kind, file, QString::fromUtf8(e.what())).toStdString());
    }
}

// A file written together with the chosen one (the quad file's log), named after the final name.
struct Beside {
    QString what;  // "log file"
    QString path;
    QByteArray bytes;
};
using BesideOf = std::function<Beside(const QString& path)>;

// Whether the existing files among `path` and `beside` may be replaced: one question for
// all of them (default No). A No writes nothing and says so in the message panel.
bool replaceAllowed(WorkingState& w, const QString& caption, const QString& topic, const QString& path,
                    const std::optional<Beside>& beside)
{
    const bool chosenExists = QFileInfo::exists(path);
    const bool besideExists = beside && QFileInfo::exists(beside->path);
    if (!chosenExists && !besideExists)
        return true;
    const auto native = [](const QString& p) { return QDir::toNativeSeparators(p); };
    QString text;
    if (chosenExists && besideExists)
        text = QStringLiteral("\"%1\" and its %2 \"%3\" already exist.\nDo you want to replace both?")
                   .arg(native(path), beside->what, native(beside->path));
    else if (chosenExists)
        text = QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(native(path));
    else
        text = QStringLiteral("\"%1\", the %2 written with \"%3\", already exists.\nDo you want to replace it?")
                   .arg(native(beside->path), beside->what, native(path));
    if (dialogs().question(nullptr, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
        QMessageBox::Yes)
        return true;
    QStringList kept;
    if (chosenExists)
        kept << QStringLiteral("\"%1\"").arg(path.toHtmlEscaped());
    if (besideExists)
        kept << QStringLiteral("\"%1\"").arg(beside->path.toHtmlEscaped());
    w.appendMessage(QStringLiteral("<b>%1:</b> Nothing was written: %2 %3 and %4 kept.<br>")
                        .arg(topic, kept.join(QStringLiteral(" and ")),
                             kept.size() == 1 ? QStringLiteral("already exists") : QStringLiteral("already exist"),
                             kept.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    return false;
}

// Asks for the file name and saves `bytes` there (and what `besideOf` names beside it); the
// empty text when nothing was written. Whatever name the chooser returns (with or without
// the ending: some choosers add it only after their own check), the final names are
// computed here and every existing one is asked about once; the chooser asks nothing.
QString saveAs(WorkingState& w, const QString& caption, const QString& dir, const QString& filter,
               const QString& suffix, const QString& topic, const QByteArray& bytes,
               const BesideOf& besideOf = {})
{
    const QString chosen = dialogs().getSaveFileName(nullptr, caption, dir, filter, suffix);
    if (chosen.isEmpty())
        return {};
    const QString path = withSuffix(chosen, suffix);
    std::optional<Beside> beside;
    if (besideOf)
        beside = besideOf(path);
    if (!replaceAllowed(w, caption, topic, path, beside))
        return {};
    if (beside)
        saveFiles({{path, bytes}, {beside->path, beside->bytes}});
    else
        saveFile(path, bytes);
    return path;
}

}  // namespace

void setQuadDrawer(QuadDrawer drawer) { quadDrawer() = std::move(drawer); }

// ---------------------------------------------------------------- presets

namespace {

// The built-in copy of the shipped default preset.
const QString kStarterPreset = QStringLiteral(":/starter/default.set");

// A preset file parsed and checked, with what it brings along, ready to be applied: the
// one way a preset's bytes become settings, for a load and for Save's trial alike.
struct PresetLoad {
    QString shown;  // the file as messages name it
    Preset p;
    std::optional<LabTable> lin;
    QString linPath, linFailure, calPath, calFailure;
    bool linRead = false;  // the linearization file was read, but does not fit the preset
    // The named calibration was read, but its models of the inks in use are not the preset's.
    ModelMismatch calMismatch;
    QStringList rounded, settled;
    // The models of the named calibration, where it was read: named or not, the curves may
    // take its models alone after a later change.
    std::optional<WorkingState::CalibrationModels> calModels;

    void apply(WorkingState& s) const
    {
        applyPreset(p, s);
        s.calibration_models = calModels;
        if (lin)
            applyLinearization(*lin, linPath, s);
    }
};

PresetLoad preparePreset(const WorkingState& w, const QString& shown, const QByteArray& bytes)
{
    PresetLoad l{shown, parsePreset(bytes, shown, w), {}, {}, {}, {}, {}, false, {}, {}, {}, {}};
    Preset& p = l.p;
    l.rounded = roundToShown(p, w);
    l.settled = settleRoles(p, w);
    // A preset that switches the linearization on brings its measured data along. A
    // file moved or spoilt since, or one of another chart than the preset was saved with,
    // must not lock the user out of the preset (as the default preset, out of the
    // program): the preset loads without the correction.
    if (p.correction == QStringLiteral("linearize")) {
        l.linPath = fromStoredPath(p.linearization_filename, w.user_root);
        try {
            LabTable t = readLinearizationFile(l.linPath);
            const int patches = static_cast<int>(t.K.size());
            if (p.NoPatches && *p.NoPatches != 0 && *p.NoPatches != patches) {
                l.linRead = true;
                throw std::runtime_error(QStringLiteral("it holds %1 patches, the preset was saved with a chart of %2")
                                             .arg(patches)
                                             .arg(*p.NoPatches)
                                             .toStdString());
            }
            l.lin = std::move(t);
        } catch (const std::runtime_error& e) {
            l.linFailure = QString::fromUtf8(e.what());
            // As a preset saved without the correction.
            p.correction = QStringLiteral("none");
            p.linearization_filename = QStringLiteral("n.a.");
            p.NoPatches = 0;
        }
    }
    // The ink models come with the preset; the calibration it names is only where they came
    // from. One that is gone or spoilt is named, and changes nothing. One that can be read
    // but does not hold the preset's models of the inks in use (the other mode's file, or a
    // file fitted anew since) made none of the curves: it is not named.
    if (!p.calibration_filename.isEmpty()) {
        l.calPath = fromStoredPath(p.calibration_filename, w.user_root);
        try {
            const Calibration cal = parseCalibration(readGuardedFile(l.calPath, file_kind::calibration), l.calPath, w);
            l.calModels = calibrationModels(cal, l.calPath);
            WorkingState preset(w.developer);
            preset.user_root = w.user_root;
            applyPreset(p, preset);
            take_toner_and_gloss_roles(preset);
            l.calMismatch = modelMismatch(*l.calModels, preset);
            if (l.calMismatch.any())
                p.calibration_filename.clear();
        } catch (const std::runtime_error& e) {
            l.calFailure = QString::fromUtf8(e.what());
        }
    }
    return l;
}

// Loads the preset `bytes` read from `path` into w, once the whole file and `check` have
// passed; presets_filename becomes `path` (empty for the built-in copy). Throws, with w
// unchanged, when the file is refused.
void loadPreset(WorkingState& w, const QString& path, const QByteArray& bytes, const LoadCheck& check)
{
    const PresetLoad l = preparePreset(w, path.isEmpty() ? QStringLiteral("starter preset") : path, bytes);
    auto apply = [&](WorkingState& s) { l.apply(s); };
    tryBeforeApplying(check, apply, QStringLiteral("Preset file"), l.shown);
    apply(w);
    w.presets_filename = path.isEmpty() ? QString() : QDir::cleanPath(path);
    if (!l.settled.isEmpty())
        w.appendMessage(QStringLiteral("<b>Preset:</b> The preset \"%1\" has been loaded as the Ink tab and the "
                                       "switches allow it: %2.<br>")
                            .arg(l.shown.toHtmlEscaped(), l.settled.join(QStringLiteral("; ")).toHtmlEscaped()));
    if (!l.rounded.isEmpty())
        w.appendMessage(QStringLiteral("<b>Preset:</b> The preset \"%1\" holds values with more decimals than their "
                                       "boxes show; they have been rounded to what the boxes show, and the curves "
                                       "are computed with these: %2.<br>")
                            .arg(l.shown.toHtmlEscaped(), l.rounded.join(QStringLiteral(", ")).toHtmlEscaped()));
    if (l.linRead)
        w.appendMessage(QStringLiteral("<b>Linearization:</b> The linearization file \"%1\" of the preset \"%2\" "
                                       "was read, but it does not fit the preset: %3. The preset has been loaded "
                                       "with the correction \"none\".<br>")
                            .arg(l.linPath.toHtmlEscaped(), l.shown.toHtmlEscaped(), l.linFailure.toHtmlEscaped()));
    else if (!l.linFailure.isEmpty())
        w.appendMessage(QStringLiteral("<b>Linearization:</b> The linearization file \"%1\" of the preset \"%2\" "
                                       "could not be read (%3). The preset has been loaded with the correction "
                                       "\"none\".<br>")
                            .arg(l.linPath.toHtmlEscaped(), l.shown.toHtmlEscaped(), l.linFailure.toHtmlEscaped()));
    if (l.calMismatch.any()) {
        const ModelMismatch& m = l.calMismatch;
        // What the file lacks or holds otherwise of one kind of model; "that file" the first time.
        const auto clause = [](const QString& models, const QStringList& missing, const QStringList& differing,
                               bool first) {
            const QString holds = first ? QStringLiteral("that file holds") : QStringLiteral("it holds");
            const QString its = first ? QStringLiteral("that file's") : QStringLiteral("its");
            if (!missing.isEmpty() && !differing.isEmpty())
                return QStringLiteral("%1 no model of %2 for %3, and its models for %4 are not the preset's")
                    .arg(holds, models, inkNamesText(missing), inkNamesText(differing));
            if (!missing.isEmpty())
                return QStringLiteral("%1 no model of %2 for %3").arg(holds, models, inkNamesText(missing));
            return QStringLiteral("%1 models of %2 for %3 are not the preset's")
                .arg(its, models, inkNamesText(differing));
        };
        const bool negative = l.p.mode == QLatin1String("negative");
        QStringList held;
        if (!m.missing.isEmpty() || !m.differing.isEmpty())
            held << clause(modelsOfMode(l.p.mode), m.missing, m.differing, true);
        if (!m.otherMissing.isEmpty() || !m.otherDiffering.isEmpty())
            held << clause(modelsOfMode(negative ? QStringLiteral("positive") : QStringLiteral("negative")),
                           m.otherMissing, m.otherDiffering, held.isEmpty());
        w.appendMessage(QStringLiteral("<b>Calibration:</b> The preset \"%1\" names the calibration file \"%2\", but "
                                       "%3. The curves are made with the preset's own ink models, and the "
                                       "Calibration field and the files written now name those instead of that "
                                       "file.<br>")
                            .arg(l.shown.toHtmlEscaped(), l.calPath.toHtmlEscaped(),
                                 held.join(QStringLiteral(", and ")).toHtmlEscaped()));
    }
    if (!l.calFailure.isEmpty())
        w.appendMessage(QStringLiteral("<b>Calibration:</b> The calibration file \"%1\" named by the preset \"%2\" "
                                       "could not be read (%3). The preset carries its own ink models, which are "
                                       "used as saved.<br>")
                            .arg(l.calPath.toHtmlEscaped(), l.shown.toHtmlEscaped(), l.calFailure.toHtmlEscaped()));
}

}  // namespace

bool read_preset(WorkingState& w, const LoadCheck& check)
{
    const QString given = w.presets_filename;
    QString path = given;
    if (path.isEmpty()) {
        path = dialogs().getOpenFileName(nullptr, QStringLiteral("Load Preset"), w.set_dir,
                                         QStringLiteral("Preset files (*.set)"));
        if (path.isEmpty()) {
            w.presets_filename = w.presets_filename_remember;
            return false;
        }
    }
    try {
        loadPreset(w, path, readGuardedFile(path, file_kind::preset), check);
    } catch (...) {
        w.presets_filename = given.isEmpty() ? w.presets_filename_remember : given;
        throw;
    }
    return true;
}

QString read_starter_preset(WorkingState& w, const QString& unusable, const LoadCheck& check)
{
    const QString shipped = QDir::cleanPath(resource_path(QStringLiteral("set/default.set")));
    const QFileInfo info(shipped);
    if (info.isFile() && info.canonicalFilePath() != QFileInfo(unusable).canonicalFilePath()) {
        try {
            loadPreset(w, shipped, readGuardedFile(shipped, file_kind::preset), check);
            return shipped;
        } catch (const std::runtime_error&) {
            // The built-in copy below is the same preset as shipped.
        }
    }
    QFile builtIn(kStarterPreset);
    if (!builtIn.open(QIODevice::ReadOnly))
        throw std::runtime_error("The starter preset built into the program is missing.");
    loadPreset(w, QString(), builtIn.readAll(), check);
    return {};
}

namespace {

// The role changes ticked in the Ink tab since the curves on hand were computed ("LLK now
// black, LK no longer black"); empty where the roles are those of the curves.
QString unappliedRoles(const WorkingState& w)
{
    QStringList changes;
    for (const Kanal* k : w.ac) {
        if (k->index < 0 || k->index >= 12)
            continue;
        const WorkingState::Roles& was = w.computed_roles[static_cast<size_t>(k->index)];
        const std::pair<const char*, bool WorkingState::Roles::*> roles[] = {
            {"gray", &WorkingState::Roles::gray},
            {"black", &WorkingState::Roles::black},
            {"toner", &WorkingState::Roles::toner},
            {"gloss optimizer", &WorkingState::Roles::gloss}};
        const WorkingState::Roles now{k->gray, k->black, k->toner, k->gloss};
        QStringList gained, lost;
        for (const auto& [name, flag] : roles) {
            if (now.*flag && !(was.*flag))
                gained << QLatin1String(name);
            else if (!(now.*flag) && was.*flag)
                lost << QLatin1String(name);
        }
        QStringList change;
        if (!gained.isEmpty())
            change << QStringLiteral("now %1").arg(gained.join(QStringLiteral(" and ")));
        if (!lost.isEmpty())
            change << QStringLiteral("no longer %1").arg(lost.join(QStringLiteral(" or ")));
        if (!change.isEmpty())
            changes << k->name + QLatin1Char(' ') + change.join(QStringLiteral(" and "));
    }
    return changes.join(QStringLiteral(", "));
}

// A reason as one sentence: its own period, never two.
QString sentence(const QString& text)
{
    QString s = text.trimmed();
    if (!s.endsWith(QLatin1Char('.')))
        s += QLatin1Char('.');
    return s;
}

}  // namespace

void save_presets(WorkingState& w, const LoadCheck& check)
{
    if (w.curves_failed)
        throw std::runtime_error("Cannot save the preset: the last recomputation of the curves failed, so the "
                                 "settings on hand make no curves and the preset would not load again. Change the "
                                 "setting back or reload the preset, then save again.");
    const QByteArray bytes = presetJson(w);
    // What is saved must load: the bytes are read back and tried exactly as a load tries
    // them, the linearization file they name included.
    try {
        const PresetLoad l = preparePreset(w, QStringLiteral("(the preset to save)"), bytes);
        if (check)
            check([&](WorkingState& s) { l.apply(s); });
    } catch (const std::runtime_error& e) {
        const QString reason = sentence(QString::fromUtf8(e.what()));
        const QString roles = unappliedRoles(w);
        if (!roles.isEmpty())
            throw std::runtime_error(
                QStringLiteral("Cannot save the preset: the roles ticked in the Ink tab (%1) have not been applied, "
                               "and with them the curves cannot be computed: %2 Click \"Apply Channels\" to see what "
                               "they give, or tick the roles back, then save again.")
                    .arg(roles, reason)
                    .toStdString());
        throw std::runtime_error(QStringLiteral("Cannot save the preset: it would not load again: %1 Change the "
                                                "setting back or reload the preset, then save again.")
                                     .arg(reason)
                                     .toStdString());
    }
    const QString path = saveAs(w, QStringLiteral("Save Preset"), w.set_dir, QStringLiteral("Preset files (*.set)"),
                                QStringLiteral("set"), QStringLiteral("Preset"), bytes);
    if (path.isEmpty())
        return;
    // The settings in force are now those of the file just written, under its name.
    w.presets_filename = QDir::cleanPath(path);
    rememberNamedPreset(w, true, bytes);
    w.appendMessage(QStringLiteral("<b>Preset:</b> The preset \"%1\" has been saved.<br>").arg(path.toHtmlEscaped()));
}

// ---------------------------------------------------------------- calibrations

bool read_calibration(WorkingState& w, const LoadCheck& check, endpoints::EndEstimate* estimated)
{
    const QString path = dialogs().getOpenFileName(nullptr, QStringLiteral("Load Calibration"), w.cal_dir,
                                                   QStringLiteral("Calibration files (*.cal)"));
    if (path.isEmpty()) {
        w.calibration_filename = w.calibration_filename_remember;
        return false;
    }
    try {
        const Calibration c = parseCalibration(readGuardedFile(path, file_kind::calibration), path, w);
        // A file of the other mode, or one that leaves inks in use with the models loaded
        // before, is refused before anything is worked out from it.
        try {
            checkCalibrationCovers(c, w);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(QStringLiteral("Calibration file \"%1\" cannot be loaded: %2")
                                         .arg(path, QString::fromUtf8(e.what()))
                                         .toStdString());
        }
        // One estimate, for the trial and the load alike.
        const endpoints::EndEstimate ends = estimateCalibrationEnds(c, w);
        auto apply = [&](WorkingState& s) {
            applyInkModels(c, s);
            if (ends.L_min)
                s.L_min = *ends.L_min;
            if (ends.L_pap)
                s.L_pap = *ends.L_pap;
        };
        tryBeforeApplying(check, apply, QStringLiteral("Calibration file"), path);
        apply(w);
        if (!ends.note.isEmpty())
            w.appendMessage(ends.note);
        if (estimated)
            *estimated = ends;
        w.calibration_filename = QDir::cleanPath(path);
        w.calibration_models = calibrationModels(c, w.calibration_filename);
    } catch (...) {
        w.calibration_filename = w.calibration_filename_remember;
        throw;
    }
    return true;
}

void fit_ink(WorkingState& w)
{
    const QString folder = dialogs().getExistingDirectory(
        nullptr, QStringLiteral("Folder of the raw lightness files (<channel>.dat)"), w.raw_dir);
    if (folder.isEmpty())
        return;
    const bool negative = w.mode == QStringLiteral("negative");
    std::vector<Kanal*> channels = w.printerChannels;
    if (channels.empty())
        channels = w.ac;

    std::vector<MeasuredInk> data;
    for (Kanal* k : channels) {
        const QString file = QDir(folder).filePath(k->name + QStringLiteral(".dat"));
        if (QFileInfo::exists(file))
            data.push_back({k->index, k->name, readRawLightness(file)});
    }
    if (data.empty())
        throw std::runtime_error(QStringLiteral("No raw lightness file (<channel>.dat) of the printer's channels in \"%1\".")
                                     .arg(folder).toStdString());
    // Measurements of the other mode's kind would fit models that turn the wrong way.
    checkMeasurementKind(data, negative, folder);
    QString report;
    const Calibration cal = fitCalibration(data, negative, w.L_pap, &report);
    dialogs().information(nullptr, QStringLiteral("Calibration"), report);

    const QByteArray bytes = calibrationJson(cal, w);
    const QString path = saveAs(w, QStringLiteral("Save Calibration"), w.cal_dir,
                                QStringLiteral("Calibration files (*.cal)"), QStringLiteral("cal"),
                                QStringLiteral("Calibration"), bytes);
    if (path.isEmpty())
        return;
    w.appendMessage(QStringLiteral("<b>Calibration:</b> The calibration file \"%1\" has been written.<br>")
                        .arg(path.toHtmlEscaped()));
}

// ---------------------------------------------------------------- linearization

bool read_linearization(WorkingState& w)
{
    const QString path = dialogs().getOpenFileName(nullptr, QStringLiteral("Load Linearization"), w.lin_dir,
                                                   QStringLiteral("Lightness files (*.dat *.txt);;All files (*)"));
    if (path.isEmpty())
        return false;
    applyLinearization(readLinearizationFile(path), path, w);
    return true;
}

// ---------------------------------------------------------------- quad files

void check_quad_state(const WorkingState& w) { checkQuadState(w); }

void write_quad(WorkingState& w, const QuadConsent& consent)
{
    const QDateTime when = dialogs().now();
    QByteArray bytes = quadText(w, when);  // refuses bad curves before anything is asked
    std::vector<QuadConcern> concerns;
    if (consent) {
        const std::optional<std::vector<QuadConcern>> accepted = consent();
        if (!accepted)
            return;
        concerns = *accepted;
    }
    QStringList warnings, written;
    for (const QuadConcern& c : concerns) {
        warnings << c.header;
        written << c.written;
    }
    if (!warnings.isEmpty())
        bytes = quadText(w, when, warnings);
    const QString caption = w.GO_flag == 1 ? QStringLiteral("Save Gloss Optimizer Quad File")
                                           : QStringLiteral("Save Quad File");
    // The log is asked about and written together with the quad file: never one without the other.
    BesideOf log;
    if (w.LogFile == 1)
        log = [&](const QString& path) {
            return Beside{QStringLiteral("log file"), logPathOf(path), logText(w, path, when, warnings)};
        };
    const QString path = saveAs(w, caption, w.quad_dir, QStringLiteral("Quad files (*.quad)"), QStringLiteral("quad"),
                                QStringLiteral("Quad file"), bytes, log);
    if (path.isEmpty())
        return;
    QString message = QStringLiteral("<b>Quad file:</b> \"%1\" has been written").arg(path.toHtmlEscaped());
    if (!written.isEmpty())
        message += QLatin1Char(' ') + written.join(QStringLiteral(" and ")).toHtmlEscaped();
    message += QLatin1Char('.');
    if (log)
        message += QStringLiteral(" Log file: \"%1\".").arg(logPathOf(path).toHtmlEscaped());
    // A viewed file is only on view: what is written are the program's own curves.
    if (w.plotquad)
        message += QStringLiteral(" It holds the program's curves, not those of the viewed quad file \"%1\".")
                       .arg(QFileInfo(w.qfilename).fileName().toHtmlEscaped());
    w.appendMessage(message + QStringLiteral("<br>"));
}

void read_quad(WorkingState& w)
{
    const QString path = dialogs().getOpenFileName(nullptr, QStringLiteral("View Quad File"), w.quad_dir,
                                                   QStringLiteral("Quad files (*.quad);;All files (*)"));
    if (path.isEmpty())
        return;
    const QuadFile q = parseQuad(readGuardedFile(path, file_kind::quad), path, w);
    w.quad_names = q.names;
    w.quad_curves.clear();
    for (const auto& values : q.curves) {
        Curve c;
        for (int i = 0; i < 256; ++i)
            c[i] = values[static_cast<size_t>(i)] / 655.35;
        w.quad_curves.push_back(c);
    }
    w.qfilename = QDir::cleanPath(path);
    w.plotquad = true;
    plotquad(w);
}

void plotquad(WorkingState& w)
{
    w.quad_total.setZero();
    double top = 0;
    for (const Curve& c : w.quad_curves) {
        w.quad_total += c;
        top = std::max(top, c.maxCoeff());
    }
    // An empty file still gets a usable axis.
    w.quad_ymax = top > 0 ? std::min(top, 100.0) : 100.0;
    const double total = w.quad_total.maxCoeff();
    w.quad_ymax_total = total > 0 ? std::min(total, 200.0) : 200.0;
    if (quadDrawer())
        quadDrawer()(w);
}
