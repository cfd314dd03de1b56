#include "formats.h"

#include "guardedfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tvfile {

namespace {

[[noreturn]] void refuse(const QString& kind, const QString& file, const QString& what)
{
    throw std::runtime_error(
        QStringLiteral("%1 \"%2\": %3").arg(kind, file, what).toStdString());
}

QString num(double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); }

// Typed access to one JSON object, with messages that name the file and the key path.
class JsonReader {
public:
    JsonReader(QString kind, QString file)
        : kind_(std::move(kind)), file_(std::move(file)) {}

    [[noreturn]] void fail(const QString& what) const { refuse(kind_, file_, what); }

    QJsonObject parseObject(const QByteArray& bytes) const
    {
        if (bytes.trimmed().isEmpty())
            fail(QStringLiteral("the file is empty"));
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
        if (err.error != QJsonParseError::NoError)
            fail(QStringLiteral("not valid JSON at byte %1 (%2)").arg(err.offset).arg(err.errorString()));
        if (!doc.isObject())
            fail(QStringLiteral("the top level must be a JSON object"));
        return doc.object();
    }

    QJsonValue value(const QJsonObject& o, const QString& key, const QString& path) const
    {
        const auto it = o.find(key);
        if (it == o.end())
            fail(QStringLiteral("the value \"%1\" is missing").arg(path + key));
        return *it;
    }

    double number(const QJsonObject& o, const QString& key, const QString& path = {},
                  double lo = -HUGE_VAL, double hi = HUGE_VAL) const
    {
        return checkedNumber(value(o, key, path), path + key, lo, hi);
    }

    double checkedNumber(const QJsonValue& v, const QString& name, double lo, double hi) const
    {
        if (!v.isDouble())
            fail(QStringLiteral("the value \"%1\" must be a number").arg(name));
        const double d = v.toDouble();
        if (!std::isfinite(d))
            fail(QStringLiteral("the value \"%1\" is not a finite number").arg(name));
        if (d < lo || d > hi)
            fail(QStringLiteral("the value \"%1\" = %2 is outside %3 to %4").arg(name, num(d), num(lo), num(hi)));
        return d;
    }

    std::optional<double> optionalNumber(const QJsonObject& o, const QString& key,
                                         const QString& path = {}) const
    {
        if (!o.contains(key))
            return std::nullopt;
        return number(o, key, path);
    }

    int zeroOne(const QJsonObject& o, const QString& key) const
    {
        const double d = number(o, key);
        if (d != 0 && d != 1)
            fail(QStringLiteral("the value \"%1\" = %2 must be 0 or 1").arg(key, num(d)));
        return static_cast<int>(d);
    }

    bool boolean(const QJsonObject& o, const QString& key, const QString& path) const
    {
        const QJsonValue v = value(o, key, path);
        if (!v.isBool())
            fail(QStringLiteral("the value \"%1\" must be true or false").arg(path + key));
        return v.toBool();
    }

    QString text(const QJsonObject& o, const QString& key, const QStringList& allowed = {}) const
    {
        const QJsonValue v = value(o, key, {});
        if (!v.isString())
            fail(QStringLiteral("the value \"%1\" must be a text").arg(key));
        const QString s = v.toString();
        if (!allowed.isEmpty() && !allowed.contains(s))
            fail(QStringLiteral("the value \"%1\" = \"%2\" is not one of \"%3\"")
                     .arg(key, s, allowed.join(QStringLiteral("\", \""))));
        return s;
    }

    template <typename Array>
    void numbers(const QJsonObject& o, const QString& key, Array& out, double lo, double hi) const
    {
        const QJsonValue v = value(o, key, {});
        if (!v.isArray())
            fail(QStringLiteral("the value \"%1\" must be a list of numbers").arg(key));
        const QJsonArray a = v.toArray();
        const auto n = static_cast<qsizetype>(out.size());
        if (a.size() != n)
            fail(QStringLiteral("the value \"%1\" has %2 entries; it needs %3").arg(key).arg(a.size()).arg(n));
        for (qsizetype i = 0; i < n; ++i)
            out[i] = checkedNumber(a[i], QStringLiteral("%1[%2]").arg(key).arg(i), lo, hi);
    }

    void header(const QJsonObject& o, const QString& format, int version) const
    {
        if (text(o, QStringLiteral("format")) != format)
            fail(QStringLiteral("the value \"format\" must be \"%1\"").arg(format));
        const double v = number(o, QStringLiteral("version"));
        if (v != std::floor(v) || v < 1)
            fail(QStringLiteral("the value \"version\" = %1 is not a version number").arg(num(v)));
        if (v > version)
            fail(QStringLiteral("version %1 is newer than this program reads (%2)").arg(num(v)).arg(version));
    }

