/*
 * Checks where the program keeps its data and finds its resources, and how a packaged build fills
 * a user folder from those resources. The tests replace the detected platform facts, so one
 * machine can play every system, packaged or not. A version marker beside the user folder decides
 * whether files are copied, and copying adds only what is missing. The copy itself is also tested
 * alone on links, file times and permissions.
 */
#include "paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using System = PlatformFacts::System;

// Creates the parent folders first. The file is closed when `f` goes out of scope, so its content
// can be read back after the call.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened gives a marker text, so it differs from an empty file in a
// comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class PathsTest : public ::testing::Test {
protected:
    // The facts are shared by the whole process, so they are restored after each test, even one
    // that a failed ASSERT ended early.
    void TearDown() override { resetPlatformFacts(); }

    // Puts every base folder at a different place under `root`, so a result shows which one was
    // used. The resource folder is set only for packaged runs.
    PlatformFacts facts(System system, bool frozen)
    {
        PlatformFacts f;
        f.system = system;
        f.frozen = frozen;
        f.home = root.filePath("home");
        f.devBaseDir = root.filePath("dev");
        f.programDir = root.filePath("prog");
        if (frozen)
            f.bundleResourceDir = root.filePath("res");
        f.localAppData = root.filePath("local");
        return f;
    }

    QTemporaryDir root;
};

TEST_F(PathsTest, UserBaseFolderPerSystem)
{
    struct Case {
        System system;
        // Keeps an unset value apart from one that is set but empty: the first falls back to the
        // home folder, the second does not.
        std::optional<QString> localAppData;
        QString expected;
    };
    const QString home = root.filePath("home");
    const Case cases[] = {
        {System::Windows, root.filePath("local"), root.filePath("local") + "/Tonvera"},
        {System::Windows, std::nullopt, home + "/Tonvera"},
        {System::Windows, QString(""), "Tonvera"},  // set but empty: relative to the current folder
        {System::MacOS, std::nullopt, home + "/Library/Application Support/Tonvera"},
        {System::Other, std::nullopt, home + "/.local/share/Tonvera"},
    };
    for (const Case& c : cases) {
        PlatformFacts f = facts(c.system, true);
        f.localAppData = c.localAppData;
        setPlatformFacts(f);
        EXPECT_EQ(user_base_dir(), c.expected);
        EXPECT_EQ(app_data_dir(), c.expected);
    }
}

TEST_F(PathsTest, DevelopmentRunKeepsDataBesideTheProgram)
{
    setPlatformFacts(facts(System::MacOS, false));
    EXPECT_FALSE(is_frozen());
    EXPECT_EQ(app_data_dir(), root.filePath("dev"));
    EXPECT_EQ(user_subdir("set", "3.2"), root.filePath("dev/set"));
    EXPECT_EQ(resource_path("set"), root.filePath("dev/set"));
    EXPECT_TRUE(QFileInfo(root.filePath("dev/set")).isDir());
    // A development run makes the folder but never writes a version marker.
    EXPECT_FALSE(QFileInfo::exists(root.filePath("dev/.set_version")));
}

TEST_F(PathsTest, ResourcePathCases)
{
    PlatformFacts f = facts(System::MacOS, true);
    setPlatformFacts(f);
    EXPECT_EQ(resource_path("splash3.2.png"), root.filePath("res/splash3.2.png"));
    EXPECT_EQ(resource_path(""), root.filePath("res"));

    // A packaged build without a resource folder looks beside the program instead.
    f.bundleResourceDir.reset();
    setPlatformFacts(f);
    EXPECT_EQ(resource_path("logo.ico"), root.filePath("prog/logo.ico"));
    // An empty name gives the base folder itself, without a trailing slash.
    EXPECT_EQ(resource_path(""), root.filePath("prog"));

    setPlatformFacts(facts(System::Other, false));
    EXPECT_EQ(resource_path("doc"), root.filePath("dev/doc"));
    EXPECT_EQ(resource_path(""), root.filePath("dev"));
}

