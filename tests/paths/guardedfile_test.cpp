/*
 * Checks the guarded file read: which paths it accepts, and the message and exception type it
 * gives for the others. Refusals by the guard itself are told apart from plain failures of the
 * file system. The last test follows the guard into the seeding of user folders, where an
 * unreadable marker must not stop the start.
 */
#include "guardedfile.h"
#include "paths.h"
#include "special_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Turns the outcome into text that can be compared. "(read)" stands for a read that succeeded, so
// an unexpected success fails the comparison with a clear value.
std::string failureOf(const QString& path, const FileKind& kind)
{
    try {
        readGuardedFile(path, kind);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(read)";
}

TEST(GuardedFile, ReadsRegularFilesUpToTheLimitAndRefusesTheRest)
{
    QTemporaryDir dir;
    // The limit is inclusive: the file of ten bytes is read and the one of eleven is refused.
    const FileKind tiny{"test file", 10};
    QFile f(dir.filePath("ten"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    EXPECT_EQ(readGuardedFile(dir.filePath("ten"), tiny), "0123456789");
    // A link is judged by its target, so a link to a regular file can be read.
    ASSERT_TRUE(QFile::link(dir.filePath("ten"), dir.filePath("link")));
    EXPECT_EQ(readGuardedFile(dir.filePath("link"), tiny), "0123456789");

    ASSERT_TRUE(makeFileOfSize(dir.filePath("eleven"), 11));
    ASSERT_TRUE(makeFifo(dir.filePath("fifo")));
    const struct {
        QString path;
        std::string message;
        bool refused;  // FileRefused rather than a plain failure of the file system
    } cases[] = {
        {dir.filePath("eleven"), "the file is larger than the limit of 10 bytes for a test file", true},
        {dir.filePath("fifo"), "it is a FIFO (named pipe), not a regular file", true},
        {dir.path(), "it is a folder, not a regular file", true},
        {"/dev/zero", "it is a device, not a regular file", true},
        {dir.filePath("missing"), "No such file or directory", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(c.path, tiny), "Cannot open \"" + c.path.toStdString() + "\": " + c.message);
        bool refused = false;
        // Reads again to see the exception type, which `failureOf` hides. `failureOf` catches
        // refusals as `std::runtime_error`, so `FileRefused` derives from it and its handler has
        // to come first.
        try {
            readGuardedFile(c.path, tiny);
        } catch (const FileRefused&) {
            refused = true;
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(refused, c.refused) << c.path.toStdString();
    }
    EXPECT_EQ(failureOf(dir.filePath("big"), file_kind::preset), "Cannot open \"" + dir.filePath("big").toStdString()
                                                                    + "\": No such file or directory");
    // The same path was missing a moment ago; now it holds one byte more than the 4 MB limit of a
    // preset.
    ASSERT_TRUE(makeFileOfSize(dir.filePath("big"), 4 * 1024 * 1024 + 1));
    EXPECT_EQ(failureOf(dir.filePath("big"), file_kind::preset),
              "Cannot open \"" + dir.filePath("big").toStdString()
                  + "\": the file is larger than the limit of 4 MB for a preset file");
}

// A version marker that is a FIFO would hold the start in its open for good.
TEST(GuardedFile, AVersionMarkerThatIsAFifoCountsAsOutdated)
{
    QTemporaryDir root;
    PlatformFacts f;
    f.system = PlatformFacts::System::MacOS;
    f.frozen = true;
    f.home = root.filePath("home");
    f.bundleResourceDir = root.filePath("res");
    setPlatformFacts(f);
    // A resource to copy is needed, because its arrival in the user folder is the proof that the
    // marker counted as outdated.
    QDir().mkpath(root.filePath("res/set"));
    QFile res(root.filePath("res/set/default.set"));
    ASSERT_TRUE(res.open(QIODevice::WriteOnly));
    res.write("{}");
    res.close();
    // The data folder depends on the platform facts, so it is asked for only after they are set.
    const QString data = app_data_dir();
    QDir().mkpath(data);
    const QString marker = data + "/.set_version";
    ASSERT_TRUE(makeFifo(marker));
    const ReadOutcome out = readReleasingFifo([] { user_subdir("set", "3.2"); }, {marker});
    // This test has no fixture to restore the facts. The checks below use paths already worked out
    // and do not need them.
    resetPlatformFacts();
    EXPECT_FALSE(out.blocked) << "the start blocked on the marker";
    EXPECT_TRUE(QFileInfo(data + "/set/default.set").isFile());
}

}  // namespace
