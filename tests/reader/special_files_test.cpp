// Every file the reader opens goes through the guarded open: special files are refused
// before they are opened, oversized files before they are read.
#include "formats.h"
#include "reader.h"
#include "special_files.h"
#include "support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

namespace {

// One row per way a reader is handed a file: `run` drives that reader to `path`, and the two texts
// are what its refusal must contain. `tmp` is a scratch folder for helper files that a row has to
// write first.
struct ReaderCall {
    const char* name;
    const char* kind;     // as the size message names it
    // Null where the reader opens the path as given; the tests then look for that path in the
    // message.
    const char* opened;   // the name the message gives when the reader opens a link to the file
    std::function<void(WorkingState&, ScriptedDialogs&, const QString& path, QTemporaryDir& tmp)> run;
};

// A void helper because ASSERT_TRUE returns from the enclosing function. A failed link therefore
// ends only this helper, and the calling row runs on with the failure recorded.
void linkAs(const QString& target, const QString& link)
{
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

// Append new rows at the end: the last test picks the preset's linearization row by its index, 1.
const ReaderCall kReaders[] = {
    {"preset", "preset file", nullptr,
     [](WorkingState& w, ScriptedDialogs&, const QString& path, QTemporaryDir&) {
         w.presets_filename = path;
         read_preset(w);
     }},
    {"linearization named by a preset", "lightness file", nullptr,
     [](WorkingState& w, ScriptedDialogs&, const QString& path, QTemporaryDir& tmp) {
         // Starts from the shipped preset and changes two keys, so the named lightness file is the
         // only new thing that can be refused.
         QJsonObject o = QJsonDocument::fromJson(readText(resources() + "/set/default.set")).object();
         o["correction"] = "linearize";
         o["linearization_filename"] = path;
         writeText(tmp.filePath("lin.set"), QJsonDocument(o).toJson());
         w.presets_filename = tmp.filePath("lin.set");
         // A refused lightness file does not make this call throw. The row turns the pending
         // messages into a runtime_error, the type failureOf catches, so the tests can treat it
         // like the other rows.
         read_preset(w);
         // The preset loads without the correction; the refusal is the message it leaves.
         if (w.correction != QStringLiteral("linearize"))
             throw std::runtime_error(w.pendingMessages.join(QString()).toStdString());
     }},
    {"calibration", "calibration file", nullptr,
     [](WorkingState& w, ScriptedDialogs& dlg, const QString& path, QTemporaryDir&) {
         dlg.openAnswers = {path};
         read_calibration(w);
     }},
    {"linearization", "lightness file", nullptr,
     [](WorkingState& w, ScriptedDialogs& dlg, const QString& path, QTemporaryDir&) {
         w.correction = "linearize";
         dlg.openAnswers = {path};
         read_linearization(w);
     }},
    {"quad", "quad file", nullptr,
     [](WorkingState& w, ScriptedDialogs& dlg, const QString& path, QTemporaryDir&) {
         dlg.openAnswers = {path};
         read_quad(w);
     }},
    {"raw lightness of the calibration dialog", "lightness file", "raw/K.dat",
     [](WorkingState& w, ScriptedDialogs& dlg, const QString& path, QTemporaryDir& tmp) {
         // The dialog asks for a folder, not a file, so the file under test is linked into one as
         // K.dat. The message then names the link, which is why this row sets `opened`.
         QDir().mkpath(tmp.filePath("raw"));
         linkAs(path, tmp.filePath("raw/K.dat"));
         // A new WorkingState has no printer channels and this row reads no preset, so the list is
         // filled by hand.
         w.printerChannels = w.channelsGroup8;
         dlg.dirAnswers = {tmp.filePath("raw")};
         dlg.saveAnswers = {tmp.filePath("never")};
         fit_ink(w);
     }},
};

class GuardedReading : public WithDialogs {
protected:
    QTemporaryDir tmp;
};

TEST_F(GuardedReading, AFifoIsRefusedBeforeItIsOpened)
{
    const QString fifo = tmp.filePath("pipe");
    ASSERT_TRUE(makeFifo(fifo));
    for (const ReaderCall& r : kReaders) {
        SCOPED_TRACE(r.name);
        // Folder and state are new for each row, so no link, preset or pending message carries
        // over. `dlg` is shared, but the rows assign its answer queues instead of appending to
        // them.
        QTemporaryDir scratch;
        auto w = starterState();
        // Opening a FIFO for reading normally waits for a writer, so an unguarded reader would
        // hang the test. The helper is given the FIFO's path and reports such a wait as `blocked`.
        const ReadOutcome out = readReleasingFifo([&] { r.run(*w, dlg, fifo, scratch); }, {fifo});
        EXPECT_FALSE(out.blocked) << "the read blocked on the FIFO";
        EXPECT_TRUE(out.threw);
        EXPECT_NE(out.message.find("is a FIFO (named pipe), not a regular file"), std::string::npos) << out.message;
        EXPECT_NE(out.message.find(r.opened ? r.opened : fifo.toStdString()), std::string::npos) << out.message;
    }
}

TEST_F(GuardedReading, ADeviceIsRefused)
{
    for (const ReaderCall& r : kReaders) {
        SCOPED_TRACE(r.name);
        QTemporaryDir scratch;
        auto w = starterState();
        // /dev/null can be opened without waiting, so failureOf is enough here. A reader that
        // accepts it yields "(no failure)", which fails both checks.
        const std::string msg = failureOf([&] { r.run(*w, dlg, "/dev/null", scratch); });
        EXPECT_NE(msg.find("it is a device, not a regular file"), std::string::npos) << msg;
        EXPECT_NE(msg.find(r.opened ? r.opened : "/dev/null"), std::string::npos) << msg;
    }
}

TEST_F(GuardedReading, AFileAboveTheLimitIsRefusedNamingTheLimit)
{
    const QString big = tmp.filePath("big");
    // One byte over the limit: 4 * 1024 * 1024 + 1 = 4194305 bytes, the smallest size that must be
    // refused.
    ASSERT_TRUE(makeFileOfSize(big, 4 * 1024 * 1024 + 1));
    for (const ReaderCall& r : kReaders) {
        SCOPED_TRACE(r.name);
        QTemporaryDir scratch;
        auto w = starterState();
        const std::string msg = failureOf([&] { r.run(*w, dlg, big, scratch); });
        const std::string limit = std::string("the file is larger than the limit of 4 MB for a ") + r.kind;
        EXPECT_NE(msg.find(limit), std::string::npos) << msg;
    }
}

TEST_F(GuardedReading, ARefusedLinearizationLeavesThePresetWithoutTheCorrection)
{
    const QString fifo = tmp.filePath("pipe");
    ASSERT_TRUE(makeFifo(fifo));
    auto w = starterState();
    // Loads the default preset first, so the values checked below are those left when a second
    // preset is read over a loaded one.
    read_preset(*w);
    QTemporaryDir scratch;
    const ReadOutcome out = readReleasingFifo([&] { kReaders[1].run(*w, dlg, fifo, scratch); }, {fifo});
    ASSERT_FALSE(out.blocked);
    // The new preset stays in force; only its correction is dropped.
    EXPECT_EQ(w->presets_filename, scratch.filePath("lin.set"));
    EXPECT_EQ(w->correction, "none");
    EXPECT_EQ(w->linearization_filename, "n.a.");
    EXPECT_EQ(w->No_samples, 0);
    ASSERT_EQ(w->pendingMessages.size(), 1);
    EXPECT_TRUE(w->pendingMessages[0].contains(fifo));
}

}  // namespace
