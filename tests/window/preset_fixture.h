#pragma once
// Window tests of presets: a data folder with the shipped presets, scripted dialogs and the
// call trace, copies of the shipped default preset changed by the test, and what a refused
// or cancelled load must leave as it was.

#include "traced_window.h"

#include "MainWindow.h"
#include "formats.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What showing a computed preset does, in order: widgets, sliders, the mode's style, what is
// shown, the plots and the reset copies; none of it computes.
const QStringList kShowSteps = {"update_gui_entries", "sync_sliders_from_arrays_safe", "set_mode_style",
                                "set_slider_visibility", "_do_plot_ink_reference", "_do_plot_ink",
                                "_do_plot_ax2", "store_for_reset"};

inline QJsonObject readJson(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// A preset's bytes changed by `edit`.
inline QByteArray editedJson(const QByteArray& json, const std::function<void(QJsonObject&)>& edit)
{
    QJsonObject o = QJsonDocument::fromJson(json).object();
    edit(o);
    return QJsonDocument(o).toJson();
}

inline void writeJson(const QString& path, const QJsonObject& o)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(QJsonDocument(o).toJson());
}


// What a refused or cancelled load must leave as it was: the settings, roles, nodes and
// models, the curves and reference copies, the plot lines, the widgets and the messages.
struct Seen {
    std::map<std::string, std::vector<double>> numbers;
    std::map<std::string, QString> texts;
};

inline std::vector<double> values(const Curve& c) { return {c.begin(), c.end()}; }
inline std::vector<double> values(const PerChannel& c) { return {c.begin(), c.end()}; }

inline Seen seen(MainWindow& w)
{
    Seen s;
    s.texts["settings"] = QString::fromUtf8(tvfile::presetJson(w));
    s.texts["presets_filename"] = w.presets_filename;
    s.texts["calibration_filename"] = w.calibration_filename;
    s.texts["PresetsFile"] = w.PresetsFile->text();
    s.texts["CalibrationFile"] = w.CalibrationFile->text();
    s.texts["LinearizationFile"] = w.LinearizationFile->text();
    s.texts["EInkName"] = w.EInkName->text();
    s.texts["methodbox"] = w.methodbox->currentText();
    s.texts["Etarget"] = w.Etarget->currentText();
    s.texts["CorrectionBox"] = w.CorrectionBox->currentText();
    s.texts["messages"] = w.messageBox->toPlainText();
    s.numbers["boxes"] = {w.ELpap->value(), w.ELmin->value(), w.EGamma->value(), w.E_inkload->value(),
                          w.Eoverlap->value(), double(w.checkToner->isChecked()), double(w.checkGloss->isChecked()),
                          double(w.checkUpdate_bw->isChecked())};
    for (const auto& [tab, sliders] : w.sliders)
        for (const auto& [key, slider] : sliders)
            if (slider)
                s.numbers["slider " + key.toStdString()] = {slider->value()};
    for (const Kanal* ch : w.ac) {
        const std::string name = ch->name.toStdString();
        s.numbers["amount " + name] = values(ch->amount);
        s.numbers["amount " + name].push_back(ch->hasAmount);
        s.numbers["amount_ref " + name] = values(ch->amount_ref);
        s.numbers["line " + name] = w.line(ch->name).yData();
        s.numbers["line " + name + "_ref"] = w.line(ch->name + "_ref").yData();
    }
    s.numbers["ink_amount_all"] = values(w.ink_amount_all);
    s.numbers["ink_amount_all_ref"] = values(w.ink_amount_all_ref);
    s.numbers["L_tar"] = values(w.L_tar);
    s.numbers["line all"] = w.line("all").yData();
    s.numbers["line all_ref"] = w.line("all_ref").yData();
    const std::pair<const char*, const PerChannel*> refs[] = {{"left_ref", &w.left_ref},
                                                              {"center_ref", &w.center_ref},
                                                              {"right_ref", &w.right_ref},
                                                              {"amplitude_ref", &w.amplitude_ref},
                                                              {"power_ref", &w.power_ref}};
    for (const auto& [name, ref] : refs)
        s.numbers[name] = values(*ref);
    s.numbers["refs"] = {w.L_pap_ref, w.L_min_ref, w.overlap_ref, w.Gamma_ref, w.SmoothingSpan_ref};
    std::vector<Kanal*> gcs = w.gcs;
    for (const Kanal* ch : gcs)
        s.numbers["gcs"].push_back(ch->index);
    return s;
}

// Equal to 1e-9, where a target beyond the inks' reach gives infinite or NaN amounts too.
inline bool sameCurve(const Curve& a, const Curve& b)
{
    for (int j = 0; j < 256; ++j)
        if (!(a[j] == b[j] || (std::isnan(a[j]) && std::isnan(b[j])) || std::fabs(a[j] - b[j]) < 1e-9))
            return false;
    return true;
}

// Equal in everything but the messages, which `messagesAdded` checks.
inline void expectSameBut(const Seen& before, const Seen& after, const char* messages)
{
    for (const auto& [key, v] : before.numbers)
        EXPECT_EQ(after.numbers.at(key), v) << key;
    for (const auto& [key, t] : before.texts)
        if (key != messages) {
            EXPECT_EQ(after.texts.at(key), t) << key;
        }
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

    // Saves the preset of `w` as `path` through the Save button and loads it into `again`:
    // what the boxes showed was saved, so the load has nothing to round.
    void saveAndLoadBackUnrounded(MainWindow& w, const QString& path, MainWindow& again)
    {
        dlg.saveAnswers = QStringList{path};
        w.SavePresetsButton->click();
        ASSERT_TRUE(QFileInfo::exists(path)) << w.messageBox->toPlainText().toStdString();
        const qsizetype before = again.messageBox->toPlainText().size();
        load(again, path);
        const QString added = again.messageBox->toPlainText().mid(before);
        EXPECT_FALSE(added.contains("have been rounded")) << added.toStdString();
    }
};

