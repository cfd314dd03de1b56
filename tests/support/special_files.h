#pragma once

// Special files for the tests of the guarded file reading: a FIFO that would block a
// plain open, a file one byte above a size limit, and a runner that unblocks a reader
// stuck on the FIFO so that a failing test ends instead of hanging.

#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// A sparse file of `size` bytes.
inline bool makeFileOfSize(const QString& path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

struct ReadOutcome {
    bool blocked = false;  // the read hung on the FIFO and had to be released
    bool threw = false;    // it ended with a std::runtime_error
    std::string message;
};

// Runs `read`; if it has not ended after `patience`, opens each of `fifos` and closes it
// again, which releases a reader or writer blocked in its open.
inline ReadOutcome readReleasingFifo(const std::function<void()>& read, const QStringList& fifos,
                                     std::chrono::milliseconds patience = std::chrono::milliseconds(3000))
{
    ReadOutcome out;
    ::signal(SIGPIPE, SIG_IGN);  // a writer released by closing the reading end fails instead of dying
    auto task = std::async(std::launch::async, [&] {
        try {
            read();
        } catch (const std::runtime_error& e) {
            out.threw = true;
            out.message = e.what();
        }
    });
    if (task.wait_for(patience) == std::future_status::timeout) {
        out.blocked = true;
        while (task.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout) {
            for (const QString& fifo : fifos) {
                // A writing end releases a blocked reader, a reading end a blocked writer.
                for (const int mode : {O_WRONLY, O_RDONLY}) {
                    const int fd = ::open(QFile::encodeName(fifo).constData(), mode | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        }
    }
    task.get();
    return out;
}
