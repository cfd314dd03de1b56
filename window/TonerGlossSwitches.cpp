// The three switches of the Settings area: manual toner, automatic toner and gloss
// optimizer. Each stores its switch, works out from the role boxes whether a toner (gloss)
// channel is defined, recomputes and redraws. What the switches show (the Slope and Cutoff
// widgets, the tab sliders, the lines of a switch that is off) is shown by one function that
// computes nothing, which showing a loaded preset uses too.
#include "MainWindow.h"

#include "FloatSlider.h"
#include "Inkspan.h"
#include "SettingsTransfer.h"
#include "plotting/InkPlot.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

using plotlayer::Line;

namespace {

bool anyChecked(const std::vector<QPointer<QCheckBox>>& boxes)
{
    bool checked = false;
    for (const QPointer<QCheckBox>& box : boxes)
        checked = checked || (box && box->isChecked());
    return checked;
}

void hideLine(Line& line)
{
    line.setVisible(false);
    line.setLabel(QStringLiteral("_nolegend_"));
}

template <class Widgets>
void setShown(const Widgets& widgets, bool shown)
{
    for (const auto& w : widgets)
        if (w)
            w->setVisible(shown);
}

// The four widgets of the recommended toner curve.
void showSlopeAndCutoff(MainWindow& w, bool shown)
{
    const std::array<QWidget*, 4> widgets{w.labelSlope, w.Slope, w.labelCutoff, w.Cutoff};
    for (QWidget* widget : widgets)
        widget->setVisible(shown);
}

// What every switch ends with.
void recomputeAndRedraw(MainWindow& w)
{
    w.recompute([&w] { Inkspan(w); });
    _do_plot_ink_reference(w);
}

} // namespace

// The lines of a switch that is off are hidden here, the ink plot's redraw never does; the
// lines of a switch that is on are the redraw's to show, with the curves it draws.
void MainWindow::show_toner_and_gloss()
{
    const bool manual = Toner == 1 && tonerdefined;
    const bool anyToner = (Toner == 1 || Autotoner == 1) && tonerdefined;
    if (!manual)
        for (const char* key : {"Ctpts", "Ctpts_ref", "Toner_ref", "TonerIdeal3"})
            hideLine(line(QLatin1String(key)));
    if (!anyToner)
        hideLine(line(QStringLiteral("Toner")));
    showSlopeAndCutoff(*this, anyToner);
    setShown(allSlidersToner, manual);

    const bool gloss = Gloss == 1 && glossdefined;
    if (!gloss) {
        if (shading) {
            ax1->remove(shading);
            shading = nullptr;
        }
        hideLine(line(QStringLiteral("Gloss")));
        hideLine(line(QStringLiteral("allgloss")));
    }
    setShown(allSlidersGloss, gloss);
}

void MainWindow::take_toner_and_gloss_boxes()
{
    tonerdefined = anyChecked(all_toner_boxes);
    glossdefined = anyChecked(all_gloss_boxes);
}

// Each switch stores its value, takes the toner (gloss) channel as the role boxes show it,
// recomputes, and the redraw shows what is on.
void MainWindow::update_tonerstate_spin(bool val)
{
    Toner = val ? 1 : 0;
    if (Toner == 1)
        checkAutotoner->setChecked(false);
    tonerdefined = anyChecked(all_toner_boxes);
    show_toner_and_gloss();
    update_gui_entries(*this);
    recomputeAndRedraw(*this);
}

void MainWindow::update_autotonerstate_spin(bool val)
{
    Autotoner = val ? 1 : 0;
    if (Autotoner == 1)
        checkToner->setChecked(false);
    tonerdefined = anyChecked(all_toner_boxes);
    show_toner_and_gloss();
    update_gui_entries(*this);
    recomputeAndRedraw(*this);
}

void MainWindow::update_glossstate_spin(bool val)
{
    Gloss = val ? 1 : 0;
    glossdefined = anyChecked(all_gloss_boxes);
    show_toner_and_gloss();
    recomputeAndRedraw(*this);
}
