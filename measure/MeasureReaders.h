#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>

// Readers of measurement files: one file of measured patches in, its Lab records out.
namespace measure {

// One measured patch: CIE L*, a* and b* as they stand in the file. A reader refuses a
// value outside L* 0 to 100, a* and b* -200 to 200 with its place and text.
struct LabRecord {
    double L = 0;
    double A = 0;
    double B = 0;
    friend bool operator==(const LabRecord&, const LabRecord&) = default;
};
using LabList = QList<LabRecord>;

// The most records a reader returns, and the default number of patches of a batch.
inline constexpr int MAX_PATCHES = 101;

// The CxF version 2 namespace, bound to the prefix "CxF" in the names looked for.
struct NamespaceBinding {
    QString prefix;
    QString uri;
};
inline const NamespaceBinding CXF_NS{QStringLiteral("CxF"),
                                     QStringLiteral("http://colorexchangeformat.com/v2")};

// CGATS column names tried for L, A and B, in this order; the first one present wins.
struct ColumnCandidates {
    QString key;
    QStringList names;
};
inline const std::array<ColumnCandidates, 3> LAB_COLUMN_CANDIDATES{{
    {QStringLiteral("L"), {QStringLiteral("LAB_L"), QStringLiteral("LAB_L*"), QStringLiteral("L*"), QStringLiteral("L")}},
    {QStringLiteral("A"), {QStringLiteral("LAB_A"), QStringLiteral("LAB_A*"), QStringLiteral("A*"), QStringLiteral("A")}},
    {QStringLiteral("B"), {QStringLiteral("LAB_B"), QStringLiteral("LAB_B*"), QStringLiteral("B*"), QStringLiteral("B")}},
}};

// A well-formed file that is not of a layout the reader reads (a CxF3 file, another XML, a
// CxF file without Lab patches). The message names the file and says what to export instead.
class LayoutNotRead : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every ColorSpaceCIELab element of the CxF version 2 namespace below the root, in
// document order, is one patch; at most MAX_PATCHES are read. Values need a decimal point.
// Throws std::runtime_error for a file that cannot be read, is empty ("empty"), is not
// well-formed, declares a DTD, or has a bad value in a patch that is read; LayoutNotRead
// when it holds no such patch, with the reason (CxF3, another namespace or none, not CxF,
// no Lab values).
LabList parse_cxf_lab_data(const QString& cxf_path);

// Reads the Lab columns of the data block of a CGATS text file; at most MAX_PATCHES
// records. The field names are every name between BEGIN_DATA_FORMAT and END_DATA_FORMAT,
// over as many lines as they take. A double-quoted value is one field, blanks and all.
// Blank rows, comment rows ("#") and rows too short for the Lab columns are skipped.
// Throws std::runtime_error with a message for every problem, with the line where it has one;
// a file of no bytes is "empty".
LabList parse_cgats_lab_data(const QString& cgats_path);

// The position of the first of `candidates` that occurs in `columns` (exact match),
// at its first occurrence. Throws when none occurs.
int _find_column_index(const QStringList& columns, const QStringList& candidates);

// A CGATS value: a decimal comma is accepted when the text holds no point.
double _parse_float(const QString& value);

}  // namespace measure
