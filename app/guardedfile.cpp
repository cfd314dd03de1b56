/*
 * Reads a whole file into memory after checking its type and size, and reports failure by
 * exception: FileRefused for a wrong type or size, plain std::runtime_error for the rest. On Unix
 * the checks run on the path first and then on the opened descriptor, and the read loop counts the
 * bytes once more, because the file can change between these steps. Elsewhere QFileInfo supplies
 * the facts and one bounded read does the counting.
 */
#include "guardedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void cannotOpen(const QString& path, const QString& why)
{
    throw std::runtime_error(QStringLiteral("Cannot open \"%1\": %2").arg(shown(path), why).toStdString());
}

// FileRefused derives from std::runtime_error, so a caller that treats refusals apart has to catch
// it first.
[[noreturn]] void refuse(const QString& path, const QString& why)
{
    throw FileRefused(QStringLiteral("Cannot open \"%1\": %2").arg(shown(path), why).toStdString());
}

QString limitText(const FileKind& kind)
{
    // Whole megabytes are shown as such, so 4194304 gives "4 MB"; 4096 leaves a remainder and
    // gives "4096 bytes".
    return kind.limit % file_kind::MB == 0 ? QStringLiteral("%1 MB").arg(kind.limit / file_kind::MB)
                                           : QStringLiteral("%1 bytes").arg(kind.limit);
}

[[noreturn]] void tooLarge(const QString& path, const FileKind& kind)
{
    refuse(path, QStringLiteral("the file is larger than the limit of %1 for a %2")
                     .arg(limitText(kind), QLatin1String(kind.name)));
}

void checkSize(const QString& path, const FileKind& kind, qint64 size)
{
    // A file of exactly the limit passes.
    if (size > kind.limit)
        tooLarge(path, kind);
}

#if defined(Q_OS_UNIX)

void checkRegular(const QString& path, mode_t mode)
{
    if (S_ISREG(mode))
        return;
    const char* what = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO (named pipe)"
                       : S_ISSOCK(mode) ? "a socket"
                       : (S_ISCHR(mode) || S_ISBLK(mode)) ? "a device"
                                                          : "a special file";
    refuse(path, QStringLiteral("it is %1, not a regular file").arg(QLatin1String(what)));
}

// Closes the descriptor on every way out, the throws of the checks included; -1 means that nothing
// was opened.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

#endif

}  // namespace

QByteArray readGuardedFile(const QString& path, const FileKind& kind)
{
    if (path.isEmpty())
        cannotOpen(path, QStringLiteral("no file name"));
    // The name goes to the system as a C string, which would end at the NUL and name another file.
    if (path.contains(QChar(0)))
        cannotOpen(path, QStringLiteral("the name holds a NUL character"));
#if defined(Q_OS_UNIX)
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(native.constData(), &st) != 0)
        cannotOpen(path, qt_error_string(errno));
    checkRegular(path, st.st_mode);
    checkSize(path, kind, st.st_size);

    // Non-blocking, so that a file swapped for a FIFO after the test above cannot block
    // the open; the same tests run again on what was opened.
    Descriptor file;
    do
        file.fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0)
        cannotOpen(path, qt_error_string(errno));
    if (::fstat(file.fd, &st) != 0)
        cannotOpen(path, qt_error_string(errno));
    checkRegular(path, st.st_mode);
    checkSize(path, kind, st.st_size);

    // A file that grows while it is read stops at the limit.
    QByteArray bytes;
    // The reported size only saves reallocations: the loop runs to the end of the file, so one
    // that reports 0 bytes but has content is still read.
    bytes.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::runtime_error(
                QStringLiteral("Cannot read \"%1\": %2").arg(shown(path), qt_error_string(errno)).toStdString());
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
        // Tested after each chunk, so at most 65536 bytes beyond the limit are ever held.
        if (bytes.size() > kind.limit)
            tooLarge(path, kind);
    }
    return bytes;
#else
    const QFileInfo info(path);
    if (!info.exists())
        cannotOpen(path, QStringLiteral("No such file or directory"));
    if (!info.isFile())
        refuse(path, QStringLiteral("it is not a regular file"));
    checkSize(path, kind, info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(path, file.errorString());
    // One byte more than the limit is asked for, to tell a file that is too large from one exactly
    // at it: with a limit of 4096, 4097 bytes mean too large.
    QByteArray bytes = file.read(kind.limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Cannot read \"%1\": %2").arg(shown(path), file.errorString()).toStdString());
    if (bytes.size() > kind.limit)
        tooLarge(path, kind);
    return bytes;
#endif
}
