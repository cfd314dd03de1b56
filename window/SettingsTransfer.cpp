// The transfer of the working state into the widgets: update_gui_entries, which handlers
// run after a change of roles, and show_settings, which shows a state already computed (the
// start, a load).
#include "SettingsTransfer.h"

#include "MainWindow.h"
#include "formats.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>

#include <vector>

QString pathForDisplay(const QString& path, const QString& root)
{
    if (path.isEmpty())
        return {};
    if (!QFileInfo(path).isAbsolute())
        return QDir::toNativeSeparators(QDir::cleanPath(path));
    const QString relative = QDir(root).relativeFilePath(QDir::cleanPath(path));
    const bool outside = relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"))
        || QFileInfo(relative).isAbsolute();
    return QDir::toNativeSeparators(outside ? QDir::cleanPath(path) : relative);
}

namespace {

// Selects the item with exactly this text; without one the box keeps its item.
void selectText(QComboBox& box, const QString& text)
{
    const int i = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        box.setCurrentIndex(i);
}

// The target, mode and correction boxes offer fixed items; any other value leaves them.
void selectIndexFor(QComboBox& box, const QString& value, std::initializer_list<const char*> values)
{
    int i = 0;
    for (const char* v : values) {
        if (value == QLatin1String(v)) {
            box.setCurrentIndex(i);
            return;
        }
        ++i;
    }
}

// A switch of 0 unchecks, 1 checks, anything else leaves the box.
bool setSwitch(QCheckBox& box, int value)
{
    if (value != 0 && value != 1)
        return false;
    box.setChecked(value == 1);
    return value == 1;
}

// The role boxes from the records' flags, each set with its signals blocked so that no
// role handler runs. The toner and gloss-optimizer channels follow the flags; the last
// flagged record in channel order wins, and none flagged keeps the channel as it was.
void setRoleBoxes(MainWindow& w)
{
    for (int i = 0; i < 12; ++i) {
        const MainWindow::InkRow row = w.inkRow(i);
        w.cb_gray[i] = row.gray;
        w.cb_toner[i] = row.toner;
        w.cb_gloss[i] = row.gloss;
        w.cb_black[i] = row.black;
    }
    auto setBlocked = [](QCheckBox* box, bool checked) {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    };
    const size_t count = w.ac.size();
    for (size_t i = 0; i < count; ++i)
        for (auto* list : {&w.cb_gray, &w.cb_toner, &w.cb_gloss, &w.cb_black})
            setBlocked((*list)[i], false);
    for (size_t i = 0; i < count; ++i) {
        Kanal* c = w.ac[i];
        if (c->gray)
            setBlocked(w.cb_gray[i], true);
        if (c->toner) {
            const QSignalBlocker blocker(w.cb_toner[i]);
            w.cb_toner[i]->setChecked(true);
            w.tonerChannel = c;
            w.set_toner_slider_color(w.tonerChannel->color);
        }
        if (c->gloss) {
            const QSignalBlocker blocker(w.cb_gloss[i]);
            w.cb_gloss[i]->setChecked(true);
            w.glossChannel = c;
            w.set_gloss_slider_color(w.glossChannel->color);
        }
        if (c->black)
            setBlocked(w.cb_black[i], true);
    }
}

} // namespace

void showWholeName(QLineEdit& box)
{
    box.setToolTip(box.text());
    box.setCursorPosition(0);
}

void showMethod(MainWindow& w)
{
    QComboBox& box = *w.methodbox;
    const auto offered = static_cast<int>(w.methods.size());
    while (box.count() > offered)
        box.removeItem(box.count() - 1);
    if (!w.methods.contains(w.method))
        box.addItem(w.method);
    selectText(box, w.method);
}

void showCalibrationName(MainWindow& w)
{
    // No calibration named: the models in force are those a preset carried.
    w.CalibrationFile->setText(w.calibration_filename.isEmpty() ? tvfile::presetModelsName()
                                                                : pathForDisplay(w.calibration_filename, w.user_root));
}

void update_gui_entries(MainWindow& w)
{
    selectIndexFor(*w.selectModeBox, w.mode, {"positive", "negative"});
    showCalibrationName(w);
    // A file loaded before the correction was switched off is not in force: the area shows
    // what the correction box's handler shows for "none".
    const bool corrected = w.correction == QLatin1String("linearize");
    w.LinearizationFile->setText(!corrected || w.linearization_filename == QLatin1String("n.a.")
                                     ? QStringLiteral("n.a.")
                                     : pathForDisplay(w.linearization_filename, w.user_root));
    w.EInkName->setText(w.inkName);
    showWholeName(*w.EInkName);
    w.EPaperName->setText(w.paperName);
    showWholeName(*w.EPaperName);
    w.ELpap->setValue(w.L_pap);
    w.ELmin->setValue(w.L_min);
    showMethod(w);
    w.Eoverlap->setValue(w.overlap);
    selectIndexFor(*w.Etarget, w.target, {"linear", "gamma", "custom"});
    w.EGamma->setValue(w.Gamma);
    if (setSwitch(*w.checkToner, w.Toner)) {
        w.Slope->setValue(w.slope);
        w.Cutoff->setValue(w.cutoff);
    }
    if (setSwitch(*w.checkAutotoner, w.Autotoner)) {
        w.Slope->setValue(w.slope);
        w.Cutoff->setValue(w.cutoff);
    }
    setSwitch(*w.checkGloss, w.Gloss);
    {
        // The box shows the flag the next linearization follows; the flag itself is set.
        const QSignalBlocker blocker(w.checkUpdate_bw);
        w.checkUpdate_bw->setChecked(w.BW != 0);
    }
    selectIndexFor(*w.CorrectionBox, w.correction, {"none", "linearize"});
    // A chart of another size, or none, is no patch count to show.
    w.NoPatchesBox->setText(corrected && (w.NoPatches == 21 || w.NoPatches == 51) ? QString::number(w.NoPatches)
                                                                                : QStringLiteral("n.a."));
    selectText(*w.CorrectionTypeBox, w.CorrectionType);
    w.ESmoothingSpan->setValue(w.SmoothingSpan);
    setSwitch(*w.checkLog, w.LogFile);
    for (int i = 0; i < 12; ++i)
        w.inkRow(i).corr->setValue(w.allChannels[static_cast<size_t>(i)]->corr);
    setRoleBoxes(w);
    selectText(*w.SelectPrinter, w.printerName);
    selectText(*w.PK_MK_Box, w.inkType);
    w.E_inkload->setValue(w.inkload);
}

void show_settings(MainWindow& w)
{
    std::vector<QSignalBlocker> quiet;
    for (QAbstractSpinBox* box : w.findChildren<QAbstractSpinBox*>())
        quiet.emplace_back(box);
    for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
        quiet.emplace_back(button);
    update_gui_entries(w);
}
