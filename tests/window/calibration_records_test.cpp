// Which calibration a printmaker can load in which mode, and what the window and the files it
// writes name afterwards: a calibration that does not hold the models the curves use is
// refused and changes nothing; the Files area, the quad file, its log and a saved preset name
// only the calibration whose models make the curves, after a load, a cancel, a refusal, a
// preset load and the start.
#include "../reader/support.h"
#include "BasisSeed.h"
#include "EndPoints.h"
#include "MainWindow.h"
#include "screens.h"
#include "user_input.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// Cancels every choice that has no scripted answer; records the warning boxes.
struct CalDialogs : ScriptedDialogs {
    QStringList warnings;
    void warning(QWidget*, const QString&, const QString& text) override { warnings << text; }
};

// Everything a calibration load may change, and every record that names the calibration.
struct Snapshot {
    QString field, named, quad, log, preset;
    double L_min = 0, L_pap = 0, L_min_ref = 0, L_pap_ref = 0, boxMin = 0, boxPap = 0;
    std::map<QString, std::vector<double>> models;
    std::map<QString, Curve> curves, references;
    Curve total, totalRef;
};

// The helpers are public: the tables' steps call them on the fixture.
class CalibrationRecords : public WindowWithDialogs<CalDialogs> {
public:
    QString at(const QString& relative) const { return dir.filePath(relative); }

    static QString panel(const MainWindow& w) { return w.messageBox->toPlainText(); }

    static QString lineAfter(const QString& text, const QString& key)
    {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.startsWith(key))
                return line.mid(key.size());
        return QStringLiteral("(no line \"%1\")").arg(key);
    }

    // "Ton Vera" with the log ticked: the quad's and the log's text.
    std::pair<QString, QString> tonVera(MainWindow& w, const QString& name)
    {
        if (!w.checkLog->isChecked())
            w.checkLog->click();
        dlg.saveAnswers = {at("quad/" + name + ".quad")};
        w.Tonvera->click();
        return {QString::fromUtf8(readText(at("quad/" + name + ".quad"))),
                QString::fromUtf8(readText(at("quad/" + name + ".log")))};
    }
    // "Save" under set/<name>.set: the preset's text.
    QString savePreset(MainWindow& w, const QString& name)
    {
        dlg.saveAnswers = {at("set/" + name + ".set")};
        w.SavePresetsButton->click();
        return QString::fromUtf8(readText(at("set/" + name + ".set")));
    }
    static QString storedCalibration(const QString& preset)
    {
        return QJsonDocument::fromJson(preset.toUtf8()).object()["calibration_filename"].toString(
            QStringLiteral("(no calibration_filename)"));
    }
    void loadCalibration(MainWindow& w, const QString& relative)
    {
        dlg.openAnswers = {at(relative)};
        w.SelectCalibrationButton->click();
    }
    void loadPreset(MainWindow& w, const QString& relative)
    {
        dlg.openAnswers = {at(relative)};
        w.LoadPresetsButton->click();
    }
    // "Digital Negative", then the shipped negative preset in the preset dialog.
    void negative(MainWindow& w)
    {
        dlg.openAnswers = {at("set/negative.set")};
        choose(w.selectModeBox, QStringLiteral("Digital Negative"));
        ASSERT_EQ(w.mode, "negative");
    }

    // The records of the state on hand, written under `name`. The quad file's and the log's
    // own names and the preset's are left out, so that two snapshots of one state are equal.
    Snapshot snapshot(MainWindow& w, const QString& name)
    {
        Snapshot s;
        s.field = w.CalibrationFile->text();
        s.named = w.calibration_filename;
        // The preset a Save names is the file just saved: its line is the Preset's own matter.
        const auto without = [](const QString& text, std::initializer_list<const char*> keys) {
            QStringList lines = text.split(QLatin1Char('\n'));
            lines.removeIf([&](const QString& l) {
                return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return l.startsWith(QLatin1String(k)); });
            });
            return lines.join(QLatin1Char('\n'));
        };
        auto [quad, log] = tonVera(w, name);
        s.quad = without(quad, {"# Preset: "});
        s.log = without(log, {"Quad file: ", "Preset: "});
        s.preset = savePreset(w, name);
        s.L_min = w.L_min;
        s.L_pap = w.L_pap;
        s.L_min_ref = w.L_min_ref;
        s.L_pap_ref = w.L_pap_ref;
        s.boxMin = w.ELmin->value();
        s.boxPap = w.ELpap->value();
        for (const Kanal* k : w.ac) {
            s.models[k->name] = {k->s, k->n, k->Linf, k->A_N, k->n_N, k->gam_N, k->Lmin_N, k->Lmax_N};
            if (k->hasAmount)
                s.curves[k->name] = k->amount;
            s.references[k->name] = k->amount_ref;
        }
        s.total = w.ink_amount_all;
        s.totalRef = w.ink_amount_all_ref;
        return s;
    }
    // The first line at which two texts differ, or nothing.
    static std::string firstDifference(const QString& a, const QString& b)
    {
        const QStringList la = a.split(QLatin1Char('\n')), lb = b.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i)
            if (la.value(i) != lb.value(i))
                return QStringLiteral("line %1: \"%2\" / \"%3\"").arg(i + 1).arg(la.value(i), lb.value(i)).toStdString();
        return {};
    }
    // What the panel says from `from` on, its own paragraphs.
    static QString saidSince(const MainWindow& w, qsizetype from)
    {
        QString said = panel(w).mid(from);
        if (said.startsWith(QLatin1Char('\n')))
            said.remove(0, 1);
        return said;
    }
    static void expectSame(const Snapshot& a, const Snapshot& b)
    {
        EXPECT_EQ(a.field.toStdString(), b.field.toStdString());
        EXPECT_EQ(a.named.toStdString(), b.named.toStdString());
        EXPECT_EQ(firstDifference(a.quad, b.quad), "") << "quad file";
        EXPECT_EQ(firstDifference(a.log, b.log), "") << "log";
        EXPECT_EQ(firstDifference(a.preset, b.preset), "") << "preset";
        EXPECT_EQ(a.L_min, b.L_min);
        EXPECT_EQ(a.L_pap, b.L_pap);
        EXPECT_EQ(a.L_min_ref, b.L_min_ref);
        EXPECT_EQ(a.L_pap_ref, b.L_pap_ref);
        EXPECT_EQ(a.boxMin, b.boxMin);
        EXPECT_EQ(a.boxPap, b.boxPap);
        EXPECT_EQ(a.models, b.models);
        EXPECT_EQ(a.curves.size(), b.curves.size());
        for (const auto& [name, curve] : a.curves)
            EXPECT_TRUE(b.curves.count(name) && (b.curves.at(name) == curve).all()) << name.toStdString();
        for (const auto& [name, curve] : a.references)
            EXPECT_TRUE((b.references.at(name) == curve).all()) << name.toStdString();
        EXPECT_TRUE((a.total == b.total).all());
        EXPECT_TRUE((a.totalRef == b.totalRef).all());
    }

    // The shipped calibration `from` (a file of cal/) with `edit` applied to its channels,
    // written under `relative`.
    void calibrationFrom(const QString& from, const QString& relative, const std::function<void(QJsonObject&)>& edit)
    {
        QJsonObject cal = QJsonDocument::fromJson(readText(at("cal/" + from))).object();
        QJsonObject channels = cal["channels"].toObject();
        edit(channels);
        cal["channels"] = channels;
        writeText(at(relative), QJsonDocument(cal).toJson());
    }
    // Both shipped calibrations in one file: each channel's models of print on paper and of
    // a digital negative (but `paperOnly`'s of print on paper alone).
    void bothKinds(const QString& relative, const QString& paperOnly = {})
    {
        const QJsonObject negative =
            QJsonDocument::fromJson(readText(at("cal/R2880-gray8-negative.cal"))).object()["channels"].toObject();
        calibrationFrom("R2880-gray8.cal", relative, [&](QJsonObject& channels) {
            for (const QString& name : negative.keys()) {
                if (name == paperOnly)
                    continue;
                QJsonObject ink = channels[name].toObject();
                const QJsonObject film = negative[name].toObject();
                for (const QString& key : film.keys())
                    if (key != QLatin1String("rms"))
                        ink[key] = film[key];
                channels[name] = ink;
            }
        });
    }
    // "Load Calibration" of `relative` is refused for lacking the negative model of Y, the black
    // reference of "auto", with one line, and nothing changes.
    void expectRefusedLackingTheNegativeReferenceY(MainWindow& w, const QString& relative, const QString& name)
    {
        const Snapshot before = snapshot(w, name + " before");
        const qsizetype from = panel(w).size();
        loadCalibration(w, relative);
        EXPECT_EQ(saidSince(w, from).toStdString(),
                  QStringLiteral("ERROR: Calibration file \"%1\" cannot be loaded: it holds no model of a digital "
                                 "negative (A_N, n_N, gam_N, Lmin_N, Lmax_N) for Y, the black reference by whose model "
                                 "\"auto\" places the gray inks: the curves would mix its models with those loaded "
                                 "before. Load a calibration that covers it, or choose a method other than \"auto\" "
                                 "first.\n")
                      .arg(at(relative))
                      .toStdString());
        expectSame(before, snapshot(w, name + " after"));
    }
    // The shipped default preset with `edit` applied, written under `relative`.
    void presetFrom(const QString& from, const QString& relative, const std::function<void(QJsonObject&)>& edit)
    {
        QJsonObject preset = QJsonDocument::fromJson(readText(at("set/" + from))).object();
        edit(preset);
        writeText(at(relative), QJsonDocument(preset).toJson());
    }
};

