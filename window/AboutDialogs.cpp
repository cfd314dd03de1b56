// The small dialogs around the work: the about box, the user guide, the exit question and
// the warning box. They change nothing of the working state.
#include "MainWindow.h"

#include "Dialogs.h"
#include "paths.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kGuideName = QStringLiteral("TVR_user_guide_v3.2.pdf");

QString guidePath() { return QDir(QDir(resource_path(QString())).filePath(QStringLiteral("doc"))).filePath(kGuideName); }

} // namespace

void MainWindow::info_about_clicked() { info_about(); }

void MainWindow::info_about()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("About"));
    dialog.setWindowIcon(QIcon(resource_path(QStringLiteral("logo.ico"))));
    auto* label = new QLabel(
        QStringLiteral("<p style='font-size:15px;'><b>Tonvera</b> <br> Version ") + version
        + QStringLiteral("</p>"
                         "<p style='font-size:13px;'>Free software under the GNU General Public License, version 3 or "
                         "later (GPL-3.0-or-later),<br>without any warranty.</p>"
                         "<p style='font-size:13px; color: blue;' align='center'><a href='")
        + QUrl::fromLocalFile(guidePath()).toString(QUrl::FullyEncoded).toHtmlEscaped()
        + QStringLiteral("'>The user guide</a></p>"));
    label->setObjectName(QStringLiteral("aboutText"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The link opens through the dialog seam, like the "User Guide" button.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, &dialog, [](const QString& link) { dialogs().openUrl(QUrl(link)); });
    auto* ok = new QPushButton(QStringLiteral("OK"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addLayout(buttons);
    dialogs().exec(dialog);
}

// The guide is a resource file; a missing one, or a desktop that opens nothing for it, is
// said in a warning rather than passed over.
void MainWindow::open_user_guide()
{
    const QString path = guidePath();
    if (!QFileInfo(path).isFile()) {
        popup_warning(QStringLiteral("The user guide \"%1\" was not found. The installation may be incomplete.")
                          .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!dialogs().openUrl(QUrl::fromLocalFile(path)))
        popup_warning(QStringLiteral("The user guide \"%1\" could not be opened: no application for PDF files was found.")
                          .arg(QDir::toNativeSeparators(path)));
}

void MainWindow::confirm_exit_clicked() { confirm_exit(); }

bool MainWindow::ask_exit()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("Confirm Exit"));
    box.setText(QStringLiteral("Are you sure you want to quit?"));
    QFont f = box.font();
    f.setPixelSize(15);
    box.setFont(f);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return dialogs().exec(box) == QMessageBox::Yes;
}

void MainWindow::confirm_exit()
{
    if (!ask_exit())
        return;
    exit_confirmed = true;  // the quit's own close event asks no more
    // The window stays usable for the last second; nothing stops the timer once it runs.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("exitTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, qApp, &QCoreApplication::quit);
    timer->start(1000);
}

// The window's close button ends the program like "Exit", after the same question.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (exit_confirmed || ask_exit()) {
        exit_confirmed = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::popup_warning(const QString& warning_text)
{
    dialogs().warning(this, QStringLiteral("Warning"), warning_text);
}
