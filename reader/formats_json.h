/*
 * Reads values out of JSON objects with strict checks and turns the first mismatch into an
 * exception that names the kind of file, the file and the offending value. A JsonReader holds only
 * those two names, so one const reader serves a whole parse: parseObject gives the top-level
 * object, header checks that the format fits, and the typed getters then pull single values. The
 * getters go through value for presence and end in fail, which does not return, so code after a
 * check can rely on it. The free functions handle number lists, text lines and a group of three
 * optional numbers.
 */
#pragma once

// Shared by the file formats: refusals that name the file, typed access to JSON objects,
// line splitting and the optional global lightness model of presets and calibrations.

#include "formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tvfile::detail {

[[noreturn]] inline void refuse(const QString& kind, const QString& file, const QString& what)
{
    // The three-argument arg fills all places in one pass, so a percent sign inside a file name is
    // not taken for a placeholder. The exception text is UTF-8.
    throw std::runtime_error(
        QStringLiteral("%1 \"%2\": %3").arg(kind, file, what).toStdString());
}

// The C locale keeps a decimal point whatever the system language, and the shortest form still
// reads back as the same double: 0.1 prints as 0.1.
inline QString num(double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); }

// Typed access to one JSON object, with messages that name the file and the key path.
class JsonReader {
public:
    JsonReader(QString kind, QString file)
        : kind_(std::move(kind)), file_(std::move(file)) {}

    [[noreturn]] void fail(const QString& what) const { refuse(kind_, file_, what); }

    QJsonObject parseObject(const QByteArray& bytes) const
    {
        // Tested before parsing so that a file of nothing but whitespace gets a plain message
        // instead of a parser error.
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

    // The path is only a prefix for the message and must bring its own trailing dot; the lookup is
    // in o itself. A key holding JSON null counts as present and is left to the caller's type
    // check.
    QJsonValue value(const QJsonObject& o, const QString& key, const QString& path) const
    {
        const auto it = o.find(key);
        if (it == o.end())
            fail(QStringLiteral("the value \"%1\" is missing").arg(path + key));
        return *it;
    }

    // The default bounds are infinite, so without explicit limits any finite number passes.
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
        // Must come before the range test: NaN compares false with both bounds and would pass it.
        // The bounds themselves are allowed values.
        if (!std::isfinite(d))
            fail(QStringLiteral("the value \"%1\" is not a finite number").arg(name));
        if (d < lo || d > hi)
            fail(QStringLiteral("the value \"%1\" = %2 is outside %3 to %4").arg(name, num(d), num(lo), num(hi)));
        return d;
    }

    // Only a missing key gives nullopt; a key that is present with the wrong type, null included,
    // is still refused.
    std::optional<double> optionalNumber(const QJsonObject& o, const QString& key,
                                         const QString& path = {}) const
    {
        if (!o.contains(key))
            return std::nullopt;
        return number(o, key, path);
    }

    // For switches stored as numbers: JSON true fails the number check and 0.5 fails here, so the
    // cast to int loses nothing.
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

    // An empty allowed list turns the choice check off, and an empty text then passes too. The
    // comparison is case-sensitive.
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

    // The caller's container sets the required length and is filled in place, so it must have its
    // size beforehand. If entry 3 is refused, entries 0 to 2 are already overwritten.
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

    // The format is compared first, so a file of another kind is refused as such and not for its
    // version. Versions from 1 up to the given one pass; 1.5 is refused as not whole.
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
        // QJsonObject iterates in sorted key order, not in channel order, so callers must place
        // each object by its index and not by its position in the result.
        for (auto it = chs.begin(); it != chs.end(); ++it) {
            const int idx = static_cast<int>(w.allChannelNames.indexOf(it.key()));
            if (idx < 0)
                fail(QStringLiteral("unknown channel \"%1\"").arg(it.key()));
            if (!it.value().isObject())
                fail(QStringLiteral("the value \"channels.%1\" must be an object").arg(it.key()));
            out.emplace_back(idx, it.value().toObject());
        }
        // Unknown names were refused above, so with this check the keys match the known channels
        // exactly.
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

// Accepts both line endings: "a\r\nb\n" gives "a", "b" and a last empty entry, which callers must
// expect.
inline QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

inline void readGlobalModel(const JsonReader& r, const QJsonObject& o, std::optional<double>& s_G,
                            std::optional<double>& n_G, std::optional<double>& L_inf_G)
{
    s_G = r.optionalNumber(o, QStringLiteral("s_G"));
    n_G = r.optionalNumber(o, QStringLiteral("n_G"));
    L_inf_G = r.optionalNumber(o, QStringLiteral("L_inf_G"));
    // Two comparisons are enough, because if the first equals both others, all three agree. The
    // outputs are already assigned when this refuses.
    if (s_G.has_value() != n_G.has_value() || s_G.has_value() != L_inf_G.has_value())
        r.fail(QStringLiteral("the values \"s_G\", \"n_G\" and \"L_inf_G\" come together or not at all"));
}

inline void writeGlobalModel(QJsonObject& o, const std::optional<double>& s_G,
                             const std::optional<double>& n_G, const std::optional<double>& L_inf_G)
{
    // Writes all three or none, since readGlobalModel refuses a partial group.
    if (s_G && n_G && L_inf_G) {
        o[QStringLiteral("s_G")] = *s_G;
        o[QStringLiteral("n_G")] = *n_G;
        o[QStringLiteral("L_inf_G")] = *L_inf_G;
    }
}

}  // namespace tvfile::detail
