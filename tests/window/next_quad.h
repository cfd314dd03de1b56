#pragma once
// Window tests that judge a change by the quad file "Ton Vera" writes next and its log:
// scripted dialogs, and the quad file and log written before and after a user's choice.

#include "Dialogs.h"
#include "MainWindow.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <string>

// File and folder choosers answer from queues (an empty queue cancels); a program dialog is
// answered by `onExec` (none: Cancel); a question by `answer`. Boxes shown are recorded. The
// clock is the test's, so two quad files written in a test carry the same date.
struct FileDialogs : Dialogs {
    QStringList open, save, dirs, infos;
    std::function<int(QDialog&)> onExec;
    QMessageBox::StandardButton answer = QMessageBox::No;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return open.isEmpty() ? QString() : open.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return save.isEmpty() ? QString() : save.takeFirst();
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override
    {
        return dirs.isEmpty() ? QString() : dirs.takeFirst();
    }
    void information(QWidget*, const QString&, const QString& text) override { infos << text; }
    void warning(QWidget*, const QString&, const QString& text) override { infos << text; }
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        return answer;
    }
    int exec(QDialog& d) override { return onExec ? onExec(d) : int(QDialog::Rejected); }
    QDateTime now() override { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); }
};

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first line in which two files differ, for a failure message.
inline std::string firstDifference(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QByteArray x = i < la.size() ? la[i] : "(none)", y = i < lb.size() ? lb[i] : "(none)";
        if (x != y)
            return "line " + std::to_string(i + 1) + ": before \"" + x.toStdString() + "\", after \"" +
                   y.toStdString() + "\"";
    }
    return "the same";
}

class NextQuad : public WindowWithDialogs<FileDialogs> {
protected:
    QString at(const QString& relative) const { return dir.filePath(relative); }
    static QString panel(const MainWindow& w) { return w.messageBox->toPlainText(); }

    struct Written {
        QByteArray quad, log;
    };
    // "Ton Vera" with the log on, always under the same name: the bytes of the quad file
    // and of its log (empty where nothing was written).
    Written tonVera(MainWindow& w)
    {
        if (!w.checkLog->isChecked())
            w.checkLog->click();
        const QString quad = at("quad/next.quad"), log = at("quad/next.log");
        QFile::remove(quad);
        QFile::remove(log);
        dlg.save = {quad};
        w.Tonvera->click();
        dlg.save.clear();
        return {readAll(quad), readAll(log)};
    }

    // What the window shows of the curves a quad file takes and of the files they come from,
    // and the plots it shows.
    static QStringList shown(const MainWindow& w)
    {
        QStringList out = {w.correction,
                           w.CorrectionBox->currentText(),
                           w.LinearizationFile->text(),
                           w.NoPatchesBox->text(),
                           w.CalibrationFile->text(),
                           w.PresetsFile->text(),
                           w.methodbox->currentText(),
                           w.selectModeBox->currentText(),
                           w.ax1->title(),
                           w.plotshown,
                           w.ax2->title()};
        for (const Kanal* ch : w.gcs) {
            QStringList corrected;
            for (int i = 0; i < 256; i += 15)
                corrected << QString::number(ch->amount_corr[i], 'g', 17);
            out << ch->name + ": " + corrected.join(' ');
        }
        return out;
    }

    // The quad file and log written before `choose` and after it are the same bytes, and the
    // window shows the same of them: correction, files, method and mode, linearized curves.
    void expectNextQuadUnchanged(MainWindow& w, const std::function<void()>& choose)
    {
        const Written before = tonVera(w);
        ASSERT_FALSE(before.quad.isEmpty()) << panel(w).toStdString();
        ASSERT_FALSE(before.log.isEmpty());
        const QStringList seen = shown(w);
        choose();
        EXPECT_EQ(shown(w).join('\n').toStdString(), seen.join('\n').toStdString());
        const Written after = tonVera(w);
        EXPECT_TRUE(after.quad == before.quad) << "quad: " << firstDifference(before.quad, after.quad);
        EXPECT_TRUE(after.log == before.log) << "log: " << firstDifference(before.log, after.log);
    }
};
