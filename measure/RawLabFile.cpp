/*
 * Turns Lab records into a tab-separated text table and saves it. The text is assembled as a list
 * of lines (commented header, data rows, closing marks), then joined, encoded as UTF-8 and handed
 * to QSaveFile in one write. The number formats come from the shared text helpers, so they do not
 * depend on the locale. A failure at the file stage ends in fail, which throws.
 */
#include "RawLabFile.h"

#include "Dialogs.h"
#include "MeasureText.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace measure {

void write_lab_output_table(const QString& output_path, const LabList& lab_data, const QString& source_file,
                            const QString& printer, const QString& direction, const QString& resolution,
                            const QString& ink, const QString& paper, const QString& device, const QString& ohp,
                            const QString& developer, int no_patches, double ink_limit)
{
    const QString channel_name = nameStem(QFileInfo(source_file).fileName());
    // A line break inside a value would start a line that a reader takes for data.
    const auto header = [](const char* label, const QString& value) {
        return QLatin1String(label) + onOneLine(value);
    };

    QStringList lines;
    // 19 header lines and 2 closing lines surround the records.
    lines.reserve(lab_data.size() + 21);
    lines << header("# Lab data extracted from: ", source_file)
          << header("# Exported on: ", dialogs().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
          << header("# No Lab data found: ", QString::number(lab_data.size()))
          << header("# No patches specified: ", QString::number(no_patches))
          << header("# Ink limit: ", shortestNumberText(ink_limit))
          << QStringLiteral("#")
          << header("# Printer: ", printer)
          << header("# Speed (uni/bi): ", direction)
          << header("# Resolution: ", resolution)
          << header("# Ink set: ", ink)
          << header("# Paper: ", paper)
          << header("# Measurement device: ", device)
          << header("# Transparency film (if alt process): ", ohp)
          << header("# Developer (if alt process): ", developer)
          << QStringLiteral("#")
          << header("# Channel: ", channel_name)
          << QStringLiteral("# Data structure: K / L / a / b")
          << QStringLiteral("# Begin data")
          << QStringLiteral("#");
    const QChar tab(u'\t');
    // K follows from the position and no_patches, not from the number of records: with a limit of
    // 100 and 21 patches, the record at i = 5 gets 25.00 and the one at i = 20 gets 100.00. With a
    // positive limit, fewer records end below it and more run past it. One patch or none gives 0,
    // which avoids dividing by zero.
    for (qsizetype i = 0; i < lab_data.size(); ++i) {
        // The product first, then the quotient: 85.5 * 3 / 20 gives 12.82, not 12.83.
        const double K = no_patches > 1 ? (ink_limit * double(i)) / double(no_patches - 1) : 0.0;
        const LabRecord& r = lab_data[i];
        lines << fixed2(K) + tab + fixed2(r.L) + tab + fixed2(r.A) + tab + fixed2(r.B);
    }
    lines << QStringLiteral("#") << QStringLiteral("# End data");
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();

    QSaveFile file(output_path);
    // The order matters: commit runs only after the whole text was taken, and until it succeeds an
    // existing file at output_path stays as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(output_path), file.errorString()));
}

}  // namespace measure