    // The channels object: every key a channel name; returns (index, object) pairs.
    std::vector<std::pair<int, QJsonObject>> channels(const QJsonObject& o, const WorkingState& w,
                                                      bool all) const
    {
        const QJsonValue v = value(o, QStringLiteral("channels"), {});
        if (!v.isObject())
            fail(QStringLiteral("the value \"channels\" must be an object keyed by channel name"));
        const QJsonObject chs = v.toObject();
        std::vector<std::pair<int, QJsonObject>> out;
        for (auto it = chs.begin(); it != chs.end(); ++it) {
            const int idx = static_cast<int>(w.allChannelNames.indexOf(it.key()));
            if (idx < 0)
                fail(QStringLiteral("unknown channel \"%1\"").arg(it.key()));
            if (!it.value().isObject())
                fail(QStringLiteral("the value \"channels.%1\" must be an object").arg(it.key()));
            out.emplace_back(idx, it.value().toObject());
        }
        if (all)
            for (const QString& name : w.allChannelNames)
                if (!chs.contains(name))
                    fail(QStringLiteral("channel \"%1\" is missing").arg(name));
        if (out.empty())
            fail(QStringLiteral("the file holds no channel"));
        return out;
    }

private:
    QString kind_, file_;
};

template <typename Array>
QJsonArray toJsonArray(const Array& a)
{
    QJsonArray out;
    for (qsizetype i = 0; i < static_cast<qsizetype>(a.size()); ++i)
        out.append(a[i]);
    return out;
}

QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

const QString kPresetKind = QStringLiteral("Preset file");
const QString kCalKind = QStringLiteral("Calibration file");
const QString kRawKind = QStringLiteral("Lightness file");
const QString kQuadKind = QStringLiteral("Quad file");

}  // namespace

// ---------------------------------------------------------------- files and paths

void saveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot save \"%1\": %2").arg(path, f.errorString()).toStdString());
}

QString toStoredPath(const QString& path, const QString& userRoot)
{
    if (path.isEmpty() || path == QStringLiteral("n.a."))
        return path;
    const QString rel = QDir(userRoot).relativeFilePath(path);
    if (rel.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(rel))
        return QDir::cleanPath(path);
    return rel;
}

QString fromStoredPath(const QString& stored, const QString& userRoot)
{
    if (stored.isEmpty() || stored == QStringLiteral("n.a.") || QDir::isAbsolutePath(stored))
        return stored;
    return QDir::cleanPath(userRoot + QLatin1Char('/') + stored);
}

// ---------------------------------------------------------------- raw lightness files

LabTable parseRawLightness(const QByteArray& bytes, const QString& fileName)
{
    LabTable t;
    const QStringList lines = splitLines(bytes);
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    // The C locale accepts "95,000" as 95000 unless told otherwise.
    QLocale strictC = QLocale::c();
    strictC.setNumberOptions(QLocale::RejectGroupSeparator);
    for (qsizetype ln = 0; ln < lines.size(); ++ln) {
        const QString line = lines[ln].trimmed();
        if (line.startsWith(QLatin1Char('#'))) {
            auto headerValue = [&](const QString& label, QString& out) {
                if (line.startsWith(label))
                    out = line.mid(label.size()).trimmed();
            };
            headerValue(QStringLiteral("# Channel:"), t.channel);
            headerValue(QStringLiteral("# Paper:"), t.paper);
            headerValue(QStringLiteral("# Ink set:"), t.ink);
            continue;
        }
        const QStringList f = line.split(ws, Qt::SkipEmptyParts);
        if (f.size() < 4)
            continue;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = strictC.toDouble(f[i], &ok);
            if (!ok || !std::isfinite(v[i]))
                refuse(kRawKind, fileName,
                       QStringLiteral("line %1: \"%2\" is not a finite number").arg(ln + 1).arg(f[i]) +
                           (f[i].contains(QLatin1Char(',')) ? QStringLiteral(" (numbers take a decimal point and no group separators)")
                                                            : QString()));
        }
        // Measured lightness and colour can only lie in these ranges.
        const struct {
            const char* name;
            double lo, hi;
        } ranges[] = {{"L*", 0, 100}, {"a*", -200, 200}, {"b*", -200, 200}};
        for (int i = 1; i < 4; ++i) {
            const auto& r = ranges[i - 1];
            if (v[i] < r.lo || v[i] > r.hi)
                refuse(kRawKind, fileName, QStringLiteral("line %1: %2 = %3 is outside %4 to %5")
                                               .arg(ln + 1)
                                               .arg(QLatin1String(r.name), f[i], num(r.lo), num(r.hi)));
        }
        t.K.push_back(v[0]);
        t.L.push_back(v[1]);
        t.a.push_back(v[2]);
        t.b.push_back(v[3]);
    }
    if (t.K.empty())
        refuse(kRawKind, fileName, QStringLiteral("no patch lines (K, L, a, b) found"));
    return t;
}

LabTable readRawLightness(const QString& path)
{
    return parseRawLightness(readGuardedFile(path, file_kind::lightness), path);
}

void checkLinearization(const LabTable& t, const QString& fileName)
{
    const size_t n = t.K.size();
    if (n != 21 && n != 51)
        refuse(kRawKind, fileName,
               QStringLiteral("%1 patches; a linearization file needs 21 or 51").arg(n));
    if (t.K[0] != 0)
        refuse(kRawKind, fileName, QStringLiteral("the first patch must be at K = 0, found %1").arg(num(t.K[0])));
    for (size_t i = 1; i < n; ++i)
        if (!(t.K[i] > t.K[i - 1]))
            refuse(kRawKind, fileName,
                   QStringLiteral("patch %1: K = %2 does not rise above the patch before").arg(i + 1).arg(num(t.K[i])));
    if (t.K[n - 1] > 100)
        refuse(kRawKind, fileName, QStringLiteral("the last patch K = %1 is above 100").arg(num(t.K[n - 1])));
    for (size_t i = 0; i < n; ++i)
        if (t.L[i] < 0 || t.L[i] > 100)
            refuse(kRawKind, fileName,
                   QStringLiteral("patch %1: L = %2 is outside 0 to 100").arg(i + 1).arg(num(t.L[i])));
}

