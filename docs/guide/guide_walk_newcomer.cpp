#include "guide_walk_steps.h"

#include "MainWindow.h"
#include "formats.h"
#include "inkfit.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>
#include <utility>
#include <vector>
#include <string>

// The steps of a newcomer's first hour: the sample measurements imported and calibrated, the
// image a digital negative is printed from, and how the example ink set fills the printer.
namespace guide {

namespace {

QString shown(double value, int decimals) { return QLocale::c().toString(value, 'f', decimals); }

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The record lines of the raw lightness files that an import wrote into `folder`.
QList<QByteArray> rawRecords(const QString& folder)
{
    QList<QByteArray> out;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name))
        for (const QByteArray& line : contentOf(QDir(folder).filePath(name)).split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                out << name.toUtf8() + ' ' + line;
    return out;
}

// "Get CxF Data" or "Get CGATS Data" on a sample folder, accepted with the settings its own
// file fills in, then "Calibrate" on the same folder, saved as cal/<folder name>.cal.
QString importAndCalibrate(MainWindow& w, Walk& walk, const char* button, const char* folder)
{
    GuideDialogs& answers = walk.answers;
    answers.rawFolder = inData(walk, folder);
    answers.acceptBatch = true;
    answers.batchAccepted.clear();
    answers.boxes.clear();
    w.findChild<QPushButton*>(QLatin1String(button))->click();
    answers.acceptBatch = false;
    const QStringList settings{QStringLiteral("21"), QStringLiteral("100"), QStringLiteral("R2880"),
                               QStringLiteral("Gray8 carbon (invented)"), QStringLiteral("Baryta Gloss 310")};
    if (answers.batchAccepted != settings)
        throw GuideFault(std::string("the sample folder ") + folder + " no longer fills the batch settings as the guide "
                         "says: " + answers.batchAccepted.join(QStringLiteral(", ")).toStdString());
    const QString done = QStringLiteral("8 file(s) processed successfully.");
    if (answers.boxes != QStringList{QStringLiteral("Done: ") + done} || !walk.guideText.contains('"' + done + '"'))
        throw GuideFault(std::string("the import of ") + folder + " no longer ends as the guide says: " +
                         answers.boxes.join(QLatin1Char('\n')).toStdString());
    answers.boxes.clear();
    answers.saveAs = inData(walk, "cal/") + QDir(answers.rawFolder).dirName() + QStringLiteral(".cal");
    w.findChild<QPushButton*>(QStringLiteral("FitInk"))->click();
    const QString saved = answers.saveAs;
    answers.saveAs.clear();
    if (answers.boxes.size() != 1 || !answers.boxes[0].startsWith(QStringLiteral("Calibration: ")) ||
        !QFile::exists(saved))
        throw GuideFault(std::string("\"Calibrate\" on ") + folder + " wrote no calibration: " +
                         w.messageBox->toPlainText().toStdString());
    answers.boxes.clear();
    checkNoError(w, folder);
    return saved;
}

} // namespace

// The CxF samples through the import, "Calibrate" and "Load Calibration": the models of the
// shipped calibration again, as close as the guide says, and its black point.
void sampleMeasurementsCxf(MainWindow& w, Walk& walk)
{
    const QString saved = importAndCalibrate(w, walk, "CxFButton", "measurements/sample-cxf");
    walk.shots[QStringLiteral("dialog_batch_samples.png")] = walk.answers.lastDialog;
    const tvfile::Calibration shipped =
        tvfile::parseCalibration(contentOf(inData(walk, "cal/R2880-gray8.cal")), QStringLiteral("shipped"), w);
    const tvfile::Calibration fitted = tvfile::parseCalibration(contentOf(saved), saved, w);
    double apart = 0;
    for (const auto& [index, model] : shipped.channels) {
        if (!fitted.channels.count(index) || !model.positive || !fitted.channels.at(index).positive)
            throw GuideFault("the calibration of the samples lacks an ink of the shipped one");
        const auto& [s, n, Linf] = *model.positive;
        const auto& [s2, n2, Linf2] = *fitted.channels.at(index).positive;
        for (int a = 0; a <= 100; ++a)
            apart = std::max(apart, std::abs(inkfit::positiveL(a, s2, n2, Linf2, *fitted.L_pap) -
                                             inkfit::positiveL(a, s, n, Linf, *shipped.L_pap)));
    }
    if (!walk.guideText.contains(QStringLiteral("within %1 L* of those of \"R2880-gray8.cal\"").arg(shown(apart, 2))))
        throw GuideFault("the guide does not give how close the samples' calibration comes to the shipped one: " +
                         shown(apart, 3).toStdString() + " L*");
    walk.answers.calibration = saved;
    w.SelectCalibrationButton->click();
    checkNoError(w, "Load Calibration of the samples");
    if (w.L_min != 6.6)
        throw GuideFault("the samples' calibration no longer estimates the black point 6.6: " + std::to_string(w.L_min));
}

