// Loading presets and calibrations, the printer set-up, the ink type and the ink load.
#include "traced_window.h"

#include "MainWindow.h"
#include "PresetRebuild.h"
#include "formats.h"
#include "paths.h"
#include "preset_state.h"
#include "screens.h"
#include "updater.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <functional>

namespace {

// Custom target points whose spline leaves 0..100: below 0 near the end, above 100 near the start.
const ControlPoints kDipping = (ControlPoints() << 96, 86.5, 77, 67.5, 58, 48.5, 39, 29.5, 20, 1, 0).finished();
const ControlPoints kBulging = (ControlPoints() << 100, 100, 99.5, 90, 80, 70, 60, 50, 40, 30, 20).finished();

QJsonObject readJson(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

void writeJson(const QString& path, const QJsonObject& o)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(QJsonDocument(o).toJson());
}

class Presets : public TracedWindowTest {
protected:
    // A copy of the shipped default preset, changed by `edit`, saved under set/<name>.
    QString presetFile(const QString& name, const std::function<void(QJsonObject&)>& edit)
    {
        QJsonObject o = readJson(dir.filePath("set/default.set"));
        edit(o);
        const QString path = dir.filePath("set/" + name);
        writeJson(path, o);
        return path;
    }

    static void setChannel(QJsonObject& o, const QString& name, const QJsonObject& fields)
    {
        QJsonObject channels = o["channels"].toObject();
        QJsonObject ch = channels[name].toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            ch[it.key()] = it.value();
        channels[name] = ch;
        o["channels"] = channels;
    }

