/*
 * Exercises write_lab_output_table by writing into a temporary folder and reading the result back
 * as bytes or lines. The layout under test is 19 header lines, one tab-separated line per record,
 * then "#" and "# End data". Records come from a sample CxF file or are made up in place. The
 * tests cover the K column computed from the record's position, the header texts, line breaks
 * inside values, and what happens to the target file on failure or overwrite.
 */
#include "MeasureReaders.h"
#include "RawLabFile.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace measure;

namespace {

class RawFile : public ::testing::Test {
protected:
    SeamGuard seam;
    // Google Test builds a new fixture for each test, so files written by one test are gone in the
    // next.
    QTemporaryDir dir;

    // Each call writes to the same out.dat, so a later call replaces the earlier result. The split
    // keeps the empty piece after the final line feed, and the line counts below include it.
    QStringList write(const LabList& records, int no_patches, double ink_limit,
                      const QString& source = QStringLiteral("K.cxf"))
    {
        const QString out = dir.filePath(QStringLiteral("out.dat"));
        write_lab_output_table(out, records, source, {}, {}, {}, {}, {}, {}, {}, {}, no_patches, ink_limit);
        return QString::fromUtf8(readBytes(out)).split(QLatin1Char('\n'));
    }

    // The K fields of the record lines.
    QStringList kFields(const LabList& records, int no_patches, double ink_limit)
    {
        QStringList k;
        const QStringList lines = write(records, no_patches, ink_limit);
        // Skips the 19 header lines and the last three pieces: "#", "# End data" and the empty
        // one. Without records there are 22 pieces, so the loop runs from 19 to below 19 and
        // yields nothing.
        for (qsizetype i = 19; i < lines.size() - 3; ++i)
            k.append(lines[i].section(QLatin1Char('\t'), 0, 0));
        return k;
    }
};

TEST_F(RawFile, ByteExactWithAFixedClock)
{
    const LabList records = parse_cxf_lab_data(kData + QStringLiteral("/prefixed.cxf"));
    const QString out = dir.filePath(QStringLiteral("LK.run2.dat"));
    write_lab_output_table(out, records, QStringLiteral("charts/LK.run2.cxf"), QStringLiteral("P 900"),
                           QStringLiteral("uni"), QStringLiteral("2880"), QStringLiteral("Matte 6"),
                           QStringLiteral("Hahnemühle Photo Rag"), QStringLiteral("i1\ntwo lines"), QString(), QString(),
                           3, 85.5);
    // Comparing bytes rather than lines also pins the encoding and the line ends; a change to the
    // layout needs a new expected file.
    EXPECT_EQ(readBytes(out), readBytes(kData + QStringLiteral("/prefixed_expected.dat")));
}

TEST_F(RawFile, KRunsEvenlyToTheInkLimitProductFirst)
{
    // K depends on the position alone, so identical records will do. It is limit * i / (no_patches
    // - 1): for i = 1 and limit 100 this gives 1.00 with 101 patches, 2.00 with 51 and 5.00 with
    // 21.
    const LabList records(101, LabRecord{50, 0, 0});
    const QStringList k101 = kFields(records, 101, 100.0);
    EXPECT_EQ(k101.size(), 101);
    EXPECT_EQ(k101[1], QStringLiteral("1.00"));
    EXPECT_EQ(k101[100], QStringLiteral("100.00"));
    EXPECT_EQ(kFields(records.mid(0, 51), 51, 100.0)[1], QStringLiteral("2.00"));
    EXPECT_EQ(kFields(records.mid(0, 21), 21, 100.0)[1], QStringLiteral("5.00"));
    // 85.5 * 3 = 256.5 and 256.5 / 20 is just below 12.825; 85.5 / 20 * 3 would give 12.83.
    EXPECT_EQ(kFields(records.mid(0, 21), 21, 85.5)[3], QStringLiteral("12.82"));
    // One patch would make the divisor zero and no patches would make it negative; K stays at 0.00
    // in both cases.
    EXPECT_EQ(kFields(records.mid(0, 3), 1, 100.0), QStringList({"0.00", "0.00", "0.00"}));
    EXPECT_EQ(kFields(records.mid(0, 3), 0, 100.0), QStringList({"0.00", "0.00", "0.00"}));
    // The writer does not compare counts: records past no_patches go beyond the limit.
    EXPECT_EQ(kFields(records.mid(0, 4), 3, 50.0), QStringList({"0.00", "25.00", "50.00", "75.00"}));
}

TEST_F(RawFile, EmptyListHeaderTextsAndChannel)
{
    // The number of records found and the number of patches specified are reported separately,
    // here 0 and 101. The channel is the source name without its folder and last suffix.
    const QStringList lines = write({}, 101, 100.0, QStringLiteral("/m/LK.run2.txt"));
    ASSERT_EQ(lines.size(), 22);  // 21 lines and the empty piece after the final line feed
    EXPECT_EQ(lines[2], QStringLiteral("# No Lab data found: 0"));
    EXPECT_EQ(lines[3], QStringLiteral("# No patches specified: 101"));
    EXPECT_EQ(lines[4], QStringLiteral("# Ink limit: 100.0"));
    EXPECT_EQ(lines[6], QStringLiteral("# Printer: "));
    EXPECT_EQ(lines[15], QStringLiteral("# Channel: LK.run2"));
    EXPECT_EQ(lines[18], QStringLiteral("#"));
    EXPECT_EQ(lines[19], QStringLiteral("#"));
    EXPECT_EQ(lines[20], QStringLiteral("# End data"));
    EXPECT_EQ(lines[21], QString());
    EXPECT_EQ(write({}, 2, 0.0)[4], QStringLiteral("# Ink limit: 0.0"));
    // The header shows the limit in its shortest form, unlike the K column with its fixed two
    // decimals.
    EXPECT_EQ(write({}, 2, 85.55)[4], QStringLiteral("# Ink limit: 85.55"));
}

TEST_F(RawFile, ValuesWithLineBreaksStayOnTheirHeaderLine)
{
    const QString out = dir.filePath(QStringLiteral("x.dat"));
    // Printer and speed are chosen to look like data rows. If a break were written as it is, "1.0
    // 2.0 3.0 4.0" would begin a line of its own and could be read as a record.
    write_lab_output_table(out, {{1, 2, 3}}, QStringLiteral("odd\nname.cxf"), QStringLiteral("0\t1\t2\t3"),
                           QStringLiteral("uni\r\n1.0 2.0 3.0 4.0"), {}, {}, {}, {}, {}, {}, 1, 100);
    const QStringList lines = QString::fromUtf8(readBytes(out)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[0], QStringLiteral("# Lab data extracted from: odd name.cxf"));
    EXPECT_EQ(lines[7], QStringLiteral("# Speed (uni/bi): uni 1.0 2.0 3.0 4.0"));
    EXPECT_EQ(lines[15], QStringLiteral("# Channel: odd name"));
    for (qsizetype i = 0; i < 19; ++i)
        EXPECT_TRUE(lines[i].startsWith(QLatin1Char('#'))) << i;
}

TEST_F(RawFile, AFailedWriteLeavesNothingAndReplacesAnOldFile)
{
    // The writer does not create folders on the way to its target but throws.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.dat"));
    EXPECT_THROW(write_lab_output_table(missing, {{1, 2, 3}}, QStringLiteral("x.cxf"), {}, {}, {}, {}, {}, {}, {}, {},
                                        1, 100),
                 std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // write() targets this same path, so the old bytes must be gone from the start of the file,
    // and the new text must end in a line feed.
    writeBytes(dir.filePath(QStringLiteral("out.dat")), "old content that is longer than the new one will be");
    EXPECT_EQ(write({}, 2, 1.0).last(), QString());
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("out.dat"))).startsWith("# Lab data extracted from: K.cxf\n"));
}

}  // namespace
