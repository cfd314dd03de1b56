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

QByteArray cxfWithPatches(int n)
{
    QByteArray patches;
    for (int i = 0; i < n; ++i)
        patches += "<c:ColorSpaceCIELab><c:L>" + QByteArray::number(90 - 10 * i) + "</c:L><c:A>0.5</c:A><c:B>-1"
                   "</c:B></c:ColorSpaceCIELab>";
    return "<c:CxF xmlns:c=\"http://colorexchangeformat.com/v2\">" + patches + "</c:CxF>";
}

const QString kEm = QStringLiteral("\u2014");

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
        seam.onExec = [edit](QDialog& d) {
            edit(dynamic_cast<BatchSettingsDialog&>(d));
            return int(QDialog::Accepted);
        };
    }
    void acceptWith(int patches, const QString& extension = QStringLiteral("dat"))
    {
        acceptWith([=](BatchSettingsDialog& d) {
            d.no_patches->setValue(patches);
            d.extension->setText(extension);
        });
    }
    void put(const QString& name, const QByteArray& content) { writeBytes(dir.filePath(name), content); }
    QString summary() const
    {
        return seam.boxes.isEmpty() ? QString() : seam.boxes.last().text;
    }
    QString doneText(int ok, const QStringList& errors, int notRead = 0) const
    {
        QString s = QStringLiteral("%1 file(s) processed successfully.").arg(ok);
        if (notRead > 0)
            s += QStringLiteral("\n%1 file(s) not read.").arg(notRead);
        if (!errors.isEmpty())
            s += QStringLiteral("\n\nErrors:\n") + errors.join(QLatin1Char('\n'));
        return s;
    }
};

TEST_F(Batch, UnknownTypeShowsOnlyTheErrorBox)
{
    process_cxf_batch(nullptr, QStringLiteral("Spectro"));
    ASSERT_EQ(seam.kinds(), QStringList({"warning:Error"}));
    EXPECT_EQ(seam.boxes[0].text, QStringLiteral("Unknown spectro_type 'spectro'. Expected one of: ['cxf', 'cgats']"));
}

TEST_F(Batch, TypeIsFoldedAndACancelledFolderWritesNothing)
{
    seam.folder.clear();
    process_cxf_batch(nullptr, QStringLiteral("CGATS"));
    process_cxf_batch(nullptr);
#if defined(Q_OS_MACOS)
    ASSERT_EQ(seam.boxes.size(), 4);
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
    seam.onExec = [](QDialog&) { return int(QDialog::Rejected); };
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(seam.execCount, 1);
    EXPECT_EQ(seam.kinds().filter(QStringLiteral("information:")).filter(QStringLiteral("Done")), QStringList());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"K.cxf"}));
}

TEST_F(Batch, SettingsAreSavedExactlyAndReadBack)
{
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
        EXPECT_TRUE(readBytes(settingsPath).startsWith("{\n  \"Printer\": \"\",\n"));
    }
}

TEST_F(Batch, ASettingsFileThatCannotBeWrittenWarnsAndTheRunGoesOn)
{
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("CxF_Batch_Settings.json")));
    put(QStringLiteral("K.cxf"), cxfWithPatches(3));
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    ASSERT_EQ(seam.kinds().mid(seam.kinds().size() - 2),
              QStringList({"warning:Warning", "information:Done"}));
    EXPECT_TRUE(seam.boxes[seam.boxes.size() - 2].text.startsWith(QStringLiteral("Settings could not be saved.\n")));
    EXPECT_EQ(summary(), doneText(1, {}));
}

TEST_F(Batch, FilesGoInCodePointOrderAndCountsMustMatch)
{
    for (const char* name : {"b.cxf", "A.cxf", "chart2.cxf", "chart10.cxf", "X.CXF", ".dot.cxf", "notes.txt"})
        put(QString::fromLatin1(name), cxfWithPatches(3));
    acceptWith(5);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    QStringList errors;
    for (const char* name : {".dot.cxf", "A.cxf", "b.cxf", "chart10.cxf", "chart2.cxf"})
        errors.append(QString::fromLatin1(name) + QStringLiteral(": expected 5 patches, found 3 ") + kEm
                      + QStringLiteral(" skipped"));
    EXPECT_EQ(summary(), doneText(0, errors));
    EXPECT_EQ(seam.boxes.last().title, QStringLiteral("Done"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden).isEmpty());

    seam.boxes.clear();
    acceptWith(150);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary().count(QStringLiteral(": expected 150 patches, found 3 ")), 5);

    seam.boxes.clear();
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(5, {}));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".dot.dat", "A.dat", "b.dat", "chart10.dat", "chart2.dat"}));
}

