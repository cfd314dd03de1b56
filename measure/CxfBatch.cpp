#include "CxfBatch.h"

#include "Dialogs.h"
#include "MeasureText.h"
#include "RawLabFile.h"
#include "guardedfile.h"
#include "paths.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <utility>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace measure {

namespace {

QByteArray jsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out.toUtf8();
}

// The folder's saved settings as the dialog takes them. A missing or unreadable file and
// text that is no JSON give the defaults without a word; a special or oversized file, text
// that is no UTF-8, or JSON that is no object, gives the defaults with a warning that names
// the file.
QJsonObject readSavedSettings(QWidget* parent, const QString& settings_file)
{
    const auto unusable = [&](const QString& why) {
        dialogs().warning(parent, QStringLiteral("Warning"),
                          QStringLiteral("The batch settings file %1 cannot be used: %2. "
                                         "The settings start from the defaults.")
                              .arg(QDir::toNativeSeparators(settings_file), why));
        return QJsonObject();
    };
    const QFileInfo info(settings_file);
    if (!info.exists() && !info.isSymLink())
        return {};
    QByteArray bytes;
    try {
        bytes = readGuardedFile(settings_file, file_kind::batchSettings);
    } catch (const FileRefused& e) {
        return unusable(messageOf(e));  // a special or oversized file is worth a word
    } catch (const std::runtime_error&) {
        return {};
    }
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    if (const QString decoded = strict(bytes); strict.hasError())
        return unusable(QStringLiteral("it is not UTF-8 text"));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {};  // a byte-order mark is no JSON

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // A lone number, string, true, false or null is JSON too, though no object.
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + bytes + "]", &error);
        if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return unusable(QStringLiteral("it holds no JSON object"));
        return {};
    }
    if (!document.isObject())
        return unusable(QStringLiteral("it holds no JSON object"));
    return document.object();
}

void saveSettings(QWidget* parent, const QString& settings_file, const BatchSettings& settings)
{
    const QByteArray bytes = batch_settings_json(settings);
    QSaveFile file(settings_file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size() || !file.commit())
        dialogs().warning(parent, QStringLiteral("Warning"),
                          QStringLiteral("Settings could not be saved.\n%1: %2")
                              .arg(file.errorString(), QDir::toNativeSeparators(settings_file)));
}

// One entry of a measurement folder. `path` is empty when the name is not valid in the
// file system's encoding: no text path reaches such a file, so it is named and skipped.
struct FolderEntry {
    QString name;  // as shown, with U+FFFD for bytes that are no text
    QString path;
};

bool byName(const FolderEntry& a, const FolderEntry& b)
{
#if defined(Q_OS_WIN)
    const QString la = a.name.toLower();
    const QString lb = b.name.toLower();
    if (la != lb)
        return lessByCodePoint(la, lb);
#endif
    return lessByCodePoint(a.name, b.name);
}

// The entries directly inside `folder` whose names match `glob` in any letter case, in code
// point order.
QList<FolderEntry> listMeasurementFiles(const QString& folder, const QString& glob)
{
    const QDir dir(folder);
    QList<FolderEntry> entries;
#if defined(Q_OS_UNIX)
    // Read by hand: the folder listing of Qt leaves out names that are not valid text.
    // Instrument software on other systems writes the ending in upper case (K.CXF).
    const QRegularExpression match = QRegularExpression::fromWildcard(glob, Qt::CaseInsensitive);
    if (DIR* d = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QByteArray raw(e->d_name);
            if (raw == "." || raw == "..")
                continue;
            const QString name = QFile::decodeName(raw);
            if (!match.match(name).hasMatch())
                continue;
            entries.append({name, QFile::encodeName(name) == raw ? dir.filePath(name) : QString()});
        }
        ::closedir(d);
    }
#else
    const QDir::Filters filters =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::IgnoreCase;
    for (const QString& name : dir.entryList({glob}, filters, QDir::Unsorted))
        entries.append({name, dir.filePath(name)});
