/*
 * Runs the two measurement readers, parse_cxf_lab_data and parse_cgats_lab_data, on small files
 * and compares the records or the exact error text. Most inputs are assembled by the helper
 * functions and stored through the fixture's file(), while failure() turns an exception into a
 * string that a table can hold. The builders fix the line on which a patch or row lands, and the
 * line numbers in the expected messages depend on that. Both readers share the value ranges and
 * the cap of MAX_PATCHES records; they differ in the decimal comma and in what an input without
 * patches means.
 */
#include "MeasureReaders.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace measure;

namespace {

class Readers : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Stores the content and returns its path. A name used again overwrites the earlier file, so
    // table loops can share one name as long as they read before the next call. The name matters
    // where a message quotes it, as with K.cxf.
    QString file(const QByteArray& content, const QString& name = QStringLiteral("m.txt"))
    {
        const QString path = dir.filePath(name);
        writeBytes(path, content);
        return path;
    }

    // Returns the message of the std::runtime_error that the call throws. A call that succeeds
    // gives "<no failure>", so the comparison fails with readable text. Exceptions of other types
    // pass through and fail the test.
    static QString failure(const std::function<void()>& read)
    {
        try {
            read();
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<no failure>");
    }
};

QByteArray cxfDocument(const QByteArray& patches, const QByteArray& prefix = "CxF")
{
    return "<?xml version=\"1.0\"?>\n<" + prefix + ":CxF xmlns:" + prefix
           + "=\"http://colorexchangeformat.com/v2\"><" + prefix + ":Resources>" + patches + "</" + prefix
           + ":Resources></" + prefix + ":CxF>\n";
}

// The three texts go in without escaping, which lets a test place a nested element or an entity
// reference where a number belongs.
QByteArray cxfPatch(const QByteArray& L, const QByteArray& A, const QByteArray& B)
{
    return "<CxF:ColorSpaceCIELab><CxF:L>" + L + "</CxF:L><CxF:A>" + A + "</CxF:A><CxF:B>" + B
           + "</CxF:B></CxF:ColorSpaceCIELab>";
}

QByteArray cgats(const QByteArray& columns, const QByteArray& rows)
{
    return "CGATS.17\nBEGIN_DATA_FORMAT\n" + columns + "\nEND_DATA_FORMAT\nBEGIN_DATA\n" + rows + "END_DATA\n";
}

TEST_F(Readers, CxfPrefixNestingForeignNamespacesAndExtraChildren)
{
    // The byte-exact writer test reads this sample too, so changing it affects that test's
    // expected file as well.
    const LabList records = parse_cxf_lab_data(kData + QStringLiteral("/prefixed.cxf"));
    EXPECT_EQ(records, LabList({{95.12, -0.5, 2.25}, {50.5, 10.0, -3.125}, {20.0, 0.375, -0.001}}));
}

TEST_F(Readers, CxfDefaultNamespaceCountsAndAnyRootHoldingPatchesIsRead)
{
    // A patch is recognised by its namespace, not by a prefix, so an undecorated ColorSpaceCIELab
    // counts when the default namespace is the right one.
    const QByteArray defaulted = "<CxF xmlns=\"http://colorexchangeformat.com/v2\"><ColorSpaceCIELab>"
                                 "<L>1</L><A>2</A><B>3</B></ColorSpaceCIELab></CxF>";
    EXPECT_EQ(parse_cxf_lab_data(file(defaulted, QStringLiteral("b.cxf"))), LabList({{1, 2, 3}}));
    // The root has no namespace here. It does not matter as long as a version 2 patch lies
    // somewhere below it.
    const QByteArray foreignRoot = "<chart><c:ColorSpaceCIELab xmlns:c=\"http://colorexchangeformat.com/v2\">"
                                   "<c:L>4</c:L><c:A>5</c:A><c:B>6</c:B></c:ColorSpaceCIELab></chart>";
    EXPECT_EQ(parse_cxf_lab_data(file(foreignRoot, QStringLiteral("c.cxf"))), LabList({{4, 5, 6}}));
}

// A well-formed file without a patch of CxF version 2 is no chart of zero patches: it is
// refused with what it is and what to export instead.
TEST_F(Readers, CxfWithoutVersion2PatchesSaysWhy)
{
    // Shared ending of the four messages about a file that is of no known CxF version or no CxF at
    // all.
    const QString only = QStringLiteral("; only CxF version 2 (namespace http://colorexchangeformat.com/v2) is read "
                                        "\u2014 export CxF2 or CGATS");
    const QByteArray lab = "<L>1</L><A>2</A><B>3</B>";
    // The root element decides the wording: CxF3 namespace, version 2 without Lab patches, CxF
    // without a namespace, CxF of another namespace, or a different root quoted with its prefix as
    // written. The second row holds an element with the right name in the CxF3 namespace, which
    // shows that the name ColorSpaceCIELab is not enough.
    const struct {
        QByteArray content;
        QString message;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"
         "<cc:Resources><cc:ObjectCollection><cc:Object ObjectType=\"Standard\" Name=\"K 0\" Id=\"1\">"
         "<cc:ColorValues><cc:ColorCIELab ColorSpecification=\"CS1\"><cc:L>95.1</cc:L><cc:A>0.4</cc:A>"
         "<cc:B>2.1</cc:B></cc:ColorCIELab></cc:ColorValues></cc:Object></cc:ObjectCollection></cc:Resources>"
         "</cc:CxF>\n",
         QStringLiteral("K.cxf is a CxF3 file; only CxF version 2 is read \u2014 export CxF2 or CGATS")},
        {"<x:CxF xmlns:x=\"http://colorexchangeformat.com/CxF3-core\"><x:ColorSpaceCIELab><x:L>1</x:L><x:A>2</x:A>"
         "<x:B>3</x:B></x:ColorSpaceCIELab></x:CxF>",
         QStringLiteral("K.cxf is a CxF3 file; only CxF version 2 is read \u2014 export CxF2 or CGATS")},
        {cxfDocument("<CxF:ReflectanceSpectrum StartWL=\"380\">0.91 0.92</CxF:ReflectanceSpectrum>"),
         QStringLiteral("K.cxf holds no Lab patches (no ColorSpaceCIELab element of CxF version 2) \u2014 export the "
                        "measurements with their Lab values as CxF2 or CGATS")},
        {"<CxF><ColorSpaceCIELab>" + lab + "</ColorSpaceCIELab></CxF>",
         QStringLiteral("K.cxf is a CxF file without a namespace") + only},
        {"<c:CxF xmlns:c=\"urn:example:cxf\"><c:ColorSpaceCIELab>" + lab + "</c:ColorSpaceCIELab></c:CxF>",
         QStringLiteral("K.cxf is a CxF file of the namespace urn:example:cxf") + only},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"><ColorSpaceCIELab>" + lab + "</ColorSpaceCIELab></svg>",
         QStringLiteral("K.cxf is not a CxF file: its root element is <svg>") + only},
        {"<p:Chart xmlns:p=\"urn:example:chart\"/>",
         QStringLiteral("K.cxf is not a CxF file: its root element is <p:Chart>") + only},
    };
    for (const auto& c : cases) {
        const QString path = file(c.content, QStringLiteral("K.cxf"));
        // The type is checked apart from the text, since failure() accepts any std::runtime_error
        // and would not notice if LayoutNotRead were replaced by a plain one.
        EXPECT_THROW(parse_cxf_lab_data(path), LayoutNotRead) << c.content.toStdString();
        EXPECT_EQ(failure([&] { parse_cxf_lab_data(path); }), c.message);
    }
}