// Every packaged build seeds a folder whose marker is missing or outdated; a development
// run never does.
TEST_F(PathsTest, SeedingTable)
{
    // States of the version marker before the start. White space around the version is ignored, so
    // `CurrentPadded` counts as current, while `Unreadable` counts as outdated.
    enum class Marker { Missing, Current, CurrentPadded, Other, Unreadable };
    struct Case {
        System system;
        bool frozen;
        Marker marker;
        bool seeds;
    };
    const Case cases[] = {
        {System::MacOS, true, Marker::Missing, true},
        {System::MacOS, true, Marker::Current, false},
        {System::MacOS, true, Marker::CurrentPadded, false},
        {System::MacOS, true, Marker::Other, true},
        {System::MacOS, true, Marker::Unreadable, true},
        {System::MacOS, false, Marker::Missing, false},
        {System::MacOS, false, Marker::Unreadable, false},
        {System::Windows, true, Marker::Missing, true},
        {System::Windows, true, Marker::Other, true},
        {System::Windows, true, Marker::Current, false},
        {System::Windows, false, Marker::Missing, false},
        {System::Other, true, Marker::Missing, true},
        {System::Other, true, Marker::Other, true},
        {System::Other, true, Marker::Unreadable, true},
        {System::Other, true, Marker::CurrentPadded, false},
        {System::Other, false, Marker::Other, false},
        {System::Other, false, Marker::Missing, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each row gets its own folder, so no marker or copied file from an earlier row can decide
        // the result.
        QTemporaryDir dir;
        PlatformFacts f = facts(c.system, c.frozen);
        f.home = dir.filePath("home");
        f.devBaseDir = dir.filePath("dev");
        f.localAppData = dir.filePath("local");
        // Set for development rows as well, where `facts` leaves it out.
        f.bundleResourceDir = dir.filePath("res");
        setPlatformFacts(f);
        writeFile(dir.filePath("res/set/default.set"), "preset");
        const QString data = app_data_dir();
        const QString marker = data + "/.set_version";
        QByteArray before;
        switch (c.marker) {
        case Marker::Missing: break;
        case Marker::Current: before = "3.2"; break;
        case Marker::CurrentPadded: before = "  3.2\n"; break;
        case Marker::Other: before = "3.1"; break;
        case Marker::Unreadable: before = "\xff\xfe\x33\x00"; break;
        }
        // A missing marker stays missing here; writing an empty one would be a different case.
        if (c.marker != Marker::Missing)
            writeFile(marker, before);

        EXPECT_EQ(user_subdir("set", "3.2"), data + "/set");
        EXPECT_TRUE(QFileInfo(data + "/set").isDir());
        EXPECT_EQ(QFileInfo::exists(data + "/set/default.set"), c.seeds);
        // Seeding leaves the exact current version in the marker. Without seeding the marker keeps
        // its bytes, so the padded one is not tidied up.
        if (c.seeds)
            EXPECT_EQ(readFile(marker), "3.2");
        else if (c.marker == Marker::Missing)
            EXPECT_FALSE(QFileInfo::exists(marker));
        else
            EXPECT_EQ(readFile(marker), before);
        ++n;
    }
}

// Each system's packaged build seeds its own user data folder in the same way.
TEST_F(PathsTest, SeedingNeverOverwritesAndCopiesEverythingMissing)
{
    for (const System system : {System::MacOS, System::Windows, System::Other}) {
        SCOPED_TRACE(static_cast<int>(system));
        // All rounds share one resource folder, and the previous round left this file there. It
        // has to be absent until the step for the later version.
        QFile::remove(root.filePath("res/cal/later.cal"));
        setPlatformFacts(facts(system, true));
        writeFile(root.filePath("res/cal/ink.cal"), "new");
        writeFile(root.filePath("res/cal/sub/.hidden"), "hidden");
        writeFile(root.filePath("res/cal/keep.cal"), "resource version");
        const QString data = app_data_dir();
        // The user's file exists before the first seeding, so the resource of the same name must
        // not replace it.
        writeFile(data + "/cal/keep.cal", "user version");
        QFile::setPermissions(root.filePath("res/cal/ink.cal"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile stamp(root.filePath("res/cal/ink.cal"));
        // ReadWrite keeps the content, where WriteOnly would empty the file. The time is set last
        // because writing would change it again.
        ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
        const QDateTime old = QDateTime::fromSecsSinceEpoch(1'000'000'000);
        stamp.setFileTime(old, QFileDevice::FileModificationTime);
        stamp.close();

        user_subdir("cal", "3.2");
        EXPECT_EQ(readFile(data + "/cal/ink.cal"), "new");
        EXPECT_EQ(readFile(data + "/cal/sub/.hidden"), "hidden");
        EXPECT_EQ(readFile(data + "/cal/keep.cal"), "user version");
        EXPECT_EQ(QFileInfo(data + "/cal/ink.cal").lastModified(), old);
        EXPECT_TRUE(QFileInfo(data + "/cal/ink.cal").permissions() & QFile::ExeOwner);
        EXPECT_EQ(readFile(data + "/.cal_version"), "3.2");

        // The same version again copies nothing, not even what the user removed.
        QFile::remove(data + "/cal/sub/.hidden");
        // The marker now says 3.2, so the call returns without looking for missing files.
        user_subdir("cal", "3.2");
        EXPECT_FALSE(QFileInfo::exists(data + "/cal/sub/.hidden"));

        // A later version adds what is missing and again leaves the user's files alone.
        writeFile(root.filePath("res/cal/later.cal"), "later");
        writeFile(data + "/cal/ink.cal", "edited by the user");
        // 3.3 differs from the marker, so the folder is seeded again: later.cal arrives, but the
        // edited ink.cal already exists and stays.
        user_subdir("cal", "3.3");
        EXPECT_EQ(readFile(data + "/cal/later.cal"), "later");
        EXPECT_EQ(readFile(data + "/cal/ink.cal"), "edited by the user");
        EXPECT_EQ(readFile(data + "/.cal_version"), "3.3");
    }
}

// The user folder is made even when the build has no such resources. Without a marker the folder
// still counts as unseeded, so a build that brings them can fill it.
TEST_F(PathsTest, MissingResourceSubfolderWritesNoMarker)
{
    for (const System system : {System::MacOS, System::Other}) {
        setPlatformFacts(facts(system, true));
        const QString data = app_data_dir();
        user_subdir("quad", "3.2");
        EXPECT_TRUE(QFileInfo(data + "/quad").isDir());
        EXPECT_FALSE(QFileInfo::exists(data + "/.quad_version"));
    }
}

TEST_F(PathsTest, CopyMissingNeverWritesThroughALink)
{
    writeFile(root.filePath("src/a.txt"), "source");
    QDir().mkpath(root.filePath("dst"));
    const QString outside = root.filePath("outside.txt");
    // The link points at a file that does not exist. A plain existence test follows the link and
    // reports it as absent, and a copy would then create the target outside the folder.
    ASSERT_EQ(symlink(outside.toLocal8Bit().constData(), root.filePath("dst/a.txt").toLocal8Bit().constData()), 0);
    copy_missing(root.filePath("src"), root.filePath("dst"));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(root.filePath("dst/a.txt")).isSymLink());
}

// The copy of a read-only file keeps its times also for a user who is not root: the times
// are set while the copy can still be written. Run as an unprivileged user in a child.
TEST(CopyMissing, ReadOnlyFileKeepsItsTimesForAnOrdinaryUser)
{
    // Privileges cannot be taken back once dropped, so the child gives them up and the test
    // process keeps its own. The child reports through its exit code and leaves with `_exit`, so
    // it never returns into the test framework.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The user id goes last, because without root the group calls would fail. When the test
        // does not run as root, nothing needs dropping.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        // Created after the change of user, so the ordinary user owns the folder and can write in
        // it.
        QTemporaryDir root;
        const QString src = root.filePath("src/ro.cal");
        QDir().mkpath(root.filePath("src"));
        QFile f(src);
        // Flushed before the time is set, since a buffered write at closing would overwrite the
        // old time.
        if (!f.open(QIODevice::WriteOnly) || f.write("ink") != 3 || !f.flush())
            _exit(11);
        const QDateTime old = QDateTime::fromSecsSinceEpoch(1'000'000'000);
        f.setFileTime(old, QFileDevice::FileModificationTime);
        f.close();
        // Write permission goes last, after the content and the time are in place.
        QFile::setPermissions(src, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        try {
            copy_missing(root.filePath("src"), root.filePath("dst"));
        } catch (const std::exception&) {
            _exit(12);
        }
        const QFileInfo copy(root.filePath("dst/ro.cal"));
        if (copy.lastModified() != old)
            _exit(1);
        // The copy has to be read-only too, so the time must have been set before the permissions
        // were copied.
        if (copy.permissions() & (QFile::WriteOwner | QFile::WriteUser))
            _exit(2);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: times lost, 2: permissions lost, 1x: set-up or copy failed";
}

// A link to a folder is a folder entry: the folder is made, nothing is handed to the file
// copy (which would fail the start).
TEST_F(PathsTest, LinkToAFolderBecomesAFolder)
{
    writeFile(root.filePath("elsewhere/x.cal"), "x");
    writeFile(root.filePath("src/a.cal"), "a");
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere"), root.filePath("src/linked")));
    // Opening a folder as a file fails, so an entry wrongly handed to the file copy would throw
    // here.
    EXPECT_NO_THROW(copy_missing(root.filePath("src"), root.filePath("dst")));
    const QFileInfo made(root.filePath("dst/linked"));
    EXPECT_TRUE(made.isDir());
    // `isDir` follows links, so this second check is what proves that a real folder was made.
    EXPECT_FALSE(made.isSymLink());
    EXPECT_EQ(readFile(root.filePath("dst/a.cal")), "a");
}

TEST_F(PathsTest, FolderThatCannotBeCreatedIsAFailure)
{
    // A regular file takes the place of the data folder, so no subfolder can be created in it,
    // whatever rights the user has.
    writeFile(root.filePath("dev"), "a file where the data folder should be");
    setPlatformFacts(facts(System::Other, false));
    EXPECT_THROW(user_subdir("set", "3.2"), std::runtime_error);
}

TEST(PathsDetection, DevelopmentBuildIsNotPackaged)
{
    // Uses the real detection, with no facts set by the test.
    const PlatformFacts f = detectPlatformFacts();
    EXPECT_FALSE(f.frozen);
    EXPECT_TRUE(QFileInfo(f.devBaseDir).isAbsolute());
    // A canonical path has no links or dots left in it and is empty for a missing folder, so
    // equality also shows that the folder exists.
    EXPECT_EQ(f.devBaseDir, QFileInfo(f.devBaseDir).canonicalFilePath());
}

}  // namespace