#endif
    std::sort(entries.begin(), entries.end(), byName);
    return entries;
}

// Whether two paths name the same existing file, also where the file system ignores
// letter case or a link leads from one to the other.
bool sameFile(const QString& a, const QString& b)
{
#if defined(Q_OS_UNIX)
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

// A raw lightness file of an earlier run may be replaced even where its name ends like a
// measurement file: it is recognized by its first line.
bool isRawLightnessFile(const QString& path)
{
    try {
        return readGuardedFile(path, file_kind::lightness).startsWith("# Lab data extracted from: ");
    } catch (const std::runtime_error&) {
        return false;
    }
}

QString outputPath(const QString& folder, const QString& source, const QString& extension)
{
    if (extension.isEmpty())
        fail(QStringLiteral("the output extension is empty"));
    if (extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char('\\'))
        || extension.contains(QChar(0)))
        fail(QStringLiteral("invalid output extension '%1': it must not contain a path separator or a NUL character")
                 .arg(QString(extension).replace(QChar(0), QStringLiteral("\\0"))));
    return QDir(folder).filePath(nameStem(QFileInfo(source).fileName()) + QLatin1Char('.') + extension);
}

// Refuses an output that would replace the measurement file itself, another measurement
// file of either kind or the settings file.
void refuseProtectedOutput(const QString& source, const QString& out_path, const QStringList& measurements,
                           const QString& settings_file)
{
    const QString outName = QFileInfo(out_path).fileName();
    const QString advice = QStringLiteral("; choose another output extension");
    if (outName.compare(SETTINGS_FILE_NAME, Qt::CaseInsensitive) == 0 || sameFile(out_path, settings_file))
        fail(QStringLiteral("the output %1 would replace the batch settings file").arg(outName) + advice);
    if (!QFileInfo::exists(out_path))
        return;
    if (sameFile(out_path, source))
        fail(QStringLiteral("the output %1 would replace the measurement file itself").arg(outName) + advice);
    for (const QString& other : measurements) {
        if (sameFile(out_path, other) && !isRawLightnessFile(other))
            fail(QStringLiteral("the output %1 would replace the measurement file %2")
                     .arg(outName, QFileInfo(other).fileName())
                 + advice);
    }
}

}  // namespace

QByteArray batch_settings_json(const BatchSettings& settings)
{
    QList<QByteArray> members;
    for (const SettingsText& text : SETTINGS_TEXTS)
        members.append(jsonString(QLatin1String(text.key)) + ": " + jsonString(settings.*text.member));
    members.append("\"Extension\": " + jsonString(settings.Extension));
    members.append("\"NoPatches\": " + QByteArray::number(settings.NoPatches));
    members.append("\"InkLimit\": " + shortestNumberText(settings.InkLimit).toLatin1());
    QByteArray out = "{\n";
    for (qsizetype i = 0; i < members.size(); ++i)
        out += "  " + members[i] + (i + 1 < members.size() ? ",\n" : "\n");
    out += "}";
    return out;
}

