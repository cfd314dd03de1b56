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
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every dialog is cancelled.
struct CancellingDialogs : Dialogs {
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString getExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    void critical(QWidget*, const QString&, const QString&) override {}
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        return QMessageBox::No;
    }
    int exec(QDialog&) override { return 0; }
    bool openUrl(const QUrl&) override { return true; }
};

class Traced : public WindowInDataFolder {
protected:
    void SetUp() override
    {
        WindowInDataFolder::SetUp();
        setDialogs(&dialogs_);
    }
    void TearDown() override
    {
        trace::stop();
        setDialogs(nullptr);
        WindowInDataFolder::TearDown();
    }
    // Changes one setting of the default preset in the test's data folder.
    void editPreset(const QString& key, const QJsonValue& value)
    {
        QFile f(dir.filePath("set/default.set"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        o[key] = value;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
    CancellingDialogs dialogs_;
};

QPushButton* button(MainWindow& w, const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }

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
        trace::Mute mute({c.handler.section('(', 0, 0)});
        trace::Recording recording;
        c.button->click();
        EXPECT_EQ(trace::all(), QStringList{c.handler}) << c.button->text().toStdString();
    }
    trace::Recording recording;
    button(w, "logoButton")->click();
    EXPECT_TRUE(trace::all().isEmpty());
}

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
        c.box->setValue(c.box->value());
        EXPECT_TRUE(trace::all().isEmpty()) << c.handler.toStdString();
        c.box->setValue(c.value);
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
    const trace::Mute mute({"update_Lpap_spin", "update_Lmin_spin", "apply_method", "update_target_spin",
                            "update_logging_from_checkbox", "start_linearize"});
    {
        trace::Recording recording;
        update_gui_entries(w);
        EXPECT_EQ(trace::all(), QStringList{"update_gui_entries"});
    }
    // A value the box already shows once rounded reports nothing either.
    w.L_pap = w.ELpap->value() + 0.01;
    w.method = "free design";
    w.target = "gamma";
    w.correction = "linearize";
    w.L_min = 6.27;
    w.LogFile = 1;
    trace::Recording recording;
    update_gui_entries(w);
    EXPECT_EQ(trace::stepsOf("update_gui_entries"),
              (QStringList{"update_Lmin_spin(6.3)", "update_logging_from_checkbox(true)"}));
    EXPECT_EQ(w.methodbox->currentText(), "free design");
    EXPECT_EQ(w.Etarget->currentText(), "gamma");
    EXPECT_EQ(w.CorrectionBox->currentText(), "linearization");
    EXPECT_EQ(w.ELmin->value(), 6.3);
}

TEST_F(Traced, FinalTransferUnchecksTonerWithoutTonerChannel)
{
    editPreset("Toner", 1);
    trace::start();
    MainWindow w;
    trace::stop();
    const QStringList steps = trace::stepsOfEvery("transfer_settings");
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), "update_tonerstate_spin(false)");
    EXPECT_EQ(steps.count("update_tonerstate_spin(false)"), 1);
    EXPECT_EQ(steps.last(), "set_slider_visibility");
    EXPECT_FALSE(w.checkToner->isChecked());
}

} // namespace