    // Loads `path` through the Load button's handler.
    void load(MainWindow& w, const QString& path)
    {
        dlg.openAnswers = QStringList{path};
        w.load_preset();
    }
};

// ---- the reader keeps what the program computes

TEST(PresetFile, KeepsTargetsOutside0To100AndThePatchCount)
{
    WorkingState w;
    loadShippedPreset(w);
    w.target = "custom";
    for (const ControlPoints& points : {kDipping, kBulging}) {
        w.CT = points;
        makeTarget(w);
        const bool dips = w.L_tar.minCoeff() < 0, bulges = w.L_tar.maxCoeff() > 100;
        EXPECT_TRUE(dips || bulges) << w.L_tar.minCoeff() << " " << w.L_tar.maxCoeff();
        w.NoPatches = 51;
        const tvfile::Preset p = tvfile::parsePreset(tvfile::presetJson(w), "round.set", w);
        EXPECT_TRUE((p.L_tar == w.L_tar).all());
        ASSERT_TRUE(p.NoPatches);
        EXPECT_EQ(*p.NoPatches, 51);
    }
    // Still refused: what no computation gives.
    QJsonObject o = QJsonDocument::fromJson(tvfile::presetJson(w)).object();
    o["NoPatches"] = 30;
    EXPECT_THROW(tvfile::parsePreset(QJsonDocument(o).toJson(), "bad.set", w), std::runtime_error);
    o["NoPatches"] = 21;
    QJsonArray target = o["L_tar"].toArray();
    target[3] = QStringLiteral("NaN");
    o["L_tar"] = target;
    EXPECT_THROW(tvfile::parsePreset(QJsonDocument(o).toJson(), "bad.set", w), std::runtime_error);
    // An older preset without the patch count keeps the current one.
    o = QJsonDocument::fromJson(tvfile::presetJson(w)).object();
    o.remove("NoPatches");
    w.NoPatches = 21;
    tvfile::applyPreset(tvfile::parsePreset(QJsonDocument(o).toJson(), "old.set", w), w);
    EXPECT_EQ(w.NoPatches, 21);
}

// ---- rebuilds without a window

TEST(PresetRebuild, FreeDesignShapesTheBlackRowByItsPower)
{
    WorkingState w;
    loadShippedPreset(w);
    w.le_temp[6] = 20;  // LK, black
    w.po_temp[6] = 2;
    w.am_temp[6] = 60;
    std::vector<Kanal*> grays;
    rebuild_free_design(w, grays);
    EXPECT_EQ(grays, (std::vector<Kanal*>{&w.ch_C, &w.ch_M, &w.ch_LC, &w.ch_LM, &w.ch_LK}));
    // By centre: LM 12, LC 26, M 44, C 64, LK 96.
    ASSERT_EQ(w.gcs, (std::vector<Kanal*>{&w.ch_LM, &w.ch_LC, &w.ch_M, &w.ch_C, &w.ch_LK}));
    ASSERT_EQ(w.I.rows(), 12);
    const auto row = w.I.row(4);
    for (int j = 0; j < 256; ++j) {
        if (w.K[j] < 20) {
            EXPECT_EQ(row[j], 0) << j;
        }
    }
    EXPECT_NEAR(row[153], 0.25, 1e-12);  // K = 60
    EXPECT_DOUBLE_EQ(row[255], 1);
    EXPECT_NEAR(w.ch_LK.amount[153], 15, 1e-10);
    EXPECT_EQ(w.ch_LK.power, 2);
    EXPECT_TRUE((w.I.bottomRows(7) == 0).all());
    // LM starts at 0: its bump rises with a finite slope and stays unpowered up to its centre.
    EXPECT_GT(w.I(0, 3), 0.05);
    // Every record's curve was cleared to zeros; the pigments add up.
    EXPECT_TRUE((w.ch_K.amount == 0).all());
    EXPECT_TRUE(w.ch_K.hasAmount);
    Curve sum = Curve::Zero();
    for (const Kanal* ch : w.gcs)
        sum += ch->amount * ch->corr;
    EXPECT_TRUE(((w.pigment_abs - sum).abs() < 1e-12).all());

    // A black left node below 0.01 takes the reshaped bump; at 0.01 the power shape stays.
    w.le_temp[6] = 0.005;
    rebuild_free_design(w, grays);
    EXPECT_GT(w.I(4, 1), 0);
    w.le_temp[6] = 0.01;
    rebuild_free_design(w, grays);
    EXPECT_NEAR(w.I(4, 153), std::pow((w.K[153] - 0.01) / 99.99, 2), 1e-12);

    // Nodes that do not increase end the rebuild.
    w.ce_temp[1] = w.le_temp[1];
    EXPECT_THROW(rebuild_free_design(w, grays), std::runtime_error);
    w.le_temp.pop_back();
    EXPECT_THROW(rebuild_free_design(w, grays), std::runtime_error);
}

TEST(PresetRebuild, PerChannelMapSharesTheInkNeedOverTheRows)
{
    WorkingState w;
    loadShippedPreset(w);
    w.L_tar[0] = w.L_pap + 2;
    const Curve target = w.L_tar;
    for (Kanal* ch : w.ac)
        ch->toner = false;
    w.tonerChannel = &w.ch_C;
    std::vector<Kanal*> grays;
    rebuild_per_channel_map(w, grays);
    EXPECT_EQ(w.L_tar[0], w.L_pap);
    EXPECT_TRUE((w.L_tar.tail(255) == target.tail(255)).all());
    EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
    EXPECT_FALSE(w.ch_LLK.hasAmount);
    Curve norm = Curve::Zero();
    for (size_t i = 0; i < w.gcs.size(); ++i)
        norm += w.I.row(static_cast<Eigen::Index>(i)).transpose();
    for (double& v : norm)
        if (v == 0)
            v = 1;
    for (size_t i = 0; i < w.gcs.size(); ++i) {
        const Kanal& ch = *w.gcs[i];
        for (int j : {40, 128, 200}) {
            double X = std::pow(-(1 / ch.s) * std::log(std::fabs(w.L_tar[j] - ch.Linf) / (w.L_pap - ch.Linf)), 1 / ch.n);
            if (std::isnan(X))
                X = 0;
            EXPECT_NEAR(ch.amount[j], w.I(static_cast<Eigen::Index>(i), j) * X / norm[j], 1e-12) << ch.name.toStdString();
        }
        EXPECT_EQ(w.amplitude[ch.index], ch.amount.maxCoeff());
        EXPECT_EQ(ch.amplitude, ch.amount.maxCoeff());
    }
}

// ---- loading through the window

TEST_F(Presets, LoadingTheDefaultPresetGivesTheStartState)
{
    MainWindow w;
    const Curve total = w.ink_amount_all, target = w.L_tar;
    std::vector<Curve> amounts;
    std::vector<std::array<double, 4>> nodes;
    for (const Kanal* ch : w.ac) {
        amounts.push_back(ch->amount);
        nodes.push_back({ch->left, ch->center, ch->right, ch->corr});
    }
    const auto gcs = w.gcs;
    load(w, dir.filePath("set/default.set"));
    EXPECT_EQ(w.presets_filename, dir.filePath("set/default.set"));
    EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators("set/default.set"));
    EXPECT_EQ(w.gcs, gcs);
    EXPECT_TRUE(((w.ink_amount_all - total).abs() < 1e-9).all());
    EXPECT_TRUE(((w.L_tar - target).abs() < 1e-12).all());
    for (size_t i = 0; i < w.ac.size(); ++i) {
        EXPECT_TRUE(((w.ac[i]->amount - amounts[i]).abs() < 1e-9).all()) << i;
        EXPECT_NEAR(w.ac[i]->left, nodes[i][0], 1e-9) << i;
        EXPECT_NEAR(w.ac[i]->center, nodes[i][1], 1e-9) << i;
        EXPECT_NEAR(w.ac[i]->right, nodes[i][2], 1e-9) << i;
        EXPECT_NEAR(w.ac[i]->corr, nodes[i][3], 1e-12) << i;
    }
    EXPECT_EQ(w.mode_remember, "positive");
    EXPECT_TRUE(dlg.warnings.isEmpty());
}