// ---------------------------------------------------------------- presets

const std::vector<Kanal*>* printerGroup(WorkingState& w, const QString& printerName)
{
    if (w.printerGroup6.contains(printerName))
        return &w.channelsGroup6;
    if (w.printerGroup8.contains(printerName))
        return &w.channelsGroup8;
    if (w.printerGroup10.contains(printerName))
        return &w.channelsGroup10;
    if (w.printerGroup10b.contains(printerName))
        return &w.channelsGroup10b;
    return nullptr;
}

namespace {

const QStringList kAllMethods{QStringLiteral("auto"), QStringLiteral("per channel map"),
                              QStringLiteral("global pigment map"), QStringLiteral("free design")};

struct ChannelField {
    const char* key;
    double PresetChannel::*field;
};
const ChannelField kChannelNumbers[] = {
    {"corr", &PresetChannel::corr},     {"left", &PresetChannel::left},
    {"center", &PresetChannel::center}, {"right", &PresetChannel::right},
    {"amplitude", &PresetChannel::amplitude}, {"power", &PresetChannel::power},
    {"s", &PresetChannel::s},           {"n", &PresetChannel::n},
    {"Linf", &PresetChannel::Linf},     {"A_N", &PresetChannel::A_N},
    {"n_N", &PresetChannel::n_N},       {"gam_N", &PresetChannel::gam_N},
    {"Lmin_N", &PresetChannel::Lmin_N}, {"Lmax_N", &PresetChannel::Lmax_N},
};
struct ChannelFlag {
    const char* key;
    bool PresetChannel::*field;
};
const ChannelFlag kChannelFlags[] = {
    {"gray", &PresetChannel::gray}, {"black", &PresetChannel::black},
    {"toner", &PresetChannel::toner}, {"gloss", &PresetChannel::gloss},
};

void readGlobalModel(const JsonReader& r, const QJsonObject& o, std::optional<double>& s_G,
                     std::optional<double>& n_G, std::optional<double>& L_inf_G)
{
    s_G = r.optionalNumber(o, QStringLiteral("s_G"));
    n_G = r.optionalNumber(o, QStringLiteral("n_G"));
    L_inf_G = r.optionalNumber(o, QStringLiteral("L_inf_G"));
    if (s_G.has_value() != n_G.has_value() || s_G.has_value() != L_inf_G.has_value())
        r.fail(QStringLiteral("the values \"s_G\", \"n_G\" and \"L_inf_G\" come together or not at all"));
}

void writeGlobalModel(QJsonObject& o, const std::optional<double>& s_G,
                      const std::optional<double>& n_G, const std::optional<double>& L_inf_G)
{
    if (s_G && n_G && L_inf_G) {
        o[QStringLiteral("s_G")] = *s_G;
        o[QStringLiteral("n_G")] = *n_G;
        o[QStringLiteral("L_inf_G")] = *L_inf_G;
    }
}

}  // namespace

