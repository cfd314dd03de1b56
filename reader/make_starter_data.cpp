// Makes the starter data in resources/ so that they agree with each other: raw lightness
// files of eight invented gray inks (model plus measured-like noise), the calibration
// fitted from them, a 21-patch linearization of a test print, the default preset built on
// that calibration and a sample quad file computed from it; sample measurement files of
// the same inks, as CxF2 and as CGATS, for a first try of the measurement import; and for
// digital negatives the calibration of the same inks printed on clear film and a
// negative-mode preset on it.
// Same input, same bytes: the noise comes from fixed-seed generators of our own.
//
//   make_starter_data <resources folder>

#include "BasisBuild.h"
#include "BasisSeed.h"
#include "CxfBatch.h"
#include "DensityBounds.h"
#include "Inkspan.h"
#include "calibrate.h"
#include "formats.h"
#include "inkfit.h"
#include "reader.h"
#include "updater.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>

using namespace tvfile;

namespace {

// splitmix64 and Box-Muller: portable, unlike the standard distributions.
struct Noise {
    uint64_t state;
    double uniform()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
    }
    double normal(double sigma)
    {
        const double u = uniform(), v = uniform();
        return sigma * std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    }
};

struct Ink {
    const char* name;
    double s, n, Linf;  // the invented truth behind the measurements
    double a, b;        // hue of the ink's tone, a* and b* at full ink
};

// Eight inks of graded lightness in the slots of an eight-channel printer. With the start
// roles LK is the black, C, M, LC, LM the lighter grays, LLK the toner (a warm ink) and Y
// the gloss optimizer (nearly clear); K holds a matte black.
const Ink kInks[] = {
    {"K", 0.046, 1.08, 14.0, 0.4, 1.2},    {"C", 0.036, 1.05, 24.0, 0.2, -0.8},
    {"M", 0.031, 1.02, 36.0, 0.1, -0.6},   {"Y", 0.015, 1.00, 92.5, 0.0, 0.4},
    {"LC", 0.027, 1.00, 50.0, 0.1, -0.5},  {"LM", 0.023, 0.98, 63.0, 0.0, -0.4},
    {"LK", 0.052, 1.12, 5.5, 0.3, -1.0},   {"LLK", 0.020, 1.00, 72.0, 1.5, 6.0},
};
constexpr double kPaper = 96.2;
const QString kPaperName = QStringLiteral("Baryta Gloss 310");
const QString kInkSet = QStringLiteral("Gray8 carbon (invented)");

QString f2(double v) { return QLocale::c().toString(v, 'f', 2); }

// Header lines of a measurement series that differ between prints on paper and negatives.
struct Series {
    QString paper, film, developer;
};
const Series kOnPaper{kPaperName, QString(), QString()};

// A raw lightness file in the layout the measurement import writes.
QByteArray rawFile(const QString& source, const QString& channel, const std::vector<double>& K,
                   const std::vector<double>& L, const std::vector<double>& a, const std::vector<double>& b,
                   const Series& series = kOnPaper)
{
    QString out;
    out += QStringLiteral("# Lab data extracted from: %1\n").arg(source);
    out += QStringLiteral("# Exported on: 05.03.2026 09:00:00\n");
    out += QStringLiteral("# No Lab data found: %1\n# No patches specified: %1\n").arg(K.size());
    out += QStringLiteral("# Ink limit: 100.0\n#\n");
    out += QStringLiteral("# Printer: R2880\n# Speed (uni/bi): uni\n# Resolution: 2880x1440\n");
    out += QStringLiteral("# Ink set: %1\n# Paper: %2\n").arg(kInkSet, series.paper);
    out += QStringLiteral("# Measurement device: i1Pro 2 (M1)\n# Transparency film (if alt process): %1\n")
               .arg(series.film);
    out += QStringLiteral("# Developer (if alt process): %1\n#\n").arg(series.developer);
    out += QStringLiteral("# Channel: %1\n# Data structure: K / L / a / b\n# Begin data\n#\n").arg(channel);
    for (size_t i = 0; i < K.size(); ++i)
        out += QStringLiteral("%1\t%2\t%3\t%4\n").arg(f2(K[i]), f2(L[i]), f2(a[i]), f2(b[i]));
    out += QStringLiteral("#\n# End data\n");
    return out.toUtf8();
}

