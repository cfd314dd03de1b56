/*
 * Replaces the program's dialogs with scripted answers and records what they were asked to show,
 * so that code which talks to the user runs unattended. A SeamGuard installs its ScriptedDialogs
 * through setDialogs; calls made during the run append to boxes, and the test reads these
 * afterwards, directly or through kinds().
 */
#pragma once

#include "Dialogs.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

inline const QString kData = QStringLiteral(TONVERA_TEST_DATA "/measure");

// A file that cannot be opened reads as empty, so a comparison with empty bytes does not prove
// that it exists.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too. qFatal ends the whole program, so no test goes on
    // with incomplete input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

// A dialog seam with scripted answers that records every box it is asked to show.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString kind;  // "warning", "information", "folder"
        QString title;
        QString text;
        QString dir;
    };
    QList<Box> boxes;
    QString folder;  // the folder dialog's answer
    // Unless a test replaces it, the dialog is accepted as it was filled.
    std::function<int(QDialog&)> onExec = [](QDialog&) { return int(QDialog::Accepted); };
    int execCount = 0;
    QDateTime clock = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2));

    QString getExistingDirectory(QWidget*, const QString& caption, const QString& dir, QFileDialog::Options) override
    {
        // Folder requests are recorded as well, so they count in the indices of boxes.
        boxes.append({QStringLiteral("folder"), caption, QString(), dir});
        return folder;
    }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        boxes.append({QStringLiteral("information"), title, text, {}});
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        boxes.append({QStringLiteral("warning"), title, text, {}});
    }
    void critical(QWidget*, const QString& title, const QString& text) override
    {
        boxes.append({QStringLiteral("critical"), title, text, {}});
    }
    int exec(QDialog& dialog) override
    {
        ++execCount;
        return onExec(dialog);
    }
    QDateTime now() override { return clock; }

    // Gives one "kind:title" entry per box in the order shown, such as "warning:Error".
    QStringList kinds() const
    {
        QStringList k;
        for (const Box& b : boxes)
            k.append(b.kind + QLatin1Char(':') + b.title);
        return k;
    }
};

// Installs a scripted seam for the lifetime of a test.
struct SeamGuard {
    ScriptedDialogs seam;
    // The installed pointer leads into this object, so the guard must live as long as the code
    // that may ask for a dialog.
    SeamGuard() { setDialogs(&seam); }
    ~SeamGuard() { setDialogs(nullptr); }
};
