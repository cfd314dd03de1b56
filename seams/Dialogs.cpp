/*
 * Forwards file choosers, message boxes, modal dialogs, links and the clock to Qt, behind virtual
 * methods that callers reach through dialogs(). Saving builds its own QFileDialog, since Qt's
 * static save function takes no default suffix. The five-argument save leaves the suffix in a
 * member, which the four-argument one reads while its dialog is set up.
 */
#include "Dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>

QString Dialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Dialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, const QString& defaultSuffix)
{
    saveSuffix = defaultSuffix;
    // The destructor empties the member itself, through the reference, once the call below has
    // returned or thrown. A later direct four-argument call therefore starts without a leftover
    // ending.
    struct Clear {
        QString& s;
        ~Clear() { s.clear(); }
    } clear{saveSuffix};
    // Dispatches virtually, so an override of the shorter form runs here; the suffix stays private
    // to this class.
    return getSaveFileName(parent, caption, dir, filter);
}

QString Dialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // With "txt", a typed "curve" can come back as "curve.txt"; an empty suffix adds nothing.
    dialog.setDefaultSuffix(saveSuffix);
    // The caller asks, once, about the name with its ending; a chooser's own question may
    // be about the name as typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling gives an empty string, the same result as an accepted dialog with no file.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString Dialogs::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                      QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

void Dialogs::information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

void Dialogs::warning(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

void Dialogs::critical(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text);
}

QMessageBox::StandardButton Dialogs::question(QWidget* parent, const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

int Dialogs::exec(QDialog& dialog) { return dialog.exec(); }

bool Dialogs::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

QDateTime Dialogs::now() { return QDateTime::currentDateTime(); }

namespace {
Dialogs* installed = nullptr;
}

Dialogs& dialogs()
{
    // Constructed on the first call, even while another instance is installed.
    static Dialogs standard;
    return installed ? *installed : standard;
}

// The object must outlive its installation, because dialogs() dereferences this pointer on later
// calls.
void setDialogs(Dialogs* d) { installed = d; }
