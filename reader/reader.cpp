#include "reader.h"

#include "Dialogs.h"
#include "formats.h"
#include "inkfit.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <stdexcept>

using namespace tvfile;

namespace {

QuadDrawer& quadDrawer()
{
    static QuadDrawer drawer;
    return drawer;
}

QString num(double v, int decimals)
{
    return QLocale::c().toString(v, 'f', decimals);
}

// The chosen name with `suffix` appended when the user typed none.
QString withSuffix(const QString& path, const QString& suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

LabTable readLinearizationFile(const QString& path)
{
    LabTable t = parseRawLightness(readFile(path), path);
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

}  // namespace

void setQuadDrawer(QuadDrawer drawer) { quadDrawer() = std::move(drawer); }

// ---------------------------------------------------------------- presets

void read_preset(WorkingState& w)
{
    const QString given = w.presets_filename;
    QString path = given;
    if (path.isEmpty()) {
        path = dialogs().getOpenFileName(nullptr, QStringLiteral("Load Preset"), w.set_dir,
                                         QStringLiteral("Preset files (*.set)"));
        if (path.isEmpty()) {
            w.presets_filename = w.presets_filename_remember;
            tempsFromRecords(w);
            return;
        }
    }
    try {
        const Preset p = parsePreset(readFile(path), path, w);
        // A preset that switches the linearization on brings its measured data along;
        // without it every later handler would linearize against nothing.
        std::optional<LabTable> lin;
        QString linPath;
        if (p.correction == QStringLiteral("linearize")) {
            linPath = fromStoredPath(p.linearization_filename, w.user_root);
            lin = readLinearizationFile(linPath);
        }
        applyPreset(p, w);
        if (lin)
            applyLinearization(*lin, linPath, w);
        w.presets_filename = QDir::cleanPath(path);
    } catch (...) {
        w.presets_filename = given.isEmpty() ? w.presets_filename_remember : given;
        throw;
    }
}

void save_presets(WorkingState& w)
{
    const QByteArray bytes = presetJson(w);
    QString path = dialogs().getSaveFileName(nullptr, QStringLiteral("Save Preset"), w.set_dir,
                                             QStringLiteral("Preset files (*.set)"));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("set"));
    saveFile(path, bytes);
    w.appendMessage(QStringLiteral("<b>Preset:</b> The preset \"%1\" has been saved.<br>").arg(path));
}

// ---------------------------------------------------------------- calibrations

void read_calibration(WorkingState& w)
{
    const QString path = dialogs().getOpenFileName(nullptr, QStringLiteral("Load Calibration"), w.cal_dir,
                                                   QStringLiteral("Calibration files (*.cal)"));
    if (path.isEmpty()) {
        w.calibration_filename = w.calibration_filename_remember;
        return;
    }
    try {
        const Calibration c = parseCalibration(readFile(path), path, w);
        applyCalibration(c, w);
        w.calibration_filename = QDir::cleanPath(path);
    } catch (...) {
        w.calibration_filename = w.calibration_filename_remember;
        throw;
    }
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

    struct Measured {
        Kanal* ch;
        LabTable t;
    };
    std::vector<Measured> data;
    for (Kanal* k : channels) {
        const QString file = QDir(folder).filePath(k->name + QStringLiteral(".dat"));
        if (QFileInfo::exists(file))
            data.push_back({k, parseRawLightness(readFile(file), file)});
    }
    if (data.empty())
        throw std::runtime_error(QStringLiteral("No raw lightness file (<channel>.dat) of the printer's channels in \"%1\".")
                                     .arg(folder).toStdString());

    // Paper white: the mean lightness of the unprinted patches.
    double paperSum = 0;
    int paperCount = 0;
    for (const Measured& m : data)
        for (size_t i = 0; i < m.t.K.size(); ++i)
            if (m.t.K[i] == 0)
                paperSum += m.t.L[i], ++paperCount;
    const double L_pap = paperCount ? paperSum / paperCount : w.L_pap;

    Calibration cal;
    cal.paperName = data.front().t.paper;
    cal.inkName = data.front().t.ink;
    cal.L_pap = L_pap;
    QString table = QStringLiteral("<table><tr><th>Ink</th>");
    table += negative ? QStringLiteral("<th>A_N</th><th>n_N</th><th>gam_N</th><th>Lmin_N</th><th>Lmax_N</th>")
                      : QStringLiteral("<th>s</th><th>n</th><th>Linf</th>");
    table += QStringLiteral("<th>rms</th><th>max |res|</th></tr>");
    for (const Measured& m : data) {
        CalibrationChannel cc;
        inkfit::Fit fit;
        try {
            fit = negative ? inkfit::fitNegative(m.t.K, m.t.L) : inkfit::fitPositive(m.t.K, m.t.L, L_pap);
        } catch (const std::exception& e) {
            throw std::runtime_error(QStringLiteral("Channel %1: %2").arg(m.ch->name, QString::fromUtf8(e.what())).toStdString());
        }
        if (negative)
            cc.negative = {fit.params[0], fit.params[1], fit.params[2], fit.params[3], fit.params[4]};
        else
            cc.positive = {fit.params[0], fit.params[1], fit.params[2]};
        cc.rms = fit.rms;
        cal.channels[m.ch->index] = cc;
        table += QStringLiteral("<tr><td>%1</td>").arg(m.ch->name);
        for (double p : fit.params)
            table += QStringLiteral("<td>%1</td>").arg(QLocale::c().toString(p, 'g', 5));
        table += QStringLiteral("<td>%1</td><td>%2</td></tr>").arg(num(fit.rms, 2), num(fit.maxAbs, 2));
    }
    table += QStringLiteral("</table>");

    // Global pigment model (positive prints): every ink's amounts scaled to the darkest
    // ink's strength at L_pap - 25, then one model through all patches.
    if (!negative) {
        const double L_ini = L_pap - 25;
        const CalibrationChannel* ref = nullptr;
        for (const auto& [idx, cc] : cal.channels)
            if (!ref || (*cc.positive)[2] < (*ref->positive)[2])
                ref = &cc;
        const auto amountAt = [&](const CalibrationChannel& cc) {
            const auto [s, n, Linf] = *cc.positive;
            return inkfit::positiveAmount(L_ini, s, n, Linf, L_pap);
        };
        const double aRef = amountAt(*ref);
        std::vector<double> P, L;
        int inks = 0;
        for (const Measured& m : data) {
            const double corr = aRef / amountAt(cal.channels[m.ch->index]);
            if (!std::isfinite(corr) || corr <= 0)
                continue;
            ++inks;
            for (size_t i = 0; i < m.t.K.size(); ++i)
                P.push_back(m.t.K[i] * corr), L.push_back(m.t.L[i]);
        }
        if (inks >= 2) {
            const inkfit::Fit g = inkfit::fitPositive(P, L, L_pap);
            cal.s_G = g.params[0];
            cal.n_G = g.params[1];
            cal.L_inf_G = g.params[2];
            table += QStringLiteral("<p>Global pigment model: s_G %1, n_G %2, L_inf_G %3, rms %4</p>")
                         .arg(QLocale::c().toString(g.params[0], 'g', 5), QLocale::c().toString(g.params[1], 'g', 5),
                              QLocale::c().toString(g.params[2], 'g', 5), num(g.rms, 2));
        }
    }
    dialogs().information(nullptr, QStringLiteral("Calibration"),
                          QStringLiteral("<p>Fitted lightness models (paper L* %1):</p>").arg(num(L_pap, 2)) + table);

    const QByteArray bytes = calibrationJson(cal, w);
    QString path = dialogs().getSaveFileName(nullptr, QStringLiteral("Save Calibration"), w.cal_dir,
                                             QStringLiteral("Calibration files (*.cal)"));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("cal"));
    saveFile(path, bytes);
    w.appendMessage(QStringLiteral("<b>Calibration:</b> The calibration file \"%1\" has been written.<br>").arg(path));
}

