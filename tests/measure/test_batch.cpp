/*
 * Runs process_cxf_batch on temporary folders and checks its summary text, the files it leaves and
 * the settings it stores. A test puts measurement files into the folder, scripts the settings
 * dialog with acceptWith, starts the run and compares the last recorded box with doneText. The
 * scripted seam answers the folder dialog with the same folder and supplies a fixed clock, so
 * output can be compared byte for byte. Settings are saved in that folder, so later runs within
 * one test start from what earlier runs stored.
 */
#include "BatchSettingsDialog.h"
#include "CxfBatch.h"
#include "TestSupport.h"
#include "paths.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace measure;

namespace {

// Builds a CxF version 2 text with n Lab patches whose L falls by 10 from 90: n = 3 gives 90, 80
// and 70. All patches share a = 0.5 and b = -1, and one test replaces that -1 to tell two files
// apart.
QByteArray cxfWithPatches(int n)
{
    QByteArray patches;
    for (int i = 0; i < n; ++i)
        patches += "<c:ColorSpaceCIELab><c:L>" + QByteArray::number(90 - 10 * i) + "</c:L><c:A>0.5</c:A><c:B>-1"
                   "</c:B></c:ColorSpaceCIELab>";
    return "<c:CxF xmlns:c=\"http://colorexchangeformat.com/v2\">" + patches + "</c:CxF>";
}

const QString kEm = QStringLiteral("\u2014");

// Gives each test its own seam and empty folder. Members are initialised in the order written, so
// guard has to stand before seam, and dir before folder and settingsPath, which are computed from
// it.
class Batch : public ::testing::Test {
protected:
    SeamGuard guard;
    ScriptedDialogs& seam = guard.seam;
    QTemporaryDir dir;
    QString folder = dir.path();
    QString settingsPath = dir.filePath(QStringLiteral("CxF_Batch_Settings.json"));

    void SetUp() override { seam.folder = folder; }

    // Accepts the dialog after `edit` changed it.
    void acceptWith(std::function<void(BatchSettingsDialog&)> edit)
    {
        // The edit is copied into the handler because the dialog opens only later, inside
        // process_cxf_batch. The cast to a reference throws if some other dialog is executed, so a
        // wrong dialog cannot pass unnoticed.
        seam.onExec = [edit](QDialog& d) {
            edit(dynamic_cast<BatchSettingsDialog&>(d));
            return int(QDialog::Accepted);
        };
    }
    void acceptWith(int patches, const QString& extension = QStringLiteral("dat"))
    {
        // Captures by value: both arguments are gone by the time the dialog runs. Fields not set
        // here keep what the dialog loaded from the folder's settings file.
        acceptWith([=](BatchSettingsDialog& d) {
            d.no_patches->setValue(patches);
            d.extension->setText(extension);
        });
    }
    void put(const QString& name, const QByteArray& content) { writeBytes(dir.filePath(name), content); }
    QString summary() const
    {
        // Takes the last box whatever its kind, and an empty text if none was shown.
        return seam.boxes.isEmpty() ? QString() : seam.boxes.last().text;
    }
    // The summary: the count converted, the other groups' lines, then the error lines.
    static QString doneText(int ok, const QStringList& groups, const QStringList& errors)
    {
        // With ok = 1, the group "1 file(s) not read." and the error "N.txt: empty", the text has
        // the two count lines, an empty line, "Errors:" and the error. Without errors the heading
        // is left out too.
        QString s = QStringLiteral("%1 file(s) processed successfully.").arg(ok);
        for (const QString& group : groups)
            s += QLatin1Char('\n') + group;
        if (!errors.isEmpty())
            s += QStringLiteral("\n\nErrors:\n") + errors.join(QLatin1Char('\n'));
        return s;
    }
};

TEST_F(Batch, UnknownTypeShowsOnlyTheErrorBox)
{
    // The type is checked before anything else is asked: no folder request is recorded. The
    // message shows the name in lower case, after folding.
    process_cxf_batch(nullptr, QStringLiteral("Spectro"));
    ASSERT_EQ(seam.kinds(), QStringList({"warning:Error"}));
    EXPECT_EQ(seam.boxes[0].text, QStringLiteral("Unknown spectro_type 'spectro'. Expected one of: ['cxf', 'cgats']"));
}

TEST_F(Batch, TypeIsFoldedAndACancelledFolderWritesNothing)
{
    // An empty answer is what a cancelled folder dialog returns.
    seam.folder.clear();
    process_cxf_batch(nullptr, QStringLiteral("CGATS"));
    // Without a type the run asks for CXF files, as the second caption below shows.
    process_cxf_batch(nullptr);
#if defined(Q_OS_MACOS)
    ASSERT_EQ(seam.boxes.size(), 4);
    // Here each run shows one more box ahead of its folder request. Index 2 is removed before
    // index 0, since removing the first would move the later ones.
    seam.boxes.removeAt(2);
    seam.boxes.removeAt(0);
#endif
    ASSERT_EQ(seam.kinds(), QStringList({"folder:Select the folder with the CGATS files",
                                         "folder:Select the folder with the CXF files"}));
    EXPECT_EQ(seam.boxes[0].dir, app_data_dir());
    EXPECT_EQ(seam.execCount, 0);
}

TEST_F(Batch, ARejectedDialogWritesNothing)
{
    put(QStringLiteral("K.cxf"), cxfWithPatches(3));
    // Rejecting must stop the run before anything is stored: afterwards the folder holds neither a
    // settings file nor a raw file, though K.cxf has the right number of patches.
    seam.onExec = [](QDialog&) { return int(QDialog::Rejected); };
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(seam.execCount, 1);
    EXPECT_EQ(seam.kinds().filter(QStringLiteral("information:")).filter(QStringLiteral("Done")), QStringList());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"K.cxf"}));
}