// The CGATS samples give the raw lightness files and the calibration of the CxF samples.
void sampleMeasurementsCgats(MainWindow& w, Walk& walk)
{
    const QString saved = importAndCalibrate(w, walk, "CGATSButton", "measurements/sample-cgats");
    const QList<QByteArray> cgats = rawRecords(inData(walk, "measurements/sample-cgats"));
    if (cgats.size() != 8 * 21 || cgats != rawRecords(inData(walk, "measurements/sample-cxf")))
        throw GuideFault("the CGATS samples no longer give the raw lightness files of the CxF samples");
    if (contentOf(saved) != contentOf(inData(walk, "cal/sample-cxf.cal")))
        throw GuideFault("the CGATS samples no longer give the calibration of the CxF samples");
}

// What the negative preset's quad file does with the image, as the guide tells it: input
// level 0, the image's white, puts no ink on the film and prints the black point; input level
// 255 puts K alone on it and prints the paper white. The curves do not invert the image.
void negativeImage(MainWindow& w, Walk& walk)
{
    if (w.mode != QLatin1String("negative"))
        throw GuideFault("the negative preset is not loaded");
    for (const Kanal* k : w.printerChannels) {
        const bool none = !k->hasAmount || k->amount[0] == 0;
        const bool onlyK = k == &w.ch_K ? k->hasAmount && k->amount[255] > 0 : !k->hasAmount || k->amount[255] == 0;
        if (!none || !onlyK)
            throw GuideFault("the negative preset's curves no longer start without ink and end with K alone: " +
                             k->name.toStdString());
    }
    const QString start = QStringLiteral("input level 0 puts no ink on the film, and the contact print shows its black "
                                         "point there, L* %1")
                              .arg(shown(w.L_tar[0], 1));
    const QString end = QStringLiteral("input level 255 puts %1 % K and no other ink on the film, which the print shows "
                                       "as its paper white, L* %2")
                            .arg(shown(w.ch_K.amount[255], 1), shown(w.L_tar[255], 1));
    if (w.L_tar[0] != w.L_min || w.L_tar[255] != w.L_pap || !walk.guideText.contains(start) ||
        !walk.guideText.contains(end))
        throw GuideFault("the guide no longer tells the ends of the negative preset's curves as they are: " +
                         start.toStdString() + "; " + end.toStdString());
}

namespace {

// The roles of the printer's channels, by the guide's words: "gray", "black", "toner", "gloss".
QStringList rolesOf(MainWindow& w, const QString& channel)
{
    const Kanal* k = w.channel(channel);
    QStringList roles;
    if (k->gray)
        roles << QStringLiteral("gray");
    if (k->black)
        roles << QStringLiteral("black");
    if (k->toner)
        roles << QStringLiteral("toner");
    if (k->gloss)
        roles << QStringLiteral("gloss");
    return roles;
}

void checkRoles(MainWindow& w, const std::vector<std::pair<const char*, QStringList>>& roles, const char* set)
{
    for (const auto& [channel, expected] : roles)
        if (rolesOf(w, QLatin1String(channel)) != expected)
            throw GuideFault(std::string("the guide no longer gives the roles of ") + channel + " in " + set + ": " +
                             rolesOf(w, QLatin1String(channel)).join(QLatin1Char(' ')).toStdString());
}

void checkSaid(const Walk& walk, const QString& text, const char* what)
{
    if (!walk.guideText.contains(text))
        throw GuideFault(std::string("the guide does not give ") + what + " as the data hold it: " + text.toStdString());
}

} // namespace

