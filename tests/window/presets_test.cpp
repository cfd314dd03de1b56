// Loading presets and calibrations, the printer set-up, the ink type and the ink load.
#include "preset_fixture.h"

#include "MainWindow.h"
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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

// Custom target points whose spline leaves 0..100: below 0 near the end, above 100 near the start.
const ControlPoints kDipping = (ControlPoints() << 96, 86.5, 77, 67.5, 58, 48.5, 39, 29.5, 20, 1, 0).finished();
const ControlPoints kBulging = (ControlPoints() << 100, 100, 99.5, 90, 80, 70, 60, 50, 40, 30, 20).finished();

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

// A preset of any method loads through the pipeline, the one computation of the curves: its
// nodes are kept, its curves are those the pipeline gives them, and the window then shows them.
TEST_F(Presets, APresetOfEveryMethodLoadsThroughThePipeline)
{
    const struct {
        const char* method;
        std::function<void(QJsonObject&)> edit;
        std::function<void(MainWindow&)> check;
    } cases[] = {
        {"auto", [](QJsonObject&) {}, [](MainWindow& w) { EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators("set/auto.set")); }},
        {"per channel map",
         [](QJsonObject& o) { setChannel(o, "C", {{"center", 70}}); },
         [](MainWindow& w) {
             EXPECT_EQ(w.ch_C.center, 70);
             EXPECT_DOUBLE_EQ(w.sliders.at("center").at("C_center")->value(), 70);
             for (const Kanal* ch : w.gcs)
                 EXPECT_EQ(w.amplitude[ch->index], ch->amount.maxCoeff()) << ch->name.toStdString();
         }},
        {"free design",
         [](QJsonObject& o) { setChannel(o, "LK", {{"left", 20}, {"power", 2}, {"amplitude", 60}}); },
         [](MainWindow& w) {
             ASSERT_EQ(w.gcs.back(), &w.ch_LK);
             for (int j = 0; j < 256; ++j) {
                 if (w.K[j] < 20) {
                     EXPECT_EQ(w.ch_LK.amount[j], 0) << j;
                 }
             }
             EXPECT_GT(w.ch_LK.amount[255], 1);
             EXPECT_DOUBLE_EQ(w.sliders.at("left").at("LK_left")->value(), 20);
             EXPECT_DOUBLE_EQ(w.sliders.at("amplitude").at("^LK_power")->value(), 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const QString path = presetFile(QString("%1.set").arg(c.method == std::string("auto") ? "auto" : c.method),
                                        [&](QJsonObject& o) {
                                            o["method"] = c.method;
                                            c.edit(o);
                                        });
        MainWindow w;
        trace::start();
        load(w, path);
        trace::stop();
        // Computed once; showing computes nothing.
        EXPECT_EQ(trace::stepsOf("load_preset"),
                  QStringList({"makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                               "show_loaded_preset"}));
        EXPECT_EQ(trace::stepsOfEvery("show_loaded_preset"), kShowSteps);
        EXPECT_EQ(trace::count("makeTarget"), 1);
        EXPECT_EQ(w.method, c.method);
        c.check(w);
        // The curves on screen are the pipeline's own: computing again changes nothing.
        std::vector<Curve> amounts;
        for (const Kanal* ch : w.ac)
            amounts.push_back(ch->amount);
        w.compute_curves();
        for (size_t i = 0; i < w.ac.size(); ++i)
            EXPECT_TRUE(sameCurve(w.ac[i]->amount, amounts[i])) << w.ac[i]->name.toStdString();
        for (const Kanal* ch : w.gcs) {
            const std::vector<double>& line = w.line(ch->name).yData();
            const std::vector<double>& ref = w.line(ch->name + "_ref").yData();
            ASSERT_EQ(line.size(), 256u);
            for (int j = 0; j < 256; ++j) {
                ASSERT_EQ(line[static_cast<size_t>(j)], ch->amount[j]) << ch->name.toStdString() << " " << j;
                ASSERT_EQ(ref[static_cast<size_t>(j)], ch->amount[j]) << ch->name.toStdString() << " " << j;
            }
        }
    }
}

// Save, then load back: every target kind, method, ink load and mode, overshooting custom
// points and states after a failed recomputation included. The loaded state has the saved
// settings, roles, nodes and models, and the same curves.
TEST_F(Presets, EverySavedPresetLoadsBack)
{
    MainWindow w;
    struct Target {
        const char* name;
        int index;
        std::optional<ControlPoints> points;
    };
    const Target targets[] = {
        {"linear", 0, std::nullopt},
        {"gamma", 1, std::nullopt},
        {"dipping", 2, kDipping},
        {"bulging", 2, kBulging},
    };
    const QString start = dir.filePath("set/default.set");
    const QString negativeStart = dir.filePath("set/negative.set");
    int outside = 0, failed = 0;
    for (const Target& t : targets) {
        for (const char* method : {"auto", "per channel map", "free design"}) {
            for (const double inkload : {20.0, 50.0}) {
                for (const char* mode : {"positive", "negative"}) {
                    const QString name = QString("%1 %2 %3 %4").arg(t.name, method).arg(inkload).arg(mode);
                    SCOPED_TRACE(name.toStdString());
                    // As the user gets there: from the default preset, the ink load while the
                    // nodes are placed, then the method and the target.
                    // A negative starts from the shipped negative preset: the default preset's
                    // negative models are the records' defaults, which reach no paper white.
                    load(w, QLatin1String(mode) == QLatin1String("negative") ? negativeStart : start);
                    ASSERT_EQ(w.mode, mode);
                    w.E_inkload->setValue(inkload);
                    w.guarded([&] { w.apply_method(static_cast<int>(w.methods.indexOf(method))); });
                    if (t.points)
                        w.CT = *t.points;
                    const qsizetype messages = w.messageBox->toPlainText().size();
                    w.guarded([&] { w.update_target_spin(t.index); });
                    failed += w.messageBox->toPlainText().mid(messages).contains("ERROR");
                    const Curve target = w.L_tar;
                    outside += (target < 0).any() || (target > 100).any();
                    const QByteArray settings = tvfile::presetJson(w);
                    std::vector<Curve> amounts;
                    for (const Kanal* ch : w.ac)
                        amounts.push_back(ch->amount);
                    const Curve total = w.ink_amount_all;
                    const std::vector<Kanal*> gcs = w.gcs;

                    const QString path = dir.filePath("set/" + name + ".set");
                    dlg.saveAnswers = QStringList{path};
                    save_presets(w);
                    ASSERT_TRUE(QFileInfo::exists(path));
                    const QJsonArray saved = readJson(path)["L_tar"].toArray();
                    for (int j = 0; j < 256; ++j)
                        ASSERT_EQ(saved[j].toDouble(), target[j]) << j;

                    // Something else in between, then the saved preset back.
                    load(w, QLatin1String(mode) == QLatin1String("negative") ? start : negativeStart);
                    ASSERT_NO_THROW(load(w, path));
                    EXPECT_EQ(w.presets_filename, path);
                    EXPECT_EQ(w.method, method);
                    EXPECT_EQ(w.mode, mode);
                    EXPECT_EQ(w.mode_remember, mode);
                    EXPECT_EQ(tvfile::presetJson(w), settings);
                    EXPECT_EQ(w.gcs, gcs);
                    for (size_t i = 0; i < w.ac.size(); ++i)
                        EXPECT_TRUE(sameCurve(w.ac[i]->amount, amounts[i])) << w.ac[i]->name.toStdString();
                    EXPECT_TRUE(sameCurve(w.ink_amount_all, total));
                }
            }
        }
    }
    EXPECT_GE(outside, 2 * 3 * 2 * 2);  // both custom point sets leave 0..100 everywhere
    EXPECT_GE(failed, 1);               // some states hold nodes the weight curves refuse
}

// ---- the user's settings survive loads, saves and resets

TEST_F(Presets, InkNameOfThePresetIsKept)
{
    const struct {
        QString stored, shown;
    } cases[] = {
        {"Gray8 carbon (invented)", "Gray8 carbon (invented)"},
        {"Warm carbon split tone, eight inks on matte paper (invented)",
         "Warm carbon split tone, eight inks on matte paper (invented)"},
        {"", "NXPR"},  // no name given: the program's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        presetFile("default.set", [&](QJsonObject& o) { o["inkName"] = c.stored; });
        MainWindow w;
        EXPECT_EQ(w.inkName, c.shown);
        EXPECT_EQ(w.EInkName->text(), c.shown);
        EXPECT_EQ(w.EInkName->toolTip(), c.shown);
        if (c.shown.size() > 40)
            saveGrab(w.InputArea, "settings_long_ink_name");
        EXPECT_TRUE(QString::fromUtf8(tvfile::quadText(w, QDateTime::currentDateTimeUtc()))
                        .contains("# Ink: " + c.shown + " (PK)\n"));
        const QString saved = dir.filePath("set/saved.set");
        QFile::remove(saved);  // a new file each round: replacing one is asked about first
        dlg.saveAnswers = QStringList{saved};
        save_presets(w);
        EXPECT_EQ(readJson(saved)["inkName"].toString(), c.shown);
        // Another preset's name replaces it in the box.
        const QString other = presetFile("other.set", [](QJsonObject& o) { o["inkName"] = "Selenium tone (invented)"; });
        load(w, other);
        EXPECT_EQ(w.EInkName->text(), "Selenium tone (invented)");
        EXPECT_EQ(w.EInkName->toolTip(), "Selenium tone (invented)");
        // A later load without a name shows the placeholder, as the start does.
        load(w, presetFile("nameless.set", [](QJsonObject& o) { o["inkName"] = ""; }));
        EXPECT_EQ(w.inkName, "NXPR");
        EXPECT_EQ(w.EInkName->text(), "NXPR");
    }
}

// What Save writes, Load takes: settings whose curves could not be computed are not saved;
// a state the computation ran through (a gray channel without its weight curve included) is
// saved, and loads back as it was, at start too.
TEST_F(Presets, SaveWritesOnlyWhatLoadTakes)
{
    const struct {
        const char* name;
        std::function<void(MainWindow&)> change;
        bool saved;
    } cases[] = {
        {"ink load 200", [](MainWindow& w) { w.E_inkload->setValue(200); }, false},
        {"black point at the paper white", [](MainWindow& w) { w.ELmin->setValue(w.L_pap); }, false},
        {"ink load 50", [](MainWindow& w) { w.E_inkload->setValue(50); }, true},
        {"ink load 50, free design",
         [](MainWindow& w) {
             w.E_inkload->setValue(50);
             w.guarded([&] { w.apply_method(2); });
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.change(w);
        ASSERT_TRUE(w.messageBox->toPlainText().contains("ERROR:"));
        const QString path = dir.filePath(QString("set/%1.set").arg(c.name));
        dlg.saveAnswers = QStringList{path};
        dlg.calls.clear();
        w.SavePresetsButton->click();
        const QString panel = w.messageBox->toPlainText();
        if (!c.saved) {
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_TRUE(dlg.calls.isEmpty()) << "no name asked for";
            EXPECT_TRUE(panel.contains("ERROR: Cannot save the preset: the last recomputation of the curves failed"))
                << panel.toStdString();
            EXPECT_FALSE(panel.contains("has been saved"));
            // Not over the default preset either, which would stop the next start on it.
            const QJsonObject defaults = readJson(dir.filePath("set/default.set"));
            dlg.saveAnswers = QStringList{dir.filePath("set/default.set")};
            w.SavePresetsButton->click();
            EXPECT_EQ(readJson(dir.filePath("set/default.set")), defaults);
            continue;
        }
        ASSERT_TRUE(QFileInfo::exists(path)) << panel.toStdString();
        EXPECT_TRUE(panel.contains("has been saved"));
        const QByteArray settings = tvfile::presetJson(w);
        std::vector<Curve> amounts;
        for (const Kanal* ch : w.ac)
            amounts.push_back(ch->amount);

        load(w, dir.filePath("set/default.set"));
        const qsizetype before = w.messageBox->toPlainText().size();
        ASSERT_NO_THROW(load(w, path));
        const QString added = w.messageBox->toPlainText().mid(before);
        EXPECT_FALSE(added.contains("cannot be loaded")) << added.toStdString();
        EXPECT_TRUE(added.contains("Cannot create the ansatz function")) << added.toStdString();
        EXPECT_EQ(tvfile::presetJson(w), settings);
        for (size_t i = 0; i < w.ac.size(); ++i)
            EXPECT_TRUE(sameCurve(w.ac[i]->amount, amounts[i])) << w.ac[i]->name.toStdString();
        EXPECT_THROW(tvfile::quadText(w, QDateTime::currentDateTimeUtc()), std::runtime_error);

        // As the default preset the program starts on it.
        QFile::remove(dir.filePath("set/default.set"));
        ASSERT_TRUE(QFile::copy(path, dir.filePath("set/default.set")));
        MainWindow started;
        EXPECT_EQ(started.presets_filename, dir.filePath("set/default.set"));
        EXPECT_FALSE(started.messageBox->toPlainText().contains("could not be used"));
        // (The start's sliders report their values and so keep each node between its
        // neighbours: a centre beyond its right node comes back within it.)
        EXPECT_EQ(started.method, w.method);
        EXPECT_EQ(started.inkload, w.inkload);
        QFile::remove(dir.filePath("set/default.set"));
        ASSERT_TRUE(QFile::copy(resources() + "/set/default.set", dir.filePath("set/default.set")));
    }
}

// A cancelled preset choice ends the load: the curves, their reference lines and what Reset
// returns to stay those of the preset loaded before.
TEST_F(Presets, CancelledLoadChangesNothing)
{
    MainWindow w;
    w.sliders.at("center").at("C_center")->setValue(w.ch_C.center + 4);  // an unsaved edit
    w.E_inkload->setValue(w.inkload + 2);
    const Seen before = seen(w);
    dlg.openAnswers.clear();
    w.LoadPresetsButton->click();
    expectSameBut(before, seen(w), "");
    // Reset still returns to the preset's curves, not to the edited ones.
    w.reset_button->click();
    for (const Kanal* ch : w.gcs) {
        const std::vector<double>& ref = w.line(ch->name + "_ref").yData();
        ASSERT_EQ(ref.size(), 256u);
        for (int j = 0; j < 256; ++j)
            ASSERT_NEAR(ch->amount[j], ref[static_cast<size_t>(j)], 1e-9) << ch->name.toStdString() << " " << j;
    }
    EXPECT_EQ(w.L_pap, w.L_pap_ref);
}

// "Digital Negative" (or "Positive") stands only with a preset loaded for it: a cancelled
// choice or a refused preset puts the mode, its box and its styling back, and nothing else
// changes.
TEST_F(Presets, AModeWithoutAUsablePresetChangesNothing)
{
    const QString refused = presetFile("refused.set", [](QJsonObject& o) { o["L_pap"] = "bright"; });
    const struct {
        const char* name;
        QStringList answers;
        bool refusal;
    } cases[] = {
        {"cancelled", {}, false},
        {"refused", {refused}, true},
    };
    for (const auto& c : cases) {
        for (const char* target : {"Digital Negative", "Positive"}) {
            SCOPED_TRACE(std::string(c.name) + " " + target);
            MainWindow w;
            const Seen before = seen(w);
            const QString sheet = w.selectModeBox->styleSheet();
            const QColor face = w.ax1->faceColor();
            dlg.openAnswers = c.answers;
            const int index = w.selectModeBox->findText(target);
            w.selectModeBox->setCurrentIndex(index);
            Q_EMIT w.selectModeBox->activated(index);
            EXPECT_EQ(w.mode, "positive");
            EXPECT_EQ(w.selectModeBox->currentIndex(), 0);
            EXPECT_EQ(w.selectModeBox->styleSheet(), sheet);
            EXPECT_EQ(w.ax1->faceColor(), face);
            EXPECT_EQ(w.ax2->faceColor(), face);
            expectSameBut(before, seen(w), "messages");
            const QString added = w.messageBox->toPlainText().mid(before.texts.at("messages").size());
            EXPECT_EQ(added.contains("ERROR: Preset file"), c.refusal) << added.toStdString();
            // The quad written now is the positive one it was before.
            EXPECT_TRUE(QString::fromUtf8(tvfile::quadText(w, QDateTime::currentDateTimeUtc())).contains("# Mode: positive"));
        }
    }
}

// After a load the panel says in one line which preset is in force, with the mode and the
// method where the load changed them. Where the preset's mode is not the one chosen, the
// mode's own line names the preset and says it, and no second line repeats it. A refused
// or cancelled load says no such line. The start names the default preset it started with.
TEST_F(Presets, ALoadSaysWhichPresetIsInForce)
{
    const QString gamma = presetFile("gamma.set", [](QJsonObject& o) { o["target"] = "gamma"; });
    const QString map = presetFile("map.set", [](QJsonObject& o) { o["method"] = "per channel map"; });
    const QString refused = presetFile("refused.set", [](QJsonObject& o) { o["L_pap"] = "bright"; });
    QJsonObject negative = readJson(dir.filePath("set/negative.set"));
    negative["method"] = "per channel map";
    QJsonObject channels = negative["channels"].toObject();
    for (const QString& name : channels.keys()) {  // nodes as their boxes show them: nothing to round
        QJsonObject ch = channels[name].toObject();
        for (const char* node : {"left", "center", "right"})
            ch[node] = std::round(ch[node].toDouble() * 10) / 10;
        channels[name] = ch;
    }
    negative["channels"] = channels;
    writeJson(dir.filePath("set/negative-map.set"), negative);
    const QString negativeMap = dir.filePath("set/negative-map.set");
    const QString negativeAuto = dir.filePath("set/negative.set");
    const auto inTheBox = [this](const char* mode, const QString& preset) {
        return [this, mode, preset](MainWindow& w) {
            dlg.openAnswers = preset.isEmpty() ? QStringList{} : QStringList{preset};
            const int index = w.selectModeBox->findText(QLatin1String(mode));
            w.selectModeBox->setCurrentIndex(index);
            Q_EMIT w.selectModeBox->activated(index);
        };
    };
    const auto byLoad = [this](const QString& preset) {
        return [this, preset](MainWindow& w) {
            dlg.openAnswers = preset.isEmpty() ? QStringList{} : QStringList{preset};
            w.LoadPresetsButton->click();
        };
    };
    const QString negativeLine = QStringLiteral(
        "Mode: The preset \"set/%1\" is a negative preset, so the mode is now \"Digital Negative\", as the preset says.");
    const struct {
        const char* name;
        std::function<void(MainWindow&)> steps;
        QStringList lines;  // the Preset and Mode lines the steps add
    } cases[] = {
        {"Load, the same mode and method", byLoad(gamma), {"Preset: The preset \"set/gamma.set\" has been loaded."}},
        {"Load, another method", byLoad(map),
         {"Preset: The preset \"set/map.set\" has been loaded; the method is now \"per channel map\"."}},
        {"\"Digital Negative\" in the box, a negative preset", inTheBox("Digital Negative", negativeAuto),
         {"Preset: The preset \"set/negative.set\" has been loaded; the mode is now \"Digital Negative\"."}},
        {"\"Digital Negative\" in the box, a negative preset of another method", inTheBox("Digital Negative", negativeMap),
         {"Preset: The preset \"set/negative-map.set\" has been loaded; the mode is now \"Digital Negative\" and the "
          "method \"per channel map\"."}},
        {"Load of a negative preset", byLoad(negativeAuto), {negativeLine.arg("negative.set")}},
        {"Load of a negative preset of another method", byLoad(negativeMap),
         {negativeLine.arg("negative-map.set") + " The method is now \"per channel map\"."}},
        {"Load, refused", byLoad(refused), {}},
        {"\"Digital Negative\" in the box, refused", inTheBox("Digital Negative", refused), {}},
        {"Load, cancelled", byLoad({}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        const QString started = w.messageBox->toPlainText();
        EXPECT_EQ(started.count("Preset: "), 1) << started.toStdString();
        EXPECT_TRUE(started.contains("Preset: Tonvera has started with the preset \"set/default.set\".\n"))
            << started.toStdString();
        c.steps(w);
        const QString added = w.messageBox->toPlainText().mid(started.size());
        QStringList said;
        for (const QString& line : added.split('\n'))
            if (line.startsWith("Preset: ") || line.startsWith("Mode: "))
                said << line;
        EXPECT_EQ(said, c.lines) << added.toStdString();
        EXPECT_EQ(added.contains("ERROR: Preset file"), c.lines.isEmpty() && !QString(c.name).endsWith("cancelled"))
            << added.toStdString();
        if (c.lines.isEmpty() && QString(c.name).endsWith("cancelled")) {
            EXPECT_TRUE(added.isEmpty()) << added.toStdString();
        }
    }
}

// A default preset whose linearization file is gone or spoilt starts the program without the
// correction; a preset loaded later the same way.
TEST_F(Presets, PresetWhoseLinearizationCannotBeReadLoadsWithoutIt)
{
    QFile::copy(testData("patches37.dat"), dir.filePath("lin/patches37.dat"));
    const struct {
        const char* name;
        QString stored;
        const char* why;
    } cases[] = {
        {"moved away", "lin/moved-away.dat", "Cannot"},
        {"37 patches", "lin/patches37.dat", "37 patches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString missing = dir.filePath(c.stored);
        auto edit = [&](QJsonObject& o) {
            o["correction"] = "linearize";
            o["linearization_filename"] = c.stored;
            o["L_pap"] = 95.2;
            o["method"] = "free design";
        };
        presetFile("default.set", edit);
        std::unique_ptr<MainWindow> w;
        ASSERT_NO_THROW(w = std::make_unique<MainWindow>());
        const QString text = w->messageBox->toPlainText();
        for (MainWindow* loaded : {w.get(), static_cast<MainWindow*>(nullptr)}) {
            if (!loaded) {
                // The same preset through the Load button.
                load(*w, presetFile("again.set", edit));
                loaded = w.get();
            }
            EXPECT_EQ(loaded->correction, "none");
            EXPECT_EQ(loaded->CorrectionBox->currentText(), "none");
            EXPECT_EQ(loaded->linearization_filename, "n.a.");
            EXPECT_EQ(loaded->LinearizationFile->text(), "n.a.");
            EXPECT_EQ(loaded->No_samples, 0);
            EXPECT_EQ(loaded->L_pap, 95.2);
            EXPECT_EQ(loaded->method, "free design");
        }
        EXPECT_EQ(text.count("The linearization file \"" + missing + "\""), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(c.why)) << text.toStdString();
        EXPECT_TRUE(text.contains("loaded with the correction \"none\""));
        EXPECT_FALSE(text.contains("ERROR"));
        EXPECT_EQ(w->messageBox->toPlainText().count("The linearization file \"" + missing + "\""), 2);
    }
}

// A preset or calibration that the curves cannot be computed from is refused whole: state,
// widgets, curves and reference copies stay as they were, and one message says why.
TEST_F(Presets, RefusedLoadChangesNothing)
{
    auto noModel = [](const char* method) {
        return [method](QJsonObject& o) {
            o["method"] = method;
            o["L_pap"] = 94.0;
            setChannel(o, "LC", {{"s", 0}});
        };
    };
    QJsonObject cal = readJson(dir.filePath("cal/R2880-gray8.cal"));
    QJsonObject calChannels = cal["channels"].toObject();
    for (const QString& name : calChannels.keys()) {
        QJsonObject ch = calChannels[name].toObject();
        ch["Linf"] = 80;  // no ink darker than L* 71
        calChannels[name] = ch;
    }
    cal["channels"] = calChannels;
    const QString pale = dir.filePath("cal/pale.cal");
    writeJson(pale, cal);

    const struct {
        const char* name;
        QString preset, calibration;
        const char* why;
    } cases[] = {
        {"auto", presetFile("auto.set", noModel("auto")), {}, "cannot be loaded: "},
        {"per channel map", presetFile("map.set", noModel("per channel map")), {},
         "cannot be loaded: Channel LC: the lightness-model parameter s is 0"},
        {"calibration", {}, pale, "cannot be loaded: no black ink reaches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        w.ELpap->setValue(95.5);  // the user's own settings since the start
        w.sliders.at("left").at("C_left")->setValue(37.5);
        const Seen before = seen(w);
        dlg.openAnswers = QStringList{c.preset.isEmpty() ? c.calibration : c.preset};
        if (c.preset.isEmpty())
            w.SelectCalibrationButton->click();
        else
            w.LoadPresetsButton->click();
        const Seen after = seen(w);
        expectSameBut(before, after, "messages");
        const QString& was = before.texts.at("messages");
        const QString& is = after.texts.at("messages");
        ASSERT_TRUE(is.startsWith(was));
        const QString added = is.mid(was.size());
        EXPECT_EQ(added.count("ERROR"), 1) << added.toStdString();
        EXPECT_TRUE(added.contains(c.why)) << added.toStdString();
        EXPECT_TRUE(added.contains(c.preset.isEmpty() ? c.calibration : c.preset)) << added.toStdString();
    }
}

// Cancelling "Load Calibration" changes nothing and says nothing; Reset still returns to the
// state before.
TEST_F(Presets, CancelledCalibrationLoadChangesNothing)
{
    MainWindow w;
    const double paper = w.L_pap;
    w.ELpap->setValue(93.0);
    const Seen before = seen(w);
    dlg.openAnswers.clear();
    trace::start();
    w.SelectCalibrationButton->click();
    trace::stop();
    expectSameBut(before, seen(w), "");
    EXPECT_EQ(trace::stepsOf("load_calibration"), QStringList{});
    w.reset_ink_curves();
    EXPECT_EQ(w.L_pap, paper);
    EXPECT_EQ(w.ELpap->value(), paper);
}

// The "Update b/w Points" box shows the flag of the loaded preset; setting it runs nothing.
TEST_F(Presets, UpdateBlackAndWhiteBoxShowsThePreset)
{
    for (const int bw : {0, 1}) {
        SCOPED_TRACE(bw);
        const QString path = presetFile("bw.set", [&](QJsonObject& o) { o["BW"] = bw; });
        MainWindow w;
        w.checkUpdate_bw->setChecked(bw == 0);  // the user ticks the other way
        ASSERT_EQ(w.BW, bw == 0 ? 1 : 0);
        trace::start();
        load(w, path);
        trace::stop();
        EXPECT_EQ(w.BW, bw);
        EXPECT_EQ(w.checkUpdate_bw->isChecked(), bw == 1);
        EXPECT_EQ(trace::count(QString("update_BW(%1)").arg(bw == 1 ? "true" : "false")), 0);
    }
}

// Reset returns every gray channel's curve and the total to the dashed reference lines, with
// nothing changed or after a slider moved, in every method.
TEST_F(Presets, ResetReturnsToTheReferenceLines)
{
    for (const char* method : {"auto", "per channel map", "free design"}) {
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(std::string(method) + (moved ? ", slider moved" : ", nothing changed"));
            MainWindow w;
            w.apply_method(static_cast<int>(w.methods.indexOf(method)));
            std::map<QString, std::array<double, 3>> nodes;
            for (const Kanal* ch : w.gcs)
                nodes[ch->name] = {ch->left, ch->center, ch->right};
            if (moved) {
                w.sliders.at("left").at("C_left")->setValue(45.5);
                w.sliders.at("amplitude").at("C_amplitude")->setValue(30);
            }
            w.reset_ink_curves();
            ASSERT_FALSE(w.gcs.empty());
            for (const Kanal* ch : w.gcs) {
                SCOPED_TRACE(ch->name.toStdString());
                const std::vector<double>& ref = w.line(ch->name + "_ref").yData();
                ASSERT_EQ(ref.size(), 256u);
                for (int j = 0; j < 256; ++j)
                    ASSERT_NEAR(ch->amount[j], ref[static_cast<size_t>(j)], 1e-9) << j;
                EXPECT_EQ(ch->left, nodes[ch->name][0]);
                EXPECT_EQ(ch->center, nodes[ch->name][1]);
                EXPECT_EQ(ch->right, nodes[ch->name][2]);
            }
            const std::vector<double>& total = w.line("all_ref").yData();
            for (int j = 0; j < 256; ++j)
                ASSERT_NEAR(w.ink_amount_all[j], total[static_cast<size_t>(j)], 1e-9) << j;
        }
    }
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
    // Another calibration than the one in force: its light inks print darker with less ink.
    const QString cal = dir.filePath("cal/R2880-gray8-steeper.cal");
    ASSERT_TRUE(QFile::copy(testData("R2880-gray8-steeper.cal"), cal));
    std::map<const Kanal*, Curve> before;
    for (const Kanal* ch : w.gcs)
        before[ch] = ch->amount;
    dlg.openAnswers = QStringList{cal};
    trace::start();
    w.load_calibration();
    trace::stop();
    EXPECT_EQ(w.calibration_filename, cal);
    EXPECT_EQ(w.CalibrationFile->text(), QDir::toNativeSeparators("cal/R2880-gray8-steeper.cal"));
    EXPECT_DOUBLE_EQ(w.ch_C.s, 0.04726);
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        "Calibration file: The Calibration file \"" + cal +
        "\" has been loaded. Please check the minimum lightness L_min and adjust it if necessary. Currently, the value "
        "for L_min is an estimate."));
    const QStringList steps = trace::stepsOf("load_calibration");
    // What a preset load computes and shows, as every load does.
    EXPECT_EQ(steps, QStringList({"makeTarget", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                                  "show_loaded_preset"}));
    EXPECT_EQ(trace::stepsOfEvery("show_loaded_preset"), kShowSteps);
    // The gray channels' reference curves, and the dashed lines, are those of the new
    // calibration, which lays the light inks otherwise.
    ASSERT_EQ(w.gcs.size(), before.size());
    for (const Kanal* ch : w.gcs) {
        SCOPED_TRACE(ch->name.toStdString());
        EXPECT_TRUE(((ch->amount_ref - ch->amount).abs() < 1e-9).all());
        const std::vector<double>& line = w.line(ch->name + "_ref").yData();
        EXPECT_TRUE(std::equal(line.begin(), line.end(), ch->amount_ref.begin()));
        if (ch == &w.ch_C || ch == &w.ch_M || ch == &w.ch_LC || ch == &w.ch_LM) {
            EXPECT_GT((ch->amount_ref - before.at(ch)).abs().maxCoeff(), 0.5);
        }
    }
}

// The black point a calibration estimates is in force as its box shows it: a preset saved
// right after the load gives back the same curves, with nothing to round. In print on paper
// it is sought in the box's tenths upwards from the darkest black (LK at full ink: L* 5.4455
// on the paper white 96.4): the first at which the gray inks together rise by no more than
// 3 % of full ink from one input level to the next, 6.6 (at 6.5 LK, alone at the dark end,
// still rises 3.08 % in the last level). Where no black point between the darkest black and
// the paper white gives curves within that (in free design a black of amplitude 100 from K 80
// on climbs by its own shape at any), the estimate is the darkest black itself, rounded as
// its box shows it: 5.4.
TEST_F(Presets, TheCalibrationsBlackPointIsInForceAsItsBoxShowsIt)
{
    const QString noSmoothBlackPoint =
        "Calibration file: No black point between the darkest black in use reaches (L* 5.4 at 100 % LK) and the "
        "paper white ends the black without a climb with the current settings: the gray inks together rise by more "
        "than 3 % of full ink from one input level to the next there, or an ink holds full ink over more than the "
        "last level. L_min is set to that darkest black; the curves may climb steeply at the dark end.";
    const struct {
        const char* name;
        std::function<void(MainWindow&)> prepare;
        double estimate;
        bool darkestBlack;  // no black point keeps the inks from climbing: the line says so
    } cases[] = {
        {"the shipped settings", [](MainWindow&) {}, 6.6, false},
        {"free design with a black that climbs by its shape",
         [this](MainWindow& w) {
             load(w, presetFile("steep black.set", [](QJsonObject& o) {
                      o["method"] = "free design";
                      setChannel(o, "LK", {{"amplitude", 100}, {"left", 80}, {"power", 1}});
                  }));
         },
         5.4, true},
        {"free design with M's Center above its Right node, no matter of the black point",
         [this](MainWindow& w) {
             load(w, presetFile("M out of order.set", [](QJsonObject& o) {
                      o["method"] = "free design";
                      setChannel(o, "M", {{"center", 70}, {"right", 66}});
                  }));
             ASSERT_FALSE(w.ch_M.ansatz_fault.isEmpty()) << w.messageBox->toPlainText().toStdString();
         },
         6.8, false},
    };
    const QString cal = dir.filePath("cal/R2880-gray8-steeper.cal");
    ASSERT_TRUE(QFile::copy(testData("R2880-gray8-steeper.cal"), cal));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        c.prepare(w);
        w.ELmin->setValue(8.0);
        dlg.openAnswers = QStringList{cal};
        w.SelectCalibrationButton->click();
        ASSERT_EQ(w.calibration_filename, cal) << w.messageBox->toPlainText().toStdString();
        EXPECT_EQ(w.L_min, c.estimate);
        EXPECT_EQ(w.ELmin->value(), c.estimate);
        EXPECT_EQ(w.messageBox->toPlainText().contains(noSmoothBlackPoint), c.darkestBlack)
            << w.messageBox->toPlainText().toStdString();
        EXPECT_EQ(w.messageBox->toPlainText().contains("No black point between"), c.darkestBlack);

        MainWindow again;
        const QString saved = dir.filePath(QString("set/after the calibration %1.set").arg(&c - cases));
        saveAndLoadBackUnrounded(w, saved, again);
        EXPECT_EQ(again.L_min, c.estimate);
        ASSERT_EQ(again.gcs.size(), w.gcs.size());
        for (size_t i = 0; i < w.gcs.size(); ++i)
            EXPECT_TRUE(sameCurve(again.gcs[i]->amount, w.gcs[i]->amount)) << w.gcs[i]->name.toStdString();
    }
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
    EXPECT_EQ(topLevel(), QStringList{"update_inkload_spin(37)"});
    EXPECT_EQ(trace::stepsOf("update_inkload_spin(37)"), QStringList({"DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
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

// Whatever the user's default preset holds, the program starts: on it where it can, else on
// the starter preset, with one message naming the file and the reason; the file is left as
// it is.
TEST_F(Presets, TheProgramStartsWhateverTheDefaultPresetHolds)
{
    const QString userDefault = dir.filePath("set/default.set");
    const QByteArray shipped = readText(resources() + "/set/default.set");
    auto edited = [&](const std::function<void(QJsonObject&)>& edit) { return editedJson(shipped, edit); };
    const struct {
        const char* name;
        QByteArray bytes;
        bool startsOnIt;
        const char* named;  // what the message names besides the file
    } cases[] = {
        {"truncated", shipped.left(shipped.size() / 2), false, "default.set"},
        {"not a preset", "Hello", false, "default.set"},
        {"an older version without the gloss settings",
         edited([](QJsonObject& o) {
             o.remove("gloss");
             o.remove("Gloss");
         }),
         false, "the value \"Gloss\" is missing"},
        {"a newer version", edited([](QJsonObject& o) { o["version"] = 7; }), false, "version 7"},
        {"an ink load the inks cannot follow", edited([](QJsonObject& o) { o["inkload"] = 200; }), false,
         "cannot be loaded"},
        {"a calibration that is gone", edited([](QJsonObject& o) { o["calibration_filename"] = "cal/gone.cal"; }),
         true, "gone.cal"},
        {"a spoilt calibration", edited([](QJsonObject& o) { o["calibration_filename"] = "cal/spoilt.cal"; }), true,
         "spoilt.cal"},
        {"a linearization that is gone",
         edited([](QJsonObject& o) {
             o["correction"] = "linearize";
             o["linearization_filename"] = "lin/gone.dat";
         }),
         true, "gone.dat"},
    };
    writeText(dir.filePath("cal/spoilt.cal"), "{\"format\": ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(userDefault, c.bytes);
        std::unique_ptr<MainWindow> w;
        ASSERT_NO_THROW(w = std::make_unique<MainWindow>());
        const QString panel = w->messageBox->toPlainText();
        EXPECT_TRUE(panel.contains(QString::fromUtf8(c.named))) << panel.toStdString();
        EXPECT_EQ(panel.contains("The default preset \"" + userDefault + "\" could not be used"), !c.startsOnIt)
            << panel.toStdString();
        // The preset it started with is said once: by the line on the starter preset, if any.
        EXPECT_EQ(panel.count("Tonvera has started with the preset \"set/default.set\"."), c.startsOnIt ? 1 : 0)
            << panel.toStdString();
        if (c.startsOnIt) {
            EXPECT_EQ(w->presets_filename, userDefault);
        } else {
            EXPECT_TRUE(panel.contains("Tonvera has started with the starter preset built into Tonvera instead"))
                << panel.toStdString();
            EXPECT_TRUE(w->presets_filename.isEmpty());
            EXPECT_EQ(w->PresetsFile->text(), "(built-in starter preset)");
            EXPECT_EQ(w->inkload, 20);
        }
        EXPECT_FALSE(panel.contains("ERROR:")) << panel.toStdString();
        EXPECT_FALSE(w->curves_failed);
        EXPECT_NO_THROW(tvfile::quadText(*w, QDateTime::currentDateTimeUtc()));
        EXPECT_EQ(readText(userDefault), c.bytes) << "the user's file is left as it is";
    }
    // A default preset that is gone altogether (a development run has no other copy).
    QFile::remove(userDefault);
    MainWindow w;
    EXPECT_TRUE(w.messageBox->toPlainText().contains("could not be used")) << w.messageBox->toPlainText().toStdString();
    EXPECT_EQ(w.inkload, 20);
}

// An installed program falls back to the starter preset installed beside it.
TEST(InstalledDefaultPreset, ThatCannotBeUsedGivesWayToTheInstalledStarterPreset)
{
    QTemporaryDir home;
    installedBuildWithHome(home.path(), QStringLiteral(TONVERA_RESOURCES));
    const QString userDefault = home.filePath(".local/share/Tonvera/set/default.set");
    { MainWindow seeding; }
    writeText(userDefault, "{ \"format\": \"Tonvera preset\", \"version\": 1, \"printerName\": ");
    {
        MainWindow w;
        const QString starter = QDir::cleanPath(QStringLiteral(TONVERA_RESOURCES "/set/default.set"));
        EXPECT_EQ(w.presets_filename, starter);
        EXPECT_TRUE(w.messageBox->toPlainText().contains("Tonvera has started with the starter preset \"" + starter +
                                                         "\" instead"))
            << w.messageBox->toPlainText().toStdString();
        EXPECT_EQ(w.PresetsFile->text(), QDir::toNativeSeparators(starter));
    }
    EXPECT_TRUE(readText(userDefault).endsWith("\"printerName\": "));
    resetPlatformFacts();
}