Preset parsePreset(const QByteArray& bytes, const QString& fileName, const WorkingState& w)
{
    const JsonReader r(kPresetKind, fileName);
    const QJsonObject o = r.parseObject(bytes);
    r.header(o, kPresetFormat, kPresetVersion);

    Preset p;
    p.printerName = r.text(o, QStringLiteral("printerName"), w.printerModels);
    p.mode = r.text(o, QStringLiteral("mode"), {QStringLiteral("positive"), QStringLiteral("negative")});
    p.method = r.text(o, QStringLiteral("method"), kAllMethods);
    p.target = r.text(o, QStringLiteral("target"), w.targets);
    p.correction = r.text(o, QStringLiteral("correction"), {QStringLiteral("none"), QStringLiteral("linearize")});
    p.CorrectionType = r.text(o, QStringLiteral("CorrectionType"), w.correctiontypes);
    p.LogFile = r.zeroOne(o, QStringLiteral("LogFile"));
    p.linearization_filename = r.text(o, QStringLiteral("linearization_filename"));
    if (p.linearization_filename.isEmpty())
        r.fail(QStringLiteral("the value \"linearization_filename\" is empty; use \"n.a.\" for none"));
    if (p.correction == QStringLiteral("linearize") && p.linearization_filename == QStringLiteral("n.a."))
        r.fail(QStringLiteral("the correction \"linearize\" needs a \"linearization_filename\""));
    p.calibration_filename = r.text(o, QStringLiteral("calibration_filename"));
    p.inkName = r.text(o, QStringLiteral("inkName"));
    p.paperName = r.text(o, QStringLiteral("paperName"));
    p.inkType = r.text(o, QStringLiteral("inkType"), w.inkTypes);

    p.L_pap = r.number(o, QStringLiteral("L_pap"), {}, 0, 100);
    p.L_min = r.number(o, QStringLiteral("L_min"), {}, 0, 100);
    p.Gamma = r.number(o, QStringLiteral("Gamma"), {}, 1, 2.4);
    p.overlap = r.number(o, QStringLiteral("overlap"), {}, 0, 100);
    p.inkload = r.number(o, QStringLiteral("inkload"), {}, 1, 200);
    p.SmoothingSpan = r.number(o, QStringLiteral("SmoothingSpan"), {}, 0, 100);
    p.BW = r.zeroOne(o, QStringLiteral("BW"));
    p.Toner = r.zeroOne(o, QStringLiteral("Toner"));
    p.Autotoner = r.zeroOne(o, QStringLiteral("Autotoner"));
    p.Gloss = r.zeroOne(o, QStringLiteral("Gloss"));
    p.slope = r.number(o, QStringLiteral("slope"), {}, 0, 100);
    p.cutoff = r.number(o, QStringLiteral("cutoff"), {}, 0, 100);
    r.numbers(o, QStringLiteral("YS"), p.YS, 0, 50);
    r.numbers(o, QStringLiteral("CT"), p.CT, 0, 100);
    r.numbers(o, QStringLiteral("gloss"), p.gloss, 0, 100);
    if (p.gloss[1] > 20 || p.gloss[2] < 1 || p.gloss[2] > 15)
        r.fail(QStringLiteral("the value \"gloss\" needs GO(K=0) 0 to 100, GO(K=100) 0 to 20 and Shape 1 to 15"));
    // A custom target's spline may overshoot 0..100; the preset keeps what was computed.
    r.numbers(o, QStringLiteral("L_tar"), p.L_tar, -HUGE_VAL, HUGE_VAL);
    readGlobalModel(r, o, p.s_G, p.n_G, p.L_inf_G);
    // Patches of the linearization chart; older presets have none and keep the current value.
    if (const std::optional<double> patches = r.optionalNumber(o, QStringLiteral("NoPatches"))) {
        if (*patches != 0 && *patches != 21 && *patches != 51)
            r.fail(QStringLiteral("the value \"NoPatches\" = %1 must be 0, 21 or 51").arg(num(*patches)));
        p.NoPatches = static_cast<int>(*patches);
    }

    for (const auto& [idx, ch] : r.channels(o, w, true)) {
        PresetChannel& pc = p.channels[static_cast<size_t>(idx)];
        const QString path = QStringLiteral("channels.%1.").arg(w.allChannelNames[idx]);
        for (const ChannelFlag& f : kChannelFlags)
            pc.*f.field = r.boolean(ch, QLatin1String(f.key), path);
        for (const ChannelField& f : kChannelNumbers)
            pc.*f.field = r.number(ch, QLatin1String(f.key), path);
    }
    return p;
}

