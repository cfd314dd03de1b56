#include "MeasureReaders.h"

#include "MeasureText.h"
#include "guardedfile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <utility>

namespace measure {

namespace {

const std::array<QString, 3> kComponents{QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("B")};

// Measured lightness and colour can only lie within these ranges; anything else (NaN and
// infinity included) is a broken file, not a measurement.
void checkRange(size_t component, double value, const QString& text, const QString& where)
{
    const int lo = component == 0 ? 0 : -200;
    const int hi = component == 0 ? 100 : 200;
    if (!(value >= lo && value <= hi))
        fail(QStringLiteral("%1, %2: %3 is outside %4 to %5")
                 .arg(where, kComponents[component], stripWhiteSpace(text))
                 .arg(lo)
                 .arg(hi));
}

// The texts found for one patch element: for each of L, A, B whether its first direct
// child was seen and the character data before that child's first own child element.
struct CxfPatch {
    std::array<bool, 3> found{};
    std::array<QString, 3> text;
    qint64 line = 0;  // where the patch element begins
};

// One open element while the document streams past.
struct OpenElement {
    int patch = -1;      // index of the patch this element is, if counted
    int valueOf = -1;    // index of the patch whose value this element holds
    int component = -1;  // 0, 1, 2 for L, A, B
    bool textClosed = false;
};

// The root element of a CxF document.
struct RootElement {
    QString uri;
    QString name;           // local name
    QString qualifiedName;  // as written
};

// Why a well-formed document holds no patch that is read: a file of another CxF version or
// of no CxF at all would otherwise pass as a chart of no patches.
[[noreturn]] void refuseWithoutPatches(const QString& path, const RootElement& root)
{
    const QString file = QFileInfo(path).fileName();
    const QString only = QStringLiteral("; only CxF version 2 (namespace %1) is read \u2014 export CxF2 or CGATS")
                             .arg(CXF_NS.uri);
    const bool cxfRoot = root.name == QLatin1String("CxF");
    if (root.uri.startsWith(QLatin1String("http://colorexchangeformat.com/CxF3")))
        throw LayoutNotRead(
            QStringLiteral("%1 is a CxF3 file; only CxF version 2 is read \u2014 export CxF2 or CGATS").arg(file).toStdString());
    QString why;
    if (root.uri == CXF_NS.uri)
        why = QStringLiteral("%1 holds no Lab patches (no ColorSpaceCIELab element of CxF version 2) \u2014 export "
                             "the measurements with their Lab values as CxF2 or CGATS")
                  .arg(file);
    else if (cxfRoot && root.uri.isEmpty())
        why = QStringLiteral("%1 is a CxF file without a namespace").arg(file) + only;
    else if (cxfRoot)
        why = QStringLiteral("%1 is a CxF file of the namespace %2").arg(file, root.uri) + only;
    else
        why = QStringLiteral("%1 is not a CxF file: its root element is <%2>").arg(file, root.qualifiedName) + only;
    throw LayoutNotRead(why.toStdString());
}

}  // namespace

LabList parse_cxf_lab_data(const QString& cxf_path)
{
    const QByteArray bytes = readGuardedFile(cxf_path, file_kind::cxf);
    if (bytes.isEmpty())
        fail(QStringLiteral("empty"));
    const QString patchName = QStringLiteral("ColorSpaceCIELab");

    // The whole document is checked first; the values are converted only once it is
    // known to be well-formed.
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(true);
    QList<CxfPatch> patches;
    QList<OpenElement> stack;
    RootElement root;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            fail(QStringLiteral("the document declares a DTD, which is not accepted"));
        case QXmlStreamReader::StartElement: {
            OpenElement element;
            OpenElement* parent = stack.isEmpty() ? nullptr : &stack.last();
            if (!parent)
                root = {xml.namespaceUri().toString(), xml.name().toString(), xml.qualifiedName().toString()};
            if (parent && parent->valueOf >= 0)
                parent->textClosed = true;
            if (xml.namespaceUri() == CXF_NS.uri) {
                const auto name = xml.name();
                if (parent && name == patchName && patches.size() < MAX_PATCHES) {
                    element.patch = int(patches.size());
                    patches.append(CxfPatch{});
                    patches.last().line = xml.lineNumber();
                } else if (parent && parent->patch >= 0) {
                    for (int c = 0; c < 3; ++c) {
                        CxfPatch& owner = patches[parent->patch];
                        if (name == kComponents[size_t(c)] && !owner.found[size_t(c)]) {
                            owner.found[size_t(c)] = true;
                            element.valueOf = parent->patch;
                            element.component = c;
                        }
                    }
                }
            }
            stack.append(element);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!stack.isEmpty() && stack.last().valueOf >= 0 && !stack.last().textClosed)
                patches[stack.last().valueOf].text[size_t(stack.last().component)] += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            stack.removeLast();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        fail(QStringLiteral("not well-formed XML (line %1, column %2): %3")
                 .arg(xml.lineNumber())
                 .arg(xml.columnNumber())
                 .arg(xml.errorString()));
    if (patches.isEmpty())
        refuseWithoutPatches(cxf_path, root);

    LabList records;
    records.reserve(patches.size());
    for (qsizetype i = 0; i < patches.size(); ++i) {
        std::array<double, 3> values{};
        for (size_t c = 0; c < 3; ++c) {
            const CxfPatch& patch = patches[i];
            if (!patch.found[c])
                fail(QStringLiteral("CxF patch %1 has no %2 element").arg(i + 1).arg(kComponents[c]));
            if (patch.text[c].isEmpty())
                fail(QStringLiteral("the %2 element of CxF patch %1 holds no value").arg(i + 1).arg(kComponents[c]));
            try {
                values[c] = parseNumber(patch.text[c]);
            } catch (const std::exception& e) {
                fail(QStringLiteral("CxF patch %1, %2: %3").arg(i + 1).arg(kComponents[c], messageOf(e)));
            }
            checkRange(c, values[c], patch.text[c], QStringLiteral("CxF patch %1 (line %2)").arg(i + 1).arg(patch.line));
        }
        records.append(LabRecord{values[0], values[1], values[2]});
    }
    return records;
}

double _parse_float(const QString& value)
{
    QString text = stripWhiteSpace(value);
    if (text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return parseNumber(text);
}

int _find_column_index(const QStringList& columns, const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const qsizetype at = columns.indexOf(candidate);
        if (at >= 0)
            return int(at);
    }
    QStringList quoted;
    for (const QString& candidate : candidates)
        quoted.append(QLatin1Char('\'') + candidate + QLatin1Char('\''));
    fail(QStringLiteral("None of the expected column names found: [%1]").arg(quoted.join(QStringLiteral(", "))));
}

namespace {

QString normalized(const QString& line) { return stripWhiteSpace(line).toUpper(); }

// Positions of the first `end` line after the last `begin` line before it (whole
// normalized lines); no value when there is no such pair.
std::optional<std::pair<qsizetype, qsizetype>> findBlock(const QStringList& lines, const QString& begin,
                                                         const QString& end)
{
    std::optional<qsizetype> start;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = normalized(lines[i]);
        if (line == begin)
            start = i;
        else if (line == end && start)
            return std::make_pair(*start, i);
    }
    return std::nullopt;
}

QString stripQuotes(const QString& piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && piece.at(begin) == QLatin1Char('"'))
        ++begin;
    while (end > begin && piece.at(end - 1) == QLatin1Char('"'))
        --end;
    return piece.mid(begin, end - begin);
}

