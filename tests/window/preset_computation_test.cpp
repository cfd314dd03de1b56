// What a preset gives is computed one way, whoever asks: the start, Load, the mode box, the
// trial of a file before it is applied and Save's trial of the bytes it writes.
#include "preset_fixture.h"

#include "FloatSlider.h"
#include "Pipeline.h"
#include "paths.h"
#include "reader.h"
#include "screens.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The panel's text added since `before` characters.
QString addedSince(const MainWindow& w, qsizetype before) { return w.messageBox->toPlainText().mid(before); }

// The panel's lines that begin with "ERROR:".
QStringList errorLines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR:")))
            out << line;
    return out;
}

class PresetComputation : public Presets {
protected:
    // The shipped default preset with the correction on and the shipped linearization file,
    // changed by `edit`.
    QByteArray linearizedPreset(const std::function<void(QJsonObject&)>& edit)
    {
        QJsonObject o = readJson(dir.filePath("set/default.set"));
        o["correction"] = "linearize";
        o["linearization_filename"] = "lin/R2880-gray8-linear.dat";
        o["NoPatches"] = 21;
        edit(o);
        return QJsonDocument(o).toJson();
    }

    // Writes the quad file through "Ton Vera" under quad/<name>; whether it was written.
    bool writeQuad(MainWindow& w, const QString& name)
    {
        const QString path = dir.filePath("quad/" + name);
        dlg.saveAnswers = QStringList{path};
        w.Tonvera->click();
        return QFileInfo::exists(path);
    }

    // What the preset file `path` gives on a working state of its own, without a window: the
    // reader's load and the one computation of what settings give.
    std::unique_ptr<WorkingState> computedApart(const QString& path)
    {
        auto s = std::make_unique<WorkingState>();
        s->user_root = s->data_dir = dir.path();
        s->presets_filename = path;
        read_preset(*s);
        compute_preset(*s);
        return s;
    }

    // The channels and curves of the quad file the state `s` would write.
    tvfile::QuadFile quadOf(const WorkingState& s) const
    {
        return tvfile::parseQuad(tvfile::quadText(s, dlg.clock), "expected.quad", s);
    }
    // The channels and curves of the quad file quad/<name>.
    tvfile::QuadFile writtenQuad(const WorkingState& w, const QString& name) const
    {
        return tvfile::parseQuad(readBytes(dir.filePath("quad/" + name)), name, w);
    }

    // Equal channels and curves, or the first difference.
    static ::testing::AssertionResult sameQuad(const tvfile::QuadFile& a, const tvfile::QuadFile& b)
    {
        if (a.names != b.names)
            return ::testing::AssertionFailure() << "channels " << a.names.join(',').toStdString() << " and "
                                                 << b.names.join(',').toStdString();
        for (size_t c = 0; c < a.curves.size(); ++c)
            for (size_t i = 0; i < 256; ++i)
                if (a.curves[c][i] != b.curves[c][i])
                    return ::testing::AssertionFailure()
                           << a.names[static_cast<qsizetype>(c)].toStdString() << " at level " << i << ": "
                           << a.curves[c][i] << " and " << b.curves[c][i];
        return ::testing::AssertionSuccess();
    }

    // The shipped default preset with the manual toner on K, LLK no toner: a toner curve whose
    // spline passes the points 0, 2, 4, 6, 8, 10, 8, ... at K = 0, 10, 20, ..., 100.
    static QByteArray tonerOnK(const QByteArray& shipped)
    {
        return editedJson(shipped, [](QJsonObject& o) {
            o["Toner"] = 1;
            o["YS"] = QJsonArray{0, 2, 4, 6, 8, 10, 8, 6, 4, 2, 0};
            Presets::setChannel(o, "K", {{"toner", true}});
            Presets::setChannel(o, "LLK", {{"toner", false}});
        });
    }
};

// The column of channel `name` in a quad file.
const std::array<int, 256>& column(const tvfile::QuadFile& q, const char* name)
{
    const qsizetype i = q.names.indexOf(name);
    EXPECT_GE(i, 0) << name;
    return q.curves.at(static_cast<size_t>(std::max<qsizetype>(i, 0)));
}

