// The measurement readers and the batch settings file go through the guarded open.
#include "BatchSettingsDialog.h"
#include "CxfBatch.h"
#include "MeasureReaders.h"
#include "TestSupport.h"
#include "special_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace measure;

namespace {

// One reader under test. `limit` is the largest size in bytes the reader accepts, and `limitText`
// is the part of the error that has to name that limit, so both change together when a limit does.
struct Parser {
    const char* name;
    LabList (*parse)(const QString&);
    qint64 limit;
    const char* limitText;
};
const Parser kParsers[] = {
    {"CxF", &parse_cxf_lab_data, 32LL * 1024 * 1024, "the file is larger than the limit of 32 MB for a CxF file"},
    {"CGATS", &parse_cgats_lab_data, 16LL * 1024 * 1024, "the file is larger than the limit of 16 MB for a CGATS file"},
};

// Runs each reader against a FIFO, a device and a file one byte too long. The first two must fail
// with the exact message and without waiting for data.
TEST(MeasureSpecialFiles, ReadersRefuseFifosDevicesAndOversizedFiles)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.txt");
    ASSERT_TRUE(makeFifo(fifo));
    for (const Parser& p : kParsers) {
        SCOPED_TRACE(p.name);
        // The read runs through a helper that is told which FIFO is involved, so a reader that
        // waits shows up as `blocked` and does not hang the test run.
        const ReadOutcome out = readReleasingFifo([&] { p.parse(fifo); }, {fifo});
        EXPECT_FALSE(out.blocked) << "the read blocked on the FIFO";
        EXPECT_EQ(out.message, "Cannot open \"" + fifo.toStdString() + "\": it is a FIFO (named pipe), not a regular file");

        try {
            p.parse(QStringLiteral("/dev/null"));
            ADD_FAILURE() << "/dev/null was read";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Cannot open \"/dev/null\": it is a device, not a regular file");
        }

        const QString big = dir.filePath(QStringLiteral("big"));
        // Both rows use the same path, first with 33554433 bytes and then with 16777217, each just
        // past the limit of its own reader.
        ASSERT_TRUE(makeFileOfSize(big, p.limit + 1));
        try {
            p.parse(big);
            ADD_FAILURE() << "the oversized file was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(p.limitText), std::string::npos) << e.what();
        }
    }
}

TEST(MeasureSpecialFiles, BatchNamesAFifoAmongTheMeasurementsAndASpecialSettingsFile)
{
    // The seam supplies the folder and records the message boxes, so the batch runs here without a
    // user.
    SeamGuard guard;
    QTemporaryDir dir;
    guard.seam.folder = dir.path();
    const QString settings = dir.filePath(QStringLiteral("CxF_Batch_Settings.json"));
    ASSERT_TRUE(makeFifo(settings));
    ASSERT_TRUE(makeFifo(dir.filePath(QStringLiteral("K.cxf"))));
    // Both FIFOs are listed because the batch opens the settings file as well as the measurement,
    // and either open could wait.
    const ReadOutcome out = readReleasingFifo([] { process_cxf_batch(nullptr, QStringLiteral("cxf")); },
                                              {settings, dir.filePath(QStringLiteral("K.cxf"))});
    ASSERT_FALSE(out.blocked) << "the batch blocked on the settings FIFO";
    ASSERT_FALSE(out.threw) << out.message;

    const QStringList kinds = guard.seam.kinds();
    // Exactly one warning is required before the search below, so the iterator it returns points
    // at a recorded box.
    ASSERT_EQ(kinds.filter(QStringLiteral("warning")).size(), 1) << kinds.join(", ").toStdString();
    const auto warning = std::find_if(guard.seam.boxes.begin(), guard.seam.boxes.end(),
                                      [](const auto& b) { return b.kind == QStringLiteral("warning"); });
    EXPECT_TRUE(warning->text.contains(QStringLiteral("is a FIFO (named pipe), not a regular file"))) << warning->text.toStdString();
    EXPECT_TRUE(warning->text.contains(QStringLiteral("The settings start from the defaults.")));
    // The final summary still appears and counts K.cxf as not read, which shows that the
    // unreadable settings did not end the batch.
    EXPECT_EQ(guard.seam.boxes.last().text,
              QStringLiteral("0 file(s) processed successfully.\n1 file(s) not read.\n\nErrors:\nK.cxf: Cannot open \"%1\": it is a FIFO "
                             "(named pipe), not a regular file")
                  .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("K.cxf")))));
}

}  // namespace