// The shipped ramps measured once more, as a measuring device would give them again: the
// same patches with a little noise of its own. One folder of CxF2 files and one of CGATS
// files (the same values in both), one file per ink named after its channel, each with the
// batch settings of its charts, so that the import takes them as they are.
const char* const kSampleFolders[] = {"measurements/sample-cxf", "measurements/sample-cgats"};

QByteArray cxfSample(const QString& channel, const LabTable& ramp)
{
    QString objects;
    for (size_t i = 0; i < ramp.L.size(); ++i)
        objects += QStringLiteral("      <cc:Object ObjectType=\"Target\" Name=\"%1 %2 %\" Id=\"%3\">\n"
                                  "        <cc:ColorValues>\n"
                                  "          <cc:ColorSpaceCIELab ColorSpecification=\"D50_2\">\n"
                                  "            <cc:L>%4</cc:L>\n            <cc:A>%5</cc:A>\n            <cc:B>%6</cc:B>\n"
                                  "          </cc:ColorSpaceCIELab>\n"
                                  "        </cc:ColorValues>\n"
                                  "      </cc:Object>\n")
                       .arg(channel, QLocale::c().toString(ramp.K[i]), QString::number(i + 1), f2(ramp.L[i]),
                            f2(ramp.a[i]), f2(ramp.b[i]));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/v2\">\n"
                          "  <cc:FileInformation>\n"
                          "    <cc:Creator>Tonvera sample data</cc:Creator>\n"
                          "    <cc:CreationDate>2026-03-05T09:00:00</cc:CreationDate>\n"
                          "    <cc:Description>%1 ramp of %2 on %3, R2880</cc:Description>\n"
                          "  </cc:FileInformation>\n"
                          "  <cc:Resources>\n"
                          "    <cc:ObjectCollection>\n%4"
                          "    </cc:ObjectCollection>\n"
                          "    <cc:ColorSpecificationCollection>\n"
                          "      <cc:ColorSpecification Id=\"D50_2\">\n"
                          "        <cc:TristimulusSpec>\n"
                          "          <cc:Illuminant>D50</cc:Illuminant>\n"
                          "          <cc:Observer>2_Degree</cc:Observer>\n"
                          "        </cc:TristimulusSpec>\n"
                          "      </cc:ColorSpecification>\n"
                          "    </cc:ColorSpecificationCollection>\n"
                          "  </cc:Resources>\n"
                          "</cc:CxF>\n")
        .arg(channel, kInkSet, kPaperName, objects)
        .toUtf8();
}

QByteArray cgatsSample(const QString& channel, const LabTable& ramp)
{
    QString out = QStringLiteral("CGATS.17\n"
                                 "ORIGINATOR\t\"Tonvera sample data\"\n"
                                 "DESCRIPTOR\t\"%1 ramp of %2 on %3, R2880\"\n"
                                 "CREATED\t\"2026-03-05T09:00:00\"\n"
                                 "NUMBER_OF_FIELDS\t5\n"
                                 "BEGIN_DATA_FORMAT\n"
                                 "SAMPLE_ID\tSAMPLE_NAME\tLAB_L\tLAB_A\tLAB_B\n"
                                 "END_DATA_FORMAT\n"
                                 "NUMBER_OF_SETS\t%4\n"
                                 "BEGIN_DATA\n")
                      .arg(channel, kInkSet, kPaperName, QString::number(ramp.L.size()));
    for (size_t i = 0; i < ramp.L.size(); ++i)
        out += QStringLiteral("%1\t%2_%3\t%4\t%5\t%6\n")
                   .arg(QString::number(i + 1), channel, QLocale::c().toString(ramp.K[i]), f2(ramp.L[i]),
                        f2(ramp.a[i]), f2(ramp.b[i]));
    return (out + QStringLiteral("END_DATA\n")).toUtf8();
}

