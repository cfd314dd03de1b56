// The "Files" group: the calibration, preset and linearization in use, and the buttons
// that load a calibration or a preset and save the settings.
#include "MainWindow.h"

#include "AreaWidgets.h"
#include "GuardedConnect.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


// Builds the group as three rows, one per kind of file: a label, a read-only line with the file's
// name and, for the first two, buttons. The lines are members because other methods write the
// names into them; the labels stay local and are found by object name.
void MainWindow::build_files_area()
{
    FilesArea = new QGroupBox(QStringLiteral("Files"));

    QLabel* labelCalibration = areaLabel(QStringLiteral("Calibration:"), QStringLiteral("labelCalibration"),
                                         QStringLiteral("Relative path to the calibration file"));
    // The text is a placeholder that stands until a name is set. The user cannot type a path here;
    // a file is chosen through the button.
    CalibrationFile = readOnlyLine(QStringLiteral("calibration file name"));
    SelectCalibrationButton = new QPushButton(QStringLiteral("Load Calibration"));
    // The olive colours match those of the action buttons, but the font is smaller and the side
    // padding is 20 pixels, so the style is written out here.
    SelectCalibrationButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: darkolivegreen; color: white; font-size: 13px; padding: 2px 20px;"
        " border-style: solid; border-color: black; border-width: 1px; border-radius: 4px; }"
        "QPushButton:hover { color: black; background-color: darkkhaki; }"));
    connectGuarded(this, SelectCalibrationButton.data(), &QPushButton::clicked, &MainWindow::load_calibration);
    SelectCalibrationButton->setToolTip(QStringLiteral(
        "Loads a calibration file and applies it to the current settings. Warning: Incompatibilities might arise"));

    QLabel* labelPresets =
        areaLabel(QStringLiteral("Preset:"), QStringLiteral("labelPresets"), QStringLiteral("Relative path to the preset file"));
    PresetsFile = readOnlyLine(QStringLiteral("preset file name"));
    LoadPresetsButton = new QPushButton(QStringLiteral("Load"));
    connectGuarded(this, LoadPresetsButton.data(), &QPushButton::clicked, &MainWindow::load_preset);
    LoadPresetsButton->setToolTip(QStringLiteral("Load a preset from file"));
    SavePresetsButton = new QPushButton(QStringLiteral("Save"));
    // After saving, the handler writes the preset's display name into PresetsFile, so that line
    // has to exist by the time the button is clicked.
    connectGuarded(this, SavePresetsButton.data(), &QPushButton::clicked, &MainWindow::save_presets_clicked);
    SavePresetsButton->setToolTip(QStringLiteral("Save current settings to a file"));

    QLabel* labelLinearization =
        areaLabel(QStringLiteral("Linearization:"), QStringLiteral("labelLinearization"),
                  QStringLiteral("Relative path to the linearization file. Only visible after a linearization was "
                                 "performed under \"Correction\""));
    LinearizationFile = readOnlyLine(QStringLiteral("linearization file name"));

    // Held in a member, unlike the grids of the neighbouring areas, so the rows can still be
    // reached after this method returns.
    filesbox = new QGridLayout;
    filesbox->addWidget(labelCalibration, 0, 0);
    filesbox->addWidget(CalibrationFile, 0, 1);
    // Spans columns 2 and 3, so its width equals that of the Load and Save buttons together in the
    // row below.
    filesbox->addWidget(SelectCalibrationButton, 0, 2, 1, 2);
    filesbox->addWidget(labelPresets, 1, 0);
    filesbox->addWidget(PresetsFile, 1, 1);
    filesbox->addWidget(LoadPresetsButton, 1, 2);
    filesbox->addWidget(SavePresetsButton, 1, 3);
    filesbox->addWidget(labelLinearization, 2, 0);
    filesbox->addWidget(LinearizationFile, 2, 1);
    FilesArea->setLayout(filesbox);
    // Spans two columns of the window's grid, the ones that hold the controls and the messages in
    // the bottom row; the About panel follows in column 3.
    central_layout->addWidget(FilesArea, 0, 1, 1, 2);
}