TEST_F(Presets, FreeDesignPresetRebuildsFromItsNodes)
{
    const QString path = presetFile("free.set", [](QJsonObject& o) {
        o["method"] = "free design";
        setChannel(o, "LK", {{"left", 20}, {"power", 2}, {"amplitude", 60}});
    });
    MainWindow w;
    // Both would recompute I: the switches, and the correlation boxes of the transfer.
    const trace::Mute keep({"set_slider_visibility", "update_gui_entries"});
    trace::start();
    load(w, path);
    trace::stop();
    EXPECT_EQ(trace::stepsOf("load_preset"), QStringList({"sync_sliders_from_arrays_safe", "_do_plot_ink_reference", "_do_plot_ink",
                                       "_do_plot_ax2", "set_mode_style", "update_gui_entries", "store_for_reset",
                                       "set_slider_visibility"}));
    EXPECT_EQ(w.method, "free design");
    ASSERT_EQ(w.gcs.back(), &w.ch_LK);
    EXPECT_NEAR(w.I(4, 153), 0.25, 1e-12);
    EXPECT_NEAR(w.ch_LK.amount[153], 15, 1e-10);
    EXPECT_EQ(w.grayChannels.size(), 5u);
    // The sliders show the preset's nodes.
    EXPECT_DOUBLE_EQ(w.sliders.at("left").at("LK_left")->value(), 20);
    EXPECT_DOUBLE_EQ(w.sliders.at("amplitude").at("^LK_power")->value(), 2);
    EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators("set/free.set"));
}

