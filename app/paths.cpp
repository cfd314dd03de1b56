/*
 * Works out where resources are read from and where the user's files live, and seeds the user's
 * folders in a packaged build. The path functions draw on facts(), which returns the injected set
 * if there is one and otherwise detects afresh. user_subdir ties the parts together: it makes the
 * folder, compares the version marker beside it, copies what is missing from the resource folder
 * and writes the marker last. A folder, copy or marker that cannot be made ends in a
 * std::runtime_error.
 */
#include "paths.h"

#include "guardedfile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <dlfcn.h>

#include <stdexcept>

namespace {

// A static inside the function is built at first use, so it is ready even when another static's
// initializer asks for a path. The reference lets set and reset change the same object that
// facts() reads.
std::optional<PlatformFacts>& injectedFacts()
{
    static std::optional<PlatformFacts> facts;
    return facts;
}

PlatformFacts facts()
{
    return injectedFacts() ? *injectedFacts() : detectPlatformFacts();
}

// An empty base gives a relative path, where plain joining would start at the root. A leading
// slash in `relative` does not make it absolute: "/a" and "/b" give "/a/b".
QString join(const QString& base, const QString& relative)
{
    if (relative.isEmpty())
        return base;
    if (base.isEmpty())
        return QDir::cleanPath(relative);
    return QDir::cleanPath(base + QLatin1Char('/') + relative);
}

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

void makeFolder(const QString& path)
{
    // mkpath also makes missing parents and succeeds when the folder is already there, so repeated
    // calls are fine.
    if (!QDir().mkpath(path))
        fail(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(path)));
}

// Anything at the path counts, a dangling symbolic link included.
bool somethingAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void copyFile(const QString& from, const QString& to)
{
    makeFolder(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to))  // refuses an existing target: nothing is overwritten
        fail(QStringLiteral("Cannot copy %1 to %2")
                 .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
    // Times first, then the permissions: once a read-only file's permissions are on the
    // copy (the copy brings them along), only root could still open it to set the times.
    QFile copy(to);
    const QFileInfo source(from);
    // Owner write is added for the time being, because a copy of a read-only source could not be
    // opened for writing: 0444 becomes 0644 here and 0444 again after the close. ReadWrite keeps
    // the copied content, while WriteOnly alone would truncate it.
    if (!copy.setPermissions(source.permissions() | QFileDevice::WriteOwner) || !copy.open(QIODevice::ReadWrite)
        || !copy.setFileTime(source.fileTime(QFileDevice::FileAccessTime), QFileDevice::FileAccessTime)
        || !copy.setFileTime(source.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime))
        fail(QStringLiteral("Cannot set the times of %1").arg(QDir::toNativeSeparators(to)));
    copy.close();
    if (!copy.setPermissions(source.permissions()))
        fail(QStringLiteral("Cannot set the permissions of %1").arg(QDir::toNativeSeparators(to)));
}

// The marker's version, or no value when it cannot be read as UTF-8 text: a damaged
// marker only makes the folder count as outdated.
std::optional<QString> readMarker(const QString& marker)
{
    QByteArray bytes;
    try {
        bytes = readGuardedFile(marker, file_kind::versionMarker);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of holding it
    // back for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    // The decoding takes place in the conversion to QString above, so the error state means
    // something only from here on.
    if (decode.hasError())
        return std::nullopt;
    // A line break after the version does not make the marker differ.
    return text.trimmed();
}

// Written whole to a new file that then replaces the marker: never through whatever the
// old marker was.
void writeMarker(const QString& marker, const QString& version)
{
    // Until commit succeeds the old marker stays in place, so a failed write leaves no
    // half-written version.
    QSaveFile file(marker);
    const QByteArray bytes = version.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(marker)));
}

QString libraryFolder()
{
    Dl_info info{};
    // The address of this function tells which loaded file holds it: the shared library, or the
    // program itself when linked in statically. The canonical path is empty if the file cannot be
    // resolved, and the absolute path then stands in.
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname) {
        const QFileInfo lib(QFile::decodeName(info.dli_fname));
        const QString canonical = lib.canonicalFilePath();
        return QFileInfo(canonical.isEmpty() ? lib.absoluteFilePath() : canonical).absolutePath();
    }
    return QDir::currentPath();
}

}  // namespace

