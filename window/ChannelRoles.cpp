// The Ink tab's role boxes and correlation factors: each handler records a channel's roles
// in its record and the boxes, and recomputes nothing ("Apply Channels" does that). Only a
// change of a shown correlation factor recomputes at once.
#include "MainWindow.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <stdexcept>

namespace {

constexpr int kLK = 6;

// Sets a box without running its handler.
void setSilently(QCheckBox* box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void grayChanged(MainWindow& w, int index)
{
    Kanal& ch = *w.allChannels.at(static_cast<size_t>(index));
    const MainWindow::InkRow row = w.inkRow(index);
    if (row.gray->isChecked()) {
        // A gray ink is neither the toner nor the gloss optimizer; their handlers run.
        ch.gray = true;
        ch.toner = false;
        ch.gloss = false;
        row.toner->setChecked(false);
        row.gloss->setChecked(false);
    } else {
        // An ink that is not gray is not black either.
        ch.gray = false;
        ch.black = false;
        setSilently(row.black, false);
    }
}

void blackChanged(MainWindow& w, int index, bool val)
{
    w.No_blacks();
    Kanal& ch = *w.allChannels.at(static_cast<size_t>(index));
    const MainWindow::InkRow row = w.inkRow(index);
    const bool checked = row.black->isChecked();
    if ((!checked && w.no_blacks < 3) || (checked && w.no_blacks < 2)) {
        // A black ink is a gray ink too; checking the gray box runs its handler.
        ch.black = val;
        ch.gray = true;
        row.gray->setChecked(true);
    } else if (checked && w.no_blacks == 2) {
        // At most two blacks: a third is taken back without a word.
        setSilently(row.black, false);
        ch.black = false;
    }
    if (index == kLK)
        w.No_blacks();
}

// The toner and gloss roles: one channel at most, which gives up its other roles.
struct ExclusiveRole {
    bool Kanal::*flag;
    Kanal* WorkingState::*channel;
    QCheckBox* MainWindow::InkRow::*box;
    std::vector<QPointer<QCheckBox>> MainWindow::*boxes;
    void (MainWindow::*recolor)(const std::optional<RGB>&);
    // The channel's other roles, flags and boxes in the order they are cleared.
    std::array<bool Kanal::*, 3> otherFlags;
    std::array<QCheckBox* MainWindow::InkRow::*, 3> otherBoxes;
};

const ExclusiveRole kToner{&Kanal::toner,
                           &WorkingState::tonerChannel,
                           &MainWindow::InkRow::toner,
                           &MainWindow::all_toner_boxes,
                           &MainWindow::set_toner_slider_color,
                           {&Kanal::gray, &Kanal::black, &Kanal::gloss},
                           {&MainWindow::InkRow::gray, &MainWindow::InkRow::black, &MainWindow::InkRow::gloss}};
const ExclusiveRole kGloss{&Kanal::gloss,
                           &WorkingState::glossChannel,
                           &MainWindow::InkRow::gloss,
                           &MainWindow::all_gloss_boxes,
                           &MainWindow::set_gloss_slider_color,
                           {&Kanal::gray, &Kanal::black, &Kanal::toner},
                           {&MainWindow::InkRow::gray, &MainWindow::InkRow::black, &MainWindow::InkRow::toner}};

void exclusiveRoleChanged(MainWindow& w, int index, const ExclusiveRole& role)
{
    for (Kanal* ch : w.allChannels)
        ch->*role.flag = false;
    Kanal& ch = *w.allChannels.at(static_cast<size_t>(index));
    const MainWindow::InkRow row = w.inkRow(index);
    QCheckBox* own = row.*role.box;
    // The box is read rather than the signal's argument.
    ch.*role.flag = own->isChecked();
    if (!own->isChecked())
        return;
    w.*role.channel = &ch;
    (w.*role.recolor)(ch.color);
    for (const QPointer<QCheckBox>& box : w.*role.boxes)
        if (box && box.data() != own)
            setSilently(box, false);
    for (bool Kanal::*flag : role.otherFlags)
        ch.*flag = false;
    for (QCheckBox* MainWindow::InkRow::*box : role.otherBoxes)
        setSilently(row.*box, false);
}

// The eleven toner sliders or the three gloss sliders take a channel's colour.
void recolorSliders(MainWindow& w, const QString& tabKey, const QStringList& keys, const std::optional<RGB>& color)
{
    if (!color)
        throw std::runtime_error("the channel has no colour for the " + tabKey.toStdString() + " sliders");
    const MainWindow::SliderTab& tab = w.sliders.at(tabKey);
    for (const QString& key : keys) {
        auto* slider = qobject_cast<FloatSliderWithSpinV*>(tab.at(key).data());
        if (!slider)
            throw std::runtime_error("no vertical slider \"" + key.toStdString() + "\"");
        slider->update_color(*color);
    }
}

}  // namespace

int MainWindow::No_blacks()
{
    no_blacks = 0;
    for (const Kanal* ch : printerChannels)
        if (ch->black)
            ++no_blacks;
    return no_blacks;
}

#define TONVERA_ROLE_HANDLERS(ch, index)                                  \
    void MainWindow::update_##ch##_check(bool) { grayChanged(*this, index); }            \
    void MainWindow::update_##ch##_is_black(bool val) { blackChanged(*this, index, val); } \
    void MainWindow::update_##ch##_is_toner(bool) { exclusiveRoleChanged(*this, index, kToner); } \
    void MainWindow::update_##ch##_is_gloss(bool) { exclusiveRoleChanged(*this, index, kGloss); } \
    void MainWindow::update_corr_##ch##_spin(double val)                  \
    {                                                                     \
        allChannels.at(index)->corr = val;                                \
        recalculate_and_plot();                                           \
    }
TONVERA_ROLE_HANDLERS(K, 0)
TONVERA_ROLE_HANDLERS(C, 1)
TONVERA_ROLE_HANDLERS(M, 2)
TONVERA_ROLE_HANDLERS(Y, 3)
TONVERA_ROLE_HANDLERS(LC, 4)
TONVERA_ROLE_HANDLERS(LM, 5)
TONVERA_ROLE_HANDLERS(LK, 6)
TONVERA_ROLE_HANDLERS(LLK, 7)
TONVERA_ROLE_HANDLERS(OR, 8)
TONVERA_ROLE_HANDLERS(GR, 9)
TONVERA_ROLE_HANDLERS(V, 10)
TONVERA_ROLE_HANDLERS(MK, 11)
#undef TONVERA_ROLE_HANDLERS

void MainWindow::set_toner_slider_color(const std::optional<RGB>& color)
{
    QStringList keys;
    for (int k = 0; k <= 100; k += 10)
        keys << QStringLiteral("K=%1_toner").arg(k);
    recolorSliders(*this, QStringLiteral("toner"), keys, color);
}

void MainWindow::set_gloss_slider_color(const std::optional<RGB>& color)
{
    recolorSliders(*this, QStringLiteral("gloss"),
                   {QStringLiteral("GO(K=0)_gloss"), QStringLiteral("GO(K=100)_gloss"), QStringLiteral("Shape_gloss")},
                   color);
}

// The role groups only gather the boxes; the boxes' own handlers do the work.
void MainWindow::graygroup_button_clicked(QAbstractButton*) {}
void MainWindow::tonergroup_button_clicked(QAbstractButton*) {}
void MainWindow::glossgroup_button_clicked(QAbstractButton*) {}