TEST_F(Presets, PerChannelMapPresetRebuildsAndShowsItsSettings)
{
    const QString path = presetFile("map.set", [](QJsonObject& o) {
        o["method"] = "per channel map";
        setChannel(o, "C", {{"center", 70}});
    });
    MainWindow w;
    const trace::Mute keep({"set_slider_visibility", "update_gui_entries"});
    trace::start();
    load(w, path);
    trace::stop();
    EXPECT_EQ(trace::stepsOf("load_preset"), QStringList({"sync_sliders_from_arrays_safe", "update_gui_entries", "_do_plot_ink_reference",
                                       "_do_plot_ink", "_do_plot_ax2", "set_mode_style", "update_gui_entries",
                                       "store_for_reset", "set_slider_visibility"}));
    EXPECT_EQ(w.ch_C.center, 70);
    EXPECT_DOUBLE_EQ(w.sliders.at("center").at("C_center")->value(), 70);
    for (const Kanal* ch : w.gcs)
        EXPECT_EQ(w.amplitude[ch->index], ch->amount.maxCoeff()) << ch->name.toStdString();
    EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
}

// Save, then load back: every target kind, method and mode, overshooting custom points included.
TEST_F(Presets, EverySavedPresetLoadsBack)
{
    MainWindow w;
    struct Target {
        const char* name;
        const char* kind;
        std::optional<ControlPoints> points;
    };
    const Target targets[] = {
        {"linear", "linear", std::nullopt},
        {"gamma", "gamma", std::nullopt},
        {"dipping", "custom", kDipping},
        {"bulging", "custom", kBulging},
    };
    int outside = 0;
    for (const Target& t : targets) {
        for (const char* method : {"auto", "per channel map", "free design"}) {
            for (const char* mode : {"positive", "negative"}) {
                const QString name = QString("%1 %2 %3").arg(t.name, method, mode);
                SCOPED_TRACE(name.toStdString());
                w.target = t.kind;
                w.method = method;
                w.mode = mode;
                if (t.points)
                    w.CT = *t.points;
                w.guarded([&] { w.recalculate_and_plot(); });
                const Curve target = w.L_tar;
                const ControlPoints points = w.CT;
                outside += (target < 0).any() || (target > 100).any();
                const QString path = dir.filePath("set/" + name + ".set");
                dlg.saveAnswers = QStringList{path};
                save_presets(w);
                ASSERT_TRUE(QFileInfo::exists(path));
                // Something else in between, then the saved preset back.
                w.target = "linear";
                w.method = "auto";
                w.mode = "positive";
                ASSERT_NO_THROW(load(w, path));
                EXPECT_EQ(w.presets_filename, path);
                EXPECT_EQ(w.target, t.kind);
                EXPECT_EQ(w.method, method);
                EXPECT_EQ(w.mode, mode);
                EXPECT_EQ(w.mode_remember, mode);
                EXPECT_TRUE((w.CT == points).all());
                const QJsonArray saved = readJson(path)["L_tar"].toArray();
                for (int j = 0; j < 256; ++j)
                    ASSERT_EQ(saved[j].toDouble(), target[j]) << j;
            }
        }
    }
    EXPECT_GE(outside, 2 * 3 * 2);  // both custom point sets leave 0..100 in every method and mode
}

TEST_F(Presets, CancelledLoadKeepsTheNodes)
{
    const QString path = presetFile("free.set", [](QJsonObject& o) { o["method"] = "free design"; });
    MainWindow w;
    load(w, path);
    w.sliders.at("left").at("C_left")->setValue(31.5);  // the user moves a node
    ASSERT_EQ(w.ch_C.left, 31.5);
    dlg.openAnswers.clear();
    w.load_preset();
    EXPECT_EQ(w.presets_filename, path);
    EXPECT_EQ(w.ch_C.left, 31.5);
    EXPECT_DOUBLE_EQ(w.sliders.at("left").at("C_left")->value(), 31.5);
}

TEST_F(Presets, PresetOutsideTheDataFolderLoadsCompletely)
{
    QTemporaryDir elsewhere;
    QJsonObject o = readJson(dir.filePath("set/default.set"));
    o["L_pap"] = 95.1;
    const QString path = elsewhere.filePath("away.set");
    writeJson(path, o);
    MainWindow w;
    w.mode_remember = "negative";
    load(w, path);
    EXPECT_EQ(w.presets_filename, path);
    EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators(path));
    EXPECT_EQ(w.mode_remember, "positive");
    EXPECT_EQ(w.L_pap_ref, w.L_pap);  // the reset copies were stored
    EXPECT_EQ(w.ELpap->value(), 95.1);
}