PlatformFacts detectPlatformFacts()
{
    PlatformFacts f;
#if defined(Q_OS_WIN)
    f.system = PlatformFacts::System::Windows;
#elif defined(Q_OS_MACOS)
    f.system = PlatformFacts::System::MacOS;
#else
    f.system = PlatformFacts::System::Other;
#endif
    f.devBaseDir = libraryFolder();
    // Resolves the link to the running program file; the result is empty where that link does not
    // exist, and the library's folder is used instead.
    f.programDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (f.programDir.isEmpty())
        f.programDir = f.devBaseDir;
    // An installed build keeps its data in <prefix>/share/tonvera beside <prefix>/lib.
    const QString installed = QDir::cleanPath(f.devBaseDir + QStringLiteral("/" TONVERA_LIB_TO_DATA));
    // The presence of this folder alone makes the build count as packaged.
    if (QFileInfo(installed).isDir()) {
        f.frozen = true;
        f.bundleResourceDir = installed;
    }
    f.home = QDir::homePath();
    if (qEnvironmentVariableIsSet("LOCALAPPDATA"))
        f.localAppData = qEnvironmentVariable("LOCALAPPDATA");
    return f;
}

void setPlatformFacts(const PlatformFacts& f) { injectedFacts() = f; }
void resetPlatformFacts() { injectedFacts().reset(); }

bool is_frozen() { return facts().frozen; }

QString dev_base_dir() { return facts().devBaseDir; }

QString user_base_dir()
{
    // One snapshot serves the whole choice, since each call of facts() may detect anew.
    const PlatformFacts f = facts();
    QString base;
    switch (f.system) {
    case PlatformFacts::System::Windows:
        base = f.localAppData ? *f.localAppData : f.home;
        break;
    case PlatformFacts::System::MacOS:
        base = join(f.home, QStringLiteral("Library/Application Support"));
        break;
    case PlatformFacts::System::Other:
        base = join(f.home, QStringLiteral(".local/share"));
        break;
    }
    // With home "/home/u" and system Other this gives "/home/u/.local/share/Tonvera".
    return join(base, APP_NAME);
}

QString app_data_dir() { return is_frozen() ? user_base_dir() : dev_base_dir(); }

QString resource_path(const QString& relative)
{
    const PlatformFacts f = facts();
    if (f.frozen && f.bundleResourceDir)
        return join(*f.bundleResourceDir, relative);
    if (f.frozen)
        return join(f.programDir, relative);
    return join(f.devBaseDir, relative);
}

// Each entry's path relative to src is carried over, so a/b.set below src lands at a/b.set below
// dst, and empty folders are made too. A throw part way leaves the earlier copies in place, and a
// later run goes on with what is still missing.
void copy_missing(const QString& src, const QString& dst)
{
    QDirIterator it(src, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir source(src);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = join(dst, source.relativeFilePath(entry));
        // A link to a folder counts as a folder: made, not followed.
        if (info.isDir()) {
            makeFolder(target);
        } else if (!somethingAt(target)) {
            copyFile(entry, target);
        }
    }
}

QString user_subdir(const QString& name, const QString& app_version)
{
    const QString base = app_data_dir();
    const QString path = join(base, name);
    makeFolder(path);
    // The marker lies beside the folder, not in it: the name "set" gives ".set_version" in the
    // base folder.
    const QString marker = join(base, QLatin1Char('.') + name + QStringLiteral("_version"));
    bool needs_copy = true;
    if (somethingAt(marker)) {
        const std::optional<QString> version = readMarker(marker);
        // Only equality counts, so going back to an older version seeds again just as an update
        // does.
        needs_copy = !version || *version != app_version;
    }
    // Every packaged build starts its user with the shipped presets, calibrations and samples.
    if (is_frozen() && needs_copy) {
        const QString source = resource_path(name);
        if (QFileInfo(source).isDir()) {
            copy_missing(source, path);
            // Written only after the copying is complete: if that throws, the marker stays as it
            // was and the next call tries again. While the marker matches, shipped files that the
            // user deleted stay deleted.
            writeMarker(marker, app_version);
        }
    }
    return path;
}