TEST_F(Batch, SettingsAreSavedExactlyAndReadBack)
{
    // The four texts hold the characters that JSON must escape, namely quote, backslash, tab and a
    // control character, and one letter outside ASCII, which stays plain UTF-8 in the file.
    acceptWith([](BatchSettingsDialog& d) {
        d.fields[0].second->setText(QStringLiteral("P \"900\""));
        d.fields[1].second->setText(QStringLiteral("uni\\bi"));
        d.fields[2].second->setText(QStringLiteral("2880\tdpi"));
        d.fields[3].second->setText(QStringLiteral("Hahnemühle \u0001"));
        d.no_patches->setValue(51);
    });
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(seam.boxes.last().title, QStringLiteral("No files"));
    EXPECT_EQ(seam.boxes.last().text, QStringLiteral("No CXF files found."));
    // The bytes are compared whole, so key order, the two-space indent, the decimal in 100.0 and
    // the missing final newline are all part of the format. The settings are saved although the
    // folder holds no measurement file.
    EXPECT_EQ(readBytes(settingsPath), QByteArray("{\n"
                                                  "  \"Printer\": \"P \\\"900\\\"\",\n"
                                                  "  \"Direction\": \"uni\\\\bi\",\n"
                                                  "  \"Resolution\": \"2880\\tdpi\",\n"
                                                  "  \"Ink\": \"Hahnem\xc3\xbchle \\u0001\",\n"
                                                  "  \"Paper\": \"\",\n"
                                                  "  \"Device\": \"\",\n"
                                                  "  \"OHP\": \"\",\n"
                                                  "  \"Developer\": \"\",\n"
                                                  "  \"Extension\": \"dat\",\n"
                                                  "  \"NoPatches\": 51,\n"
                                                  "  \"InkLimit\": 100.0\n"
                                                  "}"));

    BatchSettings first;
    BatchSettings second;
    // Reads the values without changing them, so second holds exactly what the dialog loaded. The
    // run below is a CGATS one, which shows that both types share one settings file.
    acceptWith([&](BatchSettingsDialog& d) { second = d.get_values(); });
    seam.boxes.clear();
    process_cxf_batch(nullptr, QStringLiteral("cgats"));
    first.Printer = QStringLiteral("P \"900\"");
    first.Direction = QStringLiteral("uni\\bi");
    first.Resolution = QStringLiteral("2880\tdpi");
    first.Ink = QStringLiteral("Hahnemühle \u0001");
    first.NoPatches = 51;
    EXPECT_EQ(second, first);
    EXPECT_EQ(seam.kinds().filter(QStringLiteral("warning")), QStringList());
    EXPECT_EQ(seam.boxes.last().text, QStringLiteral("No CGATS files found."));
}

