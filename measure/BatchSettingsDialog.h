#pragma once

#include "MeasureReaders.h"

#include <QDialog>
#include <QFont>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <array>

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace measure {

// The settings that hold for every file of one measurement folder.
struct BatchSettings {
    QString Printer;
    QString Direction;
    QString Resolution;
    QString Ink;
    QString Paper;
    QString Device;
    QString OHP;
    QString Developer;
    QString Extension = QStringLiteral("dat");  // ending of the raw lightness files, no leading dot
    int NoPatches = MAX_PATCHES;
    double InkLimit = 100.0;
    friend bool operator==(const BatchSettings&, const BatchSettings&) = default;
};

// The eight header texts in row order: key, member, label of the dialog row.
struct SettingsText {
    const char* key;
    QString BatchSettings::*member;
    const char* label;
};
inline constexpr std::array<SettingsText, 8> SETTINGS_TEXTS{{
    {"Printer", &BatchSettings::Printer, "Printer"},
    {"Direction", &BatchSettings::Direction, "Speed (uni/bi)"},
    {"Resolution", &BatchSettings::Resolution, "Resolution"},
    {"Ink", &BatchSettings::Ink, "Ink set"},
    {"Paper", &BatchSettings::Paper, "Paper"},
    {"Device", &BatchSettings::Device, "Measurement device"},
    {"OHP", &BatchSettings::OHP, "Transparency film"},
    {"Developer", &BatchSettings::Developer, "Developer"},
}};

// The font of every input of the measurement import: the default font at 11 points.
// Made on first use, which needs the application object.
const QFont& INPUT_FONT();

// Asks for the batch settings of a measurement folder, starting from `saved` (the record
// last saved for the folder; missing members, and members of an unfitting type, take
// the defaults; unknown members are ignored).
class BatchSettingsDialog : public QDialog {
    Q_OBJECT
public:
    BatchSettingsDialog(QWidget* parent, const QJsonObject& saved);

    // What the widgets show now: texts trimmed; the extension trimmed and without leading
    // dots, "dat" when nothing is left.
    BatchSettings get_values() const;

    QSpinBox* no_patches = nullptr;
    QDoubleSpinBox* ink_limit = nullptr;
    QList<QPair<QString, QLineEdit*>> fields;  // key and line edit, in row order
    QLineEdit* extension = nullptr;
};

}  // namespace measure
