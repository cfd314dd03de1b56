#pragma once

#include "Dialogs.h"
#include "WorkingState.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Answers the file choosers from queues; an empty queue is a cancelled choice.
struct ScriptedDialogs : Dialogs {
    QStringList openAnswers, saveAnswers, dirAnswers;
    QStringList calls, infos;
    QDateTime clock{QDate(2026, 3, 5), QTime(9, 7, 2), QTimeZone::utc()};

    QString take(QStringList& q, const QString& what)
    {
        calls << what;
        return q.isEmpty() ? QString() : q.takeFirst();
    }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return take(openAnswers, QStringLiteral("open"));
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return take(saveAnswers, QStringLiteral("save"));
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override
    {
        return take(dirAnswers, QStringLiteral("dir"));
    }
    void information(QWidget*, const QString&, const QString& text) override { infos << text; }
    // A question is recorded (its title and text, and the button Return would press) and
    // answered from questionAnswers, No once that is empty.
    QStringList questions;
    QList<QMessageBox::StandardButton> questionDefaults;
    QList<QMessageBox::StandardButton> questionAnswers;
    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) override
    {
        calls << QStringLiteral("question");
        questions << title + QStringLiteral(": ") + text;
        questionDefaults << defaultButton;
        return questionAnswers.isEmpty() ? QMessageBox::No : questionAnswers.takeFirst();
    }
    QDateTime now() override { return clock; }
};

// Installs a ScriptedDialogs for one test.
struct WithDialogs : ::testing::Test {
    ScriptedDialogs dlg;
    void SetUp() override { setDialogs(&dlg); }
    void TearDown() override { setDialogs(nullptr); }
};

inline QString resources() { return QDir(QStringLiteral(TONVERA_RESOURCES)).absolutePath(); }
inline QString testData(const QString& name)
{
    return QDir(QStringLiteral(TONVERA_TEST_DATA "/reader")).absoluteFilePath(name);
}

// A working state whose user data folder is the repository's resources/.
inline std::unique_ptr<WorkingState> starterState()
{
    auto w = std::make_unique<WorkingState>();
    w->user_root = w->data_dir = resources();
    w->set_dir = resources() + QStringLiteral("/set");
    w->cal_dir = resources() + QStringLiteral("/cal");
    w->lin_dir = resources() + QStringLiteral("/lin");
    w->raw_dir = resources() + QStringLiteral("/raw");
    w->quad_dir = resources() + QStringLiteral("/quad");
    w->presets_filename = w->set_dir + QStringLiteral("/default.set");
    return w;
}

inline void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs f, which must throw; returns the message.
template <typename F>
std::string failureOf(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

// The largest rise of any gray channel's ink from one input level to the next, in percent
// of full ink.
inline double largestRise(const WorkingState& w)
{
    double rise = 0;
    for (const Kanal* k : w.gcs)
        for (int i = 0; i < 255; ++i)
            rise = std::max(rise, k->amount[i + 1] - k->amount[i]);
    return rise;
}