TEST_F(Batch, UnusableSettingsFilesStartFromTheDefaults)
{
    // Broken JSON and a leading byte order mark fall back to the defaults silently. Valid JSON
    // that is not an object, and text that is not valid UTF-8, also bring a warning. Either way
    // the run continues.
    const struct {
        QByteArray content;
        bool warns;
    } cases[] = {
        {"{\"Printer\": \"P\",", false},
        {"\xEF\xBB\xBF{\"Printer\": \"P\"}", false},
        {"[1, 2]", true},
        {"42", true},
        {"\"text\"", true},
        {"null", true},
        {"{\"Printer\": \"\xff\"}", true},
    };
    for (const auto& c : cases) {
        writeBytes(settingsPath, c.content);
        seam.boxes.clear();
        BatchSettings shown;
        acceptWith([&](BatchSettingsDialog& d) { shown = d.get_values(); });
        process_cxf_batch(nullptr, QStringLiteral("cxf"));
        EXPECT_EQ(shown, BatchSettings{}) << c.content.toStdString();
        const QStringList warnings = seam.kinds().filter(QStringLiteral("warning"));
        if (c.warns) {
            ASSERT_EQ(warnings.size(), 1) << c.content.toStdString();
            EXPECT_TRUE(seam.boxes[1].text.contains(QDir::toNativeSeparators(settingsPath)));
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << c.content.toStdString();
        }
        // Accepting the dialog saves again, so the unusable file is replaced by one with the
        // default values; the next case therefore writes its own content first.
        EXPECT_TRUE(readBytes(settingsPath).startsWith("{\n  \"Printer\": \"\",\n"));
    }
}

TEST_F(Batch, ASettingsFileThatCannotBeWrittenWarnsAndTheRunGoesOn)
{
    // A folder under the settings name makes writing the file impossible without depending on
    // permissions.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("CxF_Batch_Settings.json")));
    put(QStringLiteral("K.cxf"), cxfWithPatches(3));
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    // Only the last two boxes are compared, because the folder request and anything said on
    // loading come before them.
    ASSERT_EQ(seam.kinds().mid(seam.kinds().size() - 2),
              QStringList({"warning:Warning", "information:Done"}));
    EXPECT_TRUE(seam.boxes[seam.boxes.size() - 2].text.startsWith(QStringLiteral("Settings could not be saved.\n")));
    EXPECT_EQ(summary(), doneText(1, {}, {}));
}

TEST_F(Batch, FilesGoInCodePointOrderAndCountsMustMatch)
{
    // Seven files, of which six count: the hidden one and the one ending in .CXF are found,
    // notes.txt is not.
    for (const char* name : {"b.cxf", "A.cxf", "chart2.cxf", "chart10.cxf", "X.CXF", ".dot.cxf", "notes.txt"})
        put(QString::fromLatin1(name), cxfWithPatches(3));
    acceptWith(5);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    QStringList errors;
    // The order goes by character code: the dot comes before capitals, capitals before small
    // letters, and chart10 before chart2 because '1' is less than '2'.
    for (const char* name : {".dot.cxf", "A.cxf", "X.CXF", "b.cxf", "chart10.cxf", "chart2.cxf"})
        errors.append(QString::fromLatin1(name) + QStringLiteral(": expected 5 patches, found 3 ") + kEm
                      + QStringLiteral(" skipped"));
    EXPECT_EQ(summary(), doneText(0, {QStringLiteral("6 file(s) skipped: 3 patches where 5 are set.")}, errors));
    EXPECT_EQ(seam.boxes.last().title, QStringLiteral("Done"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden).isEmpty());

    seam.boxes.clear();
    // A count far from the one found is treated the same way: each of the six files gets its own
    // error line.
    acceptWith(150);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary().count(QStringLiteral(": expected 150 patches, found 3 ")), 6);

    seam.boxes.clear();
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(6, {}, {}));
    // X.CXF becomes X.dat: the whole ending is replaced, whatever its case. Hidden files must be
    // asked for, or .dot.dat would be missing from the list.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".dot.dat", "A.dat", "X.dat", "b.dat", "chart10.dat", "chart2.dat"}));
}

