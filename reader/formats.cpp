/*
 * Writes files as a group, converts paths between their stored and full forms, and turns the text
 * of a lightness file into a checked table. readRawLightness fetches the bytes and hands them to
 * parseRawLightness, which checks each row before it joins the table, so the first bad value ends
 * the parse with an exception. checkLinearization is a separate, stricter step on a finished
 * table, because the parser takes patches in whatever number and order they come.
 */
#include "formats_json.h"

#include "guardedfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <memory>

namespace tvfile {

using namespace detail;

namespace {

const QString kRawKind = QStringLiteral("Lightness file");

// A CGATS measurement file opens with its "CGATS" identifier or holds the keyword lines of
// its data block; a lightness file has neither.
bool looksLikeCgats(const QStringList& lines)
{
    // The break after the first line that is not blank keeps a "CGATS" further down, in a remark
    // for example, from counting as the identifier.
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("CGATS"), Qt::CaseInsensitive))
            return true;
        break;
    }
    // The keywords must fill the whole line, so "BEGIN_DATA" does not match "BEGIN_DATA_FORMAT"
    // and each needs its own comparison.
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.compare(QLatin1String("BEGIN_DATA_FORMAT"), Qt::CaseInsensitive) == 0 ||
            line.compare(QLatin1String("BEGIN_DATA"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

void saveFile(const QString& path, const QByteArray& bytes) { saveFiles({{path, bytes}}); }

void saveFiles(const std::vector<std::pair<QString, QByteArray>>& files)
{
    const auto cannotSave = [](const QString& path, const QString& why) {
        return std::runtime_error(QStringLiteral("Cannot save \"%1\": %2").arg(path, why).toStdString());
    };
    // Every file is written in full before the first one replaces anything; a QSaveFile
    // dropped uncommitted leaves its old file as it was.
    std::vector<std::unique_ptr<QSaveFile>> pending;
    // The files are held by pointer because a QSaveFile can be neither copied nor moved into the
    // vector.
    for (const auto& [path, bytes] : files) {
        auto f = std::make_unique<QSaveFile>(path);
        // A short write fails just like a failed open. The throw destroys `pending`, which
        // discards the temporary files finished so far.
        if (!f->open(QIODevice::WriteOnly) || f->write(bytes) != bytes.size())
            throw cannotSave(path, f->errorString());
        pending.push_back(std::move(f));
    }
    QStringList written;
    // Commits run in the order of the list, so that order decides which files are already in place
    // when a later one fails.
    for (auto& f : pending) {
        if (!f->commit()) {
            QString why = f->errorString();
            if (!written.isEmpty())
                why += QStringLiteral(". \"%1\" %2 been written without it")
                           .arg(written.join(QStringLiteral("\", \"")),
                                written.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"));
            throw cannotSave(f->fileName(), why);
        }
        written << f->fileName();
    }
}

QString toStoredPath(const QString& path, const QString& userRoot)
{
    // "n.a." and the empty text mean that no file is named. Both directions pass them through,
    // since joining them to the folder would make them look like real paths.
    if (path.isEmpty() || path == QStringLiteral("n.a."))
        return path;
    const QString rel = QDir(userRoot).relativeFilePath(path);
    // Outside the folder the relative path climbs with "..", or stays absolute on another Windows
    // drive. With the root /u/data, /u/data/cal/a.txt is stored as cal/a.txt, while /u/other/a.txt
    // gives ../other/a.txt and keeps its full path.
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

LabTable parseRawLightness(const QByteArray& bytes, const QString& fileName, EmptyRaw empty)
{
    LabTable t;
    const QStringList lines = splitLines(bytes);
    // A measurement file picked by mistake is named as such: it needs converting first.
    auto refuseLine = [&](const QString& what) {
        // The CGATS test runs only once a line has been refused; it adds advice to the message and
        // never refuses a file by itself.
        refuse(kRawKind, fileName,
               looksLikeCgats(lines) ? what + QStringLiteral(". It looks like a CGATS measurement file, which must "
                                                             "first be converted with \"Get CGATS Data\"")
                                     : what);
    };
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    // The C locale accepts "95,000" as 95000 unless told otherwise.
    QLocale strictC = QLocale::c();
    strictC.setNumberOptions(QLocale::RejectGroupSeparator);
    for (qsizetype ln = 0; ln < lines.size(); ++ln) {
        const QString line = lines[ln].trimmed();
        if (line.startsWith(QLatin1Char('#'))) {
            // The label must open the line exactly as spelled, and a repeated header line replaces
            // the earlier value.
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
        // Rows with fewer than four fields are skipped without a message, and fields after the
        // fourth are ignored. A row of four column titles is refused, as its words are not
        // numbers.
        if (f.size() < 4)
            continue;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = strictC.toDouble(f[i], &ok);
            // The finite test is needed besides `ok`, because the conversion also accepts "inf"
            // and "nan".
            if (!ok || !std::isfinite(v[i]))
                refuseLine(QStringLiteral("line %1: \"%2\" is not a finite number").arg(ln + 1).arg(f[i]) +
                           (f[i].contains(QLatin1Char(',')) ? QStringLiteral(" (numbers take a decimal point and no group separators)")
                                                            : QString()));
        }
        // Measured lightness and colour can only lie in these ranges.
        const struct {
            const char* name;
            double lo, hi;
        } ranges[] = {{"L*", 0, 100}, {"a*", -200, 200}, {"b*", -200, 200}};
        for (int i = 1; i < 4; ++i) {
            // v[0] is the ink amount K, which has no range here, so v[1] is checked against
            // ranges[0], and so on.
            const auto& r = ranges[i - 1];
            if (v[i] < r.lo || v[i] > r.hi)
                refuseLine(QStringLiteral("line %1: %2 = %3 is outside %4 to %5")
                               .arg(ln + 1)
                               .arg(QLatin1String(r.name), f[i], num(r.lo), num(r.hi)));
        }
        t.K.push_back(v[0]);
        t.L.push_back(v[1]);
        t.a.push_back(v[2]);
        t.b.push_back(v[3]);
    }
    if (t.K.empty() && empty == EmptyRaw::refuse)
        refuseLine(QStringLiteral("no patch lines (K, L, a, b) found"));
    return t;
}

LabTable readRawLightness(const QString& path, EmptyRaw empty)
{
    return parseRawLightness(readGuardedFile(path, file_kind::lightness), path, empty);
}

void checkLinearization(const LabTable& t, const QString& fileName)
{
    const size_t n = t.K.size();
    // This check comes first because the ones below read K[0] and K[n - 1], which an empty table
    // does not have.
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

}  // namespace tvfile
