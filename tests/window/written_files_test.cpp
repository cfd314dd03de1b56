// What the window writes is what it shows, or nothing: no quad from curves that a failed
// recomputation left, linearized curves that belong to the current curves, a viewed quad
// file that is never taken for the program's curves, save names that keep their kind's
// ending and never replace a file unasked (asked once, the log beside a quad file with it),
// the gloss-optimizer quad on the gloss channel, and a close button that asks like "Exit".
#include "Dialogs.h"
#include "InputDialogGO.h"
#include "MainWindow.h"
#include "reader.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// File choosers answer from queues (an empty queue cancels); the save chooser records the
// ending it was given and answers like a chooser that cannot add it; questions and program
// dialogs answer from their own queues (empty: No). The gloss-optimizer dialog records the
// channel it proposes and is answered with its own OK button.
struct ScriptedDialogs : Dialogs {
    QStringList open, save, dirs, suffixes, questions, execs, proposedGO;
    QList<QMessageBox::StandardButton> answers;
    QList<int> execAnswers;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return open.isEmpty() ? QString() : open.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&,
                            const QString& defaultSuffix) override
    {
        suffixes << defaultSuffix;
        return save.isEmpty() ? QString() : save.takeFirst();
    }
    // Asked without an ending: the same answers, and no ending recorded.
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return getSaveFileName(parent, caption, dir, filter, QString());
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override
    {
        return dirs.isEmpty() ? QString() : dirs.takeFirst();
    }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        questions << text;
        return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    }
    int exec(QDialog& d) override
    {
        execs << d.windowTitle();
        if (auto* go = qobject_cast<InputDialog_GO*>(&d)) {
            proposedGO << go->first_input->currentText();
            go->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return go->result();
        }
        return execAnswers.isEmpty() ? int(QMessageBox::No) : execAnswers.takeFirst();
    }
    QDateTime now() override { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); }
};