#if defined(Q_OS_UNIX)
// A name that is not valid in the file system's encoding cannot be opened through a text
// path; the summary names it in its place instead of dropping it.
TEST_F(Batch, AFileWhoseNameIsNotValidTextIsNamedInTheSummary)
{
    put(QStringLiteral("A.cxf"), cxfWithPatches(3));
    put(QStringLiteral("Z.cxf"), cxfWithPatches(3));
    // The byte 0xFF is never valid in UTF-8, so the path is put together as bytes and opened with
    // fopen; a QString could not carry it.
    const QByteArray raw = QFile::encodeName(folder) + "/K\xff.cxf";
    const QByteArray notMatching = QFile::encodeName(folder) + "/K\xff.txt";
    // The second name is just as unreadable but has the wrong ending, so the summary must leave it
    // out.
    for (const QByteArray& name : {raw, notMatching}) {
        FILE* f = std::fopen(name.constData(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    // The bad byte shows as U+FFFD. A.cxf and Z.cxf are both converted, so the unreadable name
    // between them does not stop the run.
    EXPECT_EQ(summary(), doneText(2, {QStringLiteral("1 file(s) not read.")},
                                  {QStringLiteral("K\uFFFD.cxf: the file name is not valid in the file system's "
                                                  "encoding ")
                                   + kEm + QStringLiteral(" skipped")}));
}
#endif

TEST_F(Batch, WritesTheRawFileAndListsFailuresAfterTheSuccesses)
{
    // The name has two dots, and only the last ending may be replaced: the output is LK.run2.dat.
    QFile::copy(kData + QStringLiteral("/prefixed.cxf"), dir.filePath(QStringLiteral("LK.run2.cxf")));
    put(QStringLiteral("K.cxf"), cxfWithPatches(3));
    put(QStringLiteral("broken.cxf"), "<c:CxF");
    // Output of an earlier run is no obstacle; the last check shows that it was replaced.
    put(QStringLiteral("K.dat"), "an earlier raw file");
    // The extension is left alone, so the default "dat" applies.
    acceptWith([](BatchSettingsDialog& d) {
        d.no_patches->setValue(3);
        d.ink_limit->setValue(85.5);
        d.fields[0].second->setText(QStringLiteral("P 900"));
        d.fields[1].second->setText(QStringLiteral("uni"));
        d.fields[2].second->setText(QStringLiteral("2880"));
        d.fields[3].second->setText(QStringLiteral("Matte 6"));
        d.fields[4].second->setText(QStringLiteral(" Hahnemühle Photo Rag "));
        d.fields[5].second->setText(QStringLiteral("i1 two lines"));
    });
    process_cxf_batch(nullptr, QStringLiteral("cxf"));

    const QString text = summary();
    EXPECT_TRUE(text.startsWith(QStringLiteral("2 file(s) processed successfully.\n1 file(s) not read.\n\nErrors:\n"
                                               "broken.cxf: not well-formed XML")))
        << text.toStdString();
    // Four line breaks are two after the count lines, one for the empty line and one after
    // "Errors:". The parser's message must therefore stay on a single line.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 4);

    QByteArray expected = readBytes(kData + QStringLiteral("/prefixed_expected.dat"));
    // The raw file names its source by full path, which differs in every temporary folder, so the
    // path in the stored text is exchanged first. The export time needs no such change because the
    // clock is fixed.
    expected.replace("charts/LK.run2.cxf",
                     QDir::toNativeSeparators(dir.filePath(QStringLiteral("LK.run2.cxf"))).toUtf8());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("LK.run2.dat"))), expected);
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("K.dat"))).startsWith("# Lab data extracted from: "));
}