// The example ink set on paper, as the guide lays it out: the roles of the default preset,
// what each ink prints at full ink by the shipped calibration's models, LK the darkest of all,
// and the toner's warm ramp.
void inkSetOnPaper(MainWindow& w, Walk& walk)
{
    checkRoles(w,
               {{"C", {"gray"}}, {"M", {"gray"}}, {"LC", {"gray"}}, {"LM", {"gray"}}, {"LK", {"gray", "black"}},
                {"K", {}}, {"LLK", {"toner"}}, {"Y", {"gloss"}}},
               "default.set");
    const auto full = [&](const char* name) {
        const Kanal* k = w.channel(QLatin1String(name));
        return inkfit::positiveL(100, k->s, k->n, k->Linf, w.L_pap);
    };
    QStringList grays;
    for (const char* name : {"C", "M", "LC", "LM"})
        grays << shown(full(name), 1);
    checkSaid(walk,
              QStringLiteral("at full ink they print L* %1 and %2").arg(grays.mid(0, 3).join(QStringLiteral(", ")), grays[3]),
              "the gray inks at full ink");
    checkSaid(walk, QStringLiteral("the darkest ink (L* %1 at full ink)").arg(shown(full("LK"), 1)), "LK at full ink");
    checkSaid(walk, QStringLiteral("it prints only L* %1 at full ink").arg(shown(full("K"), 1)), "K at full ink");
    checkSaid(walk, QStringLiteral("a light warm ink (L* %1 at full ink").arg(shown(full("LLK"), 1)), "LLK at full ink");
    checkSaid(walk, QStringLiteral("a nearly clear ink (L* %1 at full ink on the paper's %2)")
                        .arg(shown(full("Y"), 1), shown(w.L_pap, 1)),
              "Y at full ink");
    for (const Kanal* k : w.printerChannels)
        if (k != &w.ch_LK && inkfit::positiveL(100, k->s, k->n, k->Linf, w.L_pap) <= full("LK"))
            throw GuideFault("LK is no longer the darkest ink of the example on paper: " + k->name.toStdString());
    QList<QByteArray> ramp;
    for (const QByteArray& line : contentOf(inData(walk, "raw/LLK.dat")).split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            ramp << line.split('\t').value(3);
    if (ramp.size() != 21)
        throw GuideFault("the toner's raw lightness file no longer holds 21 patches");
    checkSaid(walk,
              QStringLiteral("its b* rises from %1 without ink to +%2 at full ink")
                  .arg(shown(ramp.first().toDouble(), 1), shown(ramp.last().toDouble(), 1)),
              "the toner's b*");
}

// The same inks on film: the negative preset's roles, and what the contact print shows under
// each gray ink at full ink, K the densest of all.
void inkSetOnFilm(MainWindow& w, Walk& walk)
{
    walk.answers.preset = inData(walk, "set/negative.set");
    choose(w.selectModeBox, QStringLiteral("Digital Negative"));
    checkNoError(w, "the negative preset");
    checkRoles(w,
               {{"K", {"gray", "black"}}, {"LK", {"gray"}}, {"LLK", {"gray"}}, {"C", {}}, {"M", {}}, {"LC", {}},
                {"LM", {}}, {"Y", {}}},
               "negative.set");
    const auto full = [&](const Kanal* k) {
        return inkfit::negativeL(100, {k->A_N, k->n_N, k->gam_N, k->Lmin_N, k->Lmax_N});
    };
    checkSaid(walk,
              QStringLiteral("the contact print under it reaches L* %1, under LK %2 and under LLK %3")
                  .arg(shown(full(&w.ch_K), 1), shown(full(&w.ch_LK), 1), shown(full(&w.ch_LLK), 1)),
              "the film inks at full ink");
    for (const Kanal* k : w.printerChannels)
        if (k != &w.ch_K && full(k) >= full(&w.ch_K))
            throw GuideFault("K is no longer the densest ink of the example on film: " + k->name.toStdString());
}

} // namespace guide