// A line that only carries a comment.
bool isComment(const QString& line) { return stripWhiteSpace(line).startsWith(QLatin1Char('#')); }

// The fields of a CGATS line: runs of white space separate them, except inside double
// quotes that open a field, so a quoted text with blanks is one field. A field keeps its quotes: a quoted
// number stays a text. `lineNumber` names the line when a quote is not closed.
QStringList splitFields(const QString& line, qsizetype lineNumber)
{
    QStringList fields;
    QString field;
    bool inField = false;
    bool quoted = false;
    for (const QChar c : line) {
        if (quoted) {
            field += c;
            quoted = c != QLatin1Char('"');
        } else if (isWhiteSpace(c.unicode())) {
            if (inField)
                fields.append(std::exchange(field, QString()));
            inField = false;
        } else {
            // Only a quote that opens a field quotes; inside a field it is a character (5"x7).
            if (!inField)
                quoted = c == QLatin1Char('"');
            field += c;
            inField = true;
        }
    }
    if (quoted)
        fail(QStringLiteral("line %1: a quoted value is not closed").arg(lineNumber));
    if (inField)
        fields.append(field);
    return fields;
}

}  // namespace

LabList parse_cgats_lab_data(const QString& cgats_path)
{
    const QByteArray bytes = readGuardedFile(cgats_path, file_kind::cgats);
    if (bytes.isEmpty())
        fail(QStringLiteral("empty"));
    // Bad byte sequences become U+FFFD; a byte-order mark stays part of the first line.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QStringList lines = splitLines(decode(bytes));

    const auto format = findBlock(lines, QStringLiteral("BEGIN_DATA_FORMAT"), QStringLiteral("END_DATA_FORMAT"));
    if (!format)
        fail(QStringLiteral("BEGIN_DATA_FORMAT/END_DATA_FORMAT not found"));
    // The field names may run over several lines, with blank and comment lines between.
    QStringList columns;
    for (qsizetype row = format->first + 1; row < format->second; ++row) {
        if (isComment(lines[row]))
            continue;
        for (const QString& piece : splitFields(lines[row], row + 1))
            columns.append(stripQuotes(piece).toUpper());
    }

    std::array<int, 3> idx{};
    for (size_t c = 0; c < 3; ++c)
        idx[c] = _find_column_index(columns, LAB_COLUMN_CANDIDATES[c].names);
    const int widest = *std::max_element(idx.begin(), idx.end());

    const auto data = findBlock(lines, QStringLiteral("BEGIN_DATA"), QStringLiteral("END_DATA"));
    if (!data)
        fail(QStringLiteral("BEGIN_DATA/END_DATA not found"));

    LabList records;
    for (qsizetype row = data->first + 1; row < data->second; ++row) {
        if (stripWhiteSpace(lines[row]).isEmpty() || isComment(lines[row]))
            continue;
        if (records.size() >= MAX_PATCHES)
            break;
        const QStringList fields = splitFields(lines[row], row + 1);
        if (fields.size() <= widest)
            continue;
        std::array<double, 3> values{};
        for (size_t c = 0; c < 3; ++c) {
            try {
                values[c] = _parse_float(fields[idx[c]]);
            } catch (const std::exception& e) {
                fail(QStringLiteral("line %1, %2: %3").arg(row + 1).arg(kComponents[c], messageOf(e)));
            }
            checkRange(c, values[c], fields[idx[c]], QStringLiteral("line %1").arg(row + 1));
        }
        records.append(LabRecord{values[0], values[1], values[2]});
    }
    return records;
}

}  // namespace measure
