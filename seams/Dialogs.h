#pragma once

#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

// Everything that waits for the user or asks the outside world goes through here, so that
// a test can install a scripted stand-in. The default calls Qt's static dialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter);
    // A name to save under. `defaultSuffix` (no dot) is the ending of the kind saved, which
    // the standard chooser adds to a name typed without it where it can. The chooser is told
    // not to ask whether to replace a file: some add the ending only after such a question,
    // so the caller completes the name and asks about the file really written, once. This one
    // hands the question to the four-argument form, which a stand-in may override alone.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter, const QString& defaultSuffix);
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter);
    virtual QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                         QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    virtual void information(QWidget* parent, const QString& title, const QString& text);
    virtual void warning(QWidget* parent, const QString& title, const QString& text);
    virtual void critical(QWidget* parent, const QString& title, const QString& text);
    virtual QMessageBox::StandardButton question(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // Runs a modal dialog of the program's own; returns its QDialog::DialogCode.
    virtual int exec(QDialog& dialog);
    virtual bool openUrl(const QUrl& url);
    // The clock of file headers and logs.
    virtual QDateTime now();

private:
    // The suffix of the save question in progress, for the standard dialog.
    QString saveSuffix;
};

// The instance in force; the default one unless a test installed another.
Dialogs& dialogs();
// Installs `d` (not owned) for every later call; nullptr returns to the default.
void setDialogs(Dialogs* d);