class WrittenFiles : public WindowWithDialogs<ScriptedDialogs> {
protected:
    QString quadPath(const QString& name) { return dir.filePath("quad/" + name); }
    QString linearizationFile() { return dir.filePath("lin/R2880-gray8-linear.dat"); }
    // "Ton Vera" with the name the user types, a new file; its bytes, empty when none was written.
    QByteArray tonVera(MainWindow& w, const QString& name)
    {
        QFile::remove(quadPath(name));
        dlg.save = {quadPath(name)};
        w.Tonvera->click();
        return readAll(quadPath(name));
    }
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The curves' values, without the comment lines (the date and file names differ).
    static QByteArray values(const QByteArray& quad)
    {
        QByteArray out;
        for (const QByteArray& line : quad.split('\n'))
            if (!line.startsWith('#'))
                out += line + '\n';
        return out;
    }
    // The 256 values of channel `name` in a quad file.
    static std::vector<int> curveOf(const QByteArray& quad, const QString& name)
    {
        std::vector<int> out;
        bool in = false;
        for (const QByteArray& line : quad.split('\n')) {
            if (line.startsWith('#')) {
                in = line == "# " + name.toUtf8() + " curve";
                continue;
            }
            if (in && !line.isEmpty())
                out.push_back(line.toInt());
        }
        EXPECT_EQ(out.size(), 256u) << name.toStdString();
        if (out.empty())
            out.push_back(-1);
        return out;
    }
    static QString panel(const MainWindow& w) { return w.messageBox->toPlainText(); }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QPushButton* button(const MainWindow& w, const char* name)
    {
        auto* b = w.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Every kind of file the window saves, as the user saves it.
    struct SaveKind {
        const char* name;
        QString folder, ending;
        std::function<void(MainWindow&)> save;
    };
    std::vector<SaveKind> saveKinds()
    {
        return {
            {"quad", "quad", "quad", [](MainWindow& w) { w.Tonvera->click(); }},
            {"gloss-optimizer quad", "quad", "quad", [](MainWindow& w) { button(w, "GOQuadButton")->click(); }},
            {"preset", "set", "set", [](MainWindow& w) { w.SavePresetsButton->click(); }},
            {"calibration", "cal", "cal",
             [this](MainWindow& w) {
                 dlg.dirs = {dir.filePath("raw")};
                 button(w, "FitInk")->click();
             }},
        };
    }
};

// ---- curves left from a failed recomputation

TEST_F(WrittenFiles, NoQuadFromCurvesThatAFailedRecomputationLeft)
{
    const struct {
        const char* name;
        std::function<void(MainWindow&)> breakIt, mendIt;
    } cases[] = {
        {"black point at the paper white", [](MainWindow& w) { w.ELmin->setValue(w.L_pap); },
         [](MainWindow& w) { w.ELmin->setValue(w.L_pap - 80); }},
        {"ink load 200", [](MainWindow& w) { w.E_inkload->setValue(200); },
         [this](MainWindow& w) {
             dlg.open = {dir.filePath("set/default.set")};
             w.LoadPresetsButton->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.breakIt(w);
        ASSERT_TRUE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        const qsizetype errors = panel(w).count("ERROR:");

        EXPECT_TRUE(tonVera(w, "broken.quad").isEmpty());
        EXPECT_TRUE(dlg.suffixes.isEmpty()) << "no name asked for";
        EXPECT_EQ(panel(w).count("ERROR:"), errors + 1);
        EXPECT_TRUE(panel(w).contains("ERROR: Cannot write the quad file")) << panel(w).toStdString();
        EXPECT_TRUE(panel(w).contains("Change the setting back or reload the preset"));
        EXPECT_FALSE(panel(w).contains("has been written"));

        // The gloss-optimizer quad is refused before its dialog opens.
        w.guarded([&] { w.make_GO_quad_clicked(); });
        EXPECT_TRUE(dlg.execs.isEmpty());
        EXPECT_TRUE(panel(w).contains("ERROR: Cannot write the gloss-optimizer quad"));
        EXPECT_EQ(w.GO_flag, 0);

        // The next recomputation that runs through lifts the refusal.
        c.mendIt(w);
        EXPECT_FALSE(w.curves_failed) << panel(w).toStdString();
        const QByteArray quad = tonVera(w, "mended.quad");
        EXPECT_FALSE(quad.isEmpty());
        EXPECT_TRUE(panel(w).contains("has been written"));
        for (const Kanal* ch : w.gcs) {
            const std::vector<int> curve = curveOf(quad, ch->name);
            EXPECT_GT(*std::max_element(curve.begin(), curve.end()), 0) << ch->name.toStdString();
        }
        dlg.suffixes.clear();
    }
}

// A gray channel whose weight curve could not be made prints nothing where its tones lie:
// no quad file (plain or gloss optimizer) until every gray channel has its curve again.
TEST_F(WrittenFiles, NoQuadWhileAGrayChannelHasNoWeightCurve)
{
    const auto inkLoad20 = [](MainWindow& w) { w.E_inkload->setValue(20); };
    // In free design the nodes and amplitudes are the user's: the sliders move the nodes back
    // in order and give the two inks the amounts the failed run left at zero.
    const auto centresBelowTheRightNodes = [](MainWindow& w) {
        for (const char* ch : {"M", "C"}) {
            const Kanal* k = *std::find_if(w.ac.begin(), w.ac.end(), [&](const Kanal* c) { return c->name == ch; });
            w.sliders.at("center").at(QString(ch) + "_center")->setValue(k->right - 5);
            w.sliders.at("amplitude").at(QString(ch) + "_amplitude")->setValue(30);
        }
    };
    const struct {
        const char* name;
        std::function<void(MainWindow&)> breakIt, mendIt;
        const char* refusal;
    } cases[] = {
        {"ink load 50 with the arrows",
         [](MainWindow& w) {
             w.E_inkload->setFocus();
             while (w.E_inkload->value() < 50)
                 QTest::keyClick(w.E_inkload, Qt::Key_Up);
         },
         inkLoad20,
         "Cannot write the quad file: the ink curves of the gray channels M and C could not be made, so their "
         "tones would print without them. M: centre 68.6 lies above its right node 67.5 (the ink's density limit); "
         "lower the Ink Load. C: centre 85.6 lies above its right node 80.4 (the ink's density limit); lower the "
         "Ink Load. Then write the file again."},
        {"ink load 50, free design, gamma",
         [](MainWindow& w) {
             w.E_inkload->setValue(50);
             w.methodbox->setCurrentIndex(2);
             w.guarded([&] { w.apply_method(2); });
             w.Etarget->setCurrentIndex(1);
             w.guarded([&] { w.update_target_spin(1); });
         },
         centresBelowTheRightNodes,
         "Cannot write the quad file: the ink curves of the gray channels "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.breakIt(w);
        ASSERT_TRUE(panel(w).contains("Cannot create the ansatz functions")) << panel(w).toStdString();
        ASSERT_FALSE(w.curves_failed) << "the computation ran through";

        EXPECT_TRUE(tonVera(w, "gap.quad").isEmpty());
        EXPECT_TRUE(dlg.suffixes.isEmpty()) << "no name asked for";
        EXPECT_TRUE(panel(w).contains(QString("ERROR: ") + c.refusal)) << panel(w).toStdString();
        EXPECT_FALSE(panel(w).contains("has been written"));
        w.guarded([&] { w.make_GO_quad_clicked(); });
        EXPECT_TRUE(dlg.execs.isEmpty());
        EXPECT_TRUE(panel(w).contains("ERROR: Cannot write the gloss-optimizer quad: the ink curves of the gray channels"));

        // Nodes in order again: every gray channel prints again (free design designs through
        // predicted reversals: written knowingly).
        c.mendIt(w);
        dlg.answers = {QMessageBox::Yes};
        const QByteArray quad = tonVera(w, "whole.quad");
        ASSERT_FALSE(quad.isEmpty()) << panel(w).toStdString();
        for (const Kanal* ch : w.gcs) {
            const std::vector<int> curve = curveOf(quad, ch->name);
            EXPECT_GT(*std::max_element(curve.begin(), curve.end()), 0) << ch->name.toStdString();
        }
        dlg.suffixes.clear();
    }
}

// ---- linearized curves belong to the current curves

TEST_F(WrittenFiles, ALinearizedQuadIsTheCurrentCurvesCorrected)
{
    const struct {
        const char* name;
        std::function<void(MainWindow&)> change;
    } cases[] = {
        {"black point", [](MainWindow& w) { w.ELmin->setValue(w.L_min + 3); }},
        {"paper white", [](MainWindow& w) { w.ELpap->setValue(w.L_pap - 2); }},
        {"target", [](MainWindow& w) { w.update_target_spin(1); }},
        {"ink load", [](MainWindow& w) { w.E_inkload->setValue(w.E_inkload->value() - 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        dlg.open = {linearizationFile()};
        w.CorrectionBox->setCurrentIndex(1);
        w.guarded([&] { w.start_linearize(1); });
        ASSERT_EQ(w.correction, "linearize");
        const QByteArray before = values(tonVera(w, "before.quad"));

        w.guarded([&] { c.change(w); });
        ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        const QByteArray changed = values(tonVera(w, "changed.quad"));
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_NE(changed, before);

        // The same file chosen again corrects the same curves: the same quad file.
        dlg.open = {linearizationFile()};
        w.guarded([&] { w.start_linearize(1); });
        EXPECT_EQ(values(tonVera(w, "again.quad")), changed);
    }
}

// A linearization switched off, then on again after the curves changed, corrects the curves
// of now; a cancelled choice in between keeps it off, with the curves as computed.
TEST_F(WrittenFiles, ALinearizationSwitchedOnAgainCorrectsTheCurrentCurves)
{
    MainWindow w;
    dlg.open = {linearizationFile()};
    w.CorrectionBox->setCurrentIndex(1);
    w.guarded([&] { w.start_linearize(1); });
    w.guarded([&] { w.start_linearize(0); });
    ASSERT_EQ(w.correction, "none");
    // Changed while the correction is off: nothing to renew then.
    w.ELmin->setValue(w.L_min + 3);
    const QByteArray off = values(tonVera(w, "off.quad"));
    ASSERT_FALSE(off.isEmpty());
    w.CorrectionBox->setCurrentIndex(1);
    w.guarded([&] { w.start_linearize(1); });  // cancelled: the correction stays off
    ASSERT_EQ(w.correction, "none");
    EXPECT_EQ(values(tonVera(w, "kept.quad")), off);
    dlg.open = {linearizationFile()};
    w.guarded([&] { w.start_linearize(1); });
    const QByteArray again = values(tonVera(w, "again.quad"));
    EXPECT_NE(again, off);
    MainWindow fresh;
    fresh.ELmin->setValue(fresh.L_min + 3);
    dlg.open = {linearizationFile()};
    fresh.guarded([&] { fresh.start_linearize(1); });
    EXPECT_EQ(values(tonVera(fresh, "fresh.quad")), again);
}

TEST_F(WrittenFiles, TheLinearizedInkPlotShowsWhatIsWritten)
{
    MainWindow w;
    dlg.open = {linearizationFile()};
    w.CorrectionBox->setCurrentIndex(1);
    w.guarded([&] { w.start_linearize(1); });
    w.LinearizedInkCurves->click();
    ASSERT_EQ(w.plotshown, "shown_plot_linearized_ink");
    w.ELmin->setValue(w.L_min + 3);
    const QByteArray quad = tonVera(w, "shown.quad");
    // The plot's solid line of each gray channel is the curve written.
    for (const Kanal* ch : w.gcs) {
        SCOPED_TRACE(ch->name.toStdString());
        const std::vector<int> written = curveOf(quad, ch->name);
        const plotlayer::Line* shown = nullptr;
        for (const plotlayer::Line* l : w.ax2->lines())
            if (l->label() == ch->name + "_lin")
                shown = l;
        ASSERT_NE(shown, nullptr);
        const std::vector<double>& y = shown->yData();
        ASSERT_EQ(y.size(), 256u);
        for (int i = 0; i < 256; i += 17)
            EXPECT_EQ(written[std::size_t(i)], std::lround(std::max(0.0, y[std::size_t(i)] * 655.35))) << i;
    }
    // And it is the current correction: choosing the same file again changes nothing.
    std::vector<std::vector<double>> shown;
    for (const plotlayer::Line* l : w.ax2->lines())
        shown.push_back(l->yData());
    dlg.open = {linearizationFile()};
    w.guarded([&] { w.start_linearize(1); });
    ASSERT_EQ(w.plotshown, "shown_plot_linearized_ink");
    std::vector<std::vector<double>> again;
    for (const plotlayer::Line* l : w.ax2->lines())
        again.push_back(l->yData());
    EXPECT_EQ(again, shown);
    saveGrab(&w, "written_linearized_ink_after_black_point");
}

// ---- a quad file on view

TEST_F(WrittenFiles, AViewedQuadFileIsNeverWrittenAsTheProgramsCurves)
{
    MainWindow w;
    w.ELmin->setValue(w.L_min + 4);  // the program's curves are not the sample file's
    const QByteArray own = values(tonVera(w, "own.quad"));
    ASSERT_FALSE(own.isEmpty());
    dlg.open = {quadPath("R2880-gray8-sample.quad")};
    w.quad2ink_clicked();
    ASSERT_TRUE(w.plotquad);
    ASSERT_NE(values(readAll(quadPath("R2880-gray8-sample.quad"))), own);

    // Written while on view (also after the linearized-ink plot showed the file): the
    // program's curves, and the panel says so.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const qsizetype notes = panel(w).count("not those of the viewed quad file");
        EXPECT_EQ(values(tonVera(w, "on_view.quad")), own);
        EXPECT_EQ(panel(w).count("It holds the program's curves, not those of the viewed quad file "
                                 "\"R2880-gray8-sample.quad\"."),
                  notes + 1);
        EXPECT_TRUE(w.ax1->title().startsWith("Quad file: R2880-gray8-sample.quad"));
        w.plotquad ? w.LinearizedInkCurves->click() : void();
    }
    // Once the view has ended the note is gone.
    w.ELmin->setValue(w.L_min + 1);
    tonVera(w, "after.quad");
    EXPECT_FALSE(panel(w).trimmed().endsWith("\"R2880-gray8-sample.quad\"."));
}

TEST_F(WrittenFiles, TheViewEndsAtTheNextRecomputation)
{
    const struct {
        const char* name;
        std::function<void(MainWindow&)> act;
    } cases[] = {
        {"black point", [](MainWindow& w) { w.ELmin->setValue(w.L_min + 1); }},
        {"slider",
         [](MainWindow& w) {
             const QString key = w.params.keys().front();
             w.update_param(key, w.params.at(key) + 0.5);
         }},
        {"correction type", [](MainWindow& w) { w.CorrectionTypeBox->activated(2); }},
        {"black-and-white update", [](MainWindow& w) { w.checkUpdate_bw->toggle(); }},
        {"smoothing span", [](MainWindow& w) { w.ESmoothingSpan->setValue(w.ESmoothingSpan->value() + 2); }},
        {"correction off", [](MainWindow& w) { w.start_linearize(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        dlg.open = {linearizationFile()};
        w.CorrectionBox->setCurrentIndex(1);
        w.guarded([&] { w.start_linearize(1); });
        w.LinearizedInkCurves->click();
        dlg.open = {quadPath("R2880-gray8-sample.quad")};
        w.quad2ink_clicked();
        w.LinearizedInkCurves->click();
        ASSERT_TRUE(w.plotquad);
        ASSERT_TRUE(w.ax2->title().startsWith("Quad file:"));

        w.guarded([&] { c.act(w); });
        EXPECT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        EXPECT_FALSE(w.plotquad);
        EXPECT_TRUE(w.ax1->title().startsWith("Ink distribution")) << w.ax1->title().toStdString();
        EXPECT_FALSE(w.ax2->title().startsWith("Quad file:")) << w.ax2->title().toStdString();
        // A change of the scale no longer brings the file back.
        w.toggle_scale();
        EXPECT_TRUE(w.ax1->title().startsWith("Ink distribution"));
    }
}

// ---- save names

TEST_F(WrittenFiles, SavedNamesKeepTheirKindsEnding)
{
    const struct {
        const char* typed;
        const char* quad;
        const char* log;
    } names[] = {
        {"Rag gamma1.6", "Rag gamma1.6.quad", "Rag gamma1.6.log"},
        {"curve v1.2", "curve v1.2.quad", "curve v1.2.log"},
        {"plain", "plain.quad", "plain.log"},
        {"done.quad", "done.quad", "done.log"},
        {"LOUD.QUAD", "LOUD.QUAD", "LOUD.log"},
        {"trailing.", "trailing.quad", "trailing.log"},
    };
    MainWindow w;
    w.checkLog->setChecked(true);
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        dlg.save = {quadPath(n.typed)};
        w.Tonvera->click();
        EXPECT_EQ(dlg.suffixes.takeLast(), "quad");
        EXPECT_TRUE(readAll(quadPath(n.quad)).startsWith("## QuadToneRIP "));
        // The log beside it follows the quad file's name.
        EXPECT_TRUE(readAll(quadPath(n.log)).startsWith("Quad file: " + quadPath(n.quad).toUtf8()));
        EXPECT_TRUE(panel(w).contains("\"" + quadPath(n.quad) + "\" has been written."));
    }
    EXPECT_FALSE(QFile::exists(quadPath("Rag gamma1.6")));
    EXPECT_FALSE(QFile::exists(quadPath("Rag gamma1.log")));
    EXPECT_FALSE(QFile::exists(quadPath("done.quad.quad")));
    EXPECT_FALSE(QFile::exists(quadPath("trailing..quad")));
    EXPECT_FALSE(QFile::exists(quadPath("trailing..log")));

    // The preset takes ".set" the same way.
    dlg.save = {dir.filePath("set/Rag gamma1.6")};
    w.SavePresetsButton->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("set/Rag gamma1.6.set")));
    EXPECT_EQ(dlg.suffixes.takeLast(), "set");
    EXPECT_TRUE(dlg.questions.isEmpty());
}

// Whatever name the chooser returns (with the ending, without, in capitals, or ending in a
// dot), an existing file of the final name is asked about exactly once, and No keeps it.
TEST_F(WrittenFiles, AnExistingFileIsAskedAboutOnceWhateverNameTheChooserReturns)
{
    // "e" stands for the kind's ending, "E" for it in capitals.
    const struct {
        const char *typed, *final;
    } names[] = {
        {"mine", "mine.e"},
        {"mine.e", "mine.e"},
        {"Mine.E", "Mine.E"},
        {"mine.", "mine.e"},
    };
    for (const SaveKind& k : saveKinds()) {
        SCOPED_TRACE(k.name);
        MainWindow w;
        const auto inFolder = [&](QString name) {
            return dir.filePath(k.folder + "/" + name.replace(".e", "." + k.ending).replace(".E", "." + k.ending.toUpper()));
        };
        for (const auto& n : names) {
            const QString typed = inFolder(n.typed), final = inFolder(n.final);
            SCOPED_TRACE(typed.toStdString());
            writeFile(final, "keep me\n");

            // No: nothing written, and the panel says so.
            const QString keptNote = "Nothing was written: \"" + final + "\" already exists and was kept.";
            const qsizetype kept = panel(w).count(keptNote);
            const qsizetype written = panel(w).count("has been");
            dlg.save = {typed};
            dlg.answers = {QMessageBox::No};
            k.save(w);
            ASSERT_EQ(dlg.questions.size(), 1);
            EXPECT_EQ(dlg.questions.takeFirst(),
                      "\"" + QDir::toNativeSeparators(final) + "\" already exists.\nDo you want to replace it?");
            EXPECT_EQ(readAll(final), "keep me\n");
            EXPECT_EQ(panel(w).count(keptNote), kept + 1);
            EXPECT_EQ(panel(w).count("has been"), written);

            // Yes: replaced, asked once.
            const qsizetype replaced = panel(w).count("\"" + final + "\" has been");
            dlg.save = {typed};
            dlg.answers = {QMessageBox::Yes};
            k.save(w);
            EXPECT_EQ(dlg.questions.size(), 1);
            dlg.questions.clear();
            EXPECT_NE(readAll(final), "keep me\n");
            EXPECT_EQ(panel(w).count("\"" + final + "\" has been"), replaced + 1);
            EXPECT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
            EXPECT_FALSE(QFile::exists(dir.filePath(k.folder + "/mine.." + k.ending)));
            QFile::remove(final);
        }
        EXPECT_EQ(dlg.suffixes, QStringList(8, k.ending));
        dlg.suffixes.clear();
    }
}

// The log beside a quad file is asked about with it, in the same one question, and a No
// leaves both files as they were.
TEST_F(WrittenFiles, TheLogBesideAQuadFileIsAskedAboutWithIt)
{
    const struct {
        const char* name;
        bool quad, log;
        QString question;
    } cases[] = {
        {"quad file", true, false, "\"<quad>\" already exists.\nDo you want to replace it?"},
        {"log file", false, true, "\"<log>\", the log file written with \"<quad>\", already exists.\nDo you want to replace it?"},
        {"both", true, true, "\"<quad>\" and its log file \"<log>\" already exist.\nDo you want to replace both?"},
    };
    MainWindow w;
    w.checkLog->setChecked(true);
    const QString quad = quadPath("mine.quad"), log = quadPath("mine.log");
    for (const auto& c : cases) {
        for (const QString& typed : {quadPath("mine"), quad}) {
            SCOPED_TRACE(std::string(c.name) + ", chosen as " + typed.toStdString());
            QFile::remove(quad);
            QFile::remove(log);
            if (c.quad)
                writeFile(quad, "keep quad\n");
            if (c.log)
                writeFile(log, "keep log\n");
            const QString asked = QString(c.question)
                                      .replace("<quad>", QDir::toNativeSeparators(quad))
                                      .replace("<log>", QDir::toNativeSeparators(log));

            const qsizetype written = panel(w).count("has been written");
            dlg.save = {typed};
            dlg.answers = {QMessageBox::No};
            w.Tonvera->click();
            EXPECT_EQ(dlg.questions, QStringList{asked});
            dlg.questions.clear();
            EXPECT_EQ(readAll(quad), c.quad ? "keep quad\n" : "");
            EXPECT_EQ(QFile::exists(quad), c.quad);
            EXPECT_EQ(readAll(log), c.log ? "keep log\n" : "");
            EXPECT_EQ(QFile::exists(log), c.log);
            EXPECT_EQ(panel(w).count("has been written"), written);
            QStringList kept;
            if (c.quad)
                kept << "\"" + quad + "\"";
            if (c.log)
                kept << "\"" + log + "\"";
            EXPECT_TRUE(panel(w).contains("Nothing was written: " + kept.join(" and ") +
                                          (kept.size() == 1 ? " already exists and was kept." : " already exist and were kept.")))
                << panel(w).toStdString();

            dlg.save = {typed};
            dlg.answers = {QMessageBox::Yes};
            w.Tonvera->click();
            EXPECT_EQ(dlg.questions, QStringList{asked});
            dlg.questions.clear();
            EXPECT_TRUE(readAll(quad).startsWith("## QuadToneRIP "));
            EXPECT_TRUE(readAll(log).startsWith("Quad file: " + quad.toUtf8()));
            EXPECT_TRUE(panel(w).contains("\"" + quad + "\" has been written. Log file: \"" + log + "\"."));
        }
    }
    // Neither there: nothing to ask.
    QFile::remove(quad);
    QFile::remove(log);
    dlg.save = {quadPath("mine")};
    w.Tonvera->click();
    EXPECT_TRUE(dlg.questions.isEmpty());
    EXPECT_TRUE(QFile::exists(quad));
    EXPECT_TRUE(QFile::exists(log));
}

// A log that cannot be written stops the quad file too: never a quad without the log that
// the panel would name.
TEST_F(WrittenFiles, AQuadFileIsNotWrittenWithoutItsLog)
{
    MainWindow w;
    w.checkLog->setChecked(true);
    ASSERT_TRUE(QDir().mkpath(quadPath("mine.log")));  // a folder where the log would go
    dlg.save = {quadPath("mine")};
    dlg.answers = {QMessageBox::Yes};
    w.Tonvera->click();
    EXPECT_EQ(dlg.questions.size(), 1);
    EXPECT_FALSE(QFile::exists(quadPath("mine.quad")));
    EXPECT_TRUE(panel(w).contains("ERROR: Cannot save \"" + quadPath("mine.log") + "\"")) << panel(w).toStdString();
    EXPECT_FALSE(panel(w).contains("has been written"));
}

// The standard chooser is given the ending and asks nothing itself: the program asks about
// the name really written, once.
TEST_F(WrittenFiles, TheStandardSaveChooserAddsTheEndingAndAsksNothing)
{
    setDialogs(nullptr);
    writeFile(QDir(dir.path()).filePath("plain.quad"), "keep me\n");
    QString suffix;
    bool confirms = true;
    QStringList asked;
    QObject scope;  // ends a question probe that finds nothing to answer with the test
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            suffix = chooser->defaultSuffix();
            confirms = !chooser->testOption(QFileDialog::DontConfirmOverwrite);
            // A question of the chooser's own is recorded and answered.
            QTimer::singleShot(0, &scope, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked << box->text();
                    box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
                }
            });
            chooser->selectFile(QDir(dir.path()).filePath("plain"));
            static_cast<QDialog*>(chooser)->accept();  // QFileDialog::accept, which adds the ending
        } else if (modal) {
            modal->close();
        }
    });
    EXPECT_EQ(dialogs().getSaveFileName(nullptr, "Save Quad File", dir.path(), "Quad files (*.quad)", "quad"),
              QDir(dir.path()).filePath("plain.quad"));
    EXPECT_EQ(suffix, "quad");
    EXPECT_FALSE(confirms);
    EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
}

// ---- the gloss-optimizer quad

// "Make GO Quad" proposes the channel that carries the gloss role; "LLK" (which may hold
// the toner) only where no offered channel does, and the first channel where LLK is not
// offered either.
TEST_F(WrittenFiles, TheGlossOptimizerQuadProposesTheGlossChannel)
{
    const auto loadPreset = [this](MainWindow& w, const char* name) {
        dlg.open = {dir.filePath(QString("set/") + name)};
        w.LoadPresetsButton->click();
    };
    const struct {
        const char* name;
        std::function<void(MainWindow&)> setUp;
        const char* proposed;
    } cases[] = {
        {"shipped preset: gloss on Y, toner on LLK", [](MainWindow&) {}, "Y"},
        {"gloss role moved to K", [](MainWindow& w) { w.K_gloss->click(); }, "K"},
        {"negative preset: no gloss role", [&](MainWindow& w) { loadPreset(w, "negative.set"); }, "LLK"},
        {"gloss role taken off", [](MainWindow& w) { w.Y_gloss->click(); }, "LLK"},
        {"no gloss role, a printer without LLK",
         [&](MainWindow& w) {
             loadPreset(w, "negative.set");
             // K alone holds the gray tones there, and its model stops at L* 15.9.
             w.ELmin->setValue(16);
             w.SelectPrinter->setCurrentText("1430");
             Q_EMIT w.SelectPrinter->activated(w.SelectPrinter->currentIndex());
         },
         "K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.setUp(w);
        ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        const QString name = quadPath(QString("go_%1.quad").arg(&c - cases));
        dlg.save = {name};
        button(w, "GOQuadButton")->click();
        ASSERT_EQ(dlg.proposedGO.size(), 1);
        EXPECT_EQ(dlg.proposedGO.takeFirst(), c.proposed);
        // One OK coats the proposed channel, 10 % at every tone, and lays no other ink.
        const QByteArray quad = readAll(name);
        ASSERT_FALSE(quad.isEmpty()) << panel(w).toStdString();
        for (const QString& ch : w.GOInks) {
            const std::vector<int> curve = curveOf(quad, ch);
            const int expected = ch == c.proposed ? 6554 : 0;  // 10 % x 655.35 = 6553.5, rounded
            EXPECT_EQ(std::count(curve.begin(), curve.end(), expected), 256) << ch.toStdString();
        }
    }
}

// ---- the close button

TEST_F(WrittenFiles, TheCloseButtonAsksLikeExit)
{
    MainWindow w;
    w.show();
    dlg.execAnswers = {QMessageBox::No};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dlg.execs, QStringList{"Confirm Exit"});
    dlg.execAnswers = {QMessageBox::Yes};
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(dlg.execs.size(), 2);

    // After "Exit" and Yes, the close that follows asks nothing more.
    MainWindow x;
    x.show();
    dlg.execs.clear();
    dlg.execAnswers = {QMessageBox::Yes};
    x.confirm_exit_clicked();
    EXPECT_TRUE(x.close());
    EXPECT_EQ(dlg.execs.size(), 1);
    if (auto* timer = x.findChild<QTimer*>("exitTimer"))
        timer->stop();
}

} // namespace
