// A file the user picks and the program refuses, or a choice the user cancels, changes
// nothing: the quad file written next (and its log) is byte for byte the one written before
// the choice, and the window shows what it showed. Every file and folder the window asks
// for is tried, in the states that carry most: the start, a linearization in force, one
// switched off, and a quad file on view.
#include "next_quad.h"
#include "screens.h"
#include "user_input.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

class RefusedFiles : public NextQuad {
protected:
    // Picks "linearization" in the Correction box with `file` chosen (empty: cancelled).
    void chooseLinearization(MainWindow& w, const QString& file)
    {
        dlg.open = file.isEmpty() ? QStringList{} : QStringList{file};
        choose(w.CorrectionBox, "linearization");
        dlg.open.clear();
    }

    // A CGATS measurement file, which is not a linearization file until converted.
    QString cgatsFile()
    {
        const QString path = at("lin/measured.txt");
        writeFile(path, readAll(QStringLiteral(TONVERA_TEST_DATA "/measure/lower.txt")));
        return path;
    }
};

// ---- the linearization

// A refused linearization file, or a cancelled choice, leaves the correction, its box, the
// file in the Files area, the linearized curves and the next quad file as they were: on a
// fresh start, after a file loaded and the Correction set back to "none", and with the
// correction on.
TEST_F(RefusedFiles, ARefusedLinearizationChangesNothing)
{
    const QString shipped = at("lin/R2880-gray8-linear.dat");
    const struct {
        const char* name;
        std::function<void(MainWindow&)> before;
        const char* correction;  // the correction in force, before and after
        const char* file;        // the file the Files area names
    } states[] = {
        {"fresh start", [](MainWindow&) {}, "none", "n.a."},
        {"loaded, then \"none\"",
         [&](MainWindow& w) {
             chooseLinearization(w, shipped);
             choose(w.CorrectionBox, "none");
         },
         "none", "n.a."},
        {"loaded, then \"none\" and the black point changed",
         [&](MainWindow& w) {
             chooseLinearization(w, shipped);
             choose(w.CorrectionBox, "none");
             w.ELmin->setValue(w.L_min + 2);
         },
         "none", "n.a."},
        {"loaded and on", [&](MainWindow& w) { chooseLinearization(w, shipped); }, "linearize",
         "lin/R2880-gray8-linear.dat"},
    };
    for (const auto& s : states) {
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (refused ? ", refused" : ", cancelled"));
            MainWindow w;
            s.before(w);
            ASSERT_FALSE(panel(w).contains("ERROR")) << panel(w).toStdString();
            ASSERT_EQ(w.correction, s.correction);
            const QString file = refused ? cgatsFile() : QString();
            const qsizetype said = panel(w).size();
            expectNextQuadUnchanged(w, [&] { chooseLinearization(w, file); });
            EXPECT_EQ(w.correction.toStdString(), s.correction);
            EXPECT_EQ(w.CorrectionBox->currentText().toStdString(),
                      s.correction == std::string("none") ? "none" : "linearization");
            EXPECT_EQ(w.LinearizationFile->text(), QDir::toNativeSeparators(QString::fromUtf8(s.file)));
            const QString added = panel(w).mid(said);
            if (refused) {
                EXPECT_EQ(added.count("ERROR:"), 1) << added.toStdString();
                EXPECT_TRUE(added.contains("It looks like a CGATS measurement file")) << added.toStdString();
            } else {
                EXPECT_FALSE(added.contains("ERROR")) << added.toStdString();
            }
            if (refused && &s == &states[1]) {
                w.show();
                saveGrab(w.FilesArea, "refused_linearization_files");
                saveGrab(w.InputArea, "refused_linearization_settings");
            }
        }
    }
}

// ---- every other file and folder the window asks for