QByteArray presetJson(const WorkingState& w)
{
    QJsonObject o;
    o[QStringLiteral("format")] = kPresetFormat;
    o[QStringLiteral("version")] = kPresetVersion;
    o[QStringLiteral("printerName")] = w.printerName;
    o[QStringLiteral("mode")] = w.mode;
    o[QStringLiteral("method")] = w.method;
    o[QStringLiteral("target")] = w.target;
    o[QStringLiteral("correction")] = w.correction;
    o[QStringLiteral("CorrectionType")] = w.CorrectionType;
    o[QStringLiteral("LogFile")] = w.LogFile;
    o[QStringLiteral("linearization_filename")] = toStoredPath(w.linearization_filename, w.user_root);
    o[QStringLiteral("calibration_filename")] = toStoredPath(w.calibration_filename, w.user_root);
    o[QStringLiteral("inkName")] = w.inkName;
    o[QStringLiteral("paperName")] = w.paperName;
    o[QStringLiteral("inkType")] = w.inkType;
    o[QStringLiteral("L_pap")] = w.L_pap;
    o[QStringLiteral("L_min")] = w.L_min;
    o[QStringLiteral("Gamma")] = w.Gamma;
    o[QStringLiteral("overlap")] = w.overlap;
    o[QStringLiteral("inkload")] = w.inkload;
    o[QStringLiteral("SmoothingSpan")] = w.SmoothingSpan;
    o[QStringLiteral("BW")] = w.BW;
    o[QStringLiteral("Toner")] = w.Toner;
    o[QStringLiteral("Autotoner")] = w.Autotoner;
    o[QStringLiteral("Gloss")] = w.Gloss;
    o[QStringLiteral("slope")] = w.slope;
    o[QStringLiteral("cutoff")] = w.cutoff;
    o[QStringLiteral("YS")] = toJsonArray(w.YS);
    o[QStringLiteral("CT")] = toJsonArray(w.CT);
    o[QStringLiteral("gloss")] = toJsonArray(w.gloss);
    o[QStringLiteral("L_tar")] = toJsonArray(w.L_tar);
    writeGlobalModel(o, w.s_G, w.n_G, w.L_inf_G);
    o[QStringLiteral("NoPatches")] = w.NoPatches;

    QJsonObject chs;
    for (const Kanal* k : w.ac) {
        QJsonObject c;
        c[QStringLiteral("gray")] = k->gray;
        c[QStringLiteral("black")] = k->black;
        c[QStringLiteral("toner")] = k->toner;
        c[QStringLiteral("gloss")] = k->gloss;
        c[QStringLiteral("corr")] = k->corr;
        c[QStringLiteral("left")] = k->left;
        c[QStringLiteral("center")] = k->center;
        c[QStringLiteral("right")] = k->right;
        c[QStringLiteral("amplitude")] = k->amplitude;
        c[QStringLiteral("power")] = k->power;
        c[QStringLiteral("s")] = k->s;
        c[QStringLiteral("n")] = k->n;
        c[QStringLiteral("Linf")] = k->Linf;
        c[QStringLiteral("A_N")] = k->A_N;
        c[QStringLiteral("n_N")] = k->n_N;
        c[QStringLiteral("gam_N")] = k->gam_N;
        c[QStringLiteral("Lmin_N")] = k->Lmin_N;
        c[QStringLiteral("Lmax_N")] = k->Lmax_N;
        chs[k->name] = c;
    }
    o[QStringLiteral("channels")] = chs;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

void tempsFromRecords(WorkingState& w)
{
    for (auto* v : {&w.le_temp, &w.ce_temp, &w.ri_temp, &w.am_temp, &w.po_temp, &w.co_temp})
        v->clear();
    for (const Kanal* k : w.ac) {
        w.le_temp.push_back(k->left);
        w.ce_temp.push_back(k->center);
        w.ri_temp.push_back(k->right);
        w.am_temp.push_back(k->amplitude);
        w.po_temp.push_back(k->power);
        w.co_temp.push_back(k->corr);
    }
}

void applyPreset(const Preset& p, WorkingState& w)
{
    w.printerName = p.printerName;
    if (const auto* group = printerGroup(w, p.printerName)) {
        w.printerChannels = *group;
        w.GOInks.clear();
        for (const Kanal* k : *group)
            w.GOInks.append(k->name);
    }
    w.mode = p.mode;
    w.method = p.method;
    w.target = p.target;
    w.correction = p.correction;
    w.CorrectionType = p.CorrectionType;
    w.LogFile = p.LogFile;
    w.linearization_filename = fromStoredPath(p.linearization_filename, w.user_root);
    w.calibration_filename = fromStoredPath(p.calibration_filename, w.user_root);
    w.inkName = p.inkName;
    w.paperName = p.paperName;
    w.inkType = p.inkType;
    w.L_pap = p.L_pap;
    w.L_min = p.L_min;
    w.Gamma = p.Gamma;
    w.overlap = p.overlap;
    w.inkload = p.inkload;
    w.SmoothingSpan = p.SmoothingSpan;
    w.BW = p.BW;
    w.Toner = p.Toner;
    w.Autotoner = p.Autotoner;
    w.Gloss = p.Gloss;
    w.slope = p.slope;
    w.cutoff = p.cutoff;
    w.YS = p.YS;
    w.CT = p.CT;
    w.gloss = p.gloss;
    w.L_tar = p.L_tar;
    w.s_G = p.s_G;
    w.n_G = p.n_G;
    w.L_inf_G = p.L_inf_G;
    if (p.NoPatches)
        w.NoPatches = *p.NoPatches;
    for (size_t i = 0; i < w.ac.size(); ++i) {
        Kanal& k = *w.ac[i];
        const PresetChannel& c = p.channels[i];
        k.gray = c.gray;
        k.black = c.black;
        k.toner = c.toner;
        k.gloss = c.gloss;
        k.corr = c.corr;
        k.left = c.left;
        k.center = c.center;
        k.right = c.right;
        k.amplitude = c.amplitude;
        k.power = c.power;
        k.s = c.s;
        k.n = c.n;
        k.Linf = c.Linf;
        k.A_N = c.A_N;
        k.n_N = c.n_N;
        k.gam_N = c.gam_N;
        k.Lmin_N = c.Lmin_N;
        k.Lmax_N = c.Lmax_N;
        const auto j = static_cast<Eigen::Index>(k.index);
        w.left[j] = c.left;
        w.center[j] = c.center;
        w.right[j] = c.right;
        w.amplitude[j] = c.amplitude;
        w.power[j] = c.power;
    }
    tempsFromRecords(w);
}

// ---------------------------------------------------------------- calibrations

Calibration parseCalibration(const QByteArray& bytes, const QString& fileName, const WorkingState& w)
{
    const JsonReader r(kCalKind, fileName);
    const QJsonObject o = r.parseObject(bytes);
    r.header(o, kCalibrationFormat, kCalibrationVersion);
    Calibration c;
    if (o.contains(QStringLiteral("paperName")))
        c.paperName = r.text(o, QStringLiteral("paperName"));
    if (o.contains(QStringLiteral("inkName")))
        c.inkName = r.text(o, QStringLiteral("inkName"));
    if (o.contains(QStringLiteral("L_pap")))
        c.L_pap = r.number(o, QStringLiteral("L_pap"), {}, 0, 100);
    readGlobalModel(r, o, c.s_G, c.n_G, c.L_inf_G);

    static const char* const posKeys[3] = {"s", "n", "Linf"};
    static const char* const negKeys[5] = {"A_N", "n_N", "gam_N", "Lmin_N", "Lmax_N"};
    for (const auto& entry : r.channels(o, w, false)) {
        const int idx = entry.first;
        const QJsonObject& ch = entry.second;  // a named reference: the lambda below takes it
        const QString path = QStringLiteral("channels.%1.").arg(w.allChannelNames[idx]);
        CalibrationChannel cc;
        auto group = [&](const char* const* keys, int n, auto& out) {
            int present = 0;
            for (int i = 0; i < n; ++i)
                present += ch.contains(QLatin1String(keys[i])) ? 1 : 0;
            if (present == 0)
                return;
            out.emplace();
            for (int i = 0; i < n; ++i)
                (*out)[static_cast<size_t>(i)] = r.number(ch, QLatin1String(keys[i]), path);
        };
        group(posKeys, 3, cc.positive);
        group(negKeys, 5, cc.negative);
        if (!cc.positive && !cc.negative)
            r.fail(QStringLiteral("channel \"%1\" holds neither s, n, Linf nor A_N, n_N, gam_N, Lmin_N, Lmax_N")
                       .arg(w.allChannelNames[idx]));
        if (cc.positive && ((*cc.positive)[0] <= 0 || (*cc.positive)[1] <= 0))
            r.fail(QStringLiteral("the values \"%1s\" and \"%1n\" must be above 0").arg(path));
        if (ch.contains(QStringLiteral("rms")))
            cc.rms = r.number(ch, QStringLiteral("rms"), path, 0, 100);
        c.channels[idx] = cc;
    }
    return c;
}

QByteArray calibrationJson(const Calibration& c, const WorkingState& w)
{
    QJsonObject o;
    o[QStringLiteral("format")] = kCalibrationFormat;
    o[QStringLiteral("version")] = kCalibrationVersion;
    o[QStringLiteral("paperName")] = c.paperName;
    o[QStringLiteral("inkName")] = c.inkName;
    if (c.L_pap)
        o[QStringLiteral("L_pap")] = *c.L_pap;
    writeGlobalModel(o, c.s_G, c.n_G, c.L_inf_G);
    QJsonObject chs;
    for (const auto& [idx, cc] : c.channels) {
        QJsonObject ch;
        if (cc.positive) {
            ch[QStringLiteral("s")] = (*cc.positive)[0];
            ch[QStringLiteral("n")] = (*cc.positive)[1];
            ch[QStringLiteral("Linf")] = (*cc.positive)[2];
        }
        if (cc.negative) {
            ch[QStringLiteral("A_N")] = (*cc.negative)[0];
            ch[QStringLiteral("n_N")] = (*cc.negative)[1];
            ch[QStringLiteral("gam_N")] = (*cc.negative)[2];
            ch[QStringLiteral("Lmin_N")] = (*cc.negative)[3];
            ch[QStringLiteral("Lmax_N")] = (*cc.negative)[4];
        }
        ch[QStringLiteral("rms")] = cc.rms;
        chs[w.allChannelNames[idx]] = ch;
    }
    o[QStringLiteral("channels")] = chs;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

double estimateLmin(const Calibration& c, const WorkingState& w)
{
    // The darkest printer channel of the calibration at full ink; all calibrated channels
    // when none of them belongs to the printer.
    auto darkest = [&](bool printerOnly) {
        double best = HUGE_VAL;
        for (const auto& [idx, cc] : c.channels) {
            const Kanal* k = w.ac[static_cast<size_t>(idx)];
            if (printerOnly && std::find(w.printerChannels.begin(), w.printerChannels.end(), k) ==
                                   w.printerChannels.end())
                continue;
            double L;
            if (w.mode == QStringLiteral("negative")) {
                L = cc.negative ? (*cc.negative)[3] : k->Lmin_N;
            } else {
                const auto [s, n, Linf] = cc.positive ? *cc.positive : std::array{k->s, k->n, k->Linf};
                L = Linf + (w.L_pap - Linf) * std::exp(-s * std::pow(100.0, n));
            }
            if (L < best)
                best = L;
        }
        return best;
    };
    double L = darkest(true);
    if (L == HUGE_VAL)
        L = darkest(false);
    return std::round(L * 10) / 10;
}

void applyCalibration(const Calibration& c, WorkingState& w)
{
    const double Lmin = estimateLmin(c, w);
    for (const auto& [idx, cc] : c.channels) {
        Kanal& k = *w.ac[static_cast<size_t>(idx)];
        if (cc.positive) {
            k.s = (*cc.positive)[0];
            k.n = (*cc.positive)[1];
            k.Linf = (*cc.positive)[2];
        }
        if (cc.negative) {
            k.A_N = (*cc.negative)[0];
            k.n_N = (*cc.negative)[1];
            k.gam_N = (*cc.negative)[2];
            k.Lmin_N = (*cc.negative)[3];
            k.Lmax_N = (*cc.negative)[4];
        }
    }
    if (c.s_G) {
        w.s_G = c.s_G;
        w.n_G = c.n_G;
        w.L_inf_G = c.L_inf_G;
    }
    if (std::isfinite(Lmin))
        w.L_min = std::clamp(Lmin, 0.0, 100.0);
}

// ---------------------------------------------------------------- quad files

QuadFile parseQuad(const QByteArray& bytes, const QString& fileName, const WorkingState& w)
{
    const QStringList lines = splitLines(bytes);
    qsizetype ln = 0;
    while (ln < lines.size() && lines[ln].trimmed().isEmpty())
        ++ln;
    if (ln == lines.size())
        refuse(kQuadKind, fileName, QStringLiteral("the file is empty"));
    const QString head = lines[ln].trimmed();
    const QString magic = QStringLiteral("## QuadToneRIP ");
    if (!head.startsWith(magic))
        refuse(kQuadKind, fileName, QStringLiteral("the first line must begin with \"## QuadToneRIP\""));
    QuadFile q;
    for (const QString& raw : head.mid(magic.size()).split(QLatin1Char(','))) {
        const QString name = raw.trimmed();
        if (!w.allChannelNames.contains(name))
            refuse(kQuadKind, fileName, QStringLiteral("unknown channel \"%1\"").arg(name));
        if (q.names.contains(name))
            refuse(kQuadKind, fileName, QStringLiteral("channel \"%1\" is named twice").arg(name));
        q.names.append(name);
    }
    const auto nch = q.names.size();
    if (nch < 6 || nch > 12)
        refuse(kQuadKind, fileName, QStringLiteral("%1 channels; a quad file has 6 to 12").arg(nch));

    // Curves are marked by "# <name> curve" lines; a file without markers holds them in
    // header order, 256 values each.
    static const QRegularExpression marker(QStringLiteral("^#\\s*(\\S+)\\s+curve\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    std::vector<std::vector<int>> values(static_cast<size_t>(nch));
    std::vector<bool> seen(static_cast<size_t>(nch), false);
    bool markers = false;
    for (qsizetype i = ln + 1; i < lines.size(); ++i) {
        const auto m = marker.match(lines[i].trimmed());
        if (m.hasMatch() && q.names.contains(m.captured(1)))
            markers = true;
    }
    qsizetype current = markers ? -1 : 0;
    std::vector<int> flat;
    for (qsizetype i = ln + 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            const auto m = marker.match(line);
            if (markers && m.hasMatch() && q.names.contains(m.captured(1))) {
                current = q.names.indexOf(m.captured(1));
                if (seen[static_cast<size_t>(current)])
                    refuse(kQuadKind, fileName, QStringLiteral("line %1: the curve of \"%2\" appears twice")
                                                    .arg(i + 1).arg(m.captured(1)));
                seen[static_cast<size_t>(current)] = true;
            }
            continue;
        }
        bool ok = false;
        const int v = line.toInt(&ok);
        if (!ok || v < 0 || v > 65535)
            refuse(kQuadKind, fileName,
                   QStringLiteral("line %1: \"%2\" is not a quad value (a whole number 0 to 65535)").arg(i + 1).arg(line));
        if (markers) {
            if (current < 0)
                refuse(kQuadKind, fileName, QStringLiteral("line %1: a value before the first channel curve").arg(i + 1));
            values[static_cast<size_t>(current)].push_back(v);
        } else {
            flat.push_back(v);
        }
    }
    if (!markers) {
        if (flat.size() != static_cast<size_t>(nch) * 256)
            refuse(kQuadKind, fileName, QStringLiteral("%1 values; %2 channels need %3")
                                            .arg(flat.size()).arg(nch).arg(nch * 256));
        for (size_t c = 0; c < values.size(); ++c)
            values[c].assign(flat.begin() + static_cast<long>(c * 256),
                             flat.begin() + static_cast<long>((c + 1) * 256));
    }
    for (qsizetype c = 0; c < nch; ++c) {
        const auto& v = values[static_cast<size_t>(c)];
        if (v.size() != 256)
            refuse(kQuadKind, fileName, QStringLiteral("the curve of \"%1\" has %2 values; it needs 256")
                                            .arg(q.names[c]).arg(v.size()));
        std::array<int, 256> a{};
        std::copy(v.begin(), v.end(), a.begin());
        q.curves.push_back(a);
    }
    return q;
}

int quadValue(double percent)
{
    const double v = std::round(percent * 655.35);
    if (!(v > 0))
        return 0;
    if (v >= 65535)
        return 65535;
    return static_cast<int>(v);
}

namespace {

bool tonerCondition(const WorkingState& w)
{
    return (w.Toner == 1 || w.Autotoner == 1) && w.tonerdefined;
}

// The curve written for one printer channel.
Curve quadCurve(const WorkingState& w, const Kanal* k)
{
    if (w.GO_flag == 1) {
        if (k->name != w.GOChannel)
            return Curve::Zero();
        Curve c = Curve::Constant(w.GOAmount);
        if (w.GOCover == QStringLiteral("image"))
            c[0] = 0;  // paper white stays bare
        return c;
    }
    const bool linearized =
        w.correction == QStringLiteral("linearize") &&
        (std::find(w.gcs.begin(), w.gcs.end(), k) != w.gcs.end() || (tonerCondition(w) && k == w.tonerChannel));
    if (linearized) {
        if (w.No_samples == 0)
            throw std::runtime_error("Cannot write the quad file: the correction is \"linearize\" but no "
                                     "linearization file is loaded.");
        if ((k->amount_corr == 0).all() && (k->amount != 0).any())
            throw std::runtime_error(("Cannot write the quad file: the linearized curve of channel " +
                                      k->name + " has not been computed yet.").toStdString());
        return k->amount_corr;
    }
    return k->hasAmount ? k->amount : Curve::Zero();
}

}  // namespace

QByteArray quadText(const WorkingState& w, const QDateTime& when)
{
    if (w.printerChannels.empty())
        throw std::runtime_error("Cannot write the quad file: no printer channels are set.");
    if (w.GO_flag == 1) {
        const bool known = std::any_of(w.printerChannels.begin(), w.printerChannels.end(),
                                       [&](const Kanal* k) { return k->name == w.GOChannel; });
        if (!known)
            throw std::runtime_error(("Cannot write the gloss-optimizer quad: channel " + w.GOChannel +
                                      " is not a channel of the printer " + w.printerName).toStdString());
        if (!std::isfinite(w.GOAmount) || w.GOAmount < 0 || w.GOAmount > 100)
            throw std::runtime_error("Cannot write the gloss-optimizer quad: the amount must be 0 to 100 %.");
    }
    QStringList names;
    for (const Kanal* k : w.printerChannels)
        names.append(k->name);
    QString out;
    out += QStringLiteral("## QuadToneRIP ") + names.join(QLatin1Char(',')) + QLatin1Char('\n');
    out += QStringLiteral("# Program: Tonvera\n");
    out += QStringLiteral("# Version: ") + w.version + QLatin1Char('\n');
    out += QStringLiteral("# Preset: ") + toStoredPath(w.presets_filename, w.user_root) + QLatin1Char('\n');
    out += QStringLiteral("# Paper: ") + w.paperName + QLatin1Char('\n');
    out += QStringLiteral("# Ink: ") + w.inkName + QStringLiteral(" (") + w.inkType + QStringLiteral(")\n");
    out += QStringLiteral("# Date: ") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\n');
    if (w.GO_flag == 1) {
        const QString cover = w.GOCover == QStringLiteral("image") ? QStringLiteral("image")
                                                                   : QStringLiteral("page");
        out += QStringLiteral("# Gloss optimizer: %1, %2 %, %3\n").arg(w.GOChannel, num(w.GOAmount), cover);
    } else {
        out += QStringLiteral("# Mode: ") + w.mode + QLatin1Char('\n');
        out += QStringLiteral("# Curves: ") +
               (w.correction == QStringLiteral("linearize") ? QStringLiteral("linearized (") + w.CorrectionType + QLatin1Char(')')
                                                             : QStringLiteral("as computed")) +
               QLatin1Char('\n');
    }
    for (const Kanal* k : w.printerChannels) {
        const Curve c = quadCurve(w, k);
        for (int i = 0; i < 256; ++i)
            if (std::isnan(c[i]))
                throw std::runtime_error(("Cannot write the quad file: the curve of channel " + k->name +
                                          " is not a number at tone index " + QString::number(i)).toStdString());
        out += QStringLiteral("# ") + k->name + QStringLiteral(" curve\n");
        for (int i = 0; i < 256; ++i)
            out += QString::number(quadValue(c[i])) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

QByteArray logText(const WorkingState& w, const QString& quadPath, const QDateTime& when)
{
    QString out;
    auto line = [&](const QString& k, const QString& v) { out += k + QStringLiteral(": ") + v + QLatin1Char('\n'); };
    line(QStringLiteral("Quad file"), quadPath);
    line(QStringLiteral("Date"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    line(QStringLiteral("Program"), QStringLiteral("Tonvera ") + w.version);
    line(QStringLiteral("Preset"), toStoredPath(w.presets_filename, w.user_root));
    line(QStringLiteral("Calibration"), toStoredPath(w.calibration_filename, w.user_root));
    line(QStringLiteral("Linearization"), toStoredPath(w.linearization_filename, w.user_root));
    line(QStringLiteral("Printer"), w.printerName);
    line(QStringLiteral("Paper"), w.paperName);
    line(QStringLiteral("Ink"), w.inkName + QStringLiteral(" (") + w.inkType + QLatin1Char(')'));
    line(QStringLiteral("Mode"), w.mode);
    line(QStringLiteral("Method"), w.method);
    line(QStringLiteral("Target"), w.target);
    line(QStringLiteral("Correction"), w.correction + QStringLiteral(" (") + w.CorrectionType + QLatin1Char(')'));
    line(QStringLiteral("L_pap"), num(w.L_pap));
    line(QStringLiteral("L_min"), num(w.L_min));
    line(QStringLiteral("Gamma"), num(w.Gamma));
    line(QStringLiteral("Ink load"), num(w.inkload));
    line(QStringLiteral("Overlap"), num(w.overlap));
    line(QStringLiteral("Toner / Autotoner / Gloss"),
         QStringLiteral("%1 / %2 / %3").arg(w.Toner).arg(w.Autotoner).arg(w.Gloss));
    if (w.GO_flag == 1)
        line(QStringLiteral("Gloss optimizer"), QStringLiteral("%1, %2 %, %3").arg(w.GOChannel, num(w.GOAmount), w.GOCover));
    out += QStringLiteral("\nchannel\tgray\tblack\ttoner\tgloss\tcorr\tleft\tcenter\tright\tamplitude\ts\tn\tLinf\tmax amount\n");
    for (const Kanal* k : w.printerChannels) {
        const double peak = k->hasAmount ? k->amount.maxCoeff() : 0.0;
        out += QStringList{k->name, QString::number(k->gray), QString::number(k->black),
                           QString::number(k->toner), QString::number(k->gloss), num(k->corr),
                           num(k->left), num(k->center), num(k->right), num(k->amplitude),
                           num(k->s), num(k->n), num(k->Linf), num(peak)}
                   .join(QLatin1Char('\t')) +
               QLatin1Char('\n');
    }
    return out.toUtf8();
}

}  // namespace tvfile
