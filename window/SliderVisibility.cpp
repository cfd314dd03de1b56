// Which sliders and Ink-tab widgets the user sees, and "Apply Channels", which puts the
// roles of the Ink tab into effect.
#include "MainWindow.h"
#include "PrinterGroups.h"
#include "SettingsTransfer.h"

#include "plotting/InkPlot.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

namespace {

template <class List>
void setShown(const List& sliders, size_t i, bool shown)
{
    if (auto* s = sliders.at(i).data())
        s->setVisible(shown);
}

void hideAmplitudeAndPower(MainWindow& w, const QString& name)
{
    const MainWindow::SliderTab& amplitude = w.sliders.at(QStringLiteral("amplitude"));
    amplitude.at(name + QStringLiteral("_amplitude"))->hide();
    amplitude.at(QStringLiteral("^") + name + QStringLiteral("_power"))->hide();
}

// The five sliders of a channel, found by their keys.
void hideChannelSliders(MainWindow& w, const QString& name)
{
    w.sliders.at(QStringLiteral("left")).at(name + QStringLiteral("_left"))->hide();
    w.sliders.at(QStringLiteral("center")).at(name + QStringLiteral("_center"))->hide();
    w.sliders.at(QStringLiteral("right")).at(name + QStringLiteral("_right"))->hide();
    hideAmplitudeAndPower(w, name);
}

bool printerIn(const MainWindow& w, const PrinterGroup& g)
{
    return (w.*g.models).contains(w.printerName);
}

}  // namespace

void MainWindow::set_slider_visibility()
{
    const size_t channels = static_cast<size_t>(N);
    // 1. Everything shown, the custom-target sliders hidden.
    for (size_t i = 0; i < channels; ++i) {
        setShown(allSlidersLeft, i, true);
        setShown(allSlidersCenter, i, true);
        setShown(allSlidersRight, i, true);
        setShown(allSlidersAmplitude, i, true);
        setShown(allSlidersPower, i, true);
    }
    for (const auto& s : allSlidersCustom)
        s->hide();
    E_inkload->show();
    Eoverlap->show();
    for (int i = 0; i < N; ++i)
        inkRow(i).corr->show();
    for (int i = 0; i < N; ++i)
        inkRow(i).label->show();
    for (QCheckBox* InkRow::*box : {&InkRow::gray, &InkRow::black, &InkRow::toner, &InkRow::gloss})
        for (int i = 0; i < N; ++i)
            (inkRow(i).*box)->show();

    // 2. The channels the printer lacks.
    for (const PrinterGroup& g : printerGroups()) {
        if (!printerIn(*this, g))
            continue;
        for (int i : g.absent) {
            const InkRow row = inkRow(i);
            for (QWidget* widget : std::initializer_list<QWidget*>{row.label, row.black, row.toner, row.gloss,
                                                                   row.gray, row.corr})
                widget->hide();
        }
        for (int i : g.absent)
            hideChannelSliders(*this, allChannels.at(static_cast<size_t>(i))->name);
    }

    // 3. What the toner and gloss switches show, with the inks ticked for them now; showing
    // computes nothing.
    take_toner_and_gloss_boxes();
    show_toner_and_gloss();

    // 4. Amplitudes and exponents only for "free design" (step 8).
    for (size_t i = 0; i < ac.size(); ++i) {
        setShown(allSlidersAmplitude, i, false);
        setShown(allSlidersPower, i, false);
    }
    // 5. "auto" places the nodes itself.
    if (method == QLatin1String("auto")) {
        for (size_t i = 0; i < ac.size(); ++i) {
            setShown(allSlidersLeft, i, false);
            setShown(allSlidersCenter, i, false);
            setShown(allSlidersRight, i, false);
        }
    }
    // 6. Nodes only for the printer's gray inks.
    for (const Kanal* ch : printerChannels) {
        if (!ch->gray) {
            const size_t j = static_cast<size_t>(ch->index);
            setShown(allSlidersLeft, j, false);
            setShown(allSlidersCenter, j, false);
            setShown(allSlidersRight, j, false);
        }
    }
    // 7. Ink load and overlap serve "auto" only.
    if (method == QLatin1String("per channel map") || method == QLatin1String("free design")) {
        E_inkload->hide();
        Eoverlap->hide();
    }
    // 8. "free design": amplitudes of the gray inks, exponents of the black ones, whose
    // centre and right node the shape does not use.
    if (method == QLatin1String("free design")) {
        for (size_t i = 0; i < ac.size(); ++i) {
            setShown(allSlidersAmplitude, i, true);
            setShown(allSlidersPower, i, true);
            if (!ac[i]->gray)
                setShown(allSlidersAmplitude, i, false);
            if (!ac[i]->black) {
                setShown(allSlidersPower, i, false);
            } else {
                setShown(allSlidersCenter, i, false);
                setShown(allSlidersRight, i, false);
            }
        }
        // The channels the printer lacks stay hidden.
        for (const PrinterGroup& g : printerGroups())
            if (printerIn(*this, g))
                for (int absent : g.absent)
                    hideAmplitudeAndPower(*this, allChannels.at(static_cast<size_t>(absent))->name);
    }
    // 9. The custom target's sliders.
    if (target == QLatin1String("custom"))
        for (const auto& s : allSlidersCustom)
            s->show();
}

void MainWindow::apply_channels()
{
    set_slider_visibility();
    toggle_ref_button->setText(QStringLiteral("Hide Reference"));
    No_blacks();
    if (no_blacks == 0) {
        popup_warning(QStringLiteral("You need to define at least one ink as BLACK."));
        return;
    }
    recompute([this] {
        distribute_inks(*this);
        update_gui_entries(*this);
        sync_sliders_from_arrays_safe();
        _do_plot_ink_reference(*this);
    });
    store_for_reset();
}
