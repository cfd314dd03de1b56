// The three switches of the Settings area: manual toner, automatic toner and gloss
// optimizer. Each stores its switch, works out from the role boxes whether a toner (gloss)
// channel is defined, puts the lines, the Slope and Cutoff widgets and the tab sliders into
// the matching state and recomputes. The ink plot's redraw gives an active toner or gloss
// its data but never hides their lines: that is done here.
#include "MainWindow.h"

#include "FloatSlider.h"
#include "Inkspan.h"
#include "SettingsTransfer.h"
#include "elementwise.h"
#include "plotting/InkPlot.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

using numerics::view;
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

// Shows a line with this data in the channel's colour under `label`.
void showLine(Line& line, std::span<const double> x, std::span<const double> y, const Kanal& ch, const QString& label)
{
    line.setData(x, y);
    line.setColor(channelColor(ch));
    line.setVisible(true);
    line.setLabel(label);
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

// Every toner switch first hides all the toner shows: its four lines, the Slope and Cutoff
// widgets and the recommended curve.
void hideToner(MainWindow& w)
{
    for (const char* key : {"Ctpts", "Toner", "Ctpts_ref", "Toner_ref"})
        hideLine(w.line(QLatin1String(key)));
    showSlopeAndCutoff(w, false);
    hideLine(w.line(QStringLiteral("TonerIdeal3")));
}

// What every switch ends with.
void recomputeAndRedraw(MainWindow& w)
{
    w.recompute([&w] { Inkspan(w); });
    _do_plot_ink_reference(w);
}

// A toner or gloss record without a curve of its own gets 256 zeros before a line takes it.
void guardAmount(Kanal& ch)
{
    if (!ch.hasAmount)
        ch.setAmount(Curve::Zero());
}

} // namespace

void MainWindow::update_tonerstate_spin(bool val)
{
    Toner = val ? 1 : 0;
    if (Toner == 1)
        checkAutotoner->setChecked(false);
    tonerdefined = anyChecked(all_toner_boxes);
    hideToner(*this);
    setShown(allSlidersToner, false);
    if ((Toner == 1 || Autotoner == 1) && tonerdefined) {
        showLine(line(QStringLiteral("Ctpts")), view(KS), view(YS), *tonerChannel, QStringLiteral("ctrl. pts."));
        showSlopeAndCutoff(*this, true);
        Line& ideal = line(QStringLiteral("TonerIdeal3"));
        ideal.setData(view(K), view(toner3amount));
        ideal.setVisible(true);
        ideal.setLabel(QStringLiteral("rec. Toner 3"));
        guardAmount(*tonerChannel);
        showLine(line(QStringLiteral("Toner")), view(K), view(tonerChannel->amount), *tonerChannel, QStringLiteral("toner"));
        showLine(line(QStringLiteral("Ctpts_ref")), view(KS), view(YS), *tonerChannel, QStringLiteral("Ctpts_ref"));
        showLine(line(QStringLiteral("Toner_ref")), view(K), view(tonerChannel->amount), *tonerChannel,
                 QStringLiteral("Toner_ref"));
        setShown(allSlidersToner, true);
    }
    update_gui_entries(*this);
    recomputeAndRedraw(*this);
}

void MainWindow::update_autotonerstate_spin(bool val)
{
    Autotoner = val ? 1 : 0;
    if (Autotoner == 1)
        checkToner->setChecked(false);
    tonerdefined = anyChecked(all_toner_boxes);
    hideToner(*this);
    if (Toner == 0)
        setShown(allSlidersToner, false);
    if ((Autotoner == 1 || Toner == 1) && tonerdefined) {
        showSlopeAndCutoff(*this, true);
        guardAmount(*tonerChannel);
        showLine(line(QStringLiteral("Toner")), view(K), view(tonerChannel->amount), *tonerChannel, QStringLiteral("toner"));
    }
    update_gui_entries(*this);
    recomputeAndRedraw(*this);
}

void MainWindow::update_glossstate_spin(bool val)
{
    Gloss = val ? 1 : 0;
    glossdefined = anyChecked(all_gloss_boxes);
    if (shading) {
        ax1->remove(shading);
        shading = nullptr;
    }
    hideLine(line(QStringLiteral("Gloss")));
    hideLine(line(QStringLiteral("allgloss")));
    setShown(allSlidersGloss, false);
    if (Gloss == 1 && glossdefined) {
        guardAmount(*glossChannel);
        // The curve gets its data but stays out of sight; the total with gloss shows.
        Line& gloss = line(QStringLiteral("Gloss"));
        gloss.setData(view(K), view(glossChannel->amount));
        gloss.setColor(channelColor(*glossChannel));
        Line& allgloss = line(QStringLiteral("allgloss"));
        allgloss.setColor(channelColor(*glossChannel));
        allgloss.setVisible(true);
        allgloss.setLabel(QStringLiteral("all+gloss"));
        setShown(allSlidersGloss, true);
    }
    recomputeAndRedraw(*this);
}