void makeSampleMeasurements(const QString& root, const std::vector<std::pair<QString, LabTable>>& ramps)
{
    Noise noise{20261217};
    measure::BatchSettings settings;
    settings.NoPatches = static_cast<int>(ramps.front().second.L.size());
    settings.Printer = QStringLiteral("R2880");
    settings.Direction = QStringLiteral("uni");
    settings.Resolution = QStringLiteral("2880x1440");
    settings.Ink = kInkSet;
    settings.Paper = kPaperName;
    settings.Device = QStringLiteral("i1Pro 2 (M1)");
    for (const char* folder : kSampleFolders) {
        QDir(root).mkpath(QLatin1String(folder));
        saveFile(QStringLiteral("%1/%2/%3").arg(root, QLatin1String(folder), measure::SETTINGS_FILE_NAME),
                 measure::batch_settings_json(settings));
    }
    for (const auto& [channel, shipped] : ramps) {
        LabTable ramp = shipped;
        for (size_t i = 0; i < ramp.L.size(); ++i) {
            ramp.L[i] += noise.normal(0.08);
            ramp.a[i] += noise.normal(0.04);
            ramp.b[i] += noise.normal(0.04);
        }
        if (static_cast<int>(ramp.L.size()) != settings.NoPatches)
            throw std::runtime_error("the sample measurements need one number of patches for every ink");
        saveFile(QStringLiteral("%1/%2/%3.cxf").arg(root, QLatin1String(kSampleFolders[0]), channel),
                 cxfSample(channel, ramp));
        saveFile(QStringLiteral("%1/%2/%3.txt").arg(root, QLatin1String(kSampleFolders[1]), channel),
                 cgatsSample(channel, ramp));
    }
}

std::vector<double> patchTones(int patches)
{
    std::vector<double> K;
    for (int r = 1; r <= patches; ++r)
        K.push_back((100.0 * (r - 1)) / (patches - 1));
    return K;
}

// The same eight inks printed on clear film and measured through a contact print: the
// lightness of the print rises with the ink on the film, from the print's black under the
// bare film base to near paper white under dense ink. Lighter inks block less light, so
// their prints stop short of white; the order by blocking power follows their lightness.
// No ink, however dense, prints lighter than the paper: every Lmax_N stays below
// kPrintPaper by more than the measurement noise, so the fitted limits do too.
struct FilmInk {
    const char* name;
    double A_N, n_N, gam_N, Lmax_N;  // the invented truth; Lmin_N is the film base
};
const FilmInk kFilmInks[] = {
    {"K", 4.2, 1.08, 1.00, 92.4},  {"C", 2.4, 1.00, 1.00, 66.5}, {"M", 2.8, 1.02, 1.00, 74.0},
    {"Y", 3.6, 1.05, 1.00, 88.5},  {"LC", 2.3, 1.00, 1.00, 63.5}, {"LM", 2.5, 1.00, 1.00, 68.0},
    {"LK", 3.1, 1.04, 1.00, 81.5}, {"LLK", 2.3, 1.00, 1.00, 69.0},
};
constexpr double kFilmBase = 15.6;   // print lightness under the bare film
constexpr double kPrintPaper = 92.8;  // the contact print's paper white
const Series kOnFilm{QStringLiteral("Hot-press cotton rag (contact print)"), QStringLiteral("Clear polyester film"),
                     QStringLiteral("Palladium")};

// The end points Load Calibration would estimate with the settings of w, whose models are
// already those of the calibration; the shipped presets are made at them.
endpoints::EndEstimate estimatedEnds(const WorkingState& w)
{
    WorkingState scratch;
    copySettings(w, scratch);
    endpoints::EndEstimate ends = endpoints::estimateEndPoints(scratch);
    if (!ends.note.isEmpty())
        throw std::runtime_error("a shipped preset's curves climb at their end: " + ends.note.toStdString());
    return ends;
}