// A folder as an instrument's software leaves it: CxF3 files, a CxF2 file of spectra
// only and a file that is no CxF among good ones. The good ones are converted; each
// other one is named with why it was not read and what to export instead.
TEST_F(Batch, FilesThatAreNotReadSayWhyAndAreCountedAsNotRead)
{
    // This sample does hold Lab values, but in the CxF3 namespace, so it is refused for its
    // version and not for lacking patches.
    const QByteArray cxf3 = "<?xml version=\"1.0\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"
                            "<cc:Resources><cc:ObjectCollection><cc:Object Name=\"K 0\" Id=\"1\"><cc:ColorValues>"
                            "<cc:ColorCIELab><cc:L>95</cc:L><cc:A>0</cc:A><cc:B>1</cc:B></cc:ColorCIELab>"
                            "</cc:ColorValues></cc:Object></cc:ObjectCollection></cc:Resources></cc:CxF>\n";
    put(QStringLiteral("K.cxf"), cxfWithPatches(3));
    put(QStringLiteral("LC.cxf"), cxf3);
    put(QStringLiteral("LK.cxf"), "<c:CxF xmlns:c=\"http://colorexchangeformat.com/v2\"><c:Resources>"
                                  "<c:ReflectanceSpectrum StartWL=\"380\">0.9 0.9</c:ReflectanceSpectrum>"
                                  "</c:Resources></c:CxF>");
    put(QStringLiteral("LLK.cxf"), cxfWithPatches(2));
    put(QStringLiteral("M.cxf"), cxf3);
    put(QStringLiteral("MK.cxf"), cxfWithPatches(3));
    put(QStringLiteral("Y.cxf"), "<html><body/></html>");
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));

    const QString cxf3Why = QStringLiteral(" is a CxF3 file; only CxF version 2 is read ") + kEm
                            + QStringLiteral(" export CxF2 or CGATS");
    // The seven files add up as 2 converted, 1 skipped and 4 not read. The error lines follow the
    // order of the file names and are not sorted by group, so LLK.cxf stands between two files
    // that were not read.
    EXPECT_EQ(summary(),
              doneText(2,
                       {QStringLiteral("1 file(s) skipped: 2 patches where 3 are set."),
                        QStringLiteral("4 file(s) not read.")},
                       {QStringLiteral("LC.cxf") + cxf3Why,
                        QStringLiteral("LK.cxf holds no Lab patches (no ColorSpaceCIELab element of CxF version 2) ")
                            + kEm + QStringLiteral(" export the measurements with their Lab values as CxF2 or CGATS"),
                        QStringLiteral("LLK.cxf: expected 3 patches, found 2 ") + kEm + QStringLiteral(" skipped"),
                        QStringLiteral("M.cxf") + cxf3Why,
                        QStringLiteral("Y.cxf is not a CxF file: its root element is <html>; only CxF version 2 "
                                       "(namespace http://colorexchangeformat.com/v2) is read ")
                            + kEm + QStringLiteral(" export CxF2 or CGATS")}));
    EXPECT_EQ(seam.boxes.last().title, QStringLiteral("Done"));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name),
              QStringList({"K.dat", "MK.dat"}));
}