TEST_F(Presets, CalibrationLoadsAndIsQuoted)
{
    MainWindow w;
    const QString cal = dir.filePath("cal/R2880-gray8.cal");
    dlg.openAnswers = QStringList{cal};
    trace::start();
    w.load_calibration();
    trace::stop();
    EXPECT_EQ(w.calibration_filename, cal);
    EXPECT_EQ(w.CalibrationFile->text(), QDir::toNativeSeparators("cal/R2880-gray8.cal"));
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        "Calibration file: The Calibration file \"" + cal +
        "\" has been loaded. Please check the minimum lightness L_min and adjust it if necessary. Currently, the value "
        "for L_min is an estimate."));
    const QStringList steps = trace::stepsOf("load_calibration");
    EXPECT_EQ(steps.first(), "update_gui_entries");
    EXPECT_EQ(steps.mid(steps.indexOf("set_slider_visibility")),
              QStringList({"set_slider_visibility", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                           "sync_sliders_from_arrays_safe", "_do_plot_ink_reference", "recalculate_and_plot",
                           "store_for_reset"}));
    // The gray channels' reference curves are those of the first pass.
    for (const Kanal* ch : w.gcs)
        EXPECT_TRUE(((ch->amount_ref - ch->amount).abs() < 1e-9).all()) << ch->name.toStdString();
}

// The panel is rich text: a calibration's name shows as it is written, like every other
// file name there.
TEST_F(Presets, CalibrationNameIsShownAsWritten)
{
    MainWindow w;
    const QString cal = dir.filePath("cal/R2880 <i>gray & 8.cal");
    ASSERT_TRUE(QFile::copy(dir.filePath("cal/R2880-gray8.cal"), cal));
    dlg.openAnswers = QStringList{cal};
    w.load_calibration();
    EXPECT_EQ(w.calibration_filename, cal);
    EXPECT_TRUE(w.messageBox->toPlainText().contains("The Calibration file \"" + cal + "\" has been loaded."))
        << w.messageBox->toPlainText().toStdString();
}