#if defined(Q_OS_UNIX)
// A name that is not valid in the file system's encoding cannot be opened through a text
// path; the summary names it in its place instead of dropping it.
TEST_F(Batch, AFileWhoseNameIsNotValidTextIsNamedInTheSummary)
{
    put(QStringLiteral("A.cxf"), cxfWithPatches(3));
    put(QStringLiteral("Z.cxf"), cxfWithPatches(3));
    const QByteArray raw = QFile::encodeName(folder) + "/K\xff.cxf";
    const QByteArray notMatching = QFile::encodeName(folder) + "/K\xff.txt";
    for (const QByteArray& name : {raw, notMatching}) {
        FILE* f = std::fopen(name.constData(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    acceptWith(3);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(2, {QStringLiteral("K\uFFFD.cxf: the file name is not valid in the file system's "
                                                     "encoding ")
                                      + kEm + QStringLiteral(" skipped")},
                                  1));
}
#endif

TEST_F(Batch, WritesTheRawFileAndListsFailuresAfterTheSuccesses)
{
    QFile::copy(kData + QStringLiteral("/prefixed.cxf"), dir.filePath(QStringLiteral("LK.run2.cxf")));
    put(QStringLiteral("K.cxf"), cxfWithPatches(3));
    put(QStringLiteral("broken.cxf"), "<c:CxF");
    put(QStringLiteral("K.dat"), "an earlier raw file");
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
    EXPECT_EQ(text.count(QLatin1Char('\n')), 4);

    QByteArray expected = readBytes(kData + QStringLiteral("/prefixed_expected.dat"));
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
    EXPECT_EQ(summary(),
              doneText(2,
                       {QStringLiteral("LC.cxf") + cxf3Why,
                        QStringLiteral("LK.cxf holds no Lab patches (no ColorSpaceCIELab element of CxF version 2) ")
                            + kEm + QStringLiteral(" export the measurements with their Lab values as CxF2 or CGATS"),
                        QStringLiteral("LLK.cxf: expected 3 patches, found 2 ") + kEm + QStringLiteral(" skipped"),
                        QStringLiteral("M.cxf") + cxf3Why,
                        QStringLiteral("Y.cxf is not a CxF file: its root element is <html>; only CxF version 2 "
                                       "(namespace http://colorexchangeformat.com/v2) is read ")
                            + kEm + QStringLiteral(" export CxF2 or CGATS")},
                       4));
    EXPECT_EQ(seam.boxes.last().title, QStringLiteral("Done"));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name),
              QStringList({"K.dat", "MK.dat"}));
}

TEST_F(Batch, OutputsNeverReplaceMeasurementOrSettingsFiles)
{
    const QByteArray measurement = cxfWithPatches(3);
    const QByteArray cgats = "BEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n1 2 3\n4 5 6\n7 8 9\n"
                             "END_DATA\n";
    put(QStringLiteral("chart.cxf"), measurement);
    put(QStringLiteral("chart.txt"), cgats);
    put(QStringLiteral("CxF_Batch_Settings.cxf"), measurement);
    const QString advice = QStringLiteral("; choose another output extension");

    // The measurement file itself.
    acceptWith(3, QStringLiteral("cxf"));
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(0, {QStringLiteral("CxF_Batch_Settings.cxf: the output CxF_Batch_Settings.cxf would "
                                                     "replace the measurement file itself")
                                          + advice,
                                      QStringLiteral("chart.cxf: the output chart.cxf would replace the measurement "
                                                     "file itself")
                                          + advice}));

    // A measurement file of the other kind, and the settings file.
    acceptWith(3, QStringLiteral("json"));
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_TRUE(summary().contains(QStringLiteral("CxF_Batch_Settings.cxf: the output CxF_Batch_Settings.json would "
                                                  "replace the batch settings file")
                                   + advice));
    acceptWith(3, QStringLiteral("cxf"));
    process_cxf_batch(nullptr, QStringLiteral("cgats"));
    EXPECT_EQ(summary(), doneText(0, {QStringLiteral("chart.txt: the output chart.cxf would replace the measurement "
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
    acceptWith(3, QStringLiteral("txt"));
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(1, {}));
    seam.clock = seam.clock.addSecs(60);
    process_cxf_batch(nullptr, QStringLiteral("cxf"));
    EXPECT_EQ(summary(), doneText(1, {}));
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("K.txt"))).contains("# Exported on: 05.03.2026 09:08:02\n"));
}

TEST_F(Batch, AnExtensionWithAPathSeparatorFailsEveryFile)
{
    put(QStringLiteral("a.cxf"), cxfWithPatches(3));
    put(QStringLiteral("b.cxf"), cxfWithPatches(3));
    for (const QString& ext : {QStringLiteral("x/y"), QStringLiteral("x\\y"), QStringLiteral("x") + QChar(0)}) {
        acceptWith(3, ext);
        process_cxf_batch(nullptr, QStringLiteral("cxf"));
        const QString shown = QString(ext).replace(QChar(0), QStringLiteral("\\0"));
        const QString why = QStringLiteral(": invalid output extension '%1': it must not contain a path separator or a "
                                           "NUL character")
                                .arg(shown);
        EXPECT_EQ(summary(), doneText(0, {QStringLiteral("a.cxf") + why, QStringLiteral("b.cxf") + why}));
    }
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({"CxF_Batch_Settings.json", "a.cxf", "b.cxf"}));
}

}  // namespace
