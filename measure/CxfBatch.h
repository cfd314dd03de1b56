#pragma once

#include "BatchSettingsDialog.h"
#include "MeasureReaders.h"

#include <QByteArray>
#include <QString>

#include <array>

class QWidget;

namespace measure {

// One kind of measurement file: the names it matches in a folder and its reader.
struct SpectroType {
    QString key;
    QString glob;
    LabList (*parser)(const QString& path);
};
inline const std::array<SpectroType, 2> SPECTRO_CONFIG{{
    {QStringLiteral("cxf"), QStringLiteral("*.cxf"), &parse_cxf_lab_data},
    {QStringLiteral("cgats"), QStringLiteral("*.txt"), &parse_cgats_lab_data},
}};

// The file in each measurement folder that remembers the last accepted batch settings.
inline const QString SETTINGS_FILE_NAME = QStringLiteral("CxF_Batch_Settings.json");

// The settings file's text: a JSON object of the eleven settings in record order, one
// member per line indented by two blanks, no line end after the closing brace.
QByteArray batch_settings_json(const BatchSettings& settings);

// Converts a folder of measurement files into raw lightness files: asks for the folder,
// shows the batch settings dialog filled from the folder's settings file, saves the
// accepted settings there, converts every file of the type (its ending in any letter
// case) whose patch count matches and ends with a summary box. The box counts every file
// found in one group, converted, skipped for its patch count (a line per count found),
// not read, or read but not written, and says for every file not converted why.
// `spectro_type` is "cxf" or "cgats" in any letter case.
// Every box, dialog and the clock go through the dialog seam; `parent` parents them.
void process_cxf_batch(QWidget* parent, const QString& spectro_type = QStringLiteral("cxf"));

}  // namespace measure

using measure::process_cxf_batch;