TEST_F(Presets, PrinterOfGroupSixTakesItsChannels)
{
    MainWindow w;
    // The gloss optimizer on LLK, a channel the new printer lacks.
    w.LLK_gloss->setChecked(true);
    ASSERT_EQ(w.glossChannel, &w.ch_LLK);
    w.SelectPrinter->setCurrentText("1430");
    Q_EMIT w.SelectPrinter->activated(w.SelectPrinter->currentIndex());  // as the user's choice
    EXPECT_EQ(w.printerName, "1430");
    EXPECT_EQ(w.printerChannels, w.channelsGroup6);
    EXPECT_EQ(w.GOInks, QStringList({"K", "C", "M", "Y", "LC", "LM"}));
    for (int i = 6; i < 12; ++i) {
        const MainWindow::InkRow row = w.inkRow(i);
        EXPECT_TRUE(row.label->isHidden() && row.corr->isHidden() && row.gray->isHidden() && row.black->isHidden() &&
                    row.toner->isHidden() && row.gloss->isHidden())
            << i;
        const Kanal& ch = *w.ac[static_cast<size_t>(i)];
        EXPECT_FALSE(ch.gray || ch.black || ch.toner || ch.gloss) << i;
        EXPECT_FALSE(row.gray->isChecked() || row.black->isChecked() || row.toner->isChecked() || row.gloss->isChecked())
            << i;
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(w.inkRow(i).label->isHidden()) << i;
    // LK was the only black ink: the channels are applied with a warning.
    EXPECT_EQ(dlg.warnings, QStringList{"You need to define at least one ink as BLACK."});

    // Back to a printer of eight channels: the rows return, the roles do not.
    w.update_printer_spin(static_cast<int>(w.printerModels.indexOf("R2880")));
    EXPECT_EQ(w.printerChannels, w.channelsGroup8);
    EXPECT_FALSE(w.inkRow(6).label->isHidden());
    EXPECT_FALSE(w.ch_LK.black);
    EXPECT_THROW(w.update_printer_spin(28), std::runtime_error);
}

TEST_F(Presets, InkTypeIsExplainedOnEveryChoice)
{
    MainWindow w;
    const QStringList texts = {
        "PK: All inks are derived from glossy (PK) inks.",
        "MK: All inks are derived from matte (MK) inks.",
        "PK & MK: All inks are derived from glossy (PK) inks, except for the black channel(s) which contains matte "
        "(MK) ink(s).",
    };
    for (int i : {0, 1, 2, 2}) {
        const int before = static_cast<int>(w.messageBox->toPlainText().count(texts[i]));
        trace::start();
        w.update_inkType_spin(i);
        trace::stop();
        EXPECT_EQ(w.inkType, w.inkTypes[i]);
        EXPECT_EQ(w.messageBox->toPlainText().count(texts[i]), before + 1);
        EXPECT_TRUE(w.messageBox->toPlainText().trimmed().endsWith(texts[i]));
        EXPECT_EQ(topLevel().first(), "set_slider_visibility");  // Apply Channels ran first
    }
}

TEST_F(Presets, InkLoadRecomputesInItsOrder)
{
    MainWindow w;
    trace::start();
    w.E_inkload->setValue(37);
    trace::stop();
    EXPECT_EQ(w.inkload, 37);
    EXPECT_EQ(topLevel(), QStringList({"DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                                       "sync_sliders_from_arrays_safe", "_do_plot_ink_reference",
                                       "recalculate_and_plot", "store_for_reset"}));
}

TEST_F(Presets, PatchCountTravelsWithThePreset)
{
    MainWindow w;
    w.NoPatches = 51;
    const QString path = dir.filePath("set/patches.set");
    dlg.saveAnswers = QStringList{path};
    save_presets(w);
    w.NoPatches = 21;
    load(w, path);
    EXPECT_EQ(w.NoPatches, 51);
}

// An installed build whose user folders are not seeded: the first start copies the shipped
// default preset, a later start leaves the user's own default preset alone.
TEST(InstalledDefaultPreset, IsCopiedOnceAndNeverOverwritten)
{
    QTemporaryDir home;
    installedBuildWithHome(home.path(), QStringLiteral(TONVERA_RESOURCES));
    const QString userDefault = home.filePath(".local/share/Tonvera/set/default.set");
    {
        MainWindow w;
        EXPECT_EQ(w.presets_filename, userDefault);
        EXPECT_EQ(readText(userDefault), readText(QStringLiteral(TONVERA_RESOURCES "/set/default.set")));
        EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators("set/default.set"));
    }
    QJsonObject o = readJson(userDefault);
    o["method"] = "free design";
    writeJson(userDefault, o);
    {
        MainWindow w;
        EXPECT_EQ(w.method, "free design");
        EXPECT_EQ(readJson(userDefault)["method"].toString(), "free design");
        // A cancelled load returns to the user's own default preset.
        WarningDialogs cancel;
        setDialogs(&cancel);
        w.load_preset();
        setDialogs(nullptr);
        EXPECT_EQ(w.presets_filename, userDefault);
    }
    resetPlatformFacts();
}

TEST_F(Presets, GrabAfterAFreeDesignLoad)
{
    const QString path = presetFile("free.set", [](QJsonObject& o) { o["method"] = "free design"; });
    MainWindow w;
    load(w, path);
    w.resize(1600, 1000);
    w.show();
    // The constructor's click on the ansatz-plot button lands once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.plotshown == "shown_plot_ansatzfunctions"; }, 3000));
    QTest::qWait(50);
    saveGrab(&w, "presets_free_design_loaded");
}

}  // namespace