// ---------------------------------------------------------------- linearization

void read_linearization(WorkingState& w)
{
    const QString path = dialogs().getOpenFileName(nullptr, QStringLiteral("Load Linearization"), w.lin_dir,
                                                   QStringLiteral("Lightness files (*.dat *.txt);;All files (*)"));
    // The caller has already switched the correction on; without data it must go off again.
    if (path.isEmpty()) {
        w.correction = QStringLiteral("none");
        return;
    }
    try {
        applyLinearization(readLinearizationFile(path), path, w);
    } catch (...) {
        w.correction = QStringLiteral("none");
        throw;
    }
}

// ---------------------------------------------------------------- quad files

void write_quad(WorkingState& w)
{
    const QDateTime when = dialogs().now();
    const QByteArray bytes = quadText(w, when);  // refuses bad curves before asking for a name
    const QString caption = w.GO_flag == 1 ? QStringLiteral("Save Gloss Optimizer Quad File")
                                           : QStringLiteral("Save Quad File");
    QString path = dialogs().getSaveFileName(nullptr, caption, w.quad_dir, QStringLiteral("Quad files (*.quad)"));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("quad"));
    saveFile(path, bytes);
    QString message = QStringLiteral("<b>Quad file:</b> \"%1\" has been written.").arg(path);
    if (w.LogFile == 1) {
        const QFileInfo fi(path);
        const QString logPath = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".log"));
        saveFile(logPath, logText(w, path, when));
        message += QStringLiteral(" Log file: \"%1\".").arg(logPath);
    }
    w.appendMessage(message + QStringLiteral("<br>"));
}

void read_quad(WorkingState& w)
{
    const QString path = dialogs().getOpenFileName(nullptr, QStringLiteral("View Quad File"), w.quad_dir,
                                                   QStringLiteral("Quad files (*.quad);;All files (*)"));
    if (path.isEmpty())
        return;
    const QuadFile q = parseQuad(readFile(path), path, w);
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
