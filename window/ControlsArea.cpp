// The bottom row: the "Controls" group with the action buttons and the "Messages" group
// with the message panel.
#include "MainWindow.h"

#include "AreaWidgets.h"
#include "GuardedConnect.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSizePolicy>
#include <QTextDocument>
#include <QTextEdit>

// Builds the group of action buttons and puts it in the bottom row of central_layout, left of the
// messages. Each button only starts a MainWindow handler, and the work and its dialogs happen
// there. Most buttons are local pointers that the grid hands over to the group, so later code can
// reach them by object name.
void MainWindow::build_controls_area()
{
    ControlsArea = new QGroupBox(QStringLiteral("Controls"));
    // Shared by the three buttons that prepare measurement and calibration data; the quad file and
    // exit buttons get colours of their own.
    const QString olive = actionStyle("darkolivegreen", "darkkhaki");

    QPushButton* CxFButton = actionButton(QStringLiteral("Get CxF Data"), QStringLiteral("CxFButton"), olive);
    connectGuarded(this, CxFButton, &QPushButton::clicked, &MainWindow::getCxF_clicked);
    CxFButton->setToolTip(QStringLiteral("Converts a folder of CxF measurement files into raw lightness files"));
    QPushButton* CGATSButton = actionButton(QStringLiteral("Get CGATS Data"), QStringLiteral("CGATSButton"), olive);
    connectGuarded(this, CGATSButton, &QPushButton::clicked, &MainWindow::getCGATS_clicked);
    CGATSButton->setToolTip(QStringLiteral("Converts a folder of CGATS measurement files into raw lightness files"));
    QPushButton* FitInk = actionButton(QStringLiteral("Calibrate"), QStringLiteral("FitInk"), olive);
    connectGuarded(this, FitInk, &QPushButton::clicked, &MainWindow::fit_ink_clicked);
    FitInk->setToolTip(QStringLiteral("Starts a dialogue at the end of which a calibration file is created"));
    // Kept in a member, unlike its neighbours, so other methods can reach it directly.
    Tonvera = actionButton(QStringLiteral("Ton Vera"), QStringLiteral("Tonvera"), actionStyle("darkblue", "skyblue"));
    connectGuarded(this, Tonvera.data(), &QPushButton::clicked, &MainWindow::write_quad_clicked);
    Tonvera->setToolTip(QStringLiteral("Creates and saves a quad file according to the current ink distribution"));
    QPushButton* Finish = new QPushButton(QStringLiteral("Exit"));
    Finish->setObjectName(QStringLiteral("Finish"));
    // The handler asks first, and after a yes the program quits one second later through a timer.
    connectGuarded(this, Finish, &QPushButton::clicked, &MainWindow::confirm_exit_clicked);
    Finish->setStyleSheet(actionStyle("darkmagenta", "lightpink"));

    auto* controlsbox = new QGridLayout;
    controlsbox->addWidget(CxFButton, 0, 0);
    controlsbox->addWidget(CGATSButton, 0, 1);
    // The two import buttons share the first row; from here on each button spans both columns.
    controlsbox->addWidget(FitInk, 1, 0, 1, 2);
    controlsbox->addWidget(Tonvera, 2, 0, 1, 2);
    controlsbox->addWidget(Finish, 3, 0, 1, 2);
    ControlsArea->setLayout(controlsbox);
    central_layout->addWidget(ControlsArea, 4, 1);
}

// Builds the read-only message panel beside the controls. messageBox is a member and has to exist
// before anything is written to it.
void MainWindow::build_messages_area()
{
    MessageArea = new QGroupBox(QStringLiteral("Messages"));
    // The group takes spare width but never grows in height, so a long run of messages scrolls
    // inside it instead of stretching the window.
    MessageArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    MessageArea->setFixedHeight(180);
    messageBox = new QTextEdit;
    messageBox->setReadOnly(true);
    // A session appends thousands of texts: keep the latest ones and no undo history of them.
    messageBox->setUndoRedoEnabled(false);
    // The limit counts paragraphs, not messages: a text with line breaks uses several. Beyond it
    // the oldest paragraphs are dropped from the top.
    messageBox->document()->setMaximumBlockCount(kMessagePanelBlocks);
    messageBox->setMinimumHeight(100);
    messageBox->setStyleSheet(
        QStringLiteral("QTextEdit { background-color: #f9f9f9; border: 1px solid #ccc; font-family: Arial; font-size: 13px; }"));
    auto* messages = new QGridLayout;
    messages->addWidget(messageBox, 0, 0);
    MessageArea->setLayout(messages);
    central_layout->addWidget(MessageArea, 4, 2);
}