// Every file found lands in one group of the summary: converted, skipped for its patch
// count (one line per count found), not read, or read but not written; the groups add up
// to the files found. Endings in any letter case are found.
TEST_F(Batch, TheSummaryCountsEveryFileFoundInOneGroup)
{
    const QByteArray cxf3 = "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:ColorCIELab><cc:L>95</cc:L>"
                            "<cc:A>0</cc:A><cc:B>1</cc:B></cc:ColorCIELab></cc:CxF>";
    // The eight files cover every group with a patch count of 3: A and B are converted, C and E
    // have 2 patches, D has 5, F and G cannot be read, and H can be read but not written. That is
    // 2 + 2 + 1 + 2 + 1 = 8.
    put(QStringLiteral("A.cxf"), cxfWithPatches(3));
    put(QStringLiteral("B.Cxf"), cxfWithPatches(3));
    put(QStringLiteral("C.cxf"), cxfWithPatches(2));
    put(QStringLiteral("D.CXF"), cxfWithPatches(5));
    put(QStringLiteral("E.cxf"), cxfWithPatches(2));
    put(QStringLiteral("F.cxf"), {});
    put(QStringLiteral("G.cxf"), cxf3);
    put(QStringLiteral("H.cxf"), cxfWithPatches(3));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("H.dat")));  // the raw file cannot be written
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));

    const QString skipped = QStringLiteral(" skipped");
    const QStringList lines = summary().split(QLatin1Char('\n'));
    // Five count lines, the empty line, the heading and six error lines make 13.
    ASSERT_EQ(lines.size(), 13) << summary().toStdString();
    EXPECT_EQ(lines.mid(0, 12),
              QStringList({QStringLiteral("2 file(s) processed successfully."),
                           QStringLiteral("2 file(s) skipped: 2 patches where 3 are set."),
                           QStringLiteral("1 file(s) skipped: 5 patches where 3 are set."),
                           QStringLiteral("2 file(s) not read."),
                           QStringLiteral("1 file(s) read but not written."),
                           QString(),
                           QStringLiteral("Errors:"),
                           QStringLiteral("C.cxf: expected 3 patches, found 2 ") + kEm + skipped,
                           QStringLiteral("D.CXF: expected 3 patches, found 5 ") + kEm + skipped,
                           QStringLiteral("E.cxf: expected 3 patches, found 2 ") + kEm + skipped,
                           QStringLiteral("F.cxf: empty"),
                           QStringLiteral("G.cxf is a CxF3 file; only CxF version 2 is read ") + kEm
                               + QStringLiteral(" export CxF2 or CGATS")}));
    // Only the start is compared, because the reason after the colon is left open here.
    EXPECT_TRUE(lines[12].startsWith(
        QStringLiteral("H.cxf: cannot write %1: ").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("H.dat"))))))
        << lines[12].toStdString();
    // The raw file keeps the measurement file's name and takes the chosen ending.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name),
              QStringList({"A.dat", "B.dat"}));
    // The channel name in the raw file comes from the file name without its ending.
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("B.dat")))
                    .contains("\n# Channel: B\n"));

    // CGATS files alike: M.TXT is found, an empty file is named as empty.
    put(QStringLiteral("M.TXT"), "BEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n90 0 0\n50 0 0\n"
                                 "10 0 0\nEND_DATA\n");
    put(QStringLiteral("N.txt"), {});
    // The dialog handler from above is still installed, so three patches are expected again, which
    // matches the three data rows of M.TXT. The .cxf files in the folder do not enter this
    // summary.
    process_cxf_batch(nullptr, QStringLiteral("cgats"));
    EXPECT_EQ(summary(), doneText(1, {QStringLiteral("1 file(s) not read.")}, {QStringLiteral("N.txt: empty")}));
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("M.dat")))
                    .startsWith("# Lab data extracted from: " + QDir::toNativeSeparators(dir.filePath("M.TXT")).toUtf8()));
}

// Where the file system tells letter cases apart, K.CXF and K.cxf both make K.dat: the
// first file in the run's order writes it, the second is named and not written.
TEST_F(Batch, TwoFilesWhoseEndingsDifferOnlyInCaseDoNotShareARawFile)
{
    put(QStringLiteral("K.CXF"), cxfWithPatches(3));
    // The other b value marks this file, so the raw file's content tells which of the two was
    // written.
    put(QStringLiteral("K.cxf"), cxfWithPatches(3).replace("-1", "-2"));
    // Where case is ignored, the second put overwrote the first and a single file is left, so
    // there is no clash to test.
    if (QDir(folder).entryList(QDir::Files).size() != 2)
        GTEST_SKIP() << "the file system ignores letter case";
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    // 'C' comes before 'c' in code order, so K.CXF is converted first and K.cxf is the one
    // refused.
    EXPECT_EQ(summary(), doneText(1, {QStringLiteral("1 file(s) read but not written.")},
                                  {QStringLiteral("K.cxf: the output K.dat was already written from K.CXF in this "
                                                  "run; rename one of the two")}));
    const QByteArray raw = readBytes(dir.filePath(QStringLiteral("K.dat")));
    EXPECT_TRUE(raw.startsWith("# Lab data extracted from: "
                               + QDir::toNativeSeparators(dir.filePath(QStringLiteral("K.CXF"))).toUtf8() + "\n"));
    EXPECT_TRUE(raw.contains("\t-1.00\n")) << raw.toStdString();
    EXPECT_FALSE(raw.contains("\t-2.00\n")) << raw.toStdString();
}