void process_cxf_batch(QWidget* parent, const QString& spectro_type)
{
    const QString type = spectro_type.toLower();
    const auto entry = std::find_if(SPECTRO_CONFIG.begin(), SPECTRO_CONFIG.end(),
                                    [&](const SpectroType& t) { return t.key == type; });
    if (entry == SPECTRO_CONFIG.end()) {
        QStringList keys;
        for (const SpectroType& t : SPECTRO_CONFIG)
            keys.append(QLatin1Char('\'') + t.key + QLatin1Char('\''));
        dialogs().warning(parent, QStringLiteral("Error"),
                          QStringLiteral("Unknown spectro_type '%1'. Expected one of: [%2]")
                              .arg(type, keys.join(QStringLiteral(", "))));
        return;
    }
    const QString upper = type.toUpper();
    const QString prompt = QStringLiteral("Select the folder with the %1 files").arg(upper);
#if defined(Q_OS_MACOS)
    dialogs().information(parent, QStringLiteral("Get spectro data"), prompt);
#endif
    const QString folder = dialogs().getExistingDirectory(parent, prompt, app_data_dir());
    if (folder.isEmpty())
        return;

    const QString settings_file = QDir(folder).filePath(SETTINGS_FILE_NAME);
    BatchSettingsDialog dialog(parent, readSavedSettings(parent, settings_file));
    if (dialogs().exec(dialog) != QDialog::Accepted)
        return;
    const BatchSettings settings = dialog.get_values();
    saveSettings(parent, settings_file, settings);

    const QList<FolderEntry> files = listMeasurementFiles(folder, entry->glob);
    if (files.isEmpty()) {
        dialogs().information(parent, QStringLiteral("No files"), QStringLiteral("No %1 files found.").arg(upper));
        return;
    }
    QStringList measurements;
    for (const SpectroType& t : SPECTRO_CONFIG)
        for (const FolderEntry& e : listMeasurementFiles(folder, t.glob))
            if (!e.path.isEmpty())
                measurements.append(e.path);

    // Every file found ends in exactly one group: converted, skipped for its patch count
    // (by the count found), not read, or read but its raw file not written.
    int ok_count = 0;
    int not_read = 0;
    int not_written = 0;
    std::map<qsizetype, int> skipped;
    QStringList errors;
    // The raw files of this run by the measurement file they came from: K.cxf and K.CXF
    // both give K.dat, and the second must not silently replace the first one's.
    QList<std::pair<QString, QString>> written;
    for (const auto& [name, path] : files) {
        if (path.isEmpty()) {
            errors.append(name + QStringLiteral(": the file name is not valid in the file system's encoding \u2014 skipped"));
            ++not_read;
            continue;
        }
        LabList data;
        try {
            data = entry->parser(path);
        } catch (const std::exception& e) {
            // The reason of a layout that is not read names the file itself.
            errors.append(dynamic_cast<const LayoutNotRead*>(&e) ? messageOf(e) : name + QStringLiteral(": ") + messageOf(e));
            ++not_read;
            continue;
        }
        if (data.size() != settings.NoPatches) {
            errors.append(QStringLiteral("%1: expected %2 patches, found %3 \u2014 skipped")
                              .arg(name)
                              .arg(settings.NoPatches)
                              .arg(data.size()));
            ++skipped[data.size()];
            continue;
        }
        try {
            const QString out_path = outputPath(folder, path, settings.Extension);
            for (const auto& [done, from] : written)
                if (done == out_path || sameFile(done, out_path))
                    fail(QStringLiteral("the output %1 was already written from %2 in this run; rename one of the two")
                             .arg(QFileInfo(out_path).fileName(), from));
            refuseProtectedOutput(path, out_path, measurements, settings_file);
            write_lab_output_table(out_path, data, QDir::toNativeSeparators(path), settings.Printer,
                                   settings.Direction, settings.Resolution, settings.Ink, settings.Paper,
                                   settings.Device, settings.OHP, settings.Developer, settings.NoPatches,
                                   settings.InkLimit);
            written.append({out_path, name});
            ++ok_count;
        } catch (const std::exception& e) {
            errors.append(name + QStringLiteral(": ") + messageOf(e));
            ++not_written;
        }
    }

    QString summary = QStringLiteral("%1 file(s) processed successfully.").arg(ok_count);
    for (const auto& [found, count] : skipped)
        summary += QStringLiteral("\n%1 file(s) skipped: %2 patches where %3 are set.")
                       .arg(count)
                       .arg(found)
                       .arg(settings.NoPatches);
    if (not_read > 0)
        summary += QStringLiteral("\n%1 file(s) not read.").arg(not_read);
    if (not_written > 0)
        summary += QStringLiteral("\n%1 file(s) read but not written.").arg(not_written);
    if (!errors.isEmpty())
        summary += QStringLiteral("\n\nErrors:\n") + errors.join(QLatin1Char('\n'));
    dialogs().information(parent, QStringLiteral("Done"), summary);
}

}  // namespace measure
