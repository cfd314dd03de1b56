// From a folder of measurement files to a calibration, the way a printmaker goes: "Get CxF
// Data" over the folder, the batch settings typed into the dialog and accepted, the
// summary, then "Calibrate" on the same folder.
#include "Dialogs.h"
#include "MainWindow.h"
#include "formats.h"
#include "inkfit.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <functional>

namespace {

struct ImportDialogs : Dialogs {
    QString folder, saveAs;
    QList<std::pair<QString, QString>> infos;  // title, text
    QStringList warnings;
    std::function<void(QDialog&)> onExec;
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return folder; }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return saveAs;
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveAs; }
    void information(QWidget*, const QString& title, const QString& text) override { infos.append({title, text}); }
    void warning(QWidget*, const QString& title, const QString& text) override { warnings << title + ": " + text; }
    int exec(QDialog& d) override
    {
        d.show();
        onExec(d);
        d.hide();
        return d.result();
    }
    QDateTime now() override { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The record lines of a raw lightness file.
QList<QByteArray> records(const QByteArray& raw)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : raw.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            lines << line;
    return lines;
}

// A CxF2 file of the patches of a shipped raw lightness file, as measuring software writes it.
QByteArray cxf2Of(const QByteArray& raw)
{
    QByteArray objects;
    int id = 0;
    for (const QByteArray& line : records(raw)) {
        const QList<QByteArray> f = line.split('\t');
        objects += "   <cc:Object ObjectType=\"Target\" Id=\"" + QByteArray::number(++id)
                   + "\"><cc:ColorValues><cc:ColorSpaceCIELab ColorSpecification=\"D50_2\"><cc:L>" + f[1]
                   + "</cc:L><cc:A>" + f[2] + "</cc:A><cc:B>" + f[3]
                   + "</cc:B></cc:ColorSpaceCIELab></cc:ColorValues></cc:Object>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/v2\">\n"
           " <cc:Resources><cc:ObjectCollection>\n"
           + objects + " </cc:ObjectCollection></cc:Resources>\n</cc:CxF>\n";
}

using MeasureImport = WindowWithDialogs<ImportDialogs>;

TEST_F(MeasureImport, AFolderWithACxf3FileGivesTheRawFilesOfTheOthersAndACalibration)
{
    const QString shippedRaw = QStringLiteral(TONVERA_RESOURCES_DIR "/raw/");
    QDir().mkpath(dir.filePath("charts"));
    const QString charts = dir.filePath("charts");
    for (const char* channel : {"K", "LK", "LLK"})
        writeFile(QDir(charts).filePath(QLatin1String(channel) + ".cxf"), cxf2Of(readAll(shippedRaw + channel + ".dat")));
    writeFile(QDir(charts).filePath("C.cxf"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources><cc:ObjectCollection>"
              "<cc:Object ObjectType=\"Target\" Name=\"C 0\" Id=\"1\"><cc:ColorValues><cc:ColorCIELab>"
              "<cc:L>96.3</cc:L><cc:A>0.3</cc:A><cc:B>-2.0</cc:B></cc:ColorCIELab></cc:ColorValues></cc:Object>"
              "</cc:ObjectCollection></cc:Resources></cc:CxF>\n");

    MainWindow w;
    w.show();
    dlg.folder = charts;
    dlg.onExec = [](QDialog& d) {
        // The number of patches typed over the default, then OK.
        QSpinBox* patches = d.findChild<QSpinBox*>();
        ASSERT_TRUE(patches);
        patches->setFocus();
        patches->selectAll();
        QTest::keyClicks(patches, "21");
        saveGrab(&d, "measure_import_settings");
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    w.findChild<QPushButton*>("CxFButton")->click();

    ASSERT_EQ(dlg.infos.size(), 1);
    EXPECT_EQ(dlg.infos[0].first, "Done");
    EXPECT_EQ(dlg.infos[0].second, QStringLiteral("3 file(s) processed successfully.\n1 file(s) not read.\n\nErrors:\n"
                                                  "C.cxf is a CxF3 file; only CxF version 2 is read \u2014 export "
                                                  "CxF2 or CGATS"));
    QMessageBox summary(QMessageBox::Information, dlg.infos[0].first, dlg.infos[0].second, QMessageBox::Ok, &w);
    summary.show();
    saveGrab(&summary, "measure_import_summary");
    summary.hide();
    EXPECT_TRUE(dlg.warnings.isEmpty()) << dlg.warnings.join('\n').toStdString();
    // The patches of the raw files are those the measurements were made from.
    for (const char* channel : {"K", "LK", "LLK"})
        EXPECT_EQ(records(readAll(QDir(charts).filePath(QLatin1String(channel) + ".dat"))),
                  records(readAll(shippedRaw + channel + ".dat")))
            << channel;
    EXPECT_FALSE(QFile::exists(QDir(charts).filePath("C.dat")));

    dlg.infos.clear();
    dlg.saveAs = dir.filePath("cal/charts.cal");
    w.findChild<QPushButton*>("FitInk")->click();
    ASSERT_EQ(dlg.infos.size(), 1);
    EXPECT_EQ(dlg.infos[0].first, "Calibration");
    EXPECT_TRUE(QFile::exists(dlg.saveAs));
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        QStringLiteral("The calibration file \"%1\" has been written.").arg(dlg.saveAs)))
        << w.messageBox->toPlainText().toStdString();
    EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR:"));
}

// A CxF2 file of `n` patches from paper white down to a deep black.
QByteArray cxf2Ramp(int n)
{
    QByteArray raw;
    for (int i = 0; i < n; ++i)
        raw += "0\t" + QByteArray::number(96.0 - 78.0 * i / (n - 1), 'f', 2) + "\t0.30\t-1.50\n";
    return cxf2Of(raw);
}

// A folder as a printmaker brings it: one chart of the default 101 patches, seven of 21
// patches (one with its ending in capitals, as software on other systems writes it) and a
// CxF3 file. The summary counts every file found in one group, and a second run over the
// same folder with 21 patches converts the seven.
TEST_F(MeasureImport, TheSummaryCountsFilesReadSkippedForTheirPatchCountAndNotRead)
{
    const QString shippedRaw = QStringLiteral(TONVERA_RESOURCES_DIR "/raw/");
    QDir().mkpath(dir.filePath("charts"));
    const QDir charts(dir.filePath("charts"));
    for (const char* channel : {"C", "LC", "LK", "LLK", "LM", "M", "Y"})
        writeFile(charts.filePath(QLatin1String(channel) + ".cxf"), cxf2Of(readAll(shippedRaw + channel + ".dat")));
    QFile::rename(charts.filePath("LK.cxf"), charts.filePath("LK.CXF"));
    writeFile(charts.filePath("K.cxf"), cxf2Ramp(101));
    writeFile(charts.filePath("PK.cxf"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:Resources><cc:ObjectCollection>"
              "<cc:Object ObjectType=\"Target\" Name=\"PK 0\" Id=\"1\"><cc:ColorValues><cc:ColorCIELab>"
              "<cc:L>96.3</cc:L><cc:A>0.3</cc:A><cc:B>-2.0</cc:B></cc:ColorCIELab></cc:ColorValues></cc:Object>"
              "</cc:ObjectCollection></cc:Resources></cc:CxF>\n");

    MainWindow w;
    w.show();
    dlg.folder = charts.path();
    QString typed;  // the number of patches typed over the one shown; none keeps it
    dlg.onExec = [&typed](QDialog& d) {
        if (!typed.isEmpty()) {
            QSpinBox* patches = d.findChild<QSpinBox*>();
            ASSERT_TRUE(patches);
            patches->setFocus();
            patches->selectAll();
            QTest::keyClicks(patches, typed);
        }
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    const QString cxf3 = QStringLiteral("PK.cxf is a CxF3 file; only CxF version 2 is read \u2014 export CxF2 or CGATS");
    const auto skipped = [](const char* name, int set, int found) {
        return QStringLiteral("%1: expected %2 patches, found %3 \u2014 skipped").arg(QLatin1String(name)).arg(set).arg(found);
    };

    w.findChild<QPushButton*>("CxFButton")->click();
    ASSERT_EQ(dlg.infos.size(), 1);
    EXPECT_EQ(dlg.infos[0].first, "Done");
    QStringList lines{QStringLiteral("1 file(s) processed successfully."),
                      QStringLiteral("7 file(s) skipped: 21 patches where 101 are set."),
                      QStringLiteral("1 file(s) not read."), QString(), QStringLiteral("Errors:")};
    for (const char* name : {"C.cxf", "LC.cxf", "LK.CXF", "LLK.cxf", "LM.cxf", "M.cxf"})
        lines << skipped(name, 101, 21);
    lines << cxf3 << skipped("Y.cxf", 101, 21);
    EXPECT_EQ(dlg.infos[0].second, lines.join('\n'));
    QMessageBox summary(QMessageBox::Information, dlg.infos[0].first, dlg.infos[0].second, QMessageBox::Ok, &w);
    summary.show();
    saveGrab(&summary, "measure_import_summary_groups");
    summary.hide();
    EXPECT_EQ(charts.entryList({"*.dat"}, QDir::Files, QDir::Name), QStringList({"K.dat"}));

    dlg.infos.clear();
    typed = QStringLiteral("21");
    w.findChild<QPushButton*>("CxFButton")->click();
    ASSERT_EQ(dlg.infos.size(), 1);
    EXPECT_EQ(dlg.infos[0].second, QStringLiteral("7 file(s) processed successfully.\n"
                                                  "1 file(s) skipped: 101 patches where 21 are set.\n"
                                                  "1 file(s) not read.\n\nErrors:\n")
                                       + skipped("K.cxf", 21, 101) + QLatin1Char('\n') + cxf3);
    EXPECT_TRUE(dlg.warnings.isEmpty()) << dlg.warnings.join('\n').toStdString();
    // The chart with its ending in capitals gives LK.dat with the patches it was made from.
    EXPECT_EQ(records(readAll(charts.filePath("LK.dat"))), records(readAll(shippedRaw + "LK.dat")));
    EXPECT_EQ(charts.entryList({"*.dat"}, QDir::Files, QDir::Name),
              QStringList({"C.dat", "K.dat", "LC.dat", "LK.dat", "LLK.dat", "LM.dat", "M.dat", "Y.dat"}));
}

// The sample measurements that come with the program, in either folder, as a newcomer
// imports them: the folder's own batch settings fill the dialog, "OK" converts all eight
// inks, and "Calibrate" on the folder fits the shipped calibration again. Its models print
// within 0.5 % of the L* scale of the shipped ones at every ink amount: 0.11 L* at most
// (LK's), the noise of a second measurement. Both folders hold the same measurement.
TEST_F(MeasureImport, TheSampleFoldersGiveTheShippedCalibrationAgain)
{
    const struct {
        const char* button;
        const char* folder;
        const char* ending;
    } cases[] = {
        {"CxFButton", "measurements/sample-cxf", ".cxf"},
        {"CGATSButton", "measurements/sample-cgats", ".txt"},
    };
    const QStringList inks{"C", "K", "LC", "LK", "LLK", "LM", "M", "Y"};
    MainWindow w;
    w.show();
    const tvfile::Calibration shipped =
        tvfile::parseCalibration(readAll(dir.filePath("cal/R2880-gray8.cal")), "R2880-gray8.cal", w);
    QList<QByteArray> fittedFiles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QDir folder(dir.filePath(QLatin1String(c.folder)));
        QStringList measurements;
        for (const QString& ink : inks)
            measurements << ink + QLatin1String(c.ending);
        ASSERT_EQ(folder.entryList({QStringLiteral("*") + QLatin1String(c.ending)}, QDir::Files, QDir::Name), measurements);
        dlg.folder = folder.path();
        dlg.infos.clear();
        QStringList shown;  // the number of patches, then every line edit's text
        dlg.onExec = [&shown](QDialog& d) {
            shown << d.findChild<QSpinBox*>()->text();
            for (QLineEdit* field : d.findChildren<QLineEdit*>())
                shown << field->text();
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        };
        w.findChild<QPushButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(shown.value(0), "21") << shown.join('|').toStdString();
        for (const char* text : {"R2880", "Gray8 carbon (invented)", "Baryta Gloss 310", "i1Pro 2 (M1)", "dat"})
            EXPECT_TRUE(shown.contains(QLatin1String(text))) << text << ": " << shown.join('|').toStdString();
        ASSERT_EQ(dlg.infos.size(), 1);
        EXPECT_EQ(dlg.infos[0], (std::pair<QString, QString>("Done", "8 file(s) processed successfully.")));
        EXPECT_TRUE(dlg.warnings.isEmpty()) << dlg.warnings.join('\n').toStdString();
        // Each raw file holds the ramp of its ink as shipped, measured once more: the same
        // ink amounts, the lightness within a few tenths.
        for (const QString& ink : inks) {
            const QList<QByteArray> made = records(readAll(folder.filePath(ink + ".dat")));
            const QList<QByteArray> ramp = records(readAll(dir.filePath("raw/" + ink + ".dat")));
            ASSERT_EQ(made.size(), 21) << ink.toStdString();
            ASSERT_EQ(ramp.size(), 21);
            double largest = 0;
            for (qsizetype i = 0; i < 21; ++i) {
                const QList<QByteArray> m = made[i].split('\t'), r = ramp[i].split('\t');
                EXPECT_EQ(m[0], r[0]) << ink.toStdString();
                largest = std::max(largest, std::abs(m[1].toDouble() - r[1].toDouble()));
            }
            EXPECT_GT(largest, 0.0) << ink.toStdString() << ": no noise of a measurement";
            EXPECT_LT(largest, 0.4) << ink.toStdString();
        }

        dlg.infos.clear();
        dlg.saveAs = dir.filePath(QStringLiteral("cal/%1.cal").arg(QFileInfo(c.folder).fileName()));
        w.findChild<QPushButton*>("FitInk")->click();
        ASSERT_TRUE(QFile::exists(dlg.saveAs)) << w.messageBox->toPlainText().toStdString();
        fittedFiles << readAll(dlg.saveAs);
        const tvfile::Calibration fitted = tvfile::parseCalibration(fittedFiles.last(), dlg.saveAs, w);
        EXPECT_EQ(fitted.paperName, shipped.paperName);
        EXPECT_EQ(fitted.inkName, shipped.inkName);
        EXPECT_NEAR(*fitted.L_pap, *shipped.L_pap, 0.5);
        ASSERT_EQ(fitted.channels.size(), 8u);
        // The largest difference in L* between the fitted and the shipped model, 0 to 100 % ink.
        const auto apart = [&](const std::array<double, 3>& was, const std::array<double, 3>& now) {
            double worst = 0;
            for (int a = 0; a <= 100; ++a)
                worst = std::max(worst, std::abs(inkfit::positiveL(a, now[0], now[1], now[2], *fitted.L_pap) -
                                                 inkfit::positiveL(a, was[0], was[1], was[2], *shipped.L_pap)));
            return worst;
        };
        double worst = 0;
        for (const auto& [index, model] : shipped.channels) {
            const double d = apart(*model.positive, *fitted.channels.at(index).positive);
            EXPECT_LT(d, 0.5) << w.allChannelNames[index].toStdString();
            worst = std::max(worst, d);
        }
        EXPECT_NEAR(worst, 0.11, 0.005);
        EXPECT_LT(apart({*shipped.s_G, *shipped.n_G, *shipped.L_inf_G}, {*fitted.s_G, *fitted.n_G, *fitted.L_inf_G}),
                  0.5);
    }
    ASSERT_EQ(fittedFiles.size(), 2);
    EXPECT_EQ(fittedFiles[0], fittedFiles[1]);
}

}  // namespace
