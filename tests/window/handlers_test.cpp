// The settings handlers by what they leave in the window: the linearization, the toner and
// gloss switches with their lines and widgets, and the reset copies.
#include "Dialogs.h"
#include "FloatSlider.h"
#include "MainWindow.h"
#include "reader.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTextEdit>

namespace {

// File choosers answer from queues (an empty queue cancels); boxes are recorded.
struct ScriptedDialogs : Dialogs {
    QStringList open, save, boxes;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return open.isEmpty() ? QString() : open.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return save.isEmpty() ? QString() : save.takeFirst();
    }
    void information(QWidget*, const QString& title, const QString&) override { boxes << "information:" + title; }
    void warning(QWidget*, const QString& title, const QString&) override { boxes << "warning:" + title; }
    QDateTime now() override { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); }
};

class Handlers : public WindowWithDialogs<ScriptedDialogs> {
protected:
    // A second measured test print: the shipped one, a little darker in the mid-tones.
    QString darkerPrint()
    {
        QFile in(dir.filePath("lin/R2880-gray8-linear.dat"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString out;
        for (const QString& line : QString::fromUtf8(in.readAll()).split('\n')) {
            const QStringList f = line.split('\t');
            if (line.startsWith('#') || f.size() != 4) {
                out += line + '\n';
                continue;
            }
            const double k = f[0].toDouble();
            const double L = f[1].toDouble() - 3 * std::sin(M_PI * k / 100);
            out += f[0] + '\t' + QString::number(L, 'f', 2) + '\t' + f[2] + '\t' + f[3] + '\n';
        }
        const QString path = dir.filePath("lin/darker.dat");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(out.toUtf8());
        return path;
    }
    QByteArray writeQuad(MainWindow& w, const QString& name)
    {
        dlg.save = {dir.filePath("quad/" + name)};
        w.guarded([&] { write_quad(w); });
        QFile f(dir.filePath("quad/" + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        // The curves' values, without the header and comment lines.
        QByteArray values;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.startsWith('#'))
                values += line + '\n';
        return values;
    }
    static std::vector<Curve> corrected(const MainWindow& w)
    {
        std::vector<Curve> out;
        for (const Kanal* ch : w.gcs)
            out.push_back(ch->amount_corr);
        return out;
    }
};

QString linearizationShipped(const QTemporaryDir& dir) { return dir.filePath("lin/R2880-gray8-linear.dat"); }

TEST_F(Handlers, EveryLinearizationFileReadIsApplied)
{
    MainWindow w;
    ASSERT_EQ(w.correction, "none");
    dlg.open = {linearizationShipped(dir)};
    w.guarded([&] { w.start_linearize(1); });
    EXPECT_EQ(w.correction, "linearize");
    EXPECT_EQ(w.No_samples, 21);
    EXPECT_EQ(w.LinearizationFile->text(), QDir::toNativeSeparators("lin/R2880-gray8-linear.dat"));
    EXPECT_EQ(w.NoPatchesBox->text(), "21");
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        "Linearization: Make sure the selected linearization file is compatible with the current settings (preset)."));
    const std::vector<Curve> first = corrected(w);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE((first[0] != 0).any());
    const QByteArray quadFirst = writeQuad(w, "first.quad");

    // The second file's correction replaces the first one's, in the curves and the quad file.
    const QString darker = darkerPrint();
    dlg.open = {darker};
    w.guarded([&] { w.start_linearize(1); });
    const std::vector<Curve> second = corrected(w);
    EXPECT_TRUE((second[0] != first[0]).any());
    const QByteArray quadSecond = writeQuad(w, "second.quad");
    EXPECT_NE(quadSecond, quadFirst);
    EXPECT_EQ(w.LinearizationFile->text(), QDir::toNativeSeparators("lin/darker.dat"));
    {
        MainWindow fresh;
        dlg.open = {darker};
        fresh.guarded([&] { fresh.start_linearize(1); });
        EXPECT_EQ(writeQuad(fresh, "fresh.quad"), quadSecond);
    }

    // A cancelled or refused re-pick keeps the file read last, its curves and the box.
    dlg.open.clear();
    w.guarded([&] { w.start_linearize(1); });
    QFile bad(dir.filePath("lin/bad.dat"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("# Begin data\n0\t96\t0\t0\n");
    bad.close();
    dlg.open = {bad.fileName()};
    w.guarded([&] { w.start_linearize(1); });
    EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR:"));
    EXPECT_EQ(w.correction, "linearize");
    EXPECT_EQ(w.linearization_filename, QDir::cleanPath(darker));
    EXPECT_TRUE((corrected(w)[0] == second[0]).all());
    EXPECT_EQ(w.LinearizationFile->text(), QDir::toNativeSeparators("lin/darker.dat"));

    // The correction type runs the linearization again.
    w.guarded([&] { w.update_correction_type_spin(2); });
    EXPECT_TRUE((corrected(w)[0] != second[0]).any());

    // "none" keeps the corrected curves but shows no file.
    w.guarded([&] { w.start_linearize(0); });
    EXPECT_EQ(w.correction, "none");
    EXPECT_EQ(w.LinearizationFile->text(), "n.a.");
    EXPECT_EQ(w.NoPatchesBox->text(), "n.a.");
    EXPECT_EQ(w.No_samples, 21);
}

// A file far from the target of the shipped preset is most likely not a test print of its
// curves: one ink's ramp (LK) departs by 55.5 L* and, as a correction, leaves the first 127
// input levels without ink. The load says so, and goes on; the shipped test print (2.1 L*
// at most) loads with the reminder only.
TEST_F(Handlers, LinearizationFileFarFromTheTargetWarns)
{
    const struct {
        const char* file;
        const char* warning;  // empty: none
        int inklessLevels;    // input levels from 0 on that the corrected curves leave without ink
    } cases[] = {
        {"raw/LK.dat",
         "WARNING: The linearization file \"LK.dat\" departs from the target by 55.5 L* at the 30 % patch "
         "(patch 7 of 21: measured L* 14.0, target L* 69.5): this file does not look like a test print of the "
         "current curves; the correction will move ink by up to 126 levels.",
         127},
        {"lin/R2880-gray8-linear.dat", "", 1},
    };
    const QString reminder = "Linearization: Make sure the selected linearization file is compatible with the "
                             "current settings (preset).";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MainWindow w;
        dlg.open = {dir.filePath(c.file)};
        w.guarded([&] { w.start_linearize(1); });
        const QStringList lines = w.messageBox->toPlainText().split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        if (*c.warning) {
            // The corrected curves climb where the correction moves the ink: that line follows.
            ASSERT_GE(lines.size(), 3);
            EXPECT_TRUE(lines.last().startsWith("Ink climb: The gray inks together rise by 5.1 % of full ink in the "
                                                "linearized curves between input levels 254 and 255"))
                << lines.last().toStdString();
            EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8(c.warning));
            EXPECT_EQ(lines[lines.size() - 3], reminder);
            EXPECT_EQ(w.messageBox->toPlainText().count("WARNING:"), 1);
            w.show();
            QTest::qWait(300);
            saveGrab(w.messageBox, "messages_linearization_warning");
        } else {
            EXPECT_EQ(lines.last(), reminder);
            EXPECT_FALSE(w.messageBox->toPlainText().contains("WARNING:"));
        }
        EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR:"));
        // The load goes on as without the warning.
        EXPECT_EQ(w.correction, "linearize");
        EXPECT_EQ(w.No_samples, 21);
        EXPECT_EQ(w.LinearizationFile->text(), QDir::toNativeSeparators(c.file));
        Curve total = Curve::Zero();
        for (const Kanal* ch : w.gcs)
            total += ch->amount_corr;
        EXPECT_TRUE((total.head(c.inklessLevels) == 0).all());
        EXPECT_GT(total[c.inklessLevels], 0);
    }
}

// A linearization plot on view shows what the current state gives: the linearization
// while the correction is on, its note once the correction is off or a preset without
// one is loaded, and that quietly on every recomputation.
TEST_F(Handlers, LinearizationPlotOnViewFollowsTheCorrection)
{
    MainWindow w;
    dlg.open = {linearizationShipped(dir)};
    w.guarded([&] { w.start_linearize(1); });
    ASSERT_EQ(w.correction, "linearize");
    w.KshiftSmoothing->click();
    ASSERT_EQ(w.plotshown, "shown_plot_K_shift");
    ASSERT_FALSE(w.ax2->lines().empty());

    const auto showsTheNote = [&] {
        return w.plotshown == "shown_plot_K_shift" && w.ax2->lines().empty() && w.ax2->itemCount() == 1 &&
               w.ax2->title().startsWith("Shift to the");
    };
    dlg.boxes.clear();
    const QString panel = w.messageBox->toPlainText();
    w.CorrectionBox->setCurrentIndex(0);
    w.guarded([&] { w.start_linearize(0); });
    EXPECT_TRUE(showsTheNote());
    // Recomputations redraw the note without a dialog or a message.
    w.ELpap->setValue(w.L_pap - 1);
    w.ELpap->setValue(w.L_pap + 1);
    EXPECT_TRUE(showsTheNote());
    EXPECT_TRUE(dlg.boxes.isEmpty()) << dlg.boxes.join(", ").toStdString();
    EXPECT_EQ(w.messageBox->toPlainText(), panel);
    EXPECT_TRUE(w.KshiftSmoothing->styleSheet().contains("darkslategrey"));
    w.canvas2->replot(); // not the event loop: the start's pending click would come in
    saveGrab(w.canvas2, "K_shift_after_correction_off");

    // On again: the curves; a preset without linearization: the note.
    w.CorrectionBox->setCurrentIndex(1);
    dlg.open = {linearizationShipped(dir)};
    w.guarded([&] { w.start_linearize(1); });
    EXPECT_FALSE(w.ax2->lines().empty());
    dlg.open = {dir.filePath("set/default.set")};
    w.guarded([&] { w.load_preset(); });
    EXPECT_EQ(w.correction, "none");
    EXPECT_TRUE(showsTheNote());
    EXPECT_TRUE(dlg.boxes.isEmpty()) << dlg.boxes.join(", ").toStdString();
}

TEST_F(Handlers, WithoutAnyLinearizationTheCorrectionGoesOff)
{
    MainWindow w;
    w.CorrectionBox->setCurrentIndex(1);
    w.guarded([&] { w.start_linearize(1); });  // cancelled
    EXPECT_EQ(w.correction, "none");
    EXPECT_EQ(w.CorrectionBox->currentText(), "none");
    dlg.open = {dir.filePath("lin/missing.dat")};
    w.CorrectionBox->setCurrentIndex(1);
    w.guarded([&] { w.start_linearize(1); });
    EXPECT_EQ(w.correction, "none");
    EXPECT_EQ(w.CorrectionBox->currentText(), "none");
    EXPECT_TRUE(w.messageBox->toPlainText().contains("ERROR:"));
    EXPECT_EQ(w.No_samples, 0);
}

TEST_F(Handlers, TonerSwitchesShowTheirLinesAndWidgets)
{
    MainWindow w;
    auto shown = [&](const char* key) { return w.line(QLatin1String(key)).isVisible(); };
    auto slidersShown = [](const auto& sliders) {
        int n = 0;
        for (const auto& s : sliders)
            n += s && !s->isHidden() ? 1 : 0;
        return n;
    };
    auto widgetsShown = [&] {
        return !w.labelSlope->isHidden() && !w.Slope->isHidden() && !w.labelCutoff->isHidden() && !w.Cutoff->isHidden();
    };

    // No toner role: the switch is stored, everything toner stays out of sight.
    for (const auto& box : w.all_toner_boxes) {
        const QSignalBlocker block(box);
        box->setChecked(false);
    }
    w.checkToner->setChecked(true);
    EXPECT_EQ(w.Toner, 1);
    EXPECT_FALSE(w.tonerdefined);
    for (const char* key : {"Ctpts", "Toner", "Ctpts_ref", "Toner_ref", "TonerIdeal3"})
        EXPECT_FALSE(shown(key)) << key;
    EXPECT_FALSE(widgetsShown());
    EXPECT_EQ(slidersShown(w.allSlidersToner), 0);
    w.checkToner->setChecked(false);

    // With the LLK box as toner role, and no curve for it yet.
    {
        const QSignalBlocker block(w.LLK_toner);
        w.LLK_toner->setChecked(true);
    }
    w.tonerChannel = &w.ch_LLK;
    w.ch_LLK.clearAmount();
    w.checkToner->setChecked(true);
    EXPECT_TRUE(w.tonerdefined);
    EXPECT_TRUE(w.ch_LLK.hasAmount);
    for (const char* key : {"Ctpts", "Toner", "Ctpts_ref", "Toner_ref", "TonerIdeal3"})
        EXPECT_TRUE(shown(key)) << key;
    EXPECT_EQ(w.line("Ctpts").color(), channelColor(w.ch_LLK));
    EXPECT_TRUE(widgetsShown());
    EXPECT_EQ(slidersShown(w.allSlidersToner), 11);
    EXPECT_FALSE(w.checkAutotoner->isChecked());

    // The automatic toner excludes the manual one and shows only its curve.
    w.checkAutotoner->setChecked(true);
    EXPECT_FALSE(w.checkToner->isChecked());
    EXPECT_EQ(w.Toner, 0);
    EXPECT_EQ(w.Autotoner, 1);
    EXPECT_TRUE(shown("Toner"));
    for (const char* key : {"Ctpts", "Ctpts_ref", "Toner_ref", "TonerIdeal3"})
        EXPECT_FALSE(shown(key)) << key;
    EXPECT_TRUE(widgetsShown());
    EXPECT_EQ(slidersShown(w.allSlidersToner), 0);
    w.show();
    QTest::qWait(300);
    saveGrab(&w, "window_autotoner");

    // And the manual one excludes the automatic one.
    w.checkToner->setChecked(true);
    EXPECT_FALSE(w.checkAutotoner->isChecked());
    EXPECT_EQ(slidersShown(w.allSlidersToner), 11);
    w.checkToner->setChecked(false);
    EXPECT_FALSE(widgetsShown());
    EXPECT_FALSE(shown("Toner"));
}

TEST_F(Handlers, GlossSwitchShowsTheTotalWithGloss)
{
    MainWindow w;
    {
        const QSignalBlocker block(w.Y_gloss);
        w.Y_gloss->setChecked(true);
    }
    w.glossChannel = &w.ch_Y;
    const bool tonerBox = w.checkToner->isChecked();
    w.checkGloss->setChecked(true);
    EXPECT_EQ(w.Gloss, 1);
    EXPECT_TRUE(w.glossdefined);
    EXPECT_TRUE(w.line("allgloss").isVisible());
    EXPECT_EQ(w.line("allgloss").label(), "all+gloss");
    EXPECT_EQ(w.line("allgloss").color(), channelColor(w.ch_Y));
    for (const auto& s : w.allSlidersGloss)
        EXPECT_FALSE(s->isHidden());
    EXPECT_EQ(w.checkToner->isChecked(), tonerBox);
    w.checkGloss->setChecked(false);
    EXPECT_FALSE(w.line("allgloss").isVisible());
    EXPECT_FALSE(w.line("Gloss").isVisible());
    EXPECT_EQ(w.line("Gloss").label(), "_nolegend_");
    EXPECT_EQ(w.shading, nullptr);
    for (const auto& s : w.allSlidersGloss)
        EXPECT_TRUE(s->isHidden());
}

TEST_F(Handlers, ResetRestoresTheStoredCurvesAndSettings)
{
    MainWindow w;
    // A method whose nodes are the user's, so that the restored nodes stay as restored.
    w.method = "free design";
    // The reference takes the window arrays; here they agree with the records.
    for (const Kanal* ch : w.ac) {
        w.left[ch->index] = ch->left;
        w.center[ch->index] = ch->center;
        w.right[ch->index] = ch->right;
        w.amplitude[ch->index] = ch->amplitude;
        w.power[ch->index] = ch->power;
    }
    w.recalculate_and_plot();
    w.store_for_reset();
    const Curve total = w.ink_amount_all_ref;
    const PerChannel left = w.left_ref;
    const double gamma = w.Gamma_ref;
    // Move things away from the stored state.
    w.left += 3;
    for (Kanal* ch : w.ac)
        ch->left += 3;
    w.ELpap->setValue(90.0);
    w.Gamma = 2.0;
    w.ink_amount_all.setZero();
    w.reset_ink_curves();
    EXPECT_TRUE((w.left == left).all());
    for (const Kanal* ch : w.ac)
        EXPECT_EQ(ch->left, left[ch->index]) << ch->name.toStdString();
    EXPECT_DOUBLE_EQ(w.L_pap, 96.4);
    EXPECT_DOUBLE_EQ(w.ELpap->value(), 96.4);
    EXPECT_EQ(w.Gamma, gamma);
    EXPECT_TRUE(w.ink_amount_all.isApprox(total, 1e-12));
    EXPECT_TRUE((w.ink_amount_all_ref == total).all());

    // A stored value with more decimals than its box: rounded where the box changes...
    w.L_pap_ref = 95.43;
    w.reset_ink_curves();
    EXPECT_DOUBLE_EQ(w.L_pap, 95.4);
    EXPECT_DOUBLE_EQ(w.ELpap->value(), 95.4);
    // ... kept where the box already shows the rounded value.
    w.reset_ink_curves();
    EXPECT_DOUBLE_EQ(w.L_pap, 95.43);
}

TEST_F(Handlers, StoreTakesTheTonerCurveOnlyWithATonerRole)
{
    MainWindow w;
    w.tonerChannel = &w.ch_LLK;
    w.ch_LLK.setAmount(Curve::Constant(7));
    w.tonerdefined = false;
    w.store_for_reset();
    EXPECT_TRUE((w.ch_LLK.amount_ref == 0).all());
    w.tonerdefined = true;
    w.store_for_reset();
    EXPECT_TRUE((w.ch_LLK.amount_ref == 7).all());
    EXPECT_TRUE((w.line("all_ref").yData() == std::vector<double>(w.ink_amount_all.begin(), w.ink_amount_all.end())));
}

// The log switch, the gloss-optimizer amount and the fog are only stored: the curves and
// the quad file stay as they were, and only the log switch shows, in the log beside it.
TEST_F(Handlers, SettingsThatOnlyStore)
{
    MainWindow w;
    dlg.open = {linearizationShipped(dir)};
    w.guarded([&] { w.start_linearize(1); });
    ASSERT_EQ(w.correction, "linearize");
    const QByteArray quad = writeQuad(w, "start.quad");
    ASSERT_FALSE(quad.isEmpty());
    ASSERT_FALSE(QFile::exists(dir.filePath("quad/start.log")));
    const struct {
        const char* name;
        std::function<void()> set;
        bool log;
    } cases[] = {
        {"log on", [&] { w.checkLog->setChecked(true); }, true},
        {"log off", [&] { w.checkLog->setChecked(false); }, false},
        {"gloss-optimizer amount", [&] { w.update_GOAmount(33); }, false},
        {"fog", [&] { w.update_fog(7); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const QString name = QString::fromLatin1(c.name).replace(' ', '_');
        EXPECT_EQ(writeQuad(w, name + ".quad"), quad);
        EXPECT_EQ(QFile::exists(dir.filePath("quad/" + name + ".log")), c.log);
    }
    EXPECT_EQ(w.GOAmount, 33);
    EXPECT_EQ(w.fog, 7);
    EXPECT_FALSE(w.messageBox->toPlainText().contains("ERROR:"));

    // The black-and-white update runs the linearization with the measured end points and
    // leaves the user's own end points in place.
    const double L_pap = w.L_pap, L_min = w.L_min;
    w.checkUpdate_bw->setChecked(true);
    EXPECT_EQ(w.BW, 1);
    EXPECT_NE(writeQuad(w, "bw_on.quad"), quad);
    EXPECT_EQ(w.L_pap, L_pap);
    EXPECT_EQ(w.L_min, L_min);
    w.checkUpdate_bw->setChecked(false);
    EXPECT_EQ(w.BW, 0);
    EXPECT_EQ(writeQuad(w, "bw_off.quad"), quad);
}

} // namespace