// A calibration that does not hold the models of the mode in force of every ink the curves
// use is refused with one line that names the file, what it holds or lacks and what to do,
// before anything is estimated: the curves, the models, the end points and their boxes, the
// reset copies, the Files area, a quad file, its log and a preset saved now are those of
// before.
TEST_F(CalibrationRecords, ACalibrationWithoutTheModelsInUseIsRefusedAndNothingChanges)
{
    const auto without = [](const QStringList& inks) {
        return [inks](QJsonObject& channels) {
            for (const QString& ink : inks)
                channels.remove(ink);
        };
    };
    // A digital negative whose Y is the toner ink of the automatic toner.
    const auto tonedNegative = [](CalibrationRecords& t, MainWindow& w) {
        t.negative(w);
        w.cb_toner[static_cast<size_t>(w.ch_Y.index)]->click();
        w.checkAutotoner->click();
        ASSERT_TRUE(w.ch_Y.toner);
        ASSERT_EQ(w.Autotoner, 1);
    };
    const struct {
        const char* what;
        std::function<void(CalibrationRecords&, MainWindow&)> setUp;
        const char* from;  // the shipped calibration the file is made of
        std::function<void(QJsonObject&)> edit;
        const char* reason;
    } cases[] = {
        {"the negative calibration on paper", {}, "R2880-gray8-negative.cal", {},
         "it holds only the models of a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N), and print on paper "
         "makes its curves with s, n, Linf. Switch MODE to \"Digital Negative\" first, or load a calibration of "
         "print on paper."},
        {"the paper calibration in a digital negative",
         [](CalibrationRecords& t, MainWindow& w) { t.negative(w); }, "R2880-gray8.cal", {},
         "it holds only the models of print on paper (s, n, Linf), and a digital negative makes its curves with "
         "A_N, n_N, gam_N, Lmin_N, Lmax_N. Switch MODE to \"Positive\" first, or load a calibration of a digital "
         "negative."},
        {"a paper calibration without two gray inks in use", {}, "R2880-gray8.cal", without({"LC", "LM"}),
         "it holds no model of print on paper (s, n, Linf) for the gray inks in use LC and LM: the curves would mix "
         "its models with those loaded before. Load a calibration that covers them, or untick those gray inks in "
         "the Ink tab first."},
        // K is the black reference of the negative too: named once, as a gray ink in use.
        {"a negative calibration without a gray ink in use",
         [](CalibrationRecords& t, MainWindow& w) {
             t.negative(w);
             ASSERT_EQ(w.black_ref_ch, &w.ch_K);
         },
         "R2880-gray8-negative.cal", without({"K"}),
         "it holds no model of a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N) for the gray ink in use K: "
         "the curves would mix its models with those loaded before. Load a calibration that covers it, or untick "
         "that gray ink in the Ink tab first."},
        {"a paper calibration without the automatic toner's ink",
         [](CalibrationRecords&, MainWindow& w) {
             w.checkAutotoner->click();
             ASSERT_EQ(w.Autotoner, 1);
             ASSERT_TRUE(w.ch_LLK.toner);
         },
         "R2880-gray8.cal", without({"LLK"}),
         "it holds no model of print on paper (s, n, Linf) for the toner ink LLK, whose model makes the Autotoner's "
         "curve: the curves would mix its models with those loaded before. Load a calibration that covers it, or "
         "switch the Autotoner off first."},
        // A digital negative's toner curve, too, takes the toner's model of print on paper.
        {"the negative calibration with the automatic toner on, in a digital negative", tonedNegative,
         "R2880-gray8-negative.cal", {},
         "it holds no model of print on paper (s, n, Linf) for the toner ink Y, whose model makes the Autotoner's "
         "curve: the curves would mix its models with those loaded before. Load a calibration that covers it, or "
         "switch the Autotoner off first."},
        {"a negative calibration without a gray ink in use, with the automatic toner on", tonedNegative,
         "R2880-gray8-negative.cal", without({"K"}),
         "it holds no model of a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N) for the gray ink in use K and "
         "no model of print on paper (s, n, Linf) for the toner ink Y, whose model makes the Autotoner's curve: the "
         "curves would mix its models with those loaded before. Load a calibration that covers them, untick that "
         "gray ink in the Ink tab first, or switch the Autotoner off first."},
        // K, in no use, at s 0.08 reaches L* 71.4 (the paper white less 25) with 4.07 % ink,
        // less than LK's 5.05 %: it is the black reference "auto" places the gray inks by.
        {"a paper calibration without the black reference of \"auto\"",
         [](CalibrationRecords& t, MainWindow& w) {
             t.calibrationFrom("R2880-gray8.cal", "cal/strong K.cal",
                               [](QJsonObject& channels) {
                                   QJsonObject K = channels["K"].toObject();
                                   K["s"] = 0.08;
                                   channels["K"] = K;
                               });
             t.loadCalibration(w, "cal/strong K.cal");
             ASSERT_EQ(w.calibration_filename, t.at("cal/strong K.cal"));
             ASSERT_EQ(w.black_ref_ch, &w.ch_K);
             ASSERT_FALSE(w.ch_K.gray);
         },
         "R2880-gray8.cal", without({"K"}),
         "it holds no model of print on paper (s, n, Linf) for K, the black reference by whose model \"auto\" "
         "places the gray inks: the curves would mix its models with those loaded before. Load a calibration that "
         "covers it, or choose a method other than \"auto\" first."},
        // Which ink is the reference is judged with the file's models in force: the file's LK
        // at s 0.035 needs 7.3 % ink to reach L* 71.4, more than the 6.72 % of K, which it lacks.
        {"a paper calibration that leaves the black reference to an ink it lacks", {}, "R2880-gray8.cal",
         [](QJsonObject& channels) {
             channels.remove("K");
             QJsonObject LK = channels["LK"].toObject();
             LK["s"] = 0.035;
             channels["LK"] = LK;
         },
         "it holds no model of print on paper (s, n, Linf) for K, the black reference by whose model \"auto\" "
         "places the gray inks: the curves would mix its models with those loaded before. Load a calibration that "
         "covers it, or choose a method other than \"auto\" first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        if (c.setUp)
            c.setUp(*this, w);
        ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        const QString file = at(QStringLiteral("cal/refused %1.cal").arg(&c - cases));
        calibrationFrom(QString::fromLatin1(c.from), QStringLiteral("cal/refused %1.cal").arg(&c - cases),
                        c.edit ? c.edit : [](QJsonObject&) {});
        const Snapshot before = snapshot(w, QStringLiteral("before %1").arg(&c - cases));
        const qsizetype from = panel(w).size();
        loadCalibration(w, QStringLiteral("cal/refused %1.cal").arg(&c - cases));
        const QString said = saidSince(w, from);
        EXPECT_EQ(said.toStdString(),
                  (QStringLiteral("ERROR: Calibration file \"%1\" cannot be loaded: ").arg(file) +
                   QString::fromUtf8(c.reason) + QLatin1Char('\n'))
                      .toStdString());
        if (&c == cases)
            saveGrab(w.CalibrationFile->parentWidget(), "calibration_of_the_other_mode_refused_files");
        expectSame(before, snapshot(w, QStringLiteral("after %1").arg(&c - cases)));
        EXPECT_EQ(w.calibration_filename, before.named);
    }
    EXPECT_TRUE(dlg.warnings.isEmpty()) << dlg.warnings.join('\n').toStdString();
}

// A calibration that holds both kinds of model loads in either mode and is named by the Files
// area, the quad file, its log and a preset saved then; it estimates the ends of the mode in
// force. One that lacks only inks whose models the curves do not use loads too: an ink in no
// use (Y); the black reference outside "auto", where it places no ink; in a digital negative
// the toner ink of the automatic toner without its negative model, which its curve does not take.
TEST_F(CalibrationRecords, ACalibrationOfBothKindsLoadsInEitherModeAndIsNamed)
{
    bothKinds("cal/both.cal");
    bothKinds("cal/both, Y on paper only.cal", "Y");
    calibrationFrom("R2880-gray8.cal", "cal/no Y.cal", [](QJsonObject& channels) { channels.remove("Y"); });
    calibrationFrom("R2880-gray8.cal", "cal/no K.cal", [](QJsonObject& channels) { channels.remove("K"); });
    calibrationFrom("R2880-gray8.cal", "cal/no LLK.cal", [](QJsonObject& channels) { channels.remove("LLK"); });
    calibrationFrom("R2880-gray8.cal", "cal/strong K.cal", [](QJsonObject& channels) {
        QJsonObject K = channels["K"].toObject();
        K["s"] = 0.08;
        channels["K"] = K;
    });
    const struct {
        const char* what;
        bool negativeMode;
        std::function<void(CalibrationRecords&, MainWindow&)> setUp;
        const char* file;
        double L_min, L_pap;
    } cases[] = {
        {"both kinds on paper", false, {}, "cal/both.cal", 6.6, 96.4},
        {"both kinds in a digital negative", true, {}, "cal/both.cal", 15.9, 90.3},
        {"a paper calibration without an ink in no use", false, {}, "cal/no Y.cal", 6.6, 96.4},
        {"a paper calibration without the black reference, in \"per channel map\"", false,
         [](CalibrationRecords& t, MainWindow& w) {
             t.loadCalibration(w, "cal/strong K.cal");
             choose(w.methodbox, QStringLiteral("per channel map"));
             ASSERT_EQ(w.black_ref_ch, &w.ch_K);
         },
         "cal/no K.cal", 6.6, 96.4},
        // A toner ink marked gray too is no gray ink in use, and the manual toner takes no model.
        {"a paper calibration without the toner ink, marked gray too", false,
         [](CalibrationRecords& t, MainWindow& w) {
             t.presetFrom("default.set", "set/gray toner.set", [](QJsonObject& p) {
                 QJsonObject channels = p["channels"].toObject();
                 QJsonObject LLK = channels["LLK"].toObject();
                 LLK["gray"] = true;
                 channels["LLK"] = LLK;
                 p["channels"] = channels;
             });
             t.loadPreset(w, "set/gray toner.set");
             ASSERT_TRUE(w.ch_LLK.gray && w.ch_LLK.toner);
             ASSERT_EQ(w.Autotoner, 0);
         },
         "cal/no LLK.cal", 6.6, 96.4},
        {"a calibration without the negative model of the automatic toner's ink", true,
         [](CalibrationRecords&, MainWindow& w) {
             w.cb_toner[static_cast<size_t>(w.ch_Y.index)]->click();
             w.checkAutotoner->click();
             ASSERT_TRUE(w.ch_Y.toner);
             ASSERT_EQ(w.Autotoner, 1);
         },
         "cal/both, Y on paper only.cal", 15.9, NAN /* the toner's curve moves the paper white; not this test's matter */},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        if (c.negativeMode)
            negative(w);
        if (c.setUp)
            c.setUp(*this, w);
        enter(w.ELmin, c.negativeMode ? "20.0" : "8.0");  // something for the estimate to set
        ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        loadCalibration(w, QString::fromLatin1(c.file));
        EXPECT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        EXPECT_EQ(w.calibration_filename, at(QString::fromLatin1(c.file)));
        EXPECT_EQ(w.L_min, c.L_min);
        if (!std::isnan(c.L_pap)) {
            EXPECT_EQ(w.L_pap, c.L_pap);
        }
        const QString stored = QString::fromLatin1(c.file);
        EXPECT_EQ(w.CalibrationFile->text(), QDir::toNativeSeparators(stored));
        const Snapshot s = snapshot(w, QStringLiteral("loaded %1").arg(&c - cases));
        EXPECT_EQ(lineAfter(s.quad, "# Calibration: ").toStdString(), stored.toStdString());
        EXPECT_EQ(lineAfter(s.log, "Calibration: ").toStdString(), stored.toStdString());
        EXPECT_EQ(storedCalibration(s.preset).toStdString(), stored.toStdString());
    }
}

// Every path into a calibration leaves the records naming the one whose models make the
// curves: the start and the shipped presets name their own, a load names the file loaded, a
// cancelled load keeps the name before it, and so does a refused one.
TEST_F(CalibrationRecords, EveryPathNamesTheCalibrationOfTheCurves)
{
    bothKinds("cal/both.cal");
    const auto named = [this](MainWindow& w, const QString& stored, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        EXPECT_EQ(w.CalibrationFile->text(), QDir::toNativeSeparators(stored));
        const Snapshot s = snapshot(w, QString::fromLatin1(when));
        EXPECT_EQ(lineAfter(s.quad, "# Calibration: ").toStdString(), stored.toStdString());
        EXPECT_EQ(lineAfter(s.log, "Calibration: ").toStdString(), stored.toStdString());
        EXPECT_EQ(storedCalibration(s.preset).toStdString(), stored.toStdString());
    };
    MainWindow w;
    named(w, "cal/R2880-gray8.cal", "the start");
    loadCalibration(w, "cal/both.cal");
    named(w, "cal/both.cal", "a load");
    dlg.openAnswers.clear();
    w.SelectCalibrationButton->click();
    named(w, "cal/both.cal", "a cancelled load");
    loadCalibration(w, "cal/R2880-gray8-negative.cal");
    ASSERT_TRUE(panel(w).contains("ERROR: Calibration file"));
    w.messageBox->clear();
    named(w, "cal/both.cal", "a refused load");
    negative(w);
    named(w, "cal/R2880-gray8-negative.cal", "the negative preset");
    loadPreset(w, "set/default.set");
    w.messageBox->clear();
    named(w, "cal/R2880-gray8.cal", "the default preset");
    // The starter preset built into the program names the shipped calibration too.
    writeText(at("set/default.set"), "{\"format\": ");
    MainWindow started;
    EXPECT_EQ(started.PresetsFile->text(), "(built-in starter preset)");
    named(started, "cal/R2880-gray8.cal", "the built-in starter preset");
}

// A preset names the calibration its models came from. Where that file can be read but does
// not hold the preset's own models of the inks in use for the preset's mode (a preset saved
// after the other mode's calibration was loaded, or a calibration fitted anew since), the
// curves are the preset's models' alone: the file is not named, one line says so, and the
// Files area, the quad file, its log and a preset saved then say that the preset's own models
// are in use. Models equal but for the last bit, or of an ink in no use, still name the file.
TEST_F(CalibrationRecords, APresetNamingACalibrationWithoutItsModelsNamesNone)
{
    calibrationFrom("R2880-gray8.cal", "cal/refitted.cal", [](QJsonObject& channels) {
        QJsonObject LK = channels["LK"].toObject();
        LK["Linf"] = 5.2;
        channels["LK"] = LK;
    });
    calibrationFrom("R2880-gray8.cal", "cal/last bit.cal", [](QJsonObject& channels) {
        QJsonObject LK = channels["LK"].toObject();
        const double Linf = LK["Linf"].toDouble();
        LK["Linf"] = std::nextafter(Linf, 100.0);
        channels["LK"] = LK;
        QJsonObject Y = channels["Y"].toObject();
        Y["Linf"] = 80.0;
        channels["Y"] = Y;
    });
    calibrationFrom("R2880-gray8.cal", "cal/no LC.cal", [](QJsonObject& channels) {
        channels.remove("LC");
        QJsonObject LK = channels["LK"].toObject();
        LK["s"] = 0.06;
        channels["LK"] = LK;
    });
    ASSERT_TRUE(QFile::copy(at("set/default.set"), at("set/shipped default.set")));
    const QString own = "(the preset's own ink models)";
    const struct {
        const char* what;
        const char* calibration;
        const char* stored;  // as the records name it afterwards
        const char* held;    // what the panel's line says of the file; empty: no line
    } cases[] = {
        {"the negative calibration", "cal/R2880-gray8-negative.cal", nullptr,
         "that file holds no model of print on paper (s, n, Linf) for C, M, LC, LM and LK"},
        {"a calibration fitted anew", "cal/refitted.cal", nullptr,
         "that file's models of print on paper (s, n, Linf) for LK are not the preset's"},
        {"a calibration lacking one and fitted anew", "cal/no LC.cal", nullptr,
         "that file holds no model of print on paper (s, n, Linf) for LC, and its models for LK are not the "
         "preset's"},
        {"a calibration equal but for the last bit and an ink in no use", "cal/last bit.cal", "cal/last bit.cal",
         nullptr},
        {"its own calibration", "cal/R2880-gray8.cal", "cal/R2880-gray8.cal", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        presetFrom("default.set", "set/named.set",
                   [&](QJsonObject& p) { p["calibration_filename"] = QString::fromLatin1(c.calibration); });
        // At a load and at the start, which loads the default preset as Load does.
        for (const bool atStart : {false, true}) {
            SCOPED_TRACE(atStart ? "at the start" : "at a load");
            std::unique_ptr<MainWindow> w;
            qsizetype from = 0;
            if (atStart) {
                QFile::remove(at("set/default.set"));
                ASSERT_TRUE(QFile::copy(at("set/named.set"), at("set/default.set")));
                w = std::make_unique<MainWindow>();
            } else {
                w = std::make_unique<MainWindow>();
                from = panel(*w).size();
                loadPreset(*w, "set/named.set");
            }
            const QString said = panel(*w).mid(from);
            if (&c == cases && !atStart)
                saveGrab(w->CalibrationFile->parentWidget(), "calibration_preset_own_models_files");
            const QString preset = atStart ? at("set/default.set") : at("set/named.set");
            if (c.held)
                EXPECT_EQ(said.count(QStringLiteral("Calibration: The preset \"%1\" names the calibration file \"%2\", "
                                                    "but %3. The curves are made with the preset's own ink models, "
                                                    "and the Calibration field and the files written now name those "
                                                    "instead of that file.")
                                         .arg(preset, at(QString::fromLatin1(c.calibration)), QString::fromLatin1(c.held))),
                          1)
                    << said.toStdString();
            else
                EXPECT_FALSE(said.contains("Calibration: The preset")) << said.toStdString();
            EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
            const QString stored = c.stored ? QString::fromLatin1(c.stored) : own;
            EXPECT_EQ(w->calibration_filename, c.stored ? at(stored) : QString());
            EXPECT_EQ(w->CalibrationFile->text().toStdString(),
                      (c.stored ? QDir::toNativeSeparators(stored) : own).toStdString());
            const Snapshot s = snapshot(*w, QStringLiteral("%1 %2").arg(&c - cases).arg(atStart));
            EXPECT_EQ(lineAfter(s.quad, "# Calibration: ").toStdString(), stored.toStdString());
            EXPECT_EQ(lineAfter(s.log, "Calibration: ").toStdString(), stored.toStdString());
            EXPECT_EQ(storedCalibration(s.preset).toStdString(), c.stored ? c.stored : "");
            // The curves are the preset's: those of the default preset, whose models these are.
            EXPECT_EQ(w->ch_LK.Linf, QJsonDocument::fromJson(readText(at("cal/R2880-gray8.cal")))
                                         .object()["channels"]
                                         .toObject()["LK"]
                                         .toObject()["Linf"]
                                         .toDouble());
            if (atStart) {
                // A preset saved with no calibration loads with none, and says nothing of it.
                MainWindow again;
                const qsizetype before = panel(again).size();
                loadPreset(again, QStringLiteral("set/%1 %2.set").arg(&c - cases).arg(atStart));
                EXPECT_FALSE(panel(again).mid(before).contains("Calibration")) << panel(again).toStdString();
                EXPECT_EQ(again.CalibrationFile->text().toStdString(),
                          (c.stored ? QDir::toNativeSeparators(stored) : own).toStdString());
                QFile::remove(at("set/default.set"));
                ASSERT_TRUE(QFile::copy(at("set/shipped default.set"), at("set/default.set")));
            }
        }
    }
}

// The log says the smoothing span where the correction in force uses none: only the moving
// averages smooth. The value is kept.
TEST_F(CalibrationRecords, TheLogSaysWhereTheSmoothingSpanIsUnused)
{
    const struct {
        const char* correction;
        const char* type;
        const char* line;
    } cases[] = {
        {"none", "piecewise linear", "60 (unused: the correction is \"none\")"},
        {"none", "moving averages", "60 (unused: the correction is \"none\")"},
        {"linearization", "piecewise linear", "60 (unused by the correction type \"piecewise linear\")"},
        {"linearization", "6th order poly fit", "60 (unused by the correction type \"6th order poly fit\")"},
        {"linearization", "moving averages", "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.correction) + ", " + c.type);
        MainWindow w;
        if (c.correction == std::string("linearization")) {
            dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
            choose(w.CorrectionBox, "linearization");
            ASSERT_EQ(w.correction, "linearize");
        }
        choose(w.CorrectionTypeBox, QString::fromLatin1(c.type));
        enter(w.ESmoothingSpan, "60");
        ASSERT_EQ(w.SmoothingSpan, 60);
        const auto [quad, log] = tonVera(w, QStringLiteral("span %1").arg(&c - cases));
        EXPECT_EQ(lineAfter(log, "Smoothing span: ").toStdString(), c.line);
    }
}

// With the correction on, "Load Calibration" estimates the black point on the curves as
// computed, which its trial makes anew, not on the linearized curves left from before: 6.6,
// as without the correction, and no climb follows.
TEST_F(CalibrationRecords, WithTheCorrectionOnACalibrationEstimatesTheBlackPointOfItsOwnCurves)
{
    MainWindow w;
    dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
    choose(w.CorrectionBox, "linearization");
    ASSERT_EQ(w.correction, "linearize");
    ASSERT_EQ(w.L_min, 6.6);
    const qsizetype from = panel(w).size();
    loadCalibration(w, "cal/R2880-gray8.cal");
    const QString said = panel(w).mid(from);
    EXPECT_EQ(w.calibration_filename, at("cal/R2880-gray8.cal"));
    EXPECT_EQ(w.L_min, 6.6);
    EXPECT_EQ(w.ELmin->value(), 6.6);
    EXPECT_FALSE(said.contains("Ink climb:")) << said.toStdString();
    EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
    EXPECT_TRUE(said.contains("Currently, the value for L_min is an estimate.")) << said.toStdString();
}

// Without a black in use ("per channel map", LK's black box unticked) there is no black to
// estimate the black point from: "Load Calibration" keeps L_min, and its line says so instead
// of calling it an estimate. A digital negative without a gray ink in use keeps both ends.
TEST_F(CalibrationRecords, WithoutAnInkToEstimateFromTheEndsAreKeptAndSaidToBe)
{
    const struct {
        const char* what;
        std::function<void(CalibrationRecords&, MainWindow&)> setUp;
        const char* file;
        double L_min, L_pap;
        const char* kept;
    } cases[] = {
        {"no black on paper",
         [](CalibrationRecords&, MainWindow& w) {
             choose(w.methodbox, QStringLiteral("per channel map"));
             enter(w.ELmin, "7.3");
             w.cb_black[static_cast<size_t>(w.ch_LK.index)]->click();
             ASSERT_FALSE(w.ch_LK.black);
             ASSERT_TRUE(w.ch_LK.gray);
         },
         "cal/R2880-gray8.cal", 7.3, 96.4,
         "L_min is kept at 7.3, not estimated: no gray ink in use has the black role, so no black gives the black "
         "point."},
        {"no gray ink in a digital negative",
         [](CalibrationRecords& t, MainWindow& w) {
             t.negative(w);
             for (Kanal* k : {&w.ch_K, &w.ch_LK, &w.ch_LLK})
                 w.cb_gray[static_cast<size_t>(k->index)]->click();
             enter(w.ELmin, "16.4");
         },
         "cal/R2880-gray8-negative.cal", 16.4, 90.3,
         "L_min and L_pap are kept at 16.4 and 90.3, not estimated: no gray ink is in use."},
        // K, the only black, also the toner ink (GRAY, BLACK and TONER, as a preset may set them)
        // is no gray ink in use: no black carries the white end, and the preset's paper white,
        // within LK's reach of 78.3, is kept, said with the one decimal its box shows.
        {"the negative's black also its toner ink",
         [](CalibrationRecords& t, MainWindow& w) {
             t.presetFrom("negative.set", "set/K toner.set", [](QJsonObject& p) {
                 QJsonObject channels = p["channels"].toObject();
                 QJsonObject K = channels["K"].toObject();
                 K["toner"] = true;
                 channels["K"] = K;
                 p["channels"] = channels;
                 p["L_pap"] = 78.0;
             });
             t.loadPreset(w, "set/K toner.set");
             ASSERT_TRUE(w.ch_K.gray && w.ch_K.black && w.ch_K.toner) << panel(w).toStdString();
         },
         "cal/R2880-gray8-negative.cal", 15.5, 78.0,
         "Please check the minimum lightness L_min and adjust it if necessary. Currently, the value for L_min is an "
         "estimate. L_pap is kept at 78.0, not estimated: no gray ink in use has the black role, so no black carries "
         "the white end."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        c.setUp(*this, w);
        const qsizetype from = panel(w).size();
        loadCalibration(w, QString::fromLatin1(c.file));
        const QString said = saidSince(w, from);
        EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
        EXPECT_EQ(w.calibration_filename, at(QString::fromLatin1(c.file)));
        EXPECT_EQ(w.L_min, c.L_min);
        EXPECT_EQ(w.ELmin->value(), c.L_min);
        EXPECT_EQ(w.L_pap, c.L_pap);
        EXPECT_EQ(said.toStdString(), QStringLiteral("Calibration file: The Calibration file \"%1\" has been loaded. %2\n")
                                          .arg(at(QString::fromLatin1(c.file)), QString::fromLatin1(c.kept))
                                          .toStdString());
    }
}

// Where the ends are estimated, the line says so as it always did, in either mode.
TEST_F(CalibrationRecords, TheEstimatedEndsAreSaidToBeEstimates)
{
    const QString estimate = "Please check the minimum lightness L_min and adjust it if necessary. Currently, the "
                             "value for L_min is an estimate.";
    {
        MainWindow w;
        enter(w.ELmin, "8.0");
        const qsizetype from = panel(w).size();
        loadCalibration(w, "cal/R2880-gray8.cal");
        EXPECT_TRUE(panel(w).mid(from).contains(
            QStringLiteral("The Calibration file \"%1\" has been loaded. ").arg(at("cal/R2880-gray8.cal")) + estimate +
            "\n"))
            << panel(w).toStdString();
    }
    MainWindow w;
    negative(w);
    const qsizetype from = panel(w).size();
    loadCalibration(w, "cal/R2880-gray8-negative.cal");
    EXPECT_TRUE(panel(w).mid(from).contains(
        estimate + " In a digital negative the paper white L_pap is an estimate too: please check it as well.\n"))
        << panel(w).toStdString();
}

}  // namespace

// A digital negative's automatic toner makes its curve with the toner's model of print on
// paper: a preset naming a calibration names it only where the file holds that model too, as
// the preset holds it; the line says which kind of model is lacking or not the preset's.
TEST_F(CalibrationRecords, ANegativePresetWithTheAutomaticTonerNamesACalibrationHoldingTheTonersPaperModel)
{
    const QJsonObject presetY =
        QJsonDocument::fromJson(readText(at("set/negative.set"))).object()["channels"].toObject()["Y"].toObject();
    const auto withPaperY = [&](double Linf) {
        return [&presetY, Linf](QJsonObject& channels) {
            QJsonObject Y = channels["Y"].toObject();
            Y["s"] = presetY["s"];
            Y["n"] = presetY["n"];
            Y["Linf"] = Linf;
            channels["Y"] = Y;
        };
    };
    calibrationFrom("R2880-gray8-negative.cal", "cal/negative, Y on paper.cal", withPaperY(presetY["Linf"].toDouble()));
    calibrationFrom("R2880-gray8-negative.cal", "cal/negative, Y and K anew.cal", [&](QJsonObject& channels) {
        withPaperY(80.0)(channels);
        QJsonObject K = channels["K"].toObject();
        K["Lmin_N"] = 16.5;
        channels["K"] = K;
    });
    calibrationFrom("R2880-gray8-negative.cal", "cal/negative, K anew.cal", [&](QJsonObject& channels) {
        QJsonObject K = channels["K"].toObject();
        K["Lmin_N"] = 16.5;
        channels["K"] = K;
    });
    const struct {
        const char* calibration;
        const char* held;  // what the panel's line says of the file; empty: no line, the file is named
    } cases[] = {
        {"cal/R2880-gray8-negative.cal", "that file holds no model of print on paper (s, n, Linf) for Y"},
        {"cal/negative, Y on paper.cal", nullptr},
        {"cal/negative, Y and K anew.cal",
         "that file's models of a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N) for K are not the preset's, "
         "and its models of print on paper (s, n, Linf) for Y are not the preset's"},
        {"cal/negative, K anew.cal",
         "that file's models of a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N) for K are not the preset's, "
         "and it holds no model of print on paper (s, n, Linf) for Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calibration);
        presetFrom("negative.set", "set/toned negative.set", [&](QJsonObject& p) {
            p["Autotoner"] = 1;
            QJsonObject channels = p["channels"].toObject();
            QJsonObject Y = channels["Y"].toObject();
            Y["toner"] = true;
            channels["Y"] = Y;
            p["channels"] = channels;
            p["calibration_filename"] = QString::fromLatin1(c.calibration);
        });
        MainWindow w;
        const qsizetype from = panel(w).size();
        loadPreset(w, "set/toned negative.set");
        ASSERT_EQ(w.Autotoner, 1);
        ASSERT_TRUE(w.ch_Y.toner);
        const QString said = panel(w).mid(from);
        EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
        if (c.held) {
            EXPECT_EQ(said.count(QStringLiteral("Calibration: The preset \"%1\" names the calibration file \"%2\", "
                                                "but %3. The curves are made with the preset's own ink models, "
                                                "and the Calibration field and the files written now name those "
                                                "instead of that file.")
                                     .arg(at("set/toned negative.set"), at(QString::fromLatin1(c.calibration)),
                                          QString::fromLatin1(c.held))),
                      1)
                << said.toStdString();
            EXPECT_EQ(w.calibration_filename, QString());
            EXPECT_EQ(w.CalibrationFile->text().toStdString(), "(the preset's own ink models)");
        } else {
            EXPECT_FALSE(said.contains("Calibration: The preset")) << said.toStdString();
            EXPECT_EQ(w.calibration_filename, at(QString::fromLatin1(c.calibration)));
        }
    }
}

// A file that lacks the models of inks of several kinds the curves use names each of them in
// one sentence and offers each remedy: untick the gray inks, switch the Autotoner off, choose
// another method. Nothing changes.
TEST_F(CalibrationRecords, ARefusalNamesEveryKindOfInkItLacksWithItsRemedy)
{
    calibrationFrom("R2880-gray8.cal", "cal/strong K.cal", [](QJsonObject& channels) {
        QJsonObject K = channels["K"].toObject();
        K["s"] = 0.08;
        channels["K"] = K;
    });
    const struct {
        const char* what;
        bool strongK;  // K, in no use, made the black reference of "auto" first
        QStringList lacking;
        const char* reason;
    } cases[] = {
        {"two gray inks and the toner ink", false, {"LC", "LM", "LLK"},
         "it holds no model of print on paper (s, n, Linf) for the gray inks in use LC and LM and for the toner ink "
         "LLK, whose model makes the Autotoner's curve: the curves would mix its models with those loaded before. "
         "Load a calibration that covers them, untick those gray inks in the Ink tab first, or switch the Autotoner "
         "off first."},
        {"the toner ink and the black reference", true, {"LLK", "K"},
         "it holds no model of print on paper (s, n, Linf) for the toner ink LLK, whose model makes the Autotoner's "
         "curve and for K, the black reference by whose model \"auto\" places the gray inks: the curves would mix "
         "its models with those loaded before. Load a calibration that covers them, switch the Autotoner off first, "
         "or choose a method other than \"auto\" first."},
        {"a gray ink, the toner ink and the black reference", true, {"LC", "LLK", "K"},
         "it holds no model of print on paper (s, n, Linf) for the gray ink in use LC, for the toner ink LLK, whose "
         "model makes the Autotoner's curve and for K, the black reference by whose model \"auto\" places the gray "
         "inks: the curves would mix its models with those loaded before. Load a calibration that covers them, "
         "untick that gray ink in the Ink tab first, switch the Autotoner off first, or choose a method other than "
         "\"auto\" first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        if (c.strongK) {
            loadCalibration(w, "cal/strong K.cal");
            ASSERT_EQ(w.black_ref_ch, &w.ch_K);
            ASSERT_FALSE(w.ch_K.gray);
        }
        w.checkAutotoner->click();
        ASSERT_EQ(w.Autotoner, 1);
        ASSERT_TRUE(w.ch_LLK.toner);
        ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        const QString relative = QStringLiteral("cal/lacking %1.cal").arg(&c - cases);
        calibrationFrom("R2880-gray8.cal", relative, [&](QJsonObject& channels) {
            for (const QString& ink : c.lacking)
                channels.remove(ink);
        });
        const Snapshot before = snapshot(w, QStringLiteral("lacking before %1").arg(&c - cases));
        const qsizetype from = panel(w).size();
        loadCalibration(w, relative);
        EXPECT_EQ(saidSince(w, from).toStdString(),
                  (QStringLiteral("ERROR: Calibration file \"%1\" cannot be loaded: ").arg(at(relative)) +
                   QString::fromUtf8(c.reason) + QLatin1Char('\n'))
                      .toStdString());
        expectSame(before, snapshot(w, QStringLiteral("lacking after %1").arg(&c - cases)));
    }
}

// In a digital negative "auto" places the gray inks by the ink that prints lightest at 40 %
// ink, which may be one not in use: a negative calibration without its model is refused,
// naming it, and nothing changes; outside "auto" the same file loads.
TEST_F(CalibrationRecords, ANegativeCalibrationWithoutTheBlackReferenceIsRefusedInAuto)
{
    // Y at Lmax_N 99 prints L* 77.9 at 40 % ink, lighter than K's 76.4.
    calibrationFrom("R2880-gray8-negative.cal", "cal/light Y.cal", [](QJsonObject& channels) {
        QJsonObject Y = channels["Y"].toObject();
        Y["Lmax_N"] = 99.0;
        channels["Y"] = Y;
    });
    calibrationFrom("R2880-gray8-negative.cal", "cal/negative no Y.cal",
                    [](QJsonObject& channels) { channels.remove("Y"); });
    MainWindow w;
    negative(w);
    ASSERT_EQ(w.black_ref_ch, &w.ch_K);
    loadCalibration(w, "cal/light Y.cal");
    ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
    ASSERT_EQ(w.black_ref_ch, &w.ch_Y);
    ASSERT_FALSE(w.ch_Y.gray);
    expectRefusedLackingTheNegativeReferenceY(w, "cal/negative no Y.cal", "negative reference");
    choose(w.methodbox, QStringLiteral("per channel map"));
    loadCalibration(w, "cal/negative no Y.cal");
    EXPECT_EQ(w.calibration_filename, at("cal/negative no Y.cal"));
}

// The gloss optimizer's ink marked gray too is no gray ink in use, and its model makes no
// curve: a calibration without it loads and is named.
TEST_F(CalibrationRecords, ACalibrationWithoutTheGlossInkMarkedGrayLoads)
{
    presetFrom("default.set", "set/gray gloss.set", [](QJsonObject& p) {
        QJsonObject channels = p["channels"].toObject();
        QJsonObject Y = channels["Y"].toObject();
        Y["gray"] = true;
        channels["Y"] = Y;
        p["channels"] = channels;
    });
    calibrationFrom("R2880-gray8.cal", "cal/no Y.cal", [](QJsonObject& channels) { channels.remove("Y"); });
    MainWindow w;
    loadPreset(w, "set/gray gloss.set");
    ASSERT_TRUE(w.ch_Y.gray && w.ch_Y.gloss);
    ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
    loadCalibration(w, "cal/no Y.cal");
    EXPECT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
    EXPECT_EQ(w.calibration_filename, at("cal/no Y.cal"));
    EXPECT_EQ(w.CalibrationFile->text(), QDir::toNativeSeparators("cal/no Y.cal"));
}

// Without a black in use "auto" places no ink by the black reference, so its model makes none
// of the curves: a calibration without it covers the curves, loads and is named, in either
// mode.
TEST_F(CalibrationRecords, WithoutABlackTheBlackReferenceNeedsNoModel)
{
    calibrationFrom("R2880-gray8.cal", "cal/strong K.cal", [](QJsonObject& channels) {
        QJsonObject K = channels["K"].toObject();
        K["s"] = 0.08;
        channels["K"] = K;
    });
    calibrationFrom("R2880-gray8.cal", "cal/no K.cal", [](QJsonObject& channels) { channels.remove("K"); });
    calibrationFrom("R2880-gray8-negative.cal", "cal/light Y.cal", [](QJsonObject& channels) {
        QJsonObject Y = channels["Y"].toObject();
        Y["Lmax_N"] = 99.0;
        channels["Y"] = Y;
    });
    calibrationFrom("R2880-gray8-negative.cal", "cal/negative no Y.cal",
                    [](QJsonObject& channels) { channels.remove("Y"); });
    const struct {
        const char* what;
        bool negativeMode;
        const char* reference;  // the file that makes an ink in no use the black reference
        Kanal MainWindow::*ink;
        Kanal MainWindow::*black;  // the only black, whose box is unticked
        const char* file;
        const char* L_min;  // typed, which computes the curves without the black
    } cases[] = {
        {"on paper", false, "cal/strong K.cal", &MainWindow::ch_K, &MainWindow::ch_LK, "cal/no K.cal", "7.3"},
        {"in a digital negative", true, "cal/light Y.cal", &MainWindow::ch_Y, &MainWindow::ch_K,
         "cal/negative no Y.cal", "16.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        if (c.negativeMode)
            negative(w);
        loadCalibration(w, QString::fromLatin1(c.reference));
        ASSERT_EQ(w.black_ref_ch, &(w.*c.ink));
        ASSERT_FALSE((w.*c.ink).gray);
        w.inkRow((w.*c.black).index).black->click();
        enter(w.ELmin, c.L_min);  // the curves computed without a black
        ASSERT_TRUE(w.blacks.empty());
        ASSERT_EQ(w.method, "auto");
        const qsizetype from = panel(w).size();
        loadCalibration(w, QString::fromLatin1(c.file));
        const QString said = saidSince(w, from);
        EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
        EXPECT_EQ(w.calibration_filename, at(QString::fromLatin1(c.file)));
        EXPECT_EQ(w.CalibrationFile->text(), QDir::toNativeSeparators(QString::fromLatin1(c.file)));
    }
}

// With the correction on and C ticked as a second black, and in a digital negative with the
// correction on, a calibration of the other mode is refused the same way and nothing changes:
// the linearized curves the quad file holds included.
TEST_F(CalibrationRecords, ARefusalWithTheCorrectionOnAndTwoBlacksChangesNothing)
{
    for (const bool negativeMode : {false, true}) {
        SCOPED_TRACE(negativeMode ? "digital negative" : "print on paper, two blacks");
        MainWindow w;
        if (negativeMode) {
            negative(w);
        } else {
            w.inkRow(w.ch_C.index).black->click();
            w.refresh_button->click();
            ASSERT_EQ(w.blacks.size(), 2u);
        }
        dlg.openAnswers = {at("lin/R2880-gray8-linear.dat")};
        choose(w.CorrectionBox, "linearization");
        ASSERT_EQ(w.correction, "linearize");
        ASSERT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        const QString file = negativeMode ? "cal/R2880-gray8.cal" : "cal/R2880-gray8-negative.cal";
        const Snapshot before = snapshot(w, QStringLiteral("corrected before %1").arg(negativeMode));
        const qsizetype from = panel(w).size();
        loadCalibration(w, file);
        EXPECT_TRUE(saidSince(w, from).startsWith(
            QStringLiteral("ERROR: Calibration file \"%1\" cannot be loaded: it holds only the models of ").arg(at(file))))
            << saidSince(w, from).toStdString();
        EXPECT_EQ(saidSince(w, from).count(QLatin1Char('\n')), 1) << saidSince(w, from).toStdString();
        expectSame(before, snapshot(w, QStringLiteral("corrected after %1").arg(negativeMode)));
        EXPECT_EQ(w.correction, "linearize");
    }
}

namespace {

const QString ownModels = QStringLiteral("(the preset's own ink models)");

QString lostLine(const QString& file, const QString& holds)
{
    return QStringLiteral("Calibration: The curves now take ink models that the calibration file \"%1\" does not give: "
                          "it holds %2. The Calibration field and the files written now name the preset's own ink "
                          "models instead of that file, until the curves take its models alone again.")
        .arg(file, holds);
}

QString regainedLine(const QString& file)
{
    return QStringLiteral("Calibration: The curves take the models of the calibration file \"%1\" alone again: the "
                          "Calibration field and the files written name it again.")
        .arg(file);
}

}  // namespace

// A calibration stays named only while the curves take its models alone. A later change that
// makes them take a model the file does not hold (the Autotoner switched on, a gray role
// applied, "auto" with a black reference the file lacks) names the preset's own models in the
// Calibration field, the quad file, its log and a preset saved, with one line; the change
// undone names the file again, with one line. Between the two, a TONER box unticked keeps the
// toner curve until the switches run again, and with it the toner's model.
TEST_F(CalibrationRecords, ACalibrationStaysNamedOnlyWhileTheCurvesTakeItsModels)
{
    const auto without = [this](const char* relative, const QStringList& inks, std::function<void(QJsonObject&)> more = {}) {
        calibrationFrom("R2880-gray8.cal", QString::fromLatin1(relative), [&](QJsonObject& channels) {
            for (const QString& ink : inks)
                channels.remove(ink);
            if (more)
                more(channels);
        });
    };
    without("cal/grays only.cal", {"K", "LLK", "Y"});
    without("cal/no K.cal", {"K"});
    without("cal/no K, weak LK.cal", {"K"}, [](QJsonObject& channels) {
        QJsonObject LK = channels["LK"].toObject();
        LK["s"] = 0.035;  // K then reaches L* 71.4 with less ink: the black reference of "auto"
        channels["LK"] = LK;
    });
    // A preset naming a calibration whose LLK, in no use, is not the preset's: it is named.
    calibrationFrom("R2880-gray8.cal", "cal/other LLK.cal", [](QJsonObject& channels) {
        QJsonObject LLK = channels["LLK"].toObject();
        LLK["Linf"] = 80.0;
        channels["LLK"] = LLK;
    });
    presetFrom("default.set", "set/other LLK.set", [](QJsonObject& p) { p["calibration_filename"] = "cal/other LLK.cal"; });
    const auto row = [](MainWindow& w, const Kanal& ink) { return w.inkRow(ink.index); };
    const struct {
        const char* what;
        std::function<void(MainWindow&)> setUp;  // before the load
        const char* file;  // loaded, or named by the preset setUp loads
        std::function<void(MainWindow&)> change, between, back;
        const char* holds;
    } cases[] = {
        {"the Autotoner on with LLK as toner, after a calibration of the gray inks only", {}, "cal/grays only.cal",
         [](MainWindow& w) { w.checkAutotoner->click(); }, {}, [](MainWindow& w) { w.checkAutotoner->click(); },
         "no model of print on paper (s, n, Linf) for the toner ink LLK, whose model makes the Autotoner's curve"},
        {"K ticked gray and applied", {}, "cal/no K.cal",
         [&](MainWindow& w) {
             row(w, w.ch_K).gray->click();
             w.refresh_button->click();
         },
         {},
         [&](MainWindow& w) {
             row(w, w.ch_K).gray->click();
             w.refresh_button->click();
         },
         "no model of print on paper (s, n, Linf) for the gray ink in use K"},
        {"\"auto\" after \"per channel map\", the black reference moved to K",
         [](MainWindow& w) { choose(w.methodbox, QStringLiteral("per channel map")); }, "cal/no K, weak LK.cal",
         [](MainWindow& w) { choose(w.methodbox, QStringLiteral("auto")); }, {},
         [](MainWindow& w) { choose(w.methodbox, QStringLiteral("per channel map")); },
         "no model of print on paper (s, n, Linf) for K, the black reference by whose model \"auto\" places the gray "
         "inks"},
        // The unticked box counts from the next switch: until then the ink distribution makes
        // LLK's toner curve, by LLK's model, whatever recomputes.
        {"LLK's TONER box unticked, then applied", {}, "cal/grays only.cal",
         [](MainWindow& w) { w.checkAutotoner->click(); },
         [&](MainWindow& w) {
             row(w, w.ch_LLK).toner->click();
             enter(w.ELmin, "6.7");
             ASSERT_TRUE(w.ch_LLK.hasAmount && w.ch_LLK.amount.maxCoeff() > 10);
         },
         [](MainWindow& w) { w.refresh_button->click(); },
         "no model of print on paper (s, n, Linf) for the toner ink LLK, whose model makes the Autotoner's curve"},
        {"the Autotoner on with LLK as toner, after a preset naming a calibration with another LLK",
         [this](MainWindow& w) { loadPreset(w, "set/other LLK.set"); }, "cal/other LLK.cal",
         [](MainWindow& w) { w.checkAutotoner->click(); }, {}, [](MainWindow& w) { w.checkAutotoner->click(); },
         "other models of print on paper (s, n, Linf) than the preset's for the toner ink LLK, whose model makes the "
         "Autotoner's curve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = at(QString::fromLatin1(c.file));
        const QString stored = QString::fromLatin1(c.file);
        MainWindow w;
        if (c.setUp)
            c.setUp(w);
        if (w.calibration_filename != file)
            loadCalibration(w, stored);
        ASSERT_EQ(w.calibration_filename, file) << panel(w).toStdString();
        qsizetype from = panel(w).size();
        c.change(w);
        QString said = saidSince(w, from);
        EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
        EXPECT_EQ(said.count(lostLine(file, QString::fromLatin1(c.holds))), 1) << said.toStdString();
        EXPECT_EQ(said.count("Calibration:"), 1) << said.toStdString();
        const auto records = [&](const QString& name, const QString& shown, const QString& inFiles, const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(w.CalibrationFile->text().toStdString(), shown.toStdString());
            const Snapshot s = snapshot(w, name);
            EXPECT_EQ(lineAfter(s.quad, "# Calibration: ").toStdString(), inFiles.toStdString());
            EXPECT_EQ(lineAfter(s.log, "Calibration: ").toStdString(), inFiles.toStdString());
            EXPECT_EQ(storedCalibration(s.preset).toStdString(), inFiles == ownModels ? "" : inFiles.toStdString());
        };
        records(QStringLiteral("lost %1").arg(&c - cases), ownModels, ownModels, "after the change");
        if (c.between) {
            from = panel(w).size();
            c.between(w);
            EXPECT_FALSE(saidSince(w, from).contains("Calibration:")) << saidSince(w, from).toStdString();
            records(QStringLiteral("between %1").arg(&c - cases), ownModels, ownModels, "between");
        }
        from = panel(w).size();
        c.back(w);
        said = saidSince(w, from);
        EXPECT_FALSE(said.contains("ERROR:")) << said.toStdString();
        EXPECT_EQ(said.count(regainedLine(file)), 1) << said.toStdString();
        EXPECT_EQ(said.count("Calibration:"), 1) << said.toStdString();
        EXPECT_EQ(w.calibration_filename, file);
        records(QStringLiteral("back %1").arg(&c - cases), QDir::toNativeSeparators(stored), stored, "undone");
    }
}

// The shipped negative calibration loaded in the negative preset, then Y ticked as the toner
// ink with the Autotoner on: its curve takes Y's model of print on paper, which that file does
// not hold. The records name the preset's own models at once, and after a restart on that
// state saved as the default preset, the window, the files and the curves read the same,
// without a line.
TEST_F(CalibrationRecords, ANegativeTonedByAnInkTheCalibrationLacksReadsTheSameAfterARestart)
{
    const QString file = at("cal/R2880-gray8-negative.cal");
    MainWindow w;
    negative(w);
    loadCalibration(w, "cal/R2880-gray8-negative.cal");
    ASSERT_EQ(w.calibration_filename, file);
    w.inkRow(w.ch_Y.index).toner->click();
    EXPECT_EQ(w.calibration_filename, file) << "a box ticked changes no curve yet";
    const qsizetype from = panel(w).size();
    w.checkAutotoner->click();
    ASSERT_EQ(w.Autotoner, 1);
    const QString said = saidSince(w, from);
    EXPECT_EQ(said.count(lostLine(file, "no model of print on paper (s, n, Linf) for the toner ink Y, whose model makes "
                                        "the Autotoner's curve")),
              1)
        << said.toStdString();
    EXPECT_EQ(w.CalibrationFile->text().toStdString(), ownModels.toStdString());
    const Snapshot before = snapshot(w, "toned negative");
    EXPECT_EQ(lineAfter(before.quad, "# Calibration: ").toStdString(), ownModels.toStdString());
    EXPECT_EQ(lineAfter(before.log, "Calibration: ").toStdString(), ownModels.toStdString());
    EXPECT_EQ(storedCalibration(before.preset).toStdString(), "");
    saveGrab(w.CalibrationFile->parentWidget(), "calibration_lost_by_the_toner_files");
    QFile::remove(at("set/default.set"));
    ASSERT_TRUE(QFile::copy(at("set/toned negative.set"), at("set/default.set")));
    MainWindow restarted;
    EXPECT_FALSE(panel(restarted).contains("Calibration:")) << panel(restarted).toStdString();
    EXPECT_FALSE(panel(restarted).contains("ERROR:")) << panel(restarted).toStdString();
    const Snapshot after = snapshot(restarted, "toned negative restarted");
    EXPECT_EQ(after.field, before.field);
    EXPECT_EQ(after.named, before.named);
    EXPECT_EQ(firstDifference(before.quad, after.quad), "") << "quad file";
    EXPECT_EQ(firstDifference(before.log, after.log), "") << "log";
    EXPECT_EQ(before.models, after.models);
    for (const auto& [name, curve] : before.curves)
        EXPECT_TRUE(after.curves.count(name) && (after.curves.at(name) == curve).all()) << name.toStdString();
}

// Whether the curves take a calibration's models alone is judged from the models read at its
// load, not from the file: one fitted anew on disk since changes nothing, whether it now holds
// the model the change takes or no longer holds it.
TEST_F(CalibrationRecords, ACalibrationIsJudgedByTheModelsReadAtItsLoad)
{
    const QByteArray shipped = readText(at("cal/R2880-gray8.cal"));
    calibrationFrom("R2880-gray8.cal", "cal/no LLK.cal", [](QJsonObject& channels) { channels.remove("LLK"); });
    const QByteArray noLLK = readText(at("cal/no LLK.cal"));
    const struct {
        const char* what;
        const char* file;
        QByteArray onDisk;  // written after the load
        bool named;         // after the Autotoner is switched on
    } cases[] = {
        {"a file without LLK given LLK since", "cal/no LLK.cal", shipped, false},
        {"the shipped file without LLK since", "cal/R2880-gray8.cal", noLLK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        loadCalibration(w, QString::fromLatin1(c.file));
        ASSERT_EQ(w.calibration_filename, at(QString::fromLatin1(c.file)));
        writeText(at(QString::fromLatin1(c.file)), c.onDisk);
        w.checkAutotoner->click();
        ASSERT_EQ(w.Autotoner, 1);
        EXPECT_EQ(w.calibration_filename, c.named ? at(QString::fromLatin1(c.file)) : QString());
        w.checkAutotoner->click();
        EXPECT_EQ(w.calibration_filename, at(QString::fromLatin1(c.file)));
    }
}

// The Autotoner may stay on while no ink is ticked as TONER, as the switches allow: a TONER box
// unticked counts from the next "Apply Channels" or load, and from then on nothing acts (no
// toner curve, no Slope or Cutoff, no toner line) until a TONER box is ticked and applied,
// which the Autotoner then takes. "Load Calibration" takes the roles as ticked: a file without
// the unticked ink loads. The gloss optimizer alike with its GLOSS box.
TEST_F(CalibrationRecords, TheAutotonerStaysOnWithoutATonerInkAndActsOnNothing)
{
    calibrationFrom("R2880-gray8.cal", "cal/no LLK.cal", [](QJsonObject& channels) { channels.remove("LLK"); });
    const auto inks = [](const Kanal& k) { return k.hasAmount ? k.amount.maxCoeff() : 0.0; };
    for (const bool byLoad : {false, true}) {
        SCOPED_TRACE(byLoad ? "Load Calibration" : "Apply Channels");
        MainWindow w;
        w.checkAutotoner->click();
        ASSERT_EQ(w.Autotoner, 1);
        ASSERT_GT(inks(w.ch_LLK), 10);
        w.inkRow(w.ch_LLK.index).toner->click();
        ASSERT_FALSE(w.ch_LLK.toner);
        if (byLoad) {
            loadCalibration(w, "cal/no LLK.cal");
            EXPECT_EQ(w.calibration_filename, at("cal/no LLK.cal"));
        } else {
            w.refresh_button->click();
        }
        EXPECT_FALSE(panel(w).contains("ERROR:")) << panel(w).toStdString();
        EXPECT_EQ(w.Autotoner, 1);
        EXPECT_TRUE(w.checkAutotoner->isChecked());
        EXPECT_EQ(inks(w.ch_LLK), 0);
        EXPECT_TRUE(w.Slope->isHidden());
        EXPECT_FALSE(w.line("Toner").isVisible());
        // Y ticked and applied: the Autotoner makes Y's toner curve.
        w.inkRow(w.ch_Y.index).toner->click();
        w.refresh_button->click();
        EXPECT_EQ(w.tonerChannel, &w.ch_Y);
        EXPECT_GT(inks(w.ch_Y), 10);
        EXPECT_FALSE(w.Slope->isHidden());
        EXPECT_TRUE(w.line("Toner").isVisible());
    }
    MainWindow w;
    w.checkGloss->click();
    ASSERT_EQ(w.Gloss, 1);
    ASSERT_GT(inks(w.ch_Y), 10);
    w.inkRow(w.ch_Y.index).gloss->click();
    w.refresh_button->click();
    EXPECT_EQ(w.Gloss, 1);
    EXPECT_EQ(inks(w.ch_Y), 0);
    EXPECT_FALSE(w.line("allgloss").isVisible());
}

// One ink may be GRAY, BLACK and TONER at once (a preset sets the flags, and the BLACK box of
// a gray toner ink keeps its toner role): it is the toner ink and no gray ink in use, so its
// black role places no ink. With LK so, the Autotoner on and "auto", K made the black
// reference by a calibration with a strong K: no black is in use, so a calibration without K
// loads.
TEST_F(CalibrationRecords, AGrayBlackTonerInkIsNoBlackInUse)
{
    calibrationFrom("R2880-gray8.cal", "cal/strong K.cal", [](QJsonObject& channels) {
        QJsonObject K = channels["K"].toObject();
        K["s"] = 0.08;
        channels["K"] = K;
    });
    calibrationFrom("R2880-gray8.cal", "cal/no K.cal", [](QJsonObject& channels) { channels.remove("K"); });
    presetFrom("default.set", "set/LK toner.set", [](QJsonObject& p) {
        p["Autotoner"] = 1;
        QJsonObject channels = p["channels"].toObject();
        QJsonObject LK = channels["LK"].toObject(), LLK = channels["LLK"].toObject();
        LK["toner"] = true;
        LLK["toner"] = false;
        channels["LK"] = LK;
        channels["LLK"] = LLK;
        p["channels"] = channels;
    });
    MainWindow w;
    loadPreset(w, "set/LK toner.set");
    ASSERT_TRUE(w.ch_LK.gray && w.ch_LK.black && w.ch_LK.toner);
    EXPECT_TRUE(w.inkRow(w.ch_LK.index).gray->isChecked() && w.inkRow(w.ch_LK.index).black->isChecked() &&
                w.inkRow(w.ch_LK.index).toner->isChecked());
    ASSERT_EQ(w.Autotoner, 1);
    ASSERT_EQ(w.method, "auto");
    EXPECT_TRUE(w.blacks.empty());
    loadCalibration(w, "cal/strong K.cal");
    ASSERT_EQ(blackReference(w), &w.ch_K);  // which no ink placed: no black is in use
    const qsizetype from = panel(w).size();
    loadCalibration(w, "cal/no K.cal");
    EXPECT_FALSE(saidSince(w, from).contains("ERROR:")) << saidSince(w, from).toStdString();
    EXPECT_EQ(w.calibration_filename, at("cal/no K.cal"));
}

// A digital negative's toner ink may also be the black reference of "auto": the toner's curve
// takes its model of print on paper, the placement of the gray inks its negative model, and a
// file must hold both. With Y the Autotoner's ink and, at Lmax_N 99, the reference, a file with
// Y's paper model alone is refused, naming the model it lacks.
TEST_F(CalibrationRecords, ATonerInkThatIsTheBlackReferenceNeedsBothKindsOfModel)
{
    bothKinds("cal/both.cal");
    calibrationFrom("both.cal", "cal/both, light Y.cal", [](QJsonObject& channels) {
        QJsonObject Y = channels["Y"].toObject();
        Y["Lmax_N"] = 99.0;
        channels["Y"] = Y;
    });
    bothKinds("cal/both, Y on paper only.cal", "Y");
    MainWindow w;
    negative(w);
    w.inkRow(w.ch_Y.index).toner->click();
    w.checkAutotoner->click();
    ASSERT_EQ(w.Autotoner, 1);
    loadCalibration(w, "cal/both, light Y.cal");
    ASSERT_EQ(w.calibration_filename, at("cal/both, light Y.cal")) << panel(w).toStdString();
    ASSERT_EQ(w.black_ref_ch, &w.ch_Y);
    expectRefusedLackingTheNegativeReferenceY(w, "cal/both, Y on paper only.cal", "toner reference");
}