TEST_F(Batch, OutputsNeverReplaceMeasurementOrSettingsFiles)
{
    const QByteArray measurement = cxfWithPatches(3);
    const QByteArray cgats = "BEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n1 2 3\n4 5 6\n7 8 9\n"
                             "END_DATA\n";
    // All three files hold three patches, so the patch count never stops them and only the check
    // of the output name can.
    put(QStringLiteral("chart.cxf"), measurement);
    put(QStringLiteral("chart.txt"), cgats);
    put(QStringLiteral("CxF_Batch_Settings.cxf"), measurement);
    const QString advice = QStringLiteral("; choose another output extension");

    // The measurement file itself.
    acceptWith(3, QStringLiteral("cxf"));
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    // Both outputs would have the name of their own source, so both are refused, each with the
    // advice to change the extension.
    EXPECT_EQ(summary(), doneText(0, {QStringLiteral("2 file(s) read but not written.")},
                                  {QStringLiteral("CxF_Batch_Settings.cxf: the output CxF_Batch_Settings.cxf would "
                                                     "replace the measurement file itself")
                                          + advice,
                                      QStringLiteral("chart.cxf: the output chart.cxf would replace the measurement "
                                                     "file itself")
                                          + advice}));

    // A measurement file of the other kind, and the settings file.
    acceptWith(3, QStringLiteral("json"));
    // Only the settings clash is looked for, since chart.json collides with nothing. The settings
    // file exists by now because accepting the dialog stored it.
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_TRUE(summary().contains(QStringLiteral("CxF_Batch_Settings.cxf: the output CxF_Batch_Settings.json would "
                                                  "replace the batch settings file")
                                   + advice));
    acceptWith(3, QStringLiteral("cxf"));
    // Now the source is chart.txt and its output would be chart.cxf, a file this run does not
    // read. It is refused all the same, and the message names the file at risk.
    process_cxf_batch(nullptr, QStringLiteral("cgats"));
    EXPECT_EQ(summary(), doneText(0, {QStringLiteral("1 file(s) read but not written.")},
                                  {QStringLiteral("chart.txt: the output chart.cxf would replace the measurement "
                                                     "file chart.cxf")
                                      + advice}));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("chart.cxf"))), measurement);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("chart.txt"))), cgats);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("CxF_Batch_Settings.cxf"))), measurement);

    // Identity, not the name: a link under the output name leads to the measurement file.
    ASSERT_TRUE(QFile::link(QStringLiteral("chart.cxf"), dir.filePath(QStringLiteral("chart.lnk"))));
    acceptWith(3, QStringLiteral("lnk"));
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_TRUE(summary().contains(QStringLiteral("chart.cxf: the output chart.lnk would replace the measurement "
                                                  "file itself")));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("chart.cxf"))), measurement);
}

TEST_F(Batch, AnEarlierRawFileUnderAMeasurementEndingIsReplaced)
{
    put(QStringLiteral("K.cxf"), cxfWithPatches(3));
    // The ending txt belongs to CGATS measurements, yet the K.txt of the first run is a raw file,
    // so the second run may replace it. The rule looks at what a file holds, not just at its
    // ending.
    acceptWith(3, QStringLiteral("txt"));
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(1, {}, {}));
    // Moves the clock from 09:07:02 to 09:08:02, so the time in the file proves that the second
    // run wrote it again.
    seam.clock = seam.clock.addSecs(60);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(1, {}, {}));
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("K.txt"))).contains("# Exported on: 05.03.2026 09:08:02\n"));
}

TEST_F(Batch, AnExtensionWithAPathSeparatorFailsEveryFile)
{
    put(QStringLiteral("a.cxf"), cxfWithPatches(3));
    put(QStringLiteral("b.cxf"), cxfWithPatches(3));
    // Both kinds of slash are refused on every platform. The NUL is appended as a QChar to make it
    // part of the string.
    for (const QString& ext : {QStringLiteral("x/y"), QStringLiteral("x\\y"), QStringLiteral("x") + QChar(0)}) {
        acceptWith(3, ext);
        process_cxf_batch(nullptr, QStringLiteral("cxf"));
        // The message shows a NUL as a backslash and a zero, so the expected text needs the same
        // replacement.
        const QString shown = QString(ext).replace(QChar(0), QStringLiteral("\\0"));
        const QString why = QStringLiteral(": invalid output extension '%1': it must not contain a path separator or a "
                                           "NUL character")
                                .arg(shown);
        EXPECT_EQ(summary(), doneText(0, {QStringLiteral("2 file(s) read but not written.")},
                                      {QStringLiteral("a.cxf") + why, QStringLiteral("b.cxf") + why}));
    }
    // Folders are listed too, so a folder "x" made from the extension would show up. Sorting puts
    // the capital C first, whatever order entryList used.
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({"CxF_Batch_Settings.json", "a.cxf", "b.cxf"}));
}

}  // namespace