TEST_F(Readers, CxfKeepsTheFirst101PatchesAndIgnoresTheRest)
{
    QByteArray patches;
    // The patch number i has L = i. Those after the 101st would fail if they were converted, one
    // because of "bad" and the others because L exceeds 100, so a successful read proves that they
    // are left alone.
    for (int i = 0; i < 150; ++i)
        patches += i == 129 ? cxfPatch("bad", "0", "0") : cxfPatch(QByteArray::number(i), "0", "0");
    const LabList records = parse_cxf_lab_data(file(cxfDocument(patches), QStringLiteral("many.cxf")));
    ASSERT_EQ(records.size(), MAX_PATCHES);
    EXPECT_EQ(records.first().L, 0);
    EXPECT_EQ(records.last().L, 100);
}

TEST_F(Readers, CxfFailures)
{
    // Patches are counted from 1. CxF has no decimal comma, so "52,3" is refused here although
    // CGATS accepts it. An element that is empty or holds just a child element has no value, while
    // a lone blank is a value that is not a number. A DTD is refused as such, before the entity it
    // defines could supply the 5.
    const struct {
        QByteArray content;
        QString message;
    } cases[] = {
        {cxfDocument(cxfPatch("52,3", "1", "2")), QStringLiteral("CxF patch 1, L: not a number: '52,3'")},
        {cxfDocument(cxfPatch("1", "2", "3") + "<CxF:ColorSpaceCIELab><CxF:L>1</CxF:L><CxF:A>2</CxF:A>"
                                               "</CxF:ColorSpaceCIELab>"),
         QStringLiteral("CxF patch 2 has no B element")},
        {cxfDocument(cxfPatch("", "2", "3")), QStringLiteral("the L element of CxF patch 1 holds no value")},
        {cxfDocument(cxfPatch("<CxF:V>5</CxF:V>", "2", "3")),
         QStringLiteral("the L element of CxF patch 1 holds no value")},
        {cxfDocument(cxfPatch("1", " ", "3")), QStringLiteral("CxF patch 1, A: not a number: ' '")},
        {"<!DOCTYPE CxF [<!ENTITY x \"5\">]>" + cxfDocument(cxfPatch("&x;", "2", "3")),
         QStringLiteral("the document declares a DTD, which is not accepted")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure([&] { parse_cxf_lab_data(file(c.content, QStringLiteral("f.cxf"))); }), c.message);

    // In order: blanks without any element, a root left open, a second root, and a prefix that was
    // not declared. The comparison stops after "(line " because the position and reason that
    // follow differ from case to case.
    for (const QByteArray& broken : {QByteArray(" \n"), QByteArray("<CxF>"),
                                     cxfDocument(cxfPatch("1", "2", "3")) + "<x/>", QByteArray("<p:CxF><p:L/></p:CxF>")})
        EXPECT_TRUE(failure([&] { parse_cxf_lab_data(file(broken, QStringLiteral("g.cxf"))); })
                        .startsWith(QStringLiteral("not well-formed XML (line ")))
            << broken.toStdString();

    EXPECT_EQ(failure([&] { parse_cxf_lab_data(dir.filePath(QStringLiteral("missing.cxf"))); }),
              QStringLiteral("Cannot open \"%1\": No such file or directory").arg(dir.filePath(QStringLiteral("missing.cxf"))));
}

// A file of no bytes says so, not where its XML or its data block broke off.
TEST_F(Readers, AnEmptyFileIsEmptyForBothReaders)
{
    // Zero bytes are a case of their own: the file of a blank and a line feed in the test above is
    // reported as XML that is not well-formed instead.
    EXPECT_EQ(failure([&] { parse_cxf_lab_data(file({}, QStringLiteral("K.cxf"))); }), QStringLiteral("empty"));
    EXPECT_EQ(failure([&] { parse_cgats_lab_data(file({}, QStringLiteral("K.txt"))); }), QStringLiteral("empty"));
}

TEST_F(Readers, CgatsLowerCaseQuotesCommaBlankAndShortRows)
{
    const LabList records = parse_cgats_lab_data(kData + QStringLiteral("/lower.txt"));
    ASSERT_EQ(records, LabList({{95.1, -0.52, 2.0}, {80.5, 0.25, 1.5}, {60.0, 0.1, -0.0}}));
    // The list comparison above treats -0.0 and 0.0 as equal, so the sign of the last value needs
    // its own check.
    EXPECT_TRUE(std::signbit(records[2].B));
}

TEST_F(Readers, CgatsFailures)
{
    // The names stand in the order in which they are tried, and L is reported when the other
    // columns are absent as well.
    const QString noL = QStringLiteral("None of the expected column names found: ['LAB_L', 'LAB_L*', 'L*', 'L']");
    const struct {
        QByteArray content;
        QString message;
    } cases[] = {
        {"CGATS.17\nBEGIN_DATA\n1 2 3\nEND_DATA\n", QStringLiteral("BEGIN_DATA_FORMAT/END_DATA_FORMAT not found")},
        {"END_DATA_FORMAT\nBEGIN_DATA_FORMAT\nL A B\n", QStringLiteral("BEGIN_DATA_FORMAT/END_DATA_FORMAT not found")},
        {"BEGIN_DATA_FORMAT # fields\nL A B\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n",
         QStringLiteral("BEGIN_DATA_FORMAT/END_DATA_FORMAT not found")},
        {"\xEF\xBB\xBF" "BEGIN_DATA_FORMAT\nL A B\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n",
         QStringLiteral("BEGIN_DATA_FORMAT/END_DATA_FORMAT not found")},
        {cgats("SAMPLE_ID RGB_R RGB_G", ""), noL},
        {cgats("LAB_L LAB_A XYZ_Z", ""),
         QStringLiteral("None of the expected column names found: ['LAB_B', 'LAB_B*', 'B*', 'B']")},
        {"BEGIN_DATA_FORMAT\nSAMPLE_ID LAB_A LAB_B\nXYZ_X\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n", noL},
        {"BEGIN_DATA_FORMAT\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n", noL},
        {"BEGIN_DATA_FORMAT\nL A B\nEND_DATA_FORMAT\n", QStringLiteral("BEGIN_DATA/END_DATA not found")},
        {"BEGIN_DATA_FORMAT\nL A B\nEND_DATA_FORMAT\nEND_DATA\nBEGIN_DATA\n1 2 3\n",
         QStringLiteral("BEGIN_DATA/END_DATA not found")},
        {cgats("L A B", "1 2 3\n1,234.5 2 3\n"), QStringLiteral("line 7, L: not a number: '1,234.5'")},
        {cgats("L A B", "1 \"2\" 3\n"), QStringLiteral("line 6, A: not a number: '\"2\"'")},
        {cgats("ID NAME L A B", "1 \"two words 1 2 3\n"), QStringLiteral("line 6: a quoted value is not closed")},
        {"BEGIN_DATA_FORMAT\nSAMPLE_ID \"SAMPLE NAME\nL A B\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n",
         QStringLiteral("line 2: a quoted value is not closed")},
        {cgats("L A B", "1 2 3\n# comment\n4 5 x\n"), QStringLiteral("line 8, B: not a number: 'x'")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure([&] { parse_cgats_lab_data(file(c.content)); }), c.message) << c.content.toStdString();
    EXPECT_EQ(failure([&] { parse_cgats_lab_data(dir.filePath(QStringLiteral("missing.txt"))); }),
              QStringLiteral("Cannot open \"%1\": No such file or directory").arg(dir.filePath(QStringLiteral("missing.txt"))));
}

// Measured values outside their physical range are refused with the line (CGATS) or the
// patch and its line (CxF) and the value as written; a decimal comma in CGATS is a decimal
// comma, never a group separator.
TEST_F(Readers, ValuesOutsideTheirRangeAreRefused)
{
    const struct {
        QByteArray content;
        QString message;
    } cgatsCases[] = {
        {cgats("L A B", "100 0 0\n100.01 0 0\n"), QStringLiteral("line 7, L: 100.01 is outside 0 to 100")},
        {cgats("L A B", "-0.5 0 0\n"), QStringLiteral("line 6, L: -0.5 is outside 0 to 100")},
        {cgats("L A B", "95,000 0 0\n95000 0 0\n"), QStringLiteral("line 7, L: 95000 is outside 0 to 100")},
        {cgats("L A B", "50 -200,5 0\n"), QStringLiteral("line 6, A: -200,5 is outside -200 to 200")},
        {cgats("L A B", "50 0 nan\n"), QStringLiteral("line 6, B: nan is outside -200 to 200")},
        {cgats("L A B", "inf 0 0\n"), QStringLiteral("line 6, L: inf is outside 0 to 100")},
    };
    for (const auto& c : cgatsCases)
        EXPECT_EQ(failure([&] { parse_cgats_lab_data(file(c.content)); }), c.message) << c.content.toStdString();
    // The bounds themselves are allowed, here -200 and 200.
    EXPECT_EQ(parse_cgats_lab_data(file(cgats("L A B", "95,000 -200 200\n0 0,5 -0,25\n"))),
              LabList({{95, -200, 200}, {0, 0.5, -0.25}}));

    const struct {
        QByteArray content;
        QString message;
    } cxfCases[] = {
        {cxfDocument(cxfPatch("50", "0", "0") + "\n" + cxfPatch("100.5", "0", "0")),
         QStringLiteral("CxF patch 2 (line 3), L: 100.5 is outside 0 to 100")},
        {cxfDocument(cxfPatch("50", "201", "0")), QStringLiteral("CxF patch 1 (line 2), A: 201 is outside -200 to 200")},
        {cxfDocument(cxfPatch("50", "0", "-1e3")), QStringLiteral("CxF patch 1 (line 2), B: -1e3 is outside -200 to 200")},
        {cxfDocument(cxfPatch("NaN", "0", "0")), QStringLiteral("CxF patch 1 (line 2), L: NaN is outside 0 to 100")},
    };
    for (const auto& c : cxfCases)
        EXPECT_EQ(failure([&] { parse_cxf_lab_data(file(c.content, QStringLiteral("r.cxf"))); }), c.message)
            << c.content.toStdString();
}

// What measuring-device software writes: the field list over several lines with blank and
// comment lines in it, quoted names with blanks, comment lines between the data rows.
TEST_F(Readers, CgatsAsDeviceSoftwareWritesIt)
{
    // The field list is joined over its lines into six columns, with LAB_L at index 2, so row one
    // yields 95.10, -0.50 and 2.00. A # inside a quoted name starts no comment, an indented #
    // does, and "" still takes up a column.
    const QByteArray device = "CGATS.17\n"
                              "ORIGINATOR \"i1Profiler\"\n"
                              "NUMBER_OF_FIELDS 6\n"
                              "BEGIN_DATA_FORMAT\n"
                              "SAMPLE_ID SAMPLE_NAME\n"
                              "\n"
                              "# the measured values\n"
                              "  LAB_L\tLAB_A LAB_B \"DE 2000\"\n"
                              "END_DATA_FORMAT\n"
                              "NUMBER_OF_SETS 3\n"
                              "BEGIN_DATA\n"
                              "1 \"Patch 1\" 95.10 -0.50 2.00 0\n"
                              "\n"
                              "# row two was measured again\n"
                              "2 \"Patch #2, again\" 50.00 0.25 -1.50 0.4\n"
                              "   # indented comment\n"
                              "3 \"\" 20.00 0 0 1.2\n"
                              "END_DATA\n";
    EXPECT_EQ(parse_cgats_lab_data(file(device)), LabList({{95.1, -0.5, 2.0}, {50.0, 0.25, -1.5}, {20.0, 0, 0}}));
    // A quoted name with blanks is one field, so the values after it keep their columns.
    EXPECT_EQ(parse_cgats_lab_data(file(cgats("ID NAME L A B", "1 \"two words\" 1 2 3\n"))), LabList({{1, 2, 3}}));
    // A Lab column named only on a later line of the field list is found.
    EXPECT_TRUE(parse_cgats_lab_data(
                    file("BEGIN_DATA_FORMAT\nSAMPLE_ID LAB_A LAB_B\nLAB_L\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n"))
                    .isEmpty());
    // The columns are SAMPLE_ID, LAB_A, LAB_B, LAB_L in file order, so the row 7 1 2 3 gives L =
    // 3, A = 1, B = 2.
    EXPECT_EQ(parse_cgats_lab_data(file("BEGIN_DATA_FORMAT\nSAMPLE_ID LAB_A LAB_B\nLAB_L\nEND_DATA_FORMAT\n"
                                        "BEGIN_DATA\n7 1 2 3\nEND_DATA\n")),
              LabList({{3, 1, 2}}));
}

// A double quote opens a quoted field only as the field's first character; inside a
// field it is a character of the text, as in a sample name for a 5" x 7" print.
TEST_F(Readers, CgatsQuoteInsideAFieldIsACharacter)
{
    // The Lab values start at index 2, so a name split in two, or merged with its neighbour, would
    // shift them. In the fourth row the quote closes after the 5, and x7" then continues the same
    // field up to the next blank.
    const struct {
        const char* row;
        LabList records;
    } cases[] = {
        {"1 5\"x7 95 0.5 -1\n", {{95, 0.5, -1}}},
        {"1 13x18\" 60 0 0\n", {{60, 0, 0}}},
        {"1 a\"b\"c 60 0 0\n", {{60, 0, 0}}},
        {"1 \"5\"x7\" 60 0 0\n", {{60, 0, 0}}},  // opened and closed, then characters
        {"1 \"5 x 7\" 60 0 0\n", {{60, 0, 0}}},   // a quoted text with blanks stays one field
        {"1 5\"x7 60 0 0\n2 \"two words\" 50 1 2\n", {{60, 0, 0}, {50, 1, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_cgats_lab_data(file(cgats("ID NAME L A B", c.row))), c.records) << c.row;
    // The same in the field list: a quote inside a name is part of it.
    EXPECT_EQ(parse_cgats_lab_data(file(cgats("ID SIZE\"IN L A B", "1 5\"x7 40 1 1\n"))), LabList({{40, 1, 1}}));
    // A quote that opens a field must still be closed.
    EXPECT_EQ(failure([&] { parse_cgats_lab_data(file(cgats("ID NAME L A B", "1 \"5x7 60 0 0\n"))); }),
              QStringLiteral("line 6: a quoted value is not closed"));
}

TEST_F(Readers, CgatsColumnChoice)
{
    // The order of the candidates decides, not the order of the columns: LAB_L is preferred to the
    // L* that stands first. Of the two LAB_L columns the first is taken, hence index 1.
    const QStringList columns{QStringLiteral("L*"), QStringLiteral("LAB_L"), QStringLiteral("X"), QStringLiteral("LAB_L")};
    EXPECT_EQ(_find_column_index(columns, LAB_COLUMN_CANDIDATES[0].names), 1);
    // Names compare exactly, letter case included.
    EXPECT_EQ(failure([] { _find_column_index({QStringLiteral("l*")}, {QStringLiteral("L*")}); }),
              QStringLiteral("None of the expected column names found: ['L*']"));
}

// Covers the layout freedoms of CGATS and the cap. In the case with two BEGIN_DATA_FORMAT lines
// the row 1 2 3 shows which field list applies: B A L would give L = 3, whereas the expected L = 1
// comes from the second list. The quotes around "L*" are dropped in a field list, although a
// quoted number in a data row is refused.
TEST_F(Readers, CgatsBlocksLinesAndCaps)
{
    // Columns L*, a*, b* in the file; the data block stands before the format block; CR line ends.
    EXPECT_EQ(parse_cgats_lab_data(file("BEGIN_DATA\r1 2 3\rEND_DATA\rBEGIN_DATA_FORMAT\r\"L*\" a* b*\rEND_DATA_FORMAT\r")),
              LabList({{1, 2, 3}}));
    // CR LF, and a second BEGIN_DATA_FORMAT names the column line.
    EXPECT_EQ(parse_cgats_lab_data(file("BEGIN_DATA_FORMAT\r\nB A L\r\nBEGIN_DATA_FORMAT\r\nL A B\r\n"
                                        "END_DATA_FORMAT\r\nBEGIN_DATA\r\n1 2 3\r\nEND_DATA\r\n")),
              LabList({{1, 2, 3}}));
    // Bytes that are no UTF-8 in a comment line are read normally.
    EXPECT_EQ(parse_cgats_lab_data(file("ORIGINATOR \xff\xfe broken\n" + cgats("LAB_L LAB_A LAB_B", "4 5 6\n"))),
              LabList({{4, 5, 6}}));
    // A data block without rows is a valid, empty result, unlike a CxF file without patches, which
    // is refused.
    EXPECT_TRUE(parse_cgats_lab_data(file(cgats("L A B", ""))).isEmpty());
    // A row with fewer fields than the Lab columns need is skipped without an error, as blank
    // lines are.
    EXPECT_TRUE(parse_cgats_lab_data(file(cgats("L A B", "\n1 2\n \n"))).isEmpty());

    // 120 rows give 101 records; the rows after the 101st are not converted.
    QByteArray rows;
    // Rows after the 101st hold letters, so converting even one of them would throw.
    for (int i = 0; i < 120; ++i)
        rows += i < 101 ? QByteArray::number(i) + " 0 0\n" : QByteArray("x y z\n");
    // The blank line in front shows that the cap counts records, not lines. If it counted lines,
    // the last L would be 99 instead of 100.
    const LabList capped = parse_cgats_lab_data(file(cgats("L A B", "\n" + rows)));
    ASSERT_EQ(capped.size(), MAX_PATCHES);
    EXPECT_EQ(capped.last().L, 100);
}

}  // namespace