// Every value of a default preset is judged by the computation the window then runs, the
// linearization included: what it refuses starts the program on the starter preset, a
// linearization file that cannot serve starts it without the correction, one that fits starts
// it with the corrected curves; the same file through Load is refused, or loaded without or
// with the correction, the same way.
TEST_F(PresetComputation, TheStartAndLoadJudgeTheLinearizationAlike)
{
    const QString userDefault = dir.filePath("set/default.set");
    const QByteArray shipped = readBytes(userDefault);
    enum class Ends { refused, uncorrected, corrected };
    const struct {
        const char* name;
        std::function<void(QJsonObject&)> edit;
        Ends ends;
        const char* reason;  // what the panel names besides the file
        bool read = false;   // the linearization file was read, but does not fit
    } cases[] = {
        {"smoothing span 2.5", [](QJsonObject& o) { o["SmoothingSpan"] = 2.5; }, Ends::refused,
         "the value \"SmoothingSpan\" = 2.5 must be a whole number"},
        {"smoothing span 300", [](QJsonObject& o) { o["SmoothingSpan"] = 300; }, Ends::refused,
         "the value \"SmoothingSpan\" = 300 is outside 0 to 100"},
        {"an unknown correction type", [](QJsonObject& o) { o["CorrectionType"] = "cubic"; }, Ends::refused,
         "the value \"CorrectionType\" = \"cubic\" is not one of"},
        {"a quad file named as the linearization file",
         [](QJsonObject& o) { o["linearization_filename"] = "quad/R2880-gray8-sample.quad"; }, Ends::uncorrected,
         "no patch lines (K, L, a, b) found"},
        {"a patch count other than the file's", [](QJsonObject& o) { o["NoPatches"] = 51; }, Ends::uncorrected,
         "it holds 21 patches, the preset was saved with a chart of 51", true},
        {"a linearization file that fits", [](QJsonObject&) {}, Ends::corrected, ""},
    };
    // What shows that the correction ran: the corrected curves differ from the curves as
    // computed, the target at the 21 patches is known, and the quad file holds the corrected
    // curves.
    const auto expectCorrected = [&](MainWindow& w, const QString& quad) {
        EXPECT_EQ(w.correction, "linearize");
        EXPECT_EQ(w.CorrectionBox->currentText(), "linearization");
        EXPECT_EQ(w.No_samples, 21);
        EXPECT_EQ(w.NoPatchesBox->text(), "21");
        EXPECT_EQ(w.L_tar_discrete.size(), 21u);
        for (const Kanal* ch : w.gcs)
            EXPECT_GT((ch->amount_corr - ch->amount).abs().maxCoeff(), 0.01) << ch->name.toStdString();
        ASSERT_TRUE(writeQuad(w, quad)) << w.messageBox->toPlainText().toStdString();
        EXPECT_TRUE(readBytes(dir.filePath("quad/" + quad)).contains("\n# Curves: linearized (piecewise linear)\n"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = linearizedPreset(c.edit);
        writeBytes(userDefault, bytes);
        std::unique_ptr<MainWindow> w;
        ASSERT_NO_THROW(w = std::make_unique<MainWindow>());
        const QString panel = w->messageBox->toPlainText();
        EXPECT_TRUE(panel.contains(QString::fromUtf8(c.reason))) << panel.toStdString();
        EXPECT_FALSE(panel.contains("ERROR")) << panel.toStdString();
        EXPECT_FALSE(w->curves_failed);
        EXPECT_FALSE(w->linearization_failed);
        EXPECT_EQ(readBytes(userDefault), bytes) << "the user's file is left as it is";
        if (c.ends == Ends::refused) {
            EXPECT_TRUE(panel.contains("The default preset \"" + userDefault + "\" could not be used"))
                << panel.toStdString();
            EXPECT_TRUE(w->presets_filename.isEmpty());
            EXPECT_EQ(w->PresetsFile->text(), "(built-in starter preset)");
        } else if (c.ends == Ends::uncorrected) {
            EXPECT_EQ(w->presets_filename, userDefault);
            EXPECT_EQ(w->correction, "none");
            EXPECT_EQ(w->CorrectionBox->currentText(), "none");
            EXPECT_TRUE(panel.contains("of the preset \"" + userDefault +
                                       (c.read ? "\" was read, but it does not fit the preset" : "\" could not be read")))
                << panel.toStdString();
            // As a preset without the correction: no chart.
            EXPECT_EQ(w->NoPatches, 0);
            EXPECT_EQ(w->NoPatchesBox->text(), "n.a.");
        } else {
            EXPECT_EQ(w->presets_filename, userDefault);
            EXPECT_FALSE(panel.contains("Linearization:")) << panel.toStdString();
            expectCorrected(*w, "started corrected.quad");
        }
        EXPECT_TRUE(writeQuad(*w, QString("%1.quad").arg(c.name)));

        // The same file through Load.
        writeBytes(userDefault, shipped);
        MainWindow again;
        const QString path = dir.filePath("set/again.set");
        writeBytes(path, bytes);
        const Seen before = seen(again);
        dlg.openAnswers = QStringList{path};
        again.LoadPresetsButton->click();
        const QString added = addedSince(again, before.texts.at("messages").size());
        EXPECT_TRUE(added.contains(QString::fromUtf8(c.reason))) << added.toStdString();
        EXPECT_FALSE(again.linearization_failed);
        if (c.ends == Ends::refused) {
            EXPECT_EQ(errorLines(added).size(), 1) << added.toStdString();
            EXPECT_TRUE(added.contains("Preset file \"" + path + "\"")) << added.toStdString();
            expectSameBut(before, seen(again), "messages");
        } else {
            EXPECT_TRUE(errorLines(added).isEmpty()) << added.toStdString();
            EXPECT_EQ(again.presets_filename, path);
            if (c.ends == Ends::uncorrected) {
                EXPECT_EQ(again.correction, "none");
            } else {
                expectCorrected(again, "loaded corrected.quad");
                for (size_t i = 0; i < again.gcs.size(); ++i)
                    EXPECT_TRUE(sameCurve(again.gcs[i]->amount_corr, w->gcs[i]->amount_corr))
                        << again.gcs[i]->name.toStdString();
            }
        }
    }
}

// A default preset whose linearization serves starts with it, and its first curves are the
// corrected ones: those the same file gives on a working state of its own, and not the curves
// as computed.
TEST_F(PresetComputation, TheStartRunsTheLinearizationOfItsPreset)
{
    const QByteArray bytes = linearizedPreset([](QJsonObject& o) { o["CorrectionType"] = "moving averages"; });
    const QString userDefault = dir.filePath("set/default.set");
    writeBytes(userDefault, bytes);
    const std::unique_ptr<WorkingState> apart = computedApart(userDefault);
    ASSERT_EQ(apart->No_samples, 21);
    std::unique_ptr<MainWindow> started;
    ASSERT_NO_THROW(started = std::make_unique<MainWindow>());
    EXPECT_EQ(started->correction, "linearize");
    EXPECT_EQ(started->No_samples, 21);
    EXPECT_FALSE(started->linearization_failed);
    EXPECT_FALSE(started->messageBox->toPlainText().contains("ERROR"));
    ASSERT_EQ(started->gcs.size(), apart->gcs.size());
    for (size_t i = 0; i < apart->gcs.size(); ++i) {
        const Kanal& ch = *started->gcs[i];
        SCOPED_TRACE(ch.name.toStdString());
        ASSERT_EQ(ch.index, apart->gcs[i]->index);
        EXPECT_TRUE(sameCurve(ch.amount, apart->gcs[i]->amount));
        EXPECT_TRUE(sameCurve(ch.amount_corr, apart->gcs[i]->amount_corr));
        EXPECT_GT((ch.amount_corr - ch.amount).abs().maxCoeff(), 0.01);
    }
    // Loading the same file gives the same corrected curves.
    const QString path = dir.filePath("set/linearized.set");
    writeBytes(path, bytes);
    MainWindow loaded;
    load(loaded, path);
    ASSERT_EQ(loaded.gcs.size(), apart->gcs.size());
    for (size_t i = 0; i < loaded.gcs.size(); ++i)
        EXPECT_TRUE(sameCurve(loaded.gcs[i]->amount_corr, apart->gcs[i]->amount_corr))
            << loaded.gcs[i]->name.toStdString();
}

// The start and Load write the quad file their preset gives, with all that the one computation
// adds to the curves: the corrected curves where the correction is on, the toner curve on the
// channel that has the toner role. The oracle is the same file computed on a working state of
// its own; the worked numbers show what a computation of the curves alone would miss.
TEST_F(PresetComputation, TheStartAndLoadWriteTheQuadTheirPresetGives)
{
    const QString userDefault = dir.filePath("set/default.set");
    const QByteArray shipped = readBytes(userDefault);
    const struct {
        const char* name;
        QByteArray bytes;
        std::function<void(const tvfile::QuadFile&, const QByteArray& text)> check;
    } cases[] = {
        {"the correction on with the shipped linearization file", linearizedPreset([](QJsonObject&) {}),
         [&](const tvfile::QuadFile& q, const QByteArray& text) {
             EXPECT_TRUE(text.contains("\n# Curves: linearized (piecewise linear)\n")) << text.left(300).toStdString();
             // The same preset without the correction writes other curves.
             const QString plain = dir.filePath("set/uncorrected.set");
             writeBytes(plain, linearizedPreset([](QJsonObject& o) {
                 o["correction"] = "none";
                 o["linearization_filename"] = "n.a.";
                 o["NoPatches"] = 0;
             }));
             const tvfile::QuadFile uncorrected = quadOf(*computedApart(plain));
             for (const char* gray : {"C", "M", "LC", "LM", "LK"}) {
                 const std::array<int, 256>& a = column(q, gray);
                 const std::array<int, 256>& b = column(uncorrected, gray);
                 int most = 0;
                 for (size_t i = 0; i < 256; ++i)
                     most = std::max(most, std::abs(a[i] - b[i]));
                 EXPECT_GT(most, 100) << gray;
             }
         }},
        {"the manual toner on K", tonerOnK(shipped),
         [](const tvfile::QuadFile& q, const QByteArray&) {
             // The spline's points at K = 0, 20, 40, 60, 80 and 100 (levels 0, 51, 102, 153, 204
             // and 255), times 655.35.
             const std::array<int, 256>& k = column(q, "K");
             EXPECT_EQ(k[0], 0);
             EXPECT_EQ(k[51], 2621);
             EXPECT_EQ(k[102], 5243);
             EXPECT_EQ(k[153], 5243);
             EXPECT_EQ(k[204], 2621);
             EXPECT_EQ(k[255], 0);
             const std::array<int, 256>& llk = column(q, "LLK");
             EXPECT_TRUE(std::all_of(llk.begin(), llk.end(), [](int v) { return v == 0; })) << "LLK is no toner";
         }},
    };
    // Each case on its own: a refusal in one leaves the other to be seen.
    const auto run = [&](const auto& c) {
        const QString path = dir.filePath("set/the preset.set");
        writeBytes(path, c.bytes);
        const tvfile::QuadFile expected = quadOf(*computedApart(path));

        writeBytes(userDefault, c.bytes);
        std::unique_ptr<MainWindow> started;
        ASSERT_NO_THROW(started = std::make_unique<MainWindow>());
        ASSERT_EQ(started->presets_filename, userDefault) << started->messageBox->toPlainText().toStdString();
        ASSERT_TRUE(writeQuad(*started, "started.quad")) << started->messageBox->toPlainText().toStdString();
        EXPECT_TRUE(sameQuad(writtenQuad(*started, "started.quad"), expected));
        c.check(writtenQuad(*started, "started.quad"), readBytes(dir.filePath("quad/started.quad")));

        writeBytes(userDefault, shipped);
        MainWindow loaded;
        dlg.openAnswers = QStringList{path};
        loaded.LoadPresetsButton->click();
        ASSERT_EQ(loaded.presets_filename, path) << loaded.messageBox->toPlainText().toStdString();
        ASSERT_TRUE(writeQuad(loaded, "loaded.quad")) << loaded.messageBox->toPlainText().toStdString();
        EXPECT_TRUE(sameQuad(writtenQuad(loaded, "loaded.quad"), expected));
        c.check(writtenQuad(loaded, "loaded.quad"), readBytes(dir.filePath("quad/loaded.quad")));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
        QFile::remove(dir.filePath("quad/started.quad"));
        QFile::remove(dir.filePath("quad/loaded.quad"));
    }
}

// The trial of a preset before it is applied computes what the load will: the toner role
// included. An automatic toner on LLK, whose lightness model has s = 0, gives no curves; the
// load is refused and the window keeps everything it had.
TEST_F(PresetComputation, TheTrialOfAPresetComputesItsTonerRole)
{
    const QString path = presetFile("autotoner without a model.set", [](QJsonObject& o) {
        o["Autotoner"] = 1;
        setChannel(o, "LLK", {{"s", 0}});
    });
    MainWindow w;
    const Seen before = seen(w);
    dlg.openAnswers = QStringList{path};
    w.LoadPresetsButton->click();
    const QString added = addedSince(w, before.texts.at("messages").size());
    EXPECT_EQ(errorLines(added),
              QStringList{"ERROR: Preset file \"" + path + "\" cannot be loaded: Channel LLK: the lightness-model "
                          "parameter s is 0, so no ink amount can be computed for it. Load a calibration that covers "
                          "this ink."});
    expectSameBut(before, seen(w), "messages");
    EXPECT_FALSE(w.curves_failed);
}

// Save tries the bytes it is about to write as a load computes them, roles included: a toner
// role ticked in the Ink tab and not applied, on an ink whose model cannot give a toner curve,
// is named and nothing is written.
TEST_F(PresetComputation, SavesTrialComputesTheTonerRoleItWouldWrite)
{
    // Y, the gloss optimizer, has no lightness model: it needs none for that role.
    const QString path = presetFile("autotoner.set", [](QJsonObject& o) {
        o["Autotoner"] = 1;
        setChannel(o, "Y", {{"s", 0}});
    });
    MainWindow w;
    load(w, path);
    ASSERT_EQ(errorLines(w.messageBox->toPlainText()), QStringList{});
    ASSERT_EQ(w.tonerChannel, &w.ch_LLK);
    w.Y_toner->click();
    ASSERT_TRUE(w.ch_Y.toner);
    ASSERT_FALSE(w.ch_LLK.toner);
    const QString saved = dir.filePath("set/toner on Y.set");
    dlg.saveAnswers = QStringList{saved};
    dlg.calls.clear();
    const qsizetype before = w.messageBox->toPlainText().size();
    w.SavePresetsButton->click();
    EXPECT_FALSE(QFileInfo::exists(saved));
    EXPECT_TRUE(dlg.calls.isEmpty()) << "no name asked for";
    EXPECT_EQ(errorLines(addedSince(w, before)),
              QStringList{"ERROR: Cannot save the preset: the roles ticked in the Ink tab (Y now toner and no longer "
                          "gloss optimizer, LLK no longer toner) have not been applied, and with them the curves "
                          "cannot be computed: Channel Y: the lightness-model parameter s is 0, so no ink amount can "
                          "be computed for it. Load a calibration that covers this ink. Click \"Apply Channels\" to "
                          "see what they give, or tick the roles back, then save again."});
    // Ticked back, the preset saves.
    w.LLK_toner->click();
    w.Y_gloss->click();
    w.SavePresetsButton->click();
    EXPECT_TRUE(QFileInfo::exists(saved)) << w.messageBox->toPlainText().toStdString();
}

// Showing a loaded preset runs no handler: every box, switch and slider takes the computed
// value silently. A preset whose values all differ from the window's, with the manual toner
// on where the window had no toner channel (the toner switch's handler would take the role
// from the boxes before they show the preset's), ends exactly as the load computed it.
TEST_F(PresetComputation, ShowingALoadedPresetRunsNoHandler)
{
    const QString userDefault = dir.filePath("set/default.set");
    writeBytes(userDefault, editedJson(readBytes(userDefault), [](QJsonObject& o) {
                   Presets::setChannel(o, "LLK", {{"toner", false}});
                   Presets::setChannel(o, "Y", {{"gloss", false}});
               }));
    const QString path = presetFile("every value other.set", [](QJsonObject& o) {
        o["L_pap"] = 95.5;
        o["L_min"] = 6.2;
        o["target"] = "gamma";
        o["Gamma"] = 1.8;
        o["inkload"] = 24;
        o["overlap"] = 12;
        o["Toner"] = 1;
        o["YS"] = QJsonArray{0, 2, 4, 6, 8, 10, 8, 6, 4, 2, 0};
        o["slope"] = 30;
        o["cutoff"] = 9;
        o["Gloss"] = 1;
        o["BW"] = 1;
        o["SmoothingSpan"] = 20;
        o["LogFile"] = 1;
        setChannel(o, "LLK", {{"toner", true}});
        setChannel(o, "Y", {{"gloss", true}});
    });
    MainWindow w;
    ASSERT_FALSE(w.tonerdefined);
    ASSERT_FALSE(w.glossdefined);
    trace::start();
    load(w, path);
    trace::stop();
    EXPECT_EQ(errorLines(w.messageBox->toPlainText()), QStringList{});
    QStringList handlers;
    for (const QString& call : trace::all())
        if (call.startsWith("update_") && call != "update_gui_entries")
            handlers << call;
    EXPECT_EQ(handlers, QStringList{});
    EXPECT_EQ(trace::count("makeTarget"), 1);
    EXPECT_EQ(trace::count("recalculate_and_plot"), 0);

    // The boxes show the preset.
    EXPECT_EQ(w.ELpap->value(), 95.5);
    EXPECT_EQ(w.ELmin->value(), 6.2);
    EXPECT_EQ(w.EGamma->value(), 1.8);
    EXPECT_EQ(w.E_inkload->value(), 24);
    EXPECT_EQ(w.Eoverlap->value(), 12);
    EXPECT_EQ(w.Slope->value(), 30);
    EXPECT_EQ(w.Cutoff->value(), 9);
    EXPECT_EQ(w.ESmoothingSpan->value(), 20);
    EXPECT_TRUE(w.checkToner->isChecked());
    EXPECT_TRUE(w.checkGloss->isChecked());
    EXPECT_TRUE(w.checkUpdate_bw->isChecked());
    EXPECT_TRUE(w.checkLog->isChecked());
    // The state is the load's, as the same file gives it apart.
    const std::unique_ptr<WorkingState> apart = computedApart(path);
    EXPECT_TRUE(w.tonerdefined);
    EXPECT_TRUE(w.glossdefined);
    EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
    EXPECT_EQ(w.glossChannel, &w.ch_Y);
    EXPECT_GT(w.ch_LLK.amount.maxCoeff(), 9) << "the toner curve";
    EXPECT_GT(w.ch_Y.amount.maxCoeff(), 1) << "the gloss optimizer's curve";
    for (size_t i = 0; i < w.allChannels.size(); ++i) {
        const Kanal& a = *w.allChannels[i];
        const Kanal& b = *apart->allChannels[i];
        EXPECT_EQ(a.hasAmount, b.hasAmount) << a.name.toStdString();
        EXPECT_TRUE(sameCurve(a.amount, b.amount)) << a.name.toStdString();
        EXPECT_EQ(std::vector<double>({a.left, a.center, a.right}), std::vector<double>({b.left, b.center, b.right}))
            << a.name.toStdString();
    }
    EXPECT_TRUE(sameCurve(w.L_tar, apart->L_tar));
    EXPECT_EQ(std::vector<double>({w.L_pap, w.L_min, w.Gamma, w.inkload, w.overlap, w.slope, w.cutoff}),
              std::vector<double>({95.5, 6.2, 1.8, 24, 12, 30, 9}));
}

// The tone order's remedy in "auto" tries Ink Loads on a copy of the settings: with the
// linearization in force, that copy carries its measured patches, so the Ink Load it names
// is one at which the linearized curves the quad file holds keep the order.
TEST_F(PresetComputation, TheInkLoadTheToneOrderNamesHoldsWithTheLinearizationInForce)
{
    writeBytes(dir.filePath("set/default.set"), linearizedPreset([](QJsonObject&) {}));
    MainWindow w;
    ASSERT_EQ(w.No_samples, 21);
    const auto enter = [&](const char* load) {
        w.E_inkload->setFocus();
        w.E_inkload->selectAll();
        QTest::keyClicks(w.E_inkload, load);
        QTest::keyClick(w.E_inkload, Qt::Key_Return);
    };
    qsizetype before = w.messageBox->toPlainText().size();
    enter("40");
    EXPECT_TRUE(addedSince(w, before).contains(
        "of the linearized curves; the curves of C and LK change most there. In \"auto\" the Ink Load (Ink tab) "
        "places the inks: at 32 the predicted order holds."))
        << addedSince(w, before).toStdString();
    // One step above it the order still breaks; at it, the panel says it holds again.
    before = w.messageBox->toPlainText().size();
    enter("33");
    EXPECT_FALSE(addedSince(w, before).contains("Tone order:")) << addedSince(w, before).toStdString();
    enter("32");
    EXPECT_TRUE(addedSince(w, before).contains("Tone order:")) << addedSince(w, before).toStdString();
    dlg.questions.clear();
    EXPECT_TRUE(writeQuad(w, "at 32.quad"));
    EXPECT_TRUE(dlg.questions.isEmpty()) << dlg.questions.join('\n').toStdString();
}

// What the start shows of a default preset, every widget, slider and line beside the state:
// the role boxes and which sliders and fields show, on top of what a refused load keeps.
Seen shownState(MainWindow& w)
{
    Seen s = seen(w);
    s.texts.erase("presets_filename");
    s.texts.erase("PresetsFile");
    s.texts.erase("messages");
    s.texts["mode box"] = w.selectModeBox->currentText();
    s.texts["NoPatchesBox"] = w.NoPatchesBox->text();
    s.texts["CorrectionTypeBox"] = w.CorrectionTypeBox->currentText();
    s.numbers["more boxes"] = {w.Slope->value(), w.Cutoff->value(), w.ESmoothingSpan->value(),
                               double(w.checkAutotoner->isChecked()), double(w.checkLog->isChecked())};
    for (int i = 0; i < 12; ++i) {
        const MainWindow::InkRow row = w.inkRow(i);
        s.numbers["row " + std::to_string(i)] = {double(row.gray->isChecked()),  double(row.black->isChecked()),
                                                 double(row.toner->isChecked()), double(row.gloss->isChecked()),
                                                 row.corr->value(),              double(row.corr->isHidden())};
    }
    for (const auto& [tab, sliders] : w.sliders)
        for (const auto& [key, slider] : sliders)
            if (slider)
                s.numbers["shown " + key.toStdString()] = {double(slider->isHidden())};
    s.numbers["hidden"] = {double(w.E_inkload->isHidden()), double(w.Eoverlap->isHidden()),
                           double(w.Slope->isHidden()), double(w.Cutoff->isHidden())};
    for (const Kanal* ch : w.ac) {
        const std::string name = ch->name.toStdString();
        s.numbers["nodes " + name] = {ch->left, ch->center, ch->right, ch->amplitude, ch->power, ch->corr};
        s.numbers["roles " + name] = {double(ch->gray), double(ch->black), double(ch->toner), double(ch->gloss)};
        s.texts["fault " + name] = ch->ansatz_fault;
        s.numbers["amount_corr " + name] = values(ch->amount_corr);
    }
    for (const char* key : {"Toner", "Ctpts", "Gloss", "allgloss", "TonerIdeal3"})
        s.numbers[std::string("visible ") + key] = {double(w.line(QLatin1String(key)).isVisible())};
    // A hidden line may keep the data of an earlier preset.
    for (const Kanal* ch : w.ac)
        for (const QString& key : {ch->name, ch->name + "_ref"})
            if (!w.line(key).isVisible())
                s.numbers.erase("line " + key.toStdString());
    s.numbers["toner, gloss"] = {double(w.tonerChannel->index), double(w.glossChannel->index),
                                 double(w.tonerdefined), double(w.glossdefined)};
    s.numbers["failed"] = {double(w.curves_failed), double(w.linearization_failed), double(w.No_samples)};
    return s;
}

// A default preset gives at the start exactly what the same file gives through Load: the
// start computes it once, as Load does, and building the window changes nothing.
TEST_F(PresetComputation, TheStartAndLoadGiveOneState)
{
    const QString userDefault = dir.filePath("set/default.set");
    const QByteArray shipped = readBytes(userDefault);
    const QByteArray negative = readBytes(dir.filePath("set/negative.set"));
    const auto edited = [&](const std::function<void(QJsonObject&)>& edit) { return editedJson(shipped, edit); };
    const struct {
        const char* name;
        QByteArray bytes;
        const char* fault;  // the one line the panel names, where the preset has one
    } cases[] = {
        {"the shipped preset", shipped, nullptr},
        {"the shipped negative preset", negative, nullptr},
        {"free design with a Center node above its Right node",
         edited([](QJsonObject& o) {
             o["method"] = "free design";
             Presets::setChannel(o, "M", {{"center", 70}, {"right", 66}});
         }),
         "M: centre 70.0 lies above its right node 66.0"},
        {"per channel map", edited([](QJsonObject& o) { o["method"] = "per channel map"; }), nullptr},
        {"a linearization in force", linearizedPreset([](QJsonObject&) {}), nullptr},
        {"toner and gloss on",
         edited([](QJsonObject& o) {
             o["Toner"] = 1;
             o["Gloss"] = 1;
             o["YS"] = QJsonArray{0, 2, 4, 6, 8, 10, 8, 6, 4, 2, 0};
             Presets::setChannel(o, "LLK", {{"toner", true}, {"gray", false}});
             Presets::setChannel(o, "Y", {{"gloss", true}});
         }),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(userDefault, c.bytes);
        MainWindow started;
        ASSERT_EQ(started.presets_filename, userDefault) << started.messageBox->toPlainText().toStdString();

        writeBytes(userDefault, shipped);
        MainWindow loaded;
        const QString path = dir.filePath("set/the same.set");
        writeBytes(path, c.bytes);
        const qsizetype before = loaded.messageBox->toPlainText().size();
        dlg.openAnswers = QStringList{path};
        loaded.LoadPresetsButton->click();
        ASSERT_EQ(loaded.presets_filename, path);

        const Seen a = shownState(started), b = shownState(loaded);
        for (const auto& [key, v] : a.numbers) {
            ASSERT_TRUE(b.numbers.count(key)) << key;
            const std::vector<double>& w = b.numbers.at(key);
            ASSERT_EQ(v.size(), w.size()) << key;
            for (size_t i = 0; i < v.size(); ++i)
                EXPECT_TRUE(v[i] == w[i] || (std::isnan(v[i]) && std::isnan(w[i]))) << key << " [" << i << "]";
        }
        for (const auto& [key, t] : a.texts)
            EXPECT_EQ(b.texts.at(key), t) << key;

        const QStringList faultsAtStart = errorLines(started.messageBox->toPlainText());
        const QStringList faultsOnLoad = errorLines(addedSince(loaded, before));
        EXPECT_EQ(faultsAtStart.size(), c.fault ? 1 : 0) << faultsAtStart.join('\n').toStdString();
        EXPECT_EQ(faultsOnLoad, faultsAtStart);
        if (c.fault) {
            EXPECT_TRUE(faultsAtStart.value(0).contains(c.fault)) << faultsAtStart.value(0).toStdString();
        }
        dlg.questionAnswers = {QMessageBox::Yes, QMessageBox::Yes};
        EXPECT_EQ(writeQuad(started, "started.quad"), !c.fault);
        EXPECT_EQ(writeQuad(loaded, "loaded.quad"), !c.fault);
        if (!c.fault) {
            // The same file, but for the preset's name.
            QByteArray a = readBytes(dir.filePath("quad/started.quad")), b = readBytes(dir.filePath("quad/loaded.quad"));
            a.replace("# Preset: set/default.set\n", "");
            b.replace("# Preset: set/the same.set\n", "");
            EXPECT_EQ(QString::fromUtf8(a).toStdString(), QString::fromUtf8(b).toStdString());
        }
        QFile::remove(dir.filePath("quad/started.quad"));
        QFile::remove(dir.filePath("quad/loaded.quad"));
    }
}

// A value with more decimals than its box shows is read as the box shows it, at the start and
// on Load alike, and one line names what was rounded; the curves are computed with it.
TEST_F(PresetComputation, ValuesAreReadAsTheirBoxesShowThem)
{
    const QByteArray shipped = readBytes(dir.filePath("set/default.set"));
    const struct {
        const char* name;
        std::function<void(QJsonObject&)> edit;
        const char* line;  // the values named; none where nothing in force was rounded
        std::function<void(MainWindow&)> check;
    } cases[] = {
        {"Ink Load and Overlap in auto",
         [](QJsonObject& o) {
             o["inkload"] = 20.4;
             o["overlap"] = 15.55;
         },
         "Ink Load 20.4 \u2192 20, Ink Overlap 15.55 \u2192 16",
         [](MainWindow& w) {
             EXPECT_EQ(w.inkload, 20);
             EXPECT_EQ(w.overlap, 16);
             EXPECT_EQ(w.E_inkload->value(), 20);
             EXPECT_EQ(w.Eoverlap->value(), 16);
         }},
        {"a node in free design, the Ink Load it does not use",
         [](QJsonObject& o) {
             o["method"] = "free design";
             o["inkload"] = 20.4;
             Presets::setChannel(o, "C", {{"center", 54.37}});
         },
         "Center of C 54.37 \u2192 54.4",
         [](MainWindow& w) {
             EXPECT_EQ(w.ch_C.center, 54.4);
             EXPECT_EQ(w.inkload, 20);
             EXPECT_DOUBLE_EQ(w.sliders.at("center").at("C_center")->value(), 54.4);
         }},
        {"L_pap and the noise of a binary number",
         [](QJsonObject& o) {
             o["L_pap"] = 96.44;
             o["L_min"] = 5.4000000000000004;
         },
         "L_pap 96.44 \u2192 96.4",
         [](MainWindow& w) {
             EXPECT_EQ(w.L_pap, 96.4);
             EXPECT_EQ(w.L_min, 5.4);
         }},
        {"L_min, and Gamma for the gamma target",
         [](QJsonObject& o) {
             o["target"] = "gamma";
             o["L_min"] = 5.44;
             o["Gamma"] = 1.837;
         },
         "L_min 5.44 \u2192 5.4, Gamma 1.837 \u2192 1.84",
         [](MainWindow& w) {
             EXPECT_EQ(w.L_min, 5.4);
             EXPECT_EQ(w.ELmin->value(), 5.4);
             EXPECT_EQ(w.Gamma, 1.84);
             EXPECT_EQ(w.EGamma->value(), 1.84);
         }},
        {"the manual toner: its points, Slope and Cutoff",
         [](QJsonObject& o) {
             o["Toner"] = 1;
             o["YS"] = QJsonArray{0, 2.04, 4, 6.26, 8, 10, 8, 6, 4, 2, 0};
             o["slope"] = 30.26;
             o["cutoff"] = 9.44;
         },
         "Slope 30.26 \u2192 30.3, Cutoff 9.44 \u2192 9.4, Toner K=10 2.04 \u2192 2, Toner K=30 6.26 \u2192 6.3",
         [](MainWindow& w) {
             EXPECT_EQ(w.slope, 30.3);
             EXPECT_EQ(w.Slope->value(), 30.3);
             EXPECT_EQ(w.cutoff, 9.4);
             EXPECT_EQ(w.Cutoff->value(), 9.4);
             EXPECT_EQ(w.YS[1], 2);
             EXPECT_EQ(w.YS[3], 6.3);
             EXPECT_EQ(w.sliders.at("toner").at("K=30_toner")->value(), 6.3);
         }},
        {"the automatic toner: Slope and Cutoff, not the manual toner's points",
         [](QJsonObject& o) {
             o["Autotoner"] = 1;
             o["YS"] = QJsonArray{0, 2, 4, 6.26, 8, 10, 8, 6, 4, 2, 0};
             o["slope"] = 30.26;
         },
         "Slope 30.26 \u2192 30.3",
         [](MainWindow& w) {
             EXPECT_EQ(w.slope, 30.3);
             EXPECT_EQ(w.YS[3], 6.3);
         }},
        {"a custom target, its points written with the noise of binary numbers",
         [](QJsonObject& o) {
             // The shipped target's points as their sliders show them, written with the noise
             // of binary numbers (a unit in the last place; K=100 as the shipped file has it),
             // and K=50 with a second decimal.
             o["target"] = "custom";
             o["CT"] = QJsonArray{96.4, 87.39999999999999, 78.40000000000002, 69.49999999999999,
                                  60.50000000000001, 50.96, 42.49999999999999, 33.50000000000001,
                                  24.599999999999998, 15.600000000000001, 6.599999999999994};
         },
         "Target K=50 50.96 \u2192 51",
         [](MainWindow& w) {
             EXPECT_EQ(w.CT[1], 87.4);
             EXPECT_EQ(w.CT[5], 51);
             EXPECT_EQ(w.sliders.at("custom").at("K=50_custom")->value(), 51);
         }},
        {"the gloss optimizer on",
         [](QJsonObject& o) {
             o["Gloss"] = 1;
             o["gloss"] = QJsonArray{60.04, 10, 5.57};
         },
         "Gloss GO(K=0) 60.04 \u2192 60, Gloss Shape 5.57 \u2192 5.6",
         [](MainWindow& w) {
             EXPECT_EQ(w.gloss[0], 60);
             EXPECT_EQ(w.gloss[2], 5.6);
             EXPECT_EQ(w.sliders.at("gloss").at("Shape_gloss")->value(), 5.6);
         }},
        {"free design: its amplitudes and exponents",
         [](QJsonObject& o) {
             o["method"] = "free design";
             Presets::setChannel(o, "C", {{"amplitude", 52.34}});
             Presets::setChannel(o, "LK", {{"power", 2.06}});
         },
         "Amplitude of C 52.34 \u2192 52.3, exponent of LK 2.06 \u2192 2.1",
         [](MainWindow& w) {
             EXPECT_EQ(w.ch_C.amplitude, 52.3);
             EXPECT_EQ(w.ch_LK.power, 2.1);
             EXPECT_EQ(w.sliders.at("amplitude").at("C_amplitude")->value(), 52.3);
             EXPECT_EQ(w.sliders.at("amplitude").at("^LK_power")->value(), 2.1);
         }},
        // Its amplitudes are its own computation's.
        {"per channel map: the nodes, not the amplitudes, exponents, Ink Load or Overlap",
         [](QJsonObject& o) {
             o["method"] = "per channel map";
             o["inkload"] = 20.4;
             o["overlap"] = 15.55;
             Presets::setChannel(o, "C",
                                 {{"left", 40.04}, {"center", 54.37}, {"right", 88.06}, {"amplitude", 52.34},
                                  {"power", 2.06}});
         },
         "Left of C 40.04 \u2192 40, Center of C 54.37 \u2192 54.4, Right of C 88.06 \u2192 88.1",
         [](MainWindow& w) {
             EXPECT_EQ(std::vector<double>({w.ch_C.left, w.ch_C.center, w.ch_C.right}),
                       std::vector<double>({40, 54.4, 88.1}));
             EXPECT_EQ(w.ch_C.power, 2.1);
             EXPECT_EQ(w.inkload, 20);
             EXPECT_EQ(w.overlap, 16);
         }},
        // Its nodes, amplitudes and target points are its own computation's.
        {"auto: values it does not compute with",
         [](QJsonObject& o) {
             o["Gamma"] = 1.837;
             o["slope"] = 30.26;
             o["cutoff"] = 9.44;
             o["YS"] = QJsonArray{0, 2, 4, 6.26, 8, 10, 8, 6, 4, 2, 0};
             QJsonArray ct = o["CT"].toArray();
             ct[5] = 50.96;
             o["CT"] = ct;
             o["gloss"] = QJsonArray{60.04, 10, 5};
             Presets::setChannel(o, "C", {{"center", 54.37}, {"amplitude", 52.34}, {"power", 2.06}});
         },
         nullptr,
         [](MainWindow& w) {
             EXPECT_EQ(w.Gamma, 1.84);
             EXPECT_EQ(w.EGamma->value(), 1.84);
             EXPECT_EQ(w.slope, 30.3);
             EXPECT_EQ(w.cutoff, 9.4);
             EXPECT_EQ(w.YS[3], 6.3);
             EXPECT_EQ(w.gloss[0], 60);
             EXPECT_EQ(w.ch_C.power, 2.1);
         }},
        {"the shipped preset", [](QJsonObject&) {}, nullptr, [](MainWindow&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = editedJson(shipped, c.edit);
        writeBytes(dir.filePath("set/default.set"), bytes);
        MainWindow started;
        writeBytes(dir.filePath("set/default.set"), shipped);
        MainWindow loaded;
        const QString path = dir.filePath("set/digits.set");
        writeBytes(path, bytes);
        const qsizetype before = loaded.messageBox->toPlainText().size();
        load(loaded, path);
        for (MainWindow* w : {&started, &loaded}) {
            const QString panel = w == &started ? started.messageBox->toPlainText() : addedSince(loaded, before);
            EXPECT_EQ(panel.count("have been rounded to what the boxes show"), c.line ? 1 : 0) << panel.toStdString();
            if (c.line) {
                EXPECT_TRUE(panel.contains("and the curves are computed with these: " + QString::fromUtf8(c.line) + "."))
                    << panel.toStdString();
            }
            c.check(*w);
        }
        for (size_t i = 0; i < started.ac.size(); ++i)
            EXPECT_TRUE(sameCurve(started.ac[i]->amount, loaded.ac[i]->amount)) << started.ac[i]->name.toStdString();
    }
}

// A preset may hold more than the role boxes and the toner switches allow, as an edited file
// may: it loads as they would settle it, at the start and on Load alike, and one line says how.
TEST_F(PresetComputation, APresetIsSettledAsTheRoleBoxesAndSwitchesAllow)
{
    const QByteArray shipped = readBytes(dir.filePath("set/default.set"));
    const QString kBothSwitches = "it switches on both the manual and the automatic toner; the manual toner stays on";
    const auto bothSwitches = [](QJsonObject& o) {
        o["Toner"] = 1;
        o["Autotoner"] = 1;
        o["YS"] = QJsonArray{0, 2, 4, 6, 8, 10, 8, 6, 4, 2, 0};
    };
    // The manual toner's curve passes its points: 4 at K = 20 (level 51), 8 at K = 40 (level 102).
    const auto manualToner = [](MainWindow& w) {
        EXPECT_EQ(w.Toner, 1);
        EXPECT_EQ(w.Autotoner, 0);
        EXPECT_TRUE(w.checkToner->isChecked());
        EXPECT_FALSE(w.checkAutotoner->isChecked());
        EXPECT_NEAR(w.ch_LLK.amount[51], 4, 1e-9);
        EXPECT_NEAR(w.ch_LLK.amount[102], 8, 1e-9);
    };
    const struct {
        const char* name;
        std::function<void(QJsonObject&)> edit;
        QString clauses;
        std::function<void(MainWindow&)> check;
    } cases[] = {
        {"two gloss optimizer channels", [](QJsonObject& o) { Presets::setChannel(o, "K", {{"gloss", true}}); },
         "it marks K and Y as gloss optimizer channels, where one channel takes that role: Y, the last of them",
         [](MainWindow& w) {
             EXPECT_EQ(w.glossChannel, &w.ch_Y);
             EXPECT_FALSE(w.ch_K.gloss);
             EXPECT_FALSE(w.K_gloss->isChecked());
             EXPECT_TRUE(w.Y_gloss->isChecked());
         }},
        {"both toner switches on", bothSwitches, kBothSwitches, manualToner},
        {"two toner channels and both toner switches on",
         [&](QJsonObject& o) {
             bothSwitches(o);
             Presets::setChannel(o, "C", {{"toner", true}, {"gray", false}});
         },
         "it marks C and LLK as toner channels, where one channel takes that role: LLK, the last of them; " +
             kBothSwitches,
         [&](MainWindow& w) {
             EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
             EXPECT_FALSE(w.ch_C.toner);
             EXPECT_FALSE(w.C_toner->isChecked());
             manualToner(w);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = editedJson(shipped, c.edit);
        const QString userDefault = dir.filePath("set/default.set");
        writeBytes(userDefault, bytes);
        MainWindow started;
        writeBytes(userDefault, shipped);
        MainWindow loaded;
        const QString path = dir.filePath("set/settled.set");
        writeBytes(path, bytes);
        const qsizetype before = loaded.messageBox->toPlainText().size();
        load(loaded, path);
        for (MainWindow* w : {&started, &loaded}) {
            const bool atStart = w == &started;
            const QString panel = atStart ? started.messageBox->toPlainText() : addedSince(loaded, before);
            EXPECT_EQ(w->presets_filename, atStart ? userDefault : path) << panel.toStdString();
            EXPECT_EQ(errorLines(panel), QStringList{});
            EXPECT_EQ(panel.count("has been loaded as the Ink tab and the switches allow it"), 1) << panel.toStdString();
            EXPECT_TRUE(panel.contains("The preset \"" + (atStart ? userDefault : path) +
                                       "\" has been loaded as the Ink tab and the switches allow it: " + c.clauses + "."))
                << panel.toStdString();
            c.check(*w);
        }
        for (size_t i = 0; i < started.allChannels.size(); ++i)
            EXPECT_TRUE(sameCurve(started.allChannels[i]->amount, loaded.allChannels[i]->amount))
                << started.allChannels[i]->name.toStdString();
    }
}

// A value entered in a box with more decimals than it shows is taken as it shows it: a preset
// saved then loads back with the same values and nothing to round.
TEST_F(PresetComputation, AValueEnteredInItsBoxSavesAndLoadsBackAsShown)
{
    MainWindow w;
    const struct {
        const char* name;
        QDoubleSpinBox* box;
        double entered, shown;
        std::function<double(const MainWindow&)> value;
    } cases[] = {
        {"L_pap", w.ELpap, 96.44, 96.4, [](const MainWindow& m) { return m.L_pap; }},
        {"L_min", w.ELmin, 5.44, 5.4, [](const MainWindow& m) { return m.L_min; }},
        {"Gamma", w.EGamma, 1.837, 1.84, [](const MainWindow& m) { return m.Gamma; }},
        {"Ink Load", w.E_inkload, 20.4, 20, [](const MainWindow& m) { return m.inkload; }},
        {"Ink Overlap", w.Eoverlap, 15.55, 16, [](const MainWindow& m) { return m.overlap; }},
        {"Slope", w.Slope, 30.26, 30.3, [](const MainWindow& m) { return m.slope; }},
        {"Cutoff", w.Cutoff, 9.44, 9.4, [](const MainWindow& m) { return m.cutoff; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setValue(c.entered);
        EXPECT_EQ(c.box->value(), c.shown);
        EXPECT_EQ(c.value(w), c.shown);
    }
    MainWindow again;
    saveAndLoadBackUnrounded(w, dir.filePath("set/entered.set"), again);
    for (const auto& c : cases)
        EXPECT_EQ(c.value(again), c.shown) << c.name;
    for (size_t i = 0; i < w.ac.size(); ++i)
        EXPECT_TRUE(sameCurve(again.ac[i]->amount, w.ac[i]->amount)) << w.ac[i]->name.toStdString();
}

// The start computes the preset it opens once, and the linearization it names once: neither
// building the window nor showing the preset computes again.
TEST_F(PresetComputation, TheStartComputesItsPresetOnce)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int pipelines, linearizations;
    } cases[] = {
        {"the shipped preset", readBytes(dir.filePath("set/default.set")), 1, 0},
        {"a linearization in force", linearizedPreset([](QJsonObject&) {}), 1, 1},
        {"a default preset refused, the starter preset instead", QByteArray("{ not a preset"), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir.filePath("set/default.set"), c.bytes);
        trace::start();
        MainWindow w;
        trace::stop();
        EXPECT_EQ(trace::count("makeTarget"), c.pipelines);
        EXPECT_EQ(trace::count("Inkspan"), c.pipelines);
        EXPECT_EQ(trace::count("Linearize"), c.linearizations);
        EXPECT_EQ(trace::count("recalculate_and_plot"), 0);
        for (const char* shown : {"_do_plot_ink", "_do_plot_ink_reference", "store_for_reset"})
            EXPECT_LE(trace::count(shown), 2) << shown;
        EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR")) << w.messageBox->toPlainText().toStdString();
    }
}

// A linearization that comes with a preset is judged as one the user chooses: a file far from
// the target is named with a WARNING, at the start and on Load, and the preset still loads.
TEST_F(PresetComputation, ALinearizationFarFromTheTargetIsNamedWhicheverWayItComes)
{
    for (const char* file : {"raw/LK.dat", "lin/R2880-gray8-linear.dat"}) {
        SCOPED_TRACE(file);
        const bool far = QString(file).startsWith("raw/");
        const QByteArray bytes = linearizedPreset([&](QJsonObject& o) { o["linearization_filename"] = file; });
        writeBytes(dir.filePath("set/default.set"), bytes);
        MainWindow started;
        EXPECT_EQ(started.correction, "linearize");
        EXPECT_EQ(started.messageBox->toPlainText().contains("WARNING: The linearization file \"LK.dat\" departs"),
                  far)
            << started.messageBox->toPlainText().toStdString();
        const QString path = dir.filePath("set/with its linearization.set");
        writeBytes(path, bytes);
        const qsizetype before = started.messageBox->toPlainText().size();
        load(started, path);
        const QString added = addedSince(started, before);
        EXPECT_EQ(added.count("WARNING:"), far ? 1 : 0) << added.toStdString();
        EXPECT_EQ(started.presets_filename, path);
        EXPECT_FALSE(added.contains("ERROR")) << added.toStdString();
    }
}

// A preset saved where the weight curves of two gray channels cannot be made loads back with
// one line per such channel, in the numbers the nodes show, in every method that keeps the
// nodes.
TEST_F(PresetComputation, ALoadNamesEachChannelWithoutItsCurveOnce)
{
    const QString kAnsatz = "ERROR: Cannot create the ansatz functions. You may have to reload the default preset or "
                            "to restart the program. ";
    const struct {
        const char* method;
        QStringList lines;
    } cases[] = {
        {"free design",
         {kAnsatz + "M: centre 68.6 lies above its right node 67.5; move the Center or Right slider of M.",
          kAnsatz + "C: centre 85.6 lies above its right node 80.4; move the Center or Right slider of C."}},
        {"per channel map",
         {kAnsatz + "M: centre 68.6 lies above its right node 67.5; move the Center or Right slider of M.",
          kAnsatz + "C: centre 85.6 lies above its right node 80.4; move the Center or Right slider of C."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        MainWindow w;
        w.E_inkload->setValue(50);
        w.guarded([&] { w.apply_method(static_cast<int>(w.methods.indexOf(c.method))); });
        const QString path = dir.filePath(QString("set/%1 at 50.set").arg(c.method));
        dlg.saveAnswers = QStringList{path};
        w.SavePresetsButton->click();
        ASSERT_TRUE(QFileInfo::exists(path)) << w.messageBox->toPlainText().toStdString();

        MainWindow fresh;
        const qsizetype before = fresh.messageBox->toPlainText().size();
        dlg.openAnswers = QStringList{path};
        fresh.LoadPresetsButton->click();
        const QString added = addedSince(fresh, before);
        EXPECT_EQ(errorLines(added), c.lines) << added.toStdString();
        EXPECT_EQ(fresh.method, c.method);
        EXPECT_FALSE(writeQuad(fresh, QString("%1.quad").arg(c.method))) << "a channel lacks its curve";
    }
}

// In free design a black takes its curve from its left node alone: nodes that would refuse a
// bell (left = centre) cost it nothing, say nothing, and the quad is written with its ink.
TEST_F(PresetComputation, AFreeDesignBlackNeedsOnlyItsLeftNode)
{
    const QString path = presetFile("black on its centre.set", [](QJsonObject& o) {
        o["method"] = "free design";
        setChannel(o, "LK", {{"left", 96}, {"center", 96}});
    });
    MainWindow w;
    const qsizetype before = w.messageBox->toPlainText().size();
    load(w, path);
    const QString added = addedSince(w, before);
    EXPECT_FALSE(added.contains("ERROR")) << added.toStdString();
    EXPECT_EQ(w.ch_LK.left, 96);
    EXPECT_TRUE(w.ch_LK.ansatz_fault.isEmpty());
    EXPECT_GT(w.ch_LK.amount[255], 1);
    EXPECT_EQ(w.ch_LK.amount[200], 0) << "no ink below its left node";
    // Free design straight from the auto nodes predicts a reversal: written knowingly.
    dlg.questionAnswers = {QMessageBox::Yes};
    ASSERT_TRUE(writeQuad(w, "black.quad")) << w.messageBox->toPlainText().toStdString();
    const tvfile::QuadFile q = tvfile::parseQuad(readBytes(dir.filePath("quad/black.quad")), "black.quad", w);
    const int lk = static_cast<int>(q.names.indexOf("LK"));
    ASSERT_GE(lk, 0);
    EXPECT_GT(q.curves[static_cast<size_t>(lk)][255], 0);
}

// Below a Left node of 0.01 a free-design black is a bump through its Centre and Right nodes,
// which its tabs do not show: where they do not rise, the line names the Left slider, the one
// control that mends it.
TEST_F(PresetComputation, AFreeDesignBlackBelowALeftNodeOf001IsToldToMoveItsLeftSlider)
{
    const QString path = presetFile("black on its right node.set", [](QJsonObject& o) {
        o["method"] = "free design";
        setChannel(o, "LK", {{"left", 20}, {"center", 100}, {"right", 100}});
    });
    MainWindow w;
    load(w, path);
    ASSERT_EQ(errorLines(w.messageBox->toPlainText()), QStringList{});
    FloatSliderWithSpin* left = w.sliders.at("left").at("LK_left");
    EXPECT_FALSE(left->isHidden());
    EXPECT_TRUE(w.sliders.at("center").at("LK_center")->isHidden());
    EXPECT_TRUE(w.sliders.at("right").at("LK_right")->isHidden());

    // The slider to its lowest end, by the keyboard.
    qsizetype before = w.messageBox->toPlainText().size();
    QTest::keyClick(left->slider, Qt::Key_Home);
    ASSERT_EQ(w.ch_LK.left, 0);
    EXPECT_EQ(errorLines(addedSince(w, before)),
              QStringList{"ERROR: Cannot create the ansatz functions. You may have to reload the default preset or to "
                          "restart the program. LK: its left node 0.0 lies below 0.01, where the curve of a black is a "
                          "bump through its centre 100.0 and right node 100.0, which do not rise from it; move the "
                          "Left slider of LK to 0.01 or above."});
    saveGrab(w.messageBox, "free_design_black_told_to_move_its_left_slider");
    EXPECT_FALSE(writeQuad(w, "bump.quad"));

    // As the line says: the Left slider alone mends it.
    before = w.messageBox->toPlainText().size();
    QTest::keyClick(left->slider, Qt::Key_Right);
    EXPECT_GE(w.ch_LK.left, 0.01);
    EXPECT_EQ(errorLines(addedSince(w, before)), QStringList{});
    EXPECT_FALSE(w.curves_failed);
    EXPECT_TRUE(w.ch_LK.ansatz_fault.isEmpty());
    EXPECT_EQ(w.ch_LK.center, 100);
    EXPECT_EQ(w.ch_LK.right, 100);
}

// Save tries the bytes it is about to write as Load would, and its refusal names what its
// trial found: here the roles ticked in the Ink tab and not applied.
TEST_F(PresetComputation, SaveNamesTheRolesItsTrialFoundUnapplied)
{
    MainWindow w;
    w.LLK_black->click();
    w.LK_black->click();
    ASSERT_TRUE(w.ch_LLK.black);
    ASSERT_FALSE(w.ch_LK.black);
    const QString path = dir.filePath("set/roles.set");
    dlg.saveAnswers = QStringList{path};
    dlg.calls.clear();
    const qsizetype before = w.messageBox->toPlainText().size();
    w.SavePresetsButton->click();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(dlg.calls.isEmpty()) << "no name asked for";
    EXPECT_EQ(errorLines(addedSince(w, before)),
              QStringList{"ERROR: Cannot save the preset: the roles ticked in the Ink tab (LK no longer black, LLK now "
                          "gray and black and no longer toner) have not been applied, and with them the curves cannot be computed: L_min 6.6 is "
                          "darker than the darkest black reaches (L* 75.2 at 100 % LLK), so the curves would turn "
                          "lighter again at the dark end; raise L_min to at least 75.2. Click \"Apply Channels\" to "
                          "see what they give, or tick the roles back, then save again."});
    // Ticked back, the preset saves.
    w.LK_black->click();
    w.LLK_black->click();
    w.SavePresetsButton->click();
    EXPECT_TRUE(QFileInfo::exists(path)) << w.messageBox->toPlainText().toStdString();
}

// A cancelled Load after edits that store no reset copies (a node slider, the paper white):
// Reset then still returns to the preset's state, not to the edits.
TEST_F(PresetComputation, ResetAfterACancelledLoadReturnsToThePreset)
{
    MainWindow w;
    w.guarded([&] { w.apply_method(static_cast<int>(w.methods.indexOf("per channel map"))); });
    const double paper = w.L_pap, centre = w.ch_C.center;
    std::vector<Curve> amounts;
    for (const Kanal* ch : w.ac)
        amounts.push_back(ch->amount);
    w.sliders.at("center").at("C_center")->setValue(centre + 4);
    w.ELpap->setValue(paper - 3);
    ASSERT_EQ(w.ch_C.center, centre + 4);
    ASSERT_EQ(w.L_pap, paper - 3);
    dlg.openAnswers.clear();
    w.LoadPresetsButton->click();
    EXPECT_EQ(w.ch_C.center, centre + 4);
    EXPECT_EQ(w.L_pap, paper - 3);
    w.reset_button->click();
    EXPECT_EQ(w.ch_C.center, centre);
    EXPECT_EQ(w.L_pap, paper);
    EXPECT_EQ(w.ELpap->value(), paper);
    for (size_t i = 0; i < w.ac.size(); ++i)
        EXPECT_TRUE(sameCurve(w.ac[i]->amount, amounts[i])) << w.ac[i]->name.toStdString();
}

}  // namespace
