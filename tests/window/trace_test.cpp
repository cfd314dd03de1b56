// Which handler each control reaches, and in which order the handlers run their steps,
// from a trace of the calls (trace.h).
#include "trace.h"

#include "Dialogs.h"
#include "MainWindow.h"
#include "SettingsTransfer.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every dialog is cancelled.
struct CancellingDialogs : Dialogs {
    // An empty path is what Qt's own file dialogs return on cancel. Nothing is shown, so no test
    // waits on a modal window.
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return {}; }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    void critical(QWidget*, const QString&, const QString&) override {}
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        // The answer is No whatever buttons and default the caller offers.
        return QMessageBox::No;
    }
    // 0 equals QDialog::Rejected, so a caller sees the dialog as dismissed.
    int exec(QDialog&) override { return 0; }
    // Reports success without launching a browser.
    bool openUrl(const QUrl&) override { return true; }
};

// Gives each test the data folder of its base class and silent dialogs. Windows are built inside
// the test bodies, so a test can edit the preset before its window exists.
class Traced : public WindowInDataFolder {
protected:
    void SetUp() override
    {
        WindowInDataFolder::SetUp();
        // Only the address of the member is handed over, so TearDown passes null before the
        // fixture, and dialogs_ with it, is destroyed.
        setDialogs(&dialogs_);
    }
    void TearDown() override
    {
        // The trace variables are global and outlive a test. Stopping first keeps a recording
        // begun with start() from running on into the teardown or the next test when an assertion
        // ends the test early.
        trace::stop();
        setDialogs(nullptr);
        WindowInDataFolder::TearDown();
    }
    // Changes one setting of the default preset in the test's data folder.
    void editPreset(const QString& key, const QJsonValue& value)
    {
        // The whole file is parsed, changed in one key and written back, so the other settings
        // keep their values. An ASSERT failing in here leaves only this helper; the calling test
        // goes on.
        QFile f(dir.filePath("set/default.set"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        o[key] = value;
        // Truncating drops the old text, so a shorter document leaves no tail of it behind the new
        // one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
    // Sets one field of one channel of the default preset in the test's data folder.
    void editChannel(const QString& channel, const QString& key, const QJsonValue& value)
    {
        QFile f(dir.filePath("set/default.set"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        // toObject() returns copies, so the change has to be stored from the inside out: the field
        // into the channel, the channel into the channels, the channels into the document. Leaving
        // out one of these assignments would write the old value back.
        QJsonObject channels = o["channels"].toObject();
        QJsonObject ch = channels[channel].toObject();
        ch[key] = value;
        channels[channel] = ch;
        o["channels"] = channels;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
    CancellingDialogs dialogs_;
};

// Searches all descendants by object name and gives null when none matches.
QPushButton* button(MainWindow& w, const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }

// Each click must produce exactly one traced call. The expected text includes the argument where
// the handler takes one, as for the cursor button, whose click delivers false.
TEST_F(Traced, EveryButtonReachesItsHandler)
{
    MainWindow w;
    const struct {
        QPushButton* button;
        QString handler;
    } cases[] = {
        {w.SelectCalibrationButton, "load_calibration"},
        {w.LoadPresetsButton, "load_preset"},
        {w.SavePresetsButton, "save_presets_clicked"},
        {button(w, "GOQuadButton"), "make_GO_quad_clicked"},
        {button(w, "LoadQuadButton"), "quad2ink_clicked"},
        {button(w, "CxFButton"), "getCxF_clicked"},
        {button(w, "CGATSButton"), "getCGATS_clicked"},
        {button(w, "FitInk"), "fit_ink_clicked"},
        {w.Tonvera, "write_quad_clicked"},
        {button(w, "Finish"), "confirm_exit_clicked"},
        {w.AboutButton, "info_about_clicked"},
        {w.GuideButton, "open_user_guide"},
        {w.toggle_tool, "toggle_tooltips"},
        {w.cursor_button, "toggle_cursor(false)"},
        {w.toggleScaleBox, "toggle_scale"},
        {w.toggle_ref_button, "toggle_reference_lines"},
        {w.reset_button, "reset_ink_curves"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.handler.toStdString();
        // Muted names carry no argument, so "toggle_cursor(false)" is reduced to "toggle_cursor".
        // With the handler muted its body does not run: the exit button closes nothing, and no
        // nested steps join the trace.
        trace::Mute mute({c.handler.section('(', 0, 0)});
        // Starting a recording clears the entries, so each pass sees its own click only.
        trace::Recording recording;
        c.button->click();
        EXPECT_EQ(trace::all(), QStringList{c.handler}) << c.button->text().toStdString();
    }
    // The logo button is the exception: its click reaches no traced function.
    trace::Recording recording;
    button(w, "logoButton")->click();
    EXPECT_TRUE(trace::all().isEmpty());
}

// A plot button triggers two calls in a fixed order, its own plot handler and then the group's
// handler, which is recorded with the button's label.
TEST_F(Traced, PlotButtonsDrawThenReachTheGroup)
{
    MainWindow w;
    const struct {
        QPushButton* button;
        QString handler;
    } cases[] = {
        {w.Calibration, "plot_calibration_clicked"},
        {w.CorrelationScale, "plot_correlation_scale_clicked"},
        {w.CalibrationError, "plot_calibration_error_clicked"},
        {w.Transformation, "plot_transformations_clicked"},
        {w.AnsatzFunctionsButton, "plot_ansatzfunctions_clicked"},
        {w.LpredFreeDesign, "plot_L_predict_clicked"},
        {w.LallExperimental, "plot_L_all_probabilistic_clicked"},
        {w.LmapPerChannel, "plot_Lmap_per_channel_clicked"},
        {w.KshiftSmoothing, "plot_K_shift_clicked"},
        {w.LightnessCurves, "plot_linearized_L_clicked"},
        {w.LinearizedInkCurves, "plot_linearized_ink_clicked"},
        {w.LmapGlobalPigment, "plot_Lmap_global_pigment_clicked"},
    };
    for (const auto& c : cases) {
        // Both are muted, so the plot handler's own steps stay out and all() holds just the two
        // calls.
        trace::Mute mute({c.handler, "on_group_button_clicked"});
        trace::Recording recording;
        c.button->click();
        EXPECT_EQ(trace::all(), (QStringList{c.handler, "on_group_button_clicked(" + c.button->text() + ")"}));
    }
}

TEST_F(Traced, ValueBoxesReportChangesOnly)
{
    MainWindow w;
    const struct {
        QDoubleSpinBox* box;
        double value;
        QString handler;
    } spins[] = {
        {w.ELpap, 90.5, "update_Lpap_spin"},
        {w.ELmin, 7.5, "update_Lmin_spin"},
        {w.EGamma, 1.85, "update_PercentGamma_spin"},
        {w.Slope, 30.5, "update_Slope"},
        {w.Cutoff, 4, "update_Cutoff"},
        {w.ESmoothingSpan, 12, "update_smoothing_span_spin"},
    };
    for (const auto& c : spins) {
        trace::Mute mute({c.handler});
        trace::Recording recording;
        // Writing back the value already shown must stay silent. The value in the table then has
        // to differ from the one the box starts with, or the second half would see no call.
        c.box->setValue(c.box->value());
        EXPECT_TRUE(trace::all().isEmpty()) << c.handler.toStdString();
        c.box->setValue(c.value);
        // number() uses six digits here and the trace ten; for these short values both give the
        // same text, such as "90.5" and "4".
        EXPECT_EQ(trace::all(), QStringList{c.handler + "(" + QString::number(c.value) + ")"});
    }
    const struct {
        QCheckBox* box;
        QString handler;
    } checks[] = {
        {w.checkToner, "update_tonerstate_spin"},
        {w.checkAutotoner, "update_autotonerstate_spin"},
        {w.checkGloss, "update_glossstate_spin"},
        {w.checkUpdate_bw, "update_BW"},
        {w.checkLog, "update_logging_from_checkbox"},
    };
    for (const auto& c : checks) {
        trace::Mute mute({c.handler});
        trace::Recording recording;
        // The starting state comes from the preset, so it is read rather than assumed. The handler
        // receives the new state: a box that was checked reports "(false)".
        const bool before = c.box->isChecked();
        c.box->setChecked(before);
        EXPECT_TRUE(trace::all().isEmpty()) << c.handler.toStdString();
        c.box->setChecked(!before);
        EXPECT_EQ(trace::all(), QStringList{c.handler + (before ? "(false)" : "(true)")});
    }
}

TEST_F(Traced, ListBoxesReportTheUsersChoiceOnly)
{
    MainWindow w;
    w.show();
    const struct {
        QComboBox* box;
        QString handler;
    } cases[] = {
        {w.selectModeBox, "select_mode"},
        {w.methodbox, "apply_method"},
        {w.Etarget, "update_target_spin"},
        {w.CorrectionBox, "start_linearize"},
        {w.CorrectionTypeBox, "update_correction_type_spin"},
    };
    for (const auto& c : cases) {
        trace::Mute mute({c.handler});
        trace::Recording recording;
        // Setting the index in code emits currentIndexChanged but not activated, so a handler
        // connected to the former would show up here. Ending at 0 also fixes the start for the key
        // press, which moves to 1.
        c.box->setCurrentIndex(1);
        c.box->setCurrentIndex(0);
        EXPECT_TRUE(trace::all().isEmpty()) << c.handler.toStdString();
        QTest::keyClick(c.box, Qt::Key_Down);
        EXPECT_EQ(trace::all(), QStringList{c.handler + "(1)"});
    }
}

TEST_F(Traced, TransferRunsOnlyTheHandlersOfChangedValues)
{
    MainWindow w;
    // Muted for the whole test, so no handler can write a value back or recompute; what remains is
    // which boxes reported.
    const trace::Mute mute({"update_Lpap_spin", "update_Lmin_spin", "apply_method", "update_target_spin",
                            "update_logging_from_checkbox", "start_linearize"});
    {
        trace::Recording recording;
        // The boxes of a new window already agree with its state, so the transfer itself is the
        // only entry.
        update_gui_entries(w);
        EXPECT_EQ(trace::all(), QStringList{"update_gui_entries"});
    }
    // A value the box already shows once rounded reports nothing either.
    w.L_pap = w.ELpap->value() + 0.01;
    // These three go to list boxes, which take a new value from the program without reporting.
    // They are therefore missing from the expected steps although the boxes are checked below.
    w.method = "free design";
    w.target = "gamma";
    w.correction = "linearize";
    // The box holds one decimal, so 6.27 becomes 6.3, and that rounded value is what the handler
    // receives.
    w.L_min = 6.27;
    w.LogFile = 1;
    trace::Recording recording;
    update_gui_entries(w);
    EXPECT_EQ(trace::stepsOf("update_gui_entries"),
              (QStringList{"update_Lmin_spin(6.3)", "update_logging_from_checkbox(true)"}));
    EXPECT_EQ(w.methodbox->currentText(), "free design");
    EXPECT_EQ(w.Etarget->currentText(), "gamma");
    // The stored word and the shown word differ: "linearize" in the state appears as
    // "linearization" in the box.
    EXPECT_EQ(w.CorrectionBox->currentText(), "linearization");
    EXPECT_EQ(w.ELmin->value(), 6.3);
}

TEST_F(Traced, TransferSetsTheRoleBoxesSilently)
{
    MainWindow w;
    // Clears the preset's own marks, so the flags set below are the only ones.
    for (Kanal* ch : w.ac)
        ch->gray = ch->black = ch->toner = ch->gloss = false;
    w.ch_K.gray = w.ch_K.black = true;
    w.ch_LLK.toner = true;
    w.ch_Y.gloss = w.ch_M.gloss = true;  // two: the last in channel order wins
    w.ch_K.corr = 1.25;
    // Points at a channel without a toner mark, so that the check further down proves the transfer
    // moved it to LLK.
    w.tonerChannel = &w.ch_C;
    // The role boxes are set with their signals blocked: none reports.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // Twelve rows with four role boxes each give 48 spies. They watch the boxes' own signals,
    // which the call trace would not show.
    for (int i = 0; i < 12; ++i) {
        const MainWindow::InkRow row = w.inkRow(i);
        for (QCheckBox* box : {row.gray, row.black, row.toner, row.gloss})
            spies.push_back(std::make_unique<QSignalSpy>(box, &QCheckBox::toggled));
    }
    trace::Recording recording;
    update_gui_entries(w);
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0);
    // The correlation box is live: its handler recomputes.
    EXPECT_EQ(trace::stepsOf("update_gui_entries"), QStringList{"recalculate_and_plot"});
    for (int i = 0; i < 12; ++i) {
        const Kanal* ch = w.ac[static_cast<size_t>(i)];
        SCOPED_TRACE(ch->name.toStdString());
        // The widget lists must follow the channel order: entry i has to be the very box of row i,
        // not merely one with the same state.
        EXPECT_EQ(w.cb_gray[i], w.inkRow(i).gray);
        EXPECT_EQ(w.cb_toner[i], w.inkRow(i).toner);
        EXPECT_EQ(w.cb_gray[i]->isChecked(), ch->gray);
        EXPECT_EQ(w.cb_black[i]->isChecked(), ch->black);
        EXPECT_EQ(w.cb_toner[i]->isChecked(), ch->toner);
        EXPECT_EQ(w.cb_gloss[i]->isChecked(), ch->gloss);
    }
    // The pointer has moved from C to LLK. For gloss, M and Y are both marked and Y comes later in
    // the channel order.
    EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
    EXPECT_EQ(w.glossChannel, &w.ch_Y);
    EXPECT_EQ(w.K_corr->value(), 1.25);
    // No toner flag: the toner channel stays.
    w.ch_LLK.toner = false;
    update_gui_entries(w);
    // The box is cleared while the pointer keeps its last channel, so the pointer alone does not
    // tell whether a toner is marked.
    EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
    EXPECT_FALSE(w.LLK_toner->isChecked());
    EXPECT_EQ(w.SelectPrinter->currentText(), w.printerName);
    EXPECT_EQ(w.PK_MK_Box->currentText(), w.inkType);
}

// The default preset's Toner and Gloss come up as the preset has them, as a Load shows them,
// and no switch runs its handler: a switch on without a marked channel stays on and lays
// nothing.
TEST_F(Traced, TheStartShowsTheTonerAndGlossSwitchesAsTheyAre)
{
    // All four combinations of a marked channel and a switch that is on; toner and gloss share the
    // values in each case.
    const struct {
        bool marked;
        int on;
    } cases[] = {{true, 1}, {true, 0}, {false, 1}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "marked " << c.marked << " on " << c.on);
        editPreset("Toner", c.on);
        editPreset("Gloss", c.on);
        editPreset("YS", QJsonArray{0, 2, 4, 6, 8, 10, 8, 6, 4, 2, 0});  // a manual toner curve
        editChannel("LLK", "toner", c.marked);
        editChannel("Y", "gloss", c.marked);
        // start() and stop() are used instead of a Recording because the window has to outlive the
        // recorded part, which is its construction alone.
        trace::start();
        MainWindow w;
        trace::stop();
        // stepsOfEvery is also empty for a handler that ran without making traced calls. The
        // search through the joined trace catches the call itself.
        for (const char* handler : {"update_tonerstate_spin", "update_autotonerstate_spin", "update_glossstate_spin"})
            EXPECT_TRUE(trace::stepsOfEvery(handler).isEmpty() && !trace::all().join(' ').contains(handler))
                << handler;
        EXPECT_EQ(w.tonerdefined, c.marked);
        EXPECT_EQ(w.glossdefined, c.marked);
        EXPECT_EQ(w.checkToner->isChecked(), c.on == 1);
        EXPECT_EQ(w.checkGloss->isChecked(), c.on == 1);
        EXPECT_EQ(w.Toner, c.on);
        EXPECT_EQ(w.Gloss, c.on);
        // True for the first of the four cases only. A mark without the switch, or the switch
        // without a mark, must leave the sliders and lines hidden.
        const bool laid = c.marked && c.on == 1;
        // The window is never shown, so isVisible() would be false for each of its widgets.
        // isHidden() tells whether the slider itself was hidden.
        EXPECT_EQ(!w.sliders.at("toner").at("K=50_toner")->isHidden(), laid);
        EXPECT_EQ(!w.sliders.at("gloss").at("Shape_gloss")->isHidden(), laid);
        EXPECT_EQ(w.line("Toner").isVisible(), laid);
        EXPECT_EQ(w.line("allgloss").isVisible(), laid);
        if (laid) {
            // The curves a quad file gets: the recommended toner and the gloss coat.
            EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
            EXPECT_EQ(w.glossChannel, &w.ch_Y);
            EXPECT_GT(w.ch_LLK.amount.maxCoeff(), 1);
            EXPECT_GT(w.ch_Y.amount.maxCoeff(), 1);
        }
    }
}

// ---- the handlers' order of steps

const QStringList kPipeline{"makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan", "_do_plot_ink", "_do_plot_ax2"};

TEST_F(Traced, PipelineRunsItsSevenStepsInOrder)
{
    MainWindow w;
    trace::Recording recording;
    // stepsOf returns direct calls only, so whatever a step calls in turn does not disturb the
    // comparison.
    w.recalculate_and_plot();
    EXPECT_EQ(trace::stepsOf("recalculate_and_plot"), kPipeline);
}

TEST_F(Traced, BlackPointAndPaperWhiteKeepTheirOrder)
{
    MainWindow w;
    // The handler runs three computations itself and then the pipeline, which runs them again.
    const QStringList steps{"makeTarget", "DensityBounds", "Inkspan", "recalculate_and_plot"};
    // Set before the steps are muted, so the window is fully computed for this paper white.
    w.ELpap->setValue(95.0);
    // The order of the handlers' steps, whatever the computations make of a black point
    // 0.01 below the paper white.
    const trace::Mute computations(kPipeline);
    {
        // Beyond the paper white: stored as the nearest value below it that the box shows
        // (94.99 would show as 95.0), written back silently, handled once.
        trace::Recording recording;
        // 95.0 minus 0.01 is 94.99, which one decimal shows as 95.0 again, so the stored value
        // drops to 94.9. The handler is still recorded with the 97.3 it was given.
        w.ELmin->setValue(97.3);
        EXPECT_DOUBLE_EQ(w.L_min, 94.9);
        EXPECT_DOUBLE_EQ(w.ELmin->value(), 94.9);
        EXPECT_EQ(trace::stepsOf("update_Lmin_spin(97.3)"), steps);
        // A second pipeline run would mean that writing the corrected value back had triggered the
        // handler again.
        EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
        // The first five names are the computations. Some also run directly in the handler, so
        // they are counted within the pipeline runs and not over the whole trace.
        for (const QString& s : kPipeline.mid(0, 5))
            EXPECT_EQ(trace::stepsOfEvery("recalculate_and_plot").count(s), 1) << s.toStdString() << " in "
                                                                              << ::testing::PrintToString(trace::all());
    }
    {
        // Moves the box away before recording starts, so the next value is a change and its
        // handler is the first entry.
        w.ELmin->setValue(20.0);
        trace::Recording recording;
        // A black point equal to the paper white is treated like one beyond it and also becomes
        // 94.9.
        w.ELmin->setValue(95.0);
        EXPECT_DOUBLE_EQ(w.L_min, 94.9);
        EXPECT_EQ(trace::all().first(), "update_Lmin_spin(95)");
        EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
    }
    w.ELmin->setValue(20.0);
    {
        trace::Recording recording;
        // The mirrored case: with the black point at 20.0, a paper white of 10 is raised to 20.1,
        // the nearest shown value above it.
        w.ELpap->setValue(10.0);
        EXPECT_DOUBLE_EQ(w.L_pap, 20.1);
        EXPECT_DOUBLE_EQ(w.ELpap->value(), 20.1);
        EXPECT_EQ(trace::stepsOf("update_Lpap_spin(10)"), steps);
        EXPECT_EQ(trace::count("recalculate_and_plot"), 1);
    }
    // Typing changes the value only when editing finishes.
    EXPECT_FALSE(w.ELpap->keyboardTracking());
    EXPECT_FALSE(w.ELmin->keyboardTracking());
}

TEST_F(Traced, OverlapRecomputesForAutoOnly)
{
    MainWindow w;
    // Set directly instead of through apply_method, so no method change is run and only the
    // overlap handler's own branch is tested.
    w.method = "auto";
    {
        trace::Recording recording;
        w.update_overlap_spin(22);
        EXPECT_EQ(trace::stepsOf("update_overlap_spin"),
                  (QStringList{"BasisSeed", "BasisBuild", "Inkspan", "sync_sliders_from_arrays_safe", "recalculate_and_plot"}));
    }
    // For these methods the new overlap is stored and nothing is computed or drawn.
    for (const char* method : {"per channel map", "free design", "global pigment map"}) {
        w.method = method;
        trace::Recording recording;
        w.update_overlap_spin(18);
        EXPECT_EQ(trace::stepsOf("update_overlap_spin"), QStringList{}) << method;
        EXPECT_EQ(w.overlap, 18);
    }
}

TEST_F(Traced, TargetChoiceStoresTheReferenceAndRedrawsIt)
{
    MainWindow w;
    // The reset state is stored after Inkspan, when the new curves exist, and the reference is
    // drawn before the pipeline runs.
    const QStringList steps{"set_slider_visibility", "makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                            "store_for_reset", "sync_sliders_from_arrays_safe", "_do_plot_ink_reference",
                            "recalculate_and_plot"};
    // Index 7 lies beyond the three targets: it is taken as "custom" but writes no note. The note
    // column only says whether a text is expected; its ending is compared by index.
    const struct {
        int index;
        QString target, note;
    } cases[] = {{0, "linear", ""}, {1, "gamma", "<b>Gamma:</b>"}, {2, "custom", "<b>Custom:</b>"}, {7, "custom", ""}};
    for (const auto& c : cases) {
        // The length beforehand shows whether the handler appended anything, since the box keeps
        // its earlier messages.
        const int before = w.messageBox->toPlainText().size();
        trace::Recording recording;
        w.update_target_spin(c.index);
        EXPECT_EQ(w.target, c.target);
        EXPECT_EQ(trace::stepsOf("update_target_spin"), steps) << c.index;
        if (!c.note.isEmpty()) {
            EXPECT_GT(w.messageBox->toPlainText().size(), before);
            EXPECT_TRUE(w.messageBox->toPlainText().trimmed().endsWith(c.index == 1 ? "and highest quality." : "under the Target tab."));
        } else {
            EXPECT_EQ(w.messageBox->toPlainText().size(), before) << c.index;
        }
    }
}

// Under another target the gamma is only kept for the gamma target.
TEST_F(Traced, GammaRecomputesForTheGammaTargetOnly)
{
    MainWindow w;
    w.target = "linear";
    {
        trace::Recording recording;
        // The value is stored although no step runs, so a later switch to the gamma target can use
        // it.
        w.update_PercentGamma_spin(2.2);
        EXPECT_EQ(trace::stepsOf("update_PercentGamma_spin"), QStringList{});
        EXPECT_EQ(w.Gamma, 2.2);
    }
    w.target = "gamma";
    trace::Recording recording;
    w.update_PercentGamma_spin(1.9);
    EXPECT_EQ(w.Gamma, 1.9);
    EXPECT_EQ(trace::stepsOf("update_PercentGamma_spin"),
              (QStringList{"makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                           "sync_sliders_from_arrays_safe", "recalculate_and_plot"}));
}

TEST_F(Traced, SlopeCutoffAndTheLinearizationSettings)
{
    MainWindow w;
    // With no correction the last three settings are only stored, while slope and cutoff still
    // recompute the curves.
    w.correction = "none";
    // One recording holds all five outermost calls; stepsOf separates them by the start of their
    // text.
    trace::Recording recording;
    w.update_Slope(30);
    w.update_Cutoff(6);
    w.update_BW(true);
    w.update_smoothing_span_spin(11);
    w.update_correction_type_spin(2);
    EXPECT_EQ(trace::stepsOf("update_Slope"), (QStringList{"Inkspan", "recalculate_and_plot"}));
    EXPECT_EQ(trace::stepsOf("update_Cutoff"), (QStringList{"Inkspan", "recalculate_and_plot"}));
    EXPECT_EQ(trace::stepsOf("update_BW"), QStringList{});
    EXPECT_EQ(trace::stepsOf("update_smoothing_span_spin"), QStringList{});
    EXPECT_EQ(trace::stepsOf("update_correction_type_spin"), QStringList{});
    EXPECT_EQ(w.slope, 30);
    EXPECT_EQ(w.cutoff, 6);
    EXPECT_EQ(w.BW, 1);
    EXPECT_EQ(w.SmoothingSpan, 11);
    // Index 2 is stored as its name, not as a number.
    EXPECT_EQ(w.CorrectionType, "moving averages");
}

TEST_F(Traced, LinearizationStepRedrawsTheShownLinearizationPlot)
{
    MainWindow w;
    w.correction = "linearize";
    // Muted steps are recorded without running, so their order can be checked without any
    // linearization being computed.
    const trace::Mute mute({"Linearize", "plot_linearized_ink", "plot_linearized_L", "plot_K_shift"});
    const struct {
        QString shown;
        QStringList steps;
    } cases[] = {
        {"shown_plot_linearized_ink", {"Linearize", "plot_linearized_ink"}},
        {"shown_plot_linearized_L", {"Linearize", "plot_linearized_L"}},
        {"shown_plot_K_shift", {"Linearize", "plot_K_shift"}},
        {"shown_plot_L_predict", {"Linearize"}},
        {"", {"Linearize"}},
    };
    for (const auto& c : cases) {
        // The shown plot decides what follows Linearize: one of the three linearization plots is
        // redrawn, while another plot or none adds no step.
        w.plotshown = c.shown;
        trace::Recording recording;
        w.update_BW(false);
        // Runs before the smoothing span changes. Index 0 is not the "moving averages" entry,
        // which sits at index 2, and the note about the span is expected in the message box.
        w.update_correction_type_spin(0);
        w.update_smoothing_span_spin(9);
        EXPECT_EQ(trace::stepsOf("update_BW"), c.steps);
        EXPECT_EQ(trace::stepsOf("update_correction_type_spin"), c.steps);
        EXPECT_EQ(trace::stepsOf("update_smoothing_span_spin"), c.steps);
    }
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        "Smoothing span: The smoothing span only affects the Correction Type \"moving averages\"."));
}

// With the correction on and a linearization loaded, every run of the pipeline renews the
// corrected curves between the ink plot and the auxiliary plot, which draws them; target
// and gamma need no linearization of their own after it.
TEST_F(Traced, PipelineRenewsALoadedLinearization)
{
    MainWindow w;
    const trace::Mute mute({"Linearize"});
    // A K shift plot counts as shown, yet no expected list contains plot_K_shift: the pipeline
    // renews the curves without redrawing that plot.
    w.plotshown = "shown_plot_K_shift";
    w.target = "gamma";
    const QStringList linearized{"makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                                 "_do_plot_ink", "Linearize", "_do_plot_ax2"};
    // The extra step needs both conditions, the correction on and a sample count above zero.
    // Either one missing gives the plain seven steps.
    const struct {
        const char* correction;
        int samples;
        QStringList pipeline;
    } cases[] = {
        {"linearize", 21, linearized},
        {"linearize", 0, kPipeline},  // nothing loaded: nothing to renew
        {"none", 21, kPipeline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.correction + std::to_string(c.samples));
        w.correction = c.correction;
        w.No_samples = c.samples;
        trace::Recording recording;
        w.update_target_spin(1);
        w.update_PercentGamma_spin(1.7);
        w.update_Lmin_spin(w.L_min + 1);
        // Ending with the pipeline shows that the handler adds no Linearize of its own after it.
        EXPECT_EQ(trace::stepsOf("update_target_spin").last(), "recalculate_and_plot");
        EXPECT_EQ(trace::stepsOf("update_PercentGamma_spin").last(), "recalculate_and_plot");
        EXPECT_EQ(trace::stepsOf("update_Lmin_spin").last(), "recalculate_and_plot");
        // Every run of the pipeline, nested ones included, has the same steps.
        const QStringList runs = trace::stepsOfEvery("recalculate_and_plot");
        // Three handlers give at least three runs, and nested ones may add more. The runs are
        // joined in one list, so its length must be a multiple of one run, 8 steps with Linearize
        // or 7 without, before it can be cut into slices.
        ASSERT_GE(runs.size(), 3 * c.pipeline.size());
        ASSERT_EQ(runs.size() % c.pipeline.size(), 0);
        for (qsizetype i = 0; i < runs.size(); i += c.pipeline.size())
            EXPECT_EQ(runs.mid(i, c.pipeline.size()), c.pipeline) << i;
    }
}

TEST_F(Traced, MethodChoiceRunsItsThirteenSteps)
{
    MainWindow w;
    // Starts from the opposite label, so "Hide Reference" below must come from the handler.
    w.toggle_ref_button->setText("Show Reference");
    trace::Recording recording;
    w.apply_method(1);
    EXPECT_EQ(w.method, "per channel map");
    EXPECT_EQ(w.toggle_ref_button->text(), "Hide Reference");
    // The trace sees eight of the steps. The label, the message and the values taken from the ink
    // load and overlap boxes are checked by their effect.
    EXPECT_EQ(trace::stepsOf("apply_method"),
              (QStringList{"set_slider_visibility", "BasisSeed", "BasisBuild", "Inkspan", "store_for_reset",
                           "sync_sliders_from_arrays_safe", "recalculate_and_plot", "_do_plot_ink_reference"}));
    EXPECT_TRUE(w.messageBox->toPlainText().contains("Per channel map: The method \"per channel map\" is similar"));
    EXPECT_EQ(w.inkload, w.E_inkload->value());
    EXPECT_EQ(w.overlap, w.Eoverlap->value());
}

TEST_F(Traced, MethodIndexNamesTheItemShown)
{
    MainWindow w;
    // All traced steps of the method change are muted, leaving just the mapping from index to
    // name.
    const trace::Mute mute({"set_slider_visibility", "BasisSeed", "BasisBuild", "Inkspan", "store_for_reset",
                            "sync_sliders_from_arrays_safe", "recalculate_and_plot", "_do_plot_ink_reference"});
    const QStringList developer0{"auto", "per channel map", "free design"};
    for (int i = 0; i < 3; ++i) {
        w.apply_method(i);
        EXPECT_EQ(w.method, developer0[i]);
    }
    // The developer flag inserts "global pigment map" third.
    const WorkingState developer1(1);
    // Only the list of methods is replaced. Index 2 then means "global pigment map" instead of
    // "free design", which moves to 3, so an index has no meaning without the current list.
    w.methods = developer1.methods;
    const QStringList expected{"auto", "per channel map", "global pigment map", "free design"};
    for (int i = 0; i < 4; ++i) {
        w.apply_method(i);
        EXPECT_EQ(w.method, expected[i]);
    }
    // With four methods the last valid position is 3. The failure must end as a message, and the
    // method chosen before must survive it.
    w.guarded([&] { w.apply_method(4); });
    EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR: No method at position 4."));
    EXPECT_EQ(w.method, "free design");
}

// Every choice is cancelled here: the mode is styled for the preset dialog, then styled back.
TEST_F(Traced, ModeStylesThenGoesBackWhenThePresetChoiceIsCancelled)
{
    MainWindow w;
    // Choosing 1 twice shows that a cancelled choice leaves nothing behind. Choosing 0, the mode
    // already set, takes the same path.
    for (int index : {1, 1, 0}) {
        trace::Recording recording;
        w.select_mode(index);
        EXPECT_EQ(w.mode, "positive");
        EXPECT_EQ(w.selectModeBox->currentIndex(), 0);
        // The first styling is for the chosen mode, the second restores the old one after the
        // cancel.
        EXPECT_EQ(trace::stepsOf("select_mode"), (QStringList{"set_mode_style", "set_mode_style"}));
    }
}

TEST_F(Traced, SwitchesRecomputeTwice)
{
    MainWindow w;
    // Both toner switches share this list; the gloss switch runs the same steps without
    // update_gui_entries.
    const QStringList toner{"show_toner_and_gloss", "update_gui_entries", "Inkspan", "recalculate_and_plot",
                            "_do_plot_ink_reference"};
    {
        trace::Recording recording;
        w.update_tonerstate_spin(false);
        w.update_autotonerstate_spin(false);
        w.update_glossstate_spin(false);
        EXPECT_EQ(trace::stepsOf("update_tonerstate_spin"), toner);
        EXPECT_EQ(trace::stepsOf("update_autotonerstate_spin"), toner);
        EXPECT_EQ(trace::stepsOf("update_glossstate_spin"),
                  (QStringList{"show_toner_and_gloss", "Inkspan", "recalculate_and_plot", "_do_plot_ink_reference"}));
    }
    // Switching the manual toner on while the automatic one is on runs the other's handler
    // first, nested, with false.
    w.checkAutotoner->setChecked(true);
    // Recording starts once the automatic toner is on, so its own handler run for that is not in
    // the trace.
    trace::Recording recording;
    w.checkToner->setChecked(true);
    // The nested handler appears as a single step, since its own steps lie one level deeper and
    // stepsOf leaves them out.
    EXPECT_EQ(trace::stepsOf("update_tonerstate_spin(true)"), QStringList{"update_autotonerstate_spin(false)"} + toner);
}

TEST_F(Traced, ResetSetsTheBoxesLiveThenRecomputesWithoutThePipeline)
{
    MainWindow w;
    // Makes the present state the one that reset returns to.
    w.store_for_reset();
    {
        // Nothing changed: no box reports.
        trace::Recording recording;
        w.reset_ink_curves();
        // recalculate_and_plot is absent: reset computes and draws the two plots itself, so it
        // does not pass through the pipeline.
        EXPECT_EQ(trace::stepsOf("reset_ink_curves"),
                  (QStringList{"makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                               "sync_sliders_from_arrays_safe", "_do_plot_ink", "_do_plot_ax2"}));
    }
    // Both boxes are moved after the state was stored and before recording, so the reset has two
    // differences to undo.
    w.ELpap->setValue(90.0);
    w.ELmin->setValue(8.0);
    trace::Recording recording;
    w.reset_ink_curves();
    const QStringList steps = trace::stepsOf("reset_ink_curves");
    // Guards the two index accesses that follow.
    ASSERT_GE(steps.size(), 2);
    // The stored values 96.4 and 6.6 go back through the live boxes, so each handler runs, paper
    // white first. The reset's own computations come after both.
    EXPECT_EQ(steps[0], "update_Lpap_spin(96.4)");
    EXPECT_EQ(steps[1], "update_Lmin_spin(6.6)");
    EXPECT_EQ(steps.mid(2), (QStringList{"makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                                         "sync_sliders_from_arrays_safe", "_do_plot_ink", "_do_plot_ax2"}));
    // Reset must not store anew, or the state it returns to would be replaced.
    EXPECT_EQ(trace::count("store_for_reset"), 0);
}

} // namespace