// Negative calibration and preset: R2880 in negative mode, K as the black and LK, LLK as
// the grays, method auto on a linear target.
void makeNegativeStarterData(const QString& root, const Calibration& onPaper)
{
    Noise noise{20261216};
    WorkingState w;
    w.user_root = root;
    w.mode = QStringLiteral("negative");
    w.printerName = QStringLiteral("R2880");
    w.printerChannels = w.channelsGroup8;

    const std::vector<double> K = patchTones(21);
    std::vector<MeasuredInk> measured;
    for (const FilmInk& ink : kFilmInks) {
        std::vector<double> L, a, b;
        for (double k : K) {
            const double Lk = inkfit::negativeL(k, {ink.A_N, ink.n_N, ink.gam_N, kFilmBase, ink.Lmax_N});
            const double light = (Lk - kFilmBase) / (kPrintPaper - kFilmBase);
            L.push_back(Lk + noise.normal(0.2));
            a.push_back(1.4 - 1.0 * light + noise.normal(0.08));
            b.push_back(7.5 - 5.0 * light + noise.normal(0.1));
        }
        const QString name = QLatin1String(ink.name);
        const QByteArray bytes =
            rawFile(QStringLiteral("measurements/film/%1.cxf").arg(name), name, K, L, a, b, kOnFilm);
        measured.push_back({w.channel(name)->index, name, parseRawLightness(bytes, name)});
    }
    const Calibration cal = fitCalibration(measured, true, kFilmBase);
    const QString calPath = root + QStringLiteral("/cal/R2880-gray8-negative.cal");
    saveFile(calPath, calibrationJson(cal, w));

    applyInkModels(onPaper, w);  // the positive models, for a later switch of the mode
    applyInkModels(cal, w);      // the negative models
    // Where the film holds no ink the print is the film base; no ink however dense prints
    // the paper's own white. Both ends are set below as Load Calibration estimates them.
    w.L_min = kFilmBase;
    w.L_pap = kPrintPaper;
    w.method = QStringLiteral("auto");
    w.target = QStringLiteral("linear");
    w.correction = QStringLiteral("none");
    w.CorrectionType = QStringLiteral("piecewise linear");
    w.LogFile = 0;
    w.linearization_filename = QStringLiteral("n.a.");
    w.calibration_filename = calPath;
    w.inkName = kInkSet;
    w.paperName = kOnFilm.paper;
    w.inkType = QStringLiteral("PK");
    w.inkload = 20;
    w.overlap = 15;
    w.Toner = w.Autotoner = w.Gloss = 0;
    for (Kanal* ch : w.ac) {
        const bool gray = ch == &w.ch_K || ch == &w.ch_LK || ch == &w.ch_LLK;
        ch->gray = gray;
        ch->black = ch == &w.ch_K;
        ch->toner = ch->gloss = false;
    }
    const endpoints::EndEstimate ends = estimatedEnds(w);
    w.L_min = ends.L_min.value();
    w.L_pap = ends.L_pap.value();
    // The preset keeps the nodes, correlations and amplitudes the method places for it.
    makeTarget(w);
    DensityBounds(w);
    BasisSeed(w);
    BasisBuild(w);
    Inkspan(w);
    saveFile(root + QStringLiteral("/set/negative.set"), presetJson(w));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_starter_data <resources folder>\n");
        return 2;
    }
    try {
        const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        for (const char* sub : {"raw", "cal", "lin", "set", "quad"})
            QDir(root).mkpath(QLatin1String(sub));
        Noise noise{20260305};
        WorkingState w;
        w.user_root = root;

        // Raw lightness files of the eight inks, 21 patches each.
        const std::vector<double> K = patchTones(21);
        std::vector<MeasuredInk> measured;
        std::vector<std::pair<QString, LabTable>> ramps;
        for (const Ink& ink : kInks) {
            std::vector<double> L, a, b;
            for (double k : K) {
                const double Lk = inkfit::positiveL(k, ink.s, ink.n, ink.Linf, kPaper);
                const double depth = (kPaper - Lk) / (kPaper - ink.Linf);
                L.push_back(Lk + noise.normal(0.15 + 0.002 * k));
                a.push_back(0.3 + ink.a * depth + noise.normal(0.08));
                b.push_back(-2.1 + ink.b * depth + noise.normal(0.1));
            }
            const QString name = QLatin1String(ink.name);
            const QByteArray bytes = rawFile(QStringLiteral("measurements/%1.cxf").arg(name), name, K, L, a, b);
            saveFile(root + QStringLiteral("/raw/") + name + QStringLiteral(".dat"), bytes);
            Kanal* ch = w.channel(name);
            measured.push_back({ch->index, name, parseRawLightness(bytes, name)});
            ramps.emplace_back(name, measured.back().table);
        }
        makeSampleMeasurements(root, ramps);

        // The calibration fitted from them, as the calibration dialog would write it.
        const Calibration cal = fitCalibration(measured, false, 96);
        const QString calPath = root + QStringLiteral("/cal/R2880-gray8.cal");
        saveFile(calPath, calibrationJson(cal, w));

        // The default preset: R2880, the start roles, method auto, linear target.
        w.printerName = QStringLiteral("R2880");
        w.printerChannels = w.channelsGroup8;
        w.L_pap = std::round(*cal.L_pap * 10) / 10;
        applyInkModels(cal, w);  // the black point follows with the settings
        w.mode = QStringLiteral("positive");
        w.method = QStringLiteral("auto");
        w.target = QStringLiteral("linear");
        w.correction = QStringLiteral("none");
        w.CorrectionType = QStringLiteral("piecewise linear");
        w.LogFile = 0;
        w.linearization_filename = QStringLiteral("n.a.");
        w.calibration_filename = calPath;
        w.inkName = kInkSet;
        w.paperName = kPaperName;
        w.inkType = QStringLiteral("PK");
        w.s_G = cal.s_G;
        w.n_G = cal.n_G;
        w.L_inf_G = cal.L_inf_G;
        // Nodes of the gray inks from light to dark; the black rises to full tone.
        struct Nodes {
            Kanal* ch;
            double left, center, right, amplitude;
        };
        const Nodes nodes[] = {
            {&w.ch_LM, 0, 12, 32, 38},   {&w.ch_LC, 6, 26, 48, 42},  {&w.ch_M, 22, 44, 68, 46},
            {&w.ch_C, 40, 64, 88, 52},   {&w.ch_LK, 58, 96, 100, 60},
        };
        const std::array<double, 3> darkest{w.ch_LK.s, w.ch_LK.n, w.ch_LK.Linf};
        for (const Nodes& nd : nodes) {
            nd.ch->left = nd.left;
            nd.ch->center = nd.center;
            nd.ch->right = nd.right;
            nd.ch->amplitude = nd.amplitude;
            nd.ch->corr = relativeStrength({nd.ch->s, nd.ch->n, nd.ch->Linf}, darkest, w.L_pap);
            const auto j = static_cast<Eigen::Index>(nd.ch->index);
            w.left[j] = nd.left, w.center[j] = nd.center, w.right[j] = nd.right, w.amplitude[j] = nd.amplitude;
        }
        // The black point as Load Calibration estimates it with these settings: where the
        // black ends without a climb to full ink.
        w.L_min = estimatedEnds(w).L_min.value();
        for (int i = 0; i < 256; ++i)
            w.L_tar[i] = w.L_pap + (w.L_min - w.L_pap) * w.K[i] / 100;
        for (int i = 0; i < 11; ++i)
            w.CT[i] = w.L_pap + (w.L_min - w.L_pap) * w.CS[i] / 100;
        const QString presetPath = root + QStringLiteral("/set/default.set");
        saveFile(presetPath, presetJson(w));
        w.presets_filename = presetPath;

        // A 21-patch test print of that preset: close to the linear target, with the
        // gentle bow and the noise of a real print.
        {
            std::vector<double> L, a, b;
            for (double k : K) {
                const double t = k / 100;
                const double target = w.L_pap + (w.L_min - w.L_pap) * t;
                L.push_back(target + 2.4 * std::sin(std::numbers::pi * t) * (1 - 0.3 * t) + noise.normal(0.2));
                a.push_back(0.35 + noise.normal(0.08));
                b.push_back(-2.0 + 0.8 * t + noise.normal(0.1));
            }
            L.front() = w.L_pap;
            saveFile(root + QStringLiteral("/lin/R2880-gray8-linear.dat"),
                     rawFile(QStringLiteral("measurements/R2880-gray8-linear.cxf"),
                             QStringLiteral("R2880-gray8-linear"), K, L, a, b));
        }

        // A sample quad: what the program computes from the default preset at start.
        auto v = std::make_unique<WorkingState>();
        v->data_dir = v->user_root = root;
        v->presets_filename = presetPath;
        read_preset(*v);
        makeTarget(*v);
        DensityBounds(*v);
        BasisSeed(*v);
        BasisBuild(*v);
        Inkspan(*v);
        const QDateTime when(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());
        saveFile(root + QStringLiteral("/quad/R2880-gray8-sample.quad"), quadText(*v, when));

        makeNegativeStarterData(root, cal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_starter_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
