#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// The one way the program reads a file. Only a regular file is read: a FIFO, device,
// socket or folder is refused before it is opened, so nothing can block the event loop or
// stream without end. A file above the limit of its kind, far beyond any real file of that
// kind, is refused before it is read.

struct FileKind {
    const char* name;  // as the message names it: "preset file"
    qint64 limit;      // bytes
};

namespace file_kind {
inline constexpr qint64 MB = 1024 * 1024;
inline constexpr FileKind preset{"preset file", 4 * MB};
inline constexpr FileKind calibration{"calibration file", 4 * MB};
inline constexpr FileKind lightness{"lightness file", 4 * MB};  // raw lightness and linearization files
inline constexpr FileKind quad{"quad file", 4 * MB};
inline constexpr FileKind cxf{"CxF file", 32 * MB};
inline constexpr FileKind cgats{"CGATS file", 16 * MB};
inline constexpr FileKind batchSettings{"batch settings file", 1 * MB};
inline constexpr FileKind versionMarker{"version marker", 4096};
}  // namespace file_kind

// The file is no regular file or is above its limit: refused whatever the file system says.
class FileRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of `path`. Throws FileRefused for a special file or one above the
// limit of `kind` (the message names the limit), std::runtime_error with the system's
// reason when the file cannot be opened or read. Every message names the file.
QByteArray readGuardedFile(const QString& path, const FileKind& kind);
