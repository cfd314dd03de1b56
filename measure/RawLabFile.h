#pragma once

#include "MeasureReaders.h"

#include <QString>

namespace measure {

// Writes the raw lightness file of one measurement: 19 header lines that begin with "#",
// one line "K<TAB>L<TAB>a<TAB>b" per record with K spread evenly from 0 to `ink_limit`
// over `no_patches` patches, then "#" and "# End data". Header values are kept on one
// line. The text is built whole, then written atomically; an existing file is replaced.
// The time of the header comes from the clock seam. Throws std::runtime_error when the
// file cannot be written.
void write_lab_output_table(const QString& output_path, const LabList& lab_data, const QString& source_file,
                            const QString& printer, const QString& direction, const QString& resolution,
                            const QString& ink, const QString& paper, const QString& device, const QString& ohp,
                            const QString& developer, int no_patches, double ink_limit);

}  // namespace measure