TEST_F(RefusedFiles, AnyOtherRefusedOrCancelledChoiceLeavesTheNextQuadAsItWas)
{
    writeFile(at("set/broken.set"), "{ \"format\": ");
    writeFile(at("quad/broken.quad"), "not a quad file\n");
    writeFile(at("charts/broken.cxf"), "<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/v2\">");
    writeFile(at("charts/broken.txt"), "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\n");
    // A folder whose first raw file is sound and whose second is not.
    writeFile(at("bad-raw/K.dat"), readAll(at("raw/K.dat")));
    writeFile(at("bad-raw/LK.dat"), "# Begin data\n0\tninety\t0\t0\n");
    QDir().mkpath(at("empty"));
    const QString shipped = at("lin/R2880-gray8-linear.dat");

    // A program dialog answered as the user does: OK or Cancel.
    const auto answer = [](QDialogButtonBox::StandardButton button) {
        return [button](QDialog& d) {
            d.findChild<QDialogButtonBox*>()->button(button)->click();
            return d.result();
        };
    };
    const auto click = [](MainWindow& w, const char* name) { w.findChild<QPushButton*>(QLatin1String(name))->click(); };
    const struct {
        const char* name;
        std::function<void(MainWindow&)> choose;
        // What the refusal says, in the panel or in the summary box; empty for a cancel,
        // which says nothing.
        const char* said;
    } choices[] = {
        {"Load: a broken preset",
         [&](MainWindow& w) {
             dlg.open = {at("set/broken.set")};
             w.LoadPresetsButton->click();
         }, "not valid JSON"},
        {"Load: cancelled", [](MainWindow& w) { w.LoadPresetsButton->click(); }, ""},
        {"mode: a broken preset",
         [&](MainWindow& w) {
             dlg.open = {at("set/broken.set")};
             choose(w.selectModeBox, "Digital Negative");
         }, "not valid JSON"},
        {"mode: cancelled", [](MainWindow& w) { choose(w.selectModeBox, "Digital Negative"); }, ""},
        {"Load Calibration: a calibration of the other mode",
         [&](MainWindow& w) {
             dlg.open = {at("cal/R2880-gray8-negative.cal")};
             w.SelectCalibrationButton->click();
         }, "cannot be loaded"},
        {"Load Calibration: cancelled", [](MainWindow& w) { w.SelectCalibrationButton->click(); }, ""},
        {"View Quad: a broken quad file",
         [&](MainWindow& w) {
             dlg.open = {at("quad/broken.quad")};
             click(w, "LoadQuadButton");
         }, "ERROR:"},
        {"View Quad: cancelled", [&](MainWindow& w) { click(w, "LoadQuadButton"); }, ""},
        {"Correction: a CGATS file", [&](MainWindow& w) { chooseLinearization(w, cgatsFile()); }, "It looks like a CGATS measurement file"},
        {"Correction: cancelled", [&](MainWindow& w) { chooseLinearization(w, {}); }, ""},
        {"Get CxF Data: a broken file",
         [&](MainWindow& w) {
             dlg.dirs = {at("charts")};
             dlg.onExec = answer(QDialogButtonBox::Ok);
             click(w, "CxFButton");
         }, "1 file(s) not read."},
        {"Get CxF Data: settings cancelled",
         [&](MainWindow& w) {
             dlg.dirs = {at("charts")};
             click(w, "CxFButton");
         }, ""},
        {"Get CGATS Data: a broken file",
         [&](MainWindow& w) {
             dlg.dirs = {at("charts")};
             dlg.onExec = answer(QDialogButtonBox::Ok);
             click(w, "CGATSButton");
         }, "1 file(s) not read."},
        {"Get CGATS Data: cancelled", [&](MainWindow& w) { click(w, "CGATSButton"); }, ""},
        {"Calibrate: a folder without raw files",
         [&](MainWindow& w) {
             dlg.dirs = {at("empty")};
             click(w, "FitInk");
         }, "No raw lightness file"},
        {"Calibrate: a broken raw file",
         [&](MainWindow& w) {
             dlg.dirs = {at("bad-raw")};
             click(w, "FitInk");
         }, "ERROR:"},
        {"Calibrate: saving cancelled",
         [&](MainWindow& w) {
             dlg.dirs = {at("raw")};
             click(w, "FitInk");
         }, ""},
        {"Calibrate: cancelled", [&](MainWindow& w) { click(w, "FitInk"); }, ""},
        {"Calibration error: a broken raw file",
         [&](MainWindow& w) {
             dlg.dirs = {at("bad-raw")};
             w.CalibrationError->click();
         }, "ERROR:"},
        {"Calibration error: cancelled", [](MainWindow& w) { w.CalibrationError->click(); }, ""},
        {"Save preset: cancelled", [](MainWindow& w) { w.SavePresetsButton->click(); }, ""},
        {"Make GO Quad: cancelled", [&](MainWindow& w) { click(w, "GOQuadButton"); }, ""},
        {"Make GO Quad: saving cancelled",
         [&](MainWindow& w) {
             dlg.onExec = answer(QDialogButtonBox::Ok);
             click(w, "GOQuadButton");
         }, ""},
    };
    const struct {
        const char* name;
        std::function<void(MainWindow&)> reach;
    } states[] = {
        {"start", [](MainWindow&) {}},
        {"linearized",
         [&](MainWindow& w) {
             chooseLinearization(w, shipped);
             w.ELmin->setValue(w.L_min + 2);
         }},
        {"linearization off",
         [&](MainWindow& w) {
             chooseLinearization(w, shipped);
             choose(w.CorrectionBox, "none");
             w.ELmin->setValue(w.L_min + 2);
         }},
        {"quad on view",
         [&](MainWindow& w) {
             chooseLinearization(w, shipped);
             dlg.open = {at("quad/R2880-gray8-sample.quad")};
             click(w, "LoadQuadButton");
             ASSERT_TRUE(w.plotquad);
         }},
    };
    for (const auto& s : states) {
        for (const auto& c : choices) {
            SCOPED_TRACE(std::string(s.name) + " / " + c.name);
            MainWindow w;
            s.reach(w);
            ASSERT_FALSE(panel(w).contains("ERROR")) << panel(w).toStdString();
            const qsizetype before = panel(w).size();
            dlg.infos.clear();
            expectNextQuadUnchanged(w, [&] {
                c.choose(w);
                dlg.open.clear();
                dlg.dirs.clear();
                dlg.onExec = nullptr;
            });
            const QString said = panel(w).mid(before) + dlg.infos.join('\n');
            if (*c.said)
                EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
            else
                EXPECT_FALSE(said.contains("ERROR")) << said.toStdString();
        }
    }
}

} // namespace
