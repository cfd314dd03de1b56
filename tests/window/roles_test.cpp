// The role boxes and correlation factors of the Ink tab, which sliders the window shows,
// and "Apply Channels".
#include "traced_window.h"

#include "MainWindow.h"
#include "screens.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <functional>

namespace {

const QStringList& kChannels = kChannelNames;

int indexOf(const QString& name) { return static_cast<int>(kChannels.indexOf(name)); }

class Roles : public TracedWindowTest {
protected:
    // Sets boxes and flags without any handler: the state before the user's click.
    static void arrange(MainWindow& w, const QString& channel, bool gray, bool black, bool toner, bool gloss)
    {
        const int i = indexOf(channel);
        Kanal& ch = *w.ac[static_cast<size_t>(i)];
        ch.gray = gray;
        ch.black = black;
        ch.toner = toner;
        ch.gloss = gloss;
        const MainWindow::InkRow row = w.inkRow(i);
        const std::pair<QCheckBox*, bool> boxes[] = {{row.gray, gray}, {row.black, black}, {row.toner, toner},
                                                     {row.gloss, gloss}};
        for (const auto& [box, on] : boxes) {
            const QSignalBlocker b(box);
            box->setChecked(on);
        }
    }

    // Flags and boxes of a channel as "gray black toner gloss", e.g. "1100".
    static QString roles(MainWindow& w, const QString& channel)
    {
        const int i = indexOf(channel);
        const Kanal& ch = *w.ac[static_cast<size_t>(i)];
        const MainWindow::InkRow row = w.inkRow(i);
        const auto bit = [](bool b) { return b ? QChar('1') : QChar('0'); };
        return QString() + bit(ch.gray) + bit(ch.black) + bit(ch.toner) + bit(ch.gloss) + " " + bit(row.gray->isChecked()) +
               bit(row.black->isChecked()) + bit(row.toner->isChecked()) + bit(row.gloss->isChecked());
    }

};

TEST_F(Roles, GrayBoxRows)
{
    MainWindow w;
    struct Row {
        const char* name;
        bool check;       // the user's click checks (true) or unchecks (false) the gray box
        QString before;   // flags of the channel M: gray black toner gloss
        QString after;    // flags and boxes of M
        bool tonerGone;   // the toner handler's unchecked path ran: no record is toner
        bool glossGone;
    };
    const Row rows[] = {
        {"check, no toner or gloss", true, "0000", "1000 1000", false, false},
        {"check, toner box checked", true, "0010", "1000 1000", true, false},
        {"check, gloss box checked", true, "0001", "1000 1000", false, true},
        {"uncheck, black box checked", false, "1100", "0000 0000", false, false},
        {"uncheck, black box unchecked", false, "1000", "0000 0000", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Another channel keeps its toner and gloss role unless a nested handler clears it.
        arrange(w, "LLK", false, false, true, false);
        arrange(w, "Y", false, false, false, true);
        arrange(w, "M", r.before[0] == '1', r.before[1] == '1', r.before[2] == '1', r.before[3] == '1');
        w.tonerChannel = &w.ch_LLK;
        w.glossChannel = &w.ch_Y;
        trace::start();
        w.M_gray->setChecked(r.check);
        trace::stop();
        EXPECT_EQ(roles(w, "M"), r.after);
        EXPECT_EQ(w.ch_LLK.toner, !r.tonerGone);
        EXPECT_EQ(w.ch_Y.gloss, !r.glossGone);
        EXPECT_TRUE(w.LLK_toner->isChecked());
        EXPECT_TRUE(w.Y_gloss->isChecked());
        // The roles' channels stay, and nothing recomputes or redraws.
        EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
        EXPECT_EQ(w.glossChannel, &w.ch_Y);
        EXPECT_TRUE(trace::entries.empty()) << trace::all().join(", ").toStdString();
    }
}

TEST_F(Roles, CorrelationBoxesStoreWhatTheyShowAndRecompute)
{
    MainWindow w;
    struct Case {
        double shown, written;
        double stored;  // the record's factor afterwards
        int runs;       // recomputations
    };
    const Case cases[] = {
        {1.00, 0.8734, 0.87, 1},
        {0.87, 0.8734, 0.8734, 0},  // the box shows 0.87 already: nothing runs, the record keeps its value
        {1.00, 2.5, 2.0, 1},
        {1.50, 1.50, 1.50, 0},
    };
    for (const Case& c : cases) {
        {
            const QSignalBlocker b(w.Y_corr);
            w.Y_corr->setValue(c.shown);
        }
        // Y: a light ink whose factor the node placement leaves alone.
        w.ch_Y.corr = c.written;
        trace::start();
        w.Y_corr->setValue(w.ch_Y.corr);  // as the settings transfer writes it
        trace::stop();
        EXPECT_DOUBLE_EQ(w.ch_Y.corr, c.stored) << c.written;
        EXPECT_EQ(trace::count("recalculate_and_plot"), c.runs) << c.written;
    }
    // Read-only without buttons: the user cannot step it.
    EXPECT_TRUE(w.Y_corr->isReadOnly());
    EXPECT_EQ(w.Y_corr->buttonSymbols(), QAbstractSpinBox::NoButtons);
}

TEST_F(Roles, BlackBoxRows)
{
    MainWindow w;
    ASSERT_EQ(w.printerChannels, w.channelsGroup8);
    struct Row {
        const char* name;
        QStringList blacks;  // the printer's black channels before the click (besides M)
        QString before;      // M's flags
        bool check;
        QString after;       // M's flags and boxes
    };
    const Row rows[] = {
        {"check with none black", {}, "0000", true, "1100 1100"},
        {"check with one black", {"LK"}, "1000", true, "1100 1100"},
        {"check with two black", {"LK", "C"}, "0000", true, "0000 0000"},
        {"check with three black", {"LK", "C", "LC"}, "0000", true, "0000 0100"},
        {"uncheck with M and one more black", {"LK"}, "1100", false, "1000 1000"},
        {"uncheck with M and two more black", {"LK", "C"}, "1100", false, "1100 1000"},
        {"uncheck with gray box clear", {}, "0100", false, "1000 1000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const QString& name : kChannels)
            arrange(w, name, false, false, false, false);
        for (const QString& b : r.blacks)
            arrange(w, b, true, true, false, false);
        arrange(w, "M", r.before[0] == '1', r.before[1] == '1', false, false);
        w.M_black->setChecked(r.check);
        EXPECT_EQ(roles(w, "M"), r.after);
        // At most two blacks are ever made by the handler.
        for (const QString& b : r.blacks)
            EXPECT_EQ(roles(w, b), "1100 1100") << b.toStdString();
    }

    // A channel outside the printer's group does not count.
    for (const QString& name : kChannels)
        arrange(w, name, false, false, false, false);
    arrange(w, "OR", true, true, false, false);
    arrange(w, "V", true, true, false, false);
    arrange(w, "LK", true, true, false, false);
    w.M_black->setChecked(true);
    EXPECT_EQ(roles(w, "M"), "1100 1100");
    EXPECT_EQ(w.No_blacks(), 2);
    EXPECT_EQ(w.no_blacks, 2);

    // Making a toner channel black makes it gray: the gray handler takes its toner role.
    for (const QString& name : kChannels)
        arrange(w, name, false, false, false, false);
    arrange(w, "LLK", false, false, true, false);
    w.LLK_black->setChecked(true);
    EXPECT_EQ(roles(w, "LLK"), "1100 1100");
    // A refused third black says nothing.
    EXPECT_TRUE(dlg.warnings.isEmpty());
}

// The toner and gloss roles behave alike; each row runs for both.
struct ExclusiveRole {
    const char* name;
    QPointer<QCheckBox> MainWindow::*yBox;
    QPointer<QCheckBox> MainWindow::*otherBox;  // the box that held the role before
    QPointer<QCheckBox> MainWindow::*lcBox;
    bool Kanal::*flag;
    Kanal* WorkingState::*channel;
    QString tab;
    int otherIndex;
};

const ExclusiveRole kRolesUnderTest[] = {
    {"toner", &MainWindow::Y_toner, &MainWindow::LLK_toner, &MainWindow::LC_toner, &Kanal::toner,
     &WorkingState::tonerChannel, "toner", 7},
    {"gloss", &MainWindow::OR_gloss, &MainWindow::Y_gloss, &MainWindow::LC_gloss, &Kanal::gloss,
     &WorkingState::glossChannel, "gloss", 3},
};

TEST_F(Roles, TonerAndGlossAreExclusive)
{
    MainWindow w;
    for (const ExclusiveRole& role : kRolesUnderTest) {
        SCOPED_TRACE(role.name);
        QCheckBox* own = w.*role.yBox;
        const int index = kChannels.indexOf(role.name == QString("toner") ? "Y" : "OR");
        Kanal& ch = *w.ac[static_cast<size_t>(index)];
        Kanal& other = *w.ac[static_cast<size_t>(role.otherIndex)];
        for (const QString& name : kChannels)
            arrange(w, name, false, false, false, false);
        // The channel is a black ink; another channel holds the role.
        arrange(w, kChannels[index], true, true, false, false);
        other.*role.flag = true;
        {
            const QSignalBlocker b(w.*role.otherBox);
            (w.*role.otherBox)->setChecked(true);
        }
        w.*role.channel = &other;

        trace::start();
        own->setChecked(true);
        trace::stop();
        EXPECT_TRUE(trace::entries.empty()) << trace::all().join(", ").toStdString();
        for (const Kanal* c : w.ac)
            EXPECT_EQ(c->*role.flag, c == &ch) << c->name.toStdString();
        EXPECT_EQ(w.*role.channel, &ch);
        EXPECT_FALSE((w.*role.otherBox)->isChecked());
        EXPECT_FALSE(ch.gray);
        EXPECT_FALSE(ch.black);
        const MainWindow::InkRow row = w.inkRow(index);
        EXPECT_FALSE(row.gray->isChecked());
        EXPECT_FALSE(row.black->isChecked());
        // The role's sliders carry the channel's colour.
        const QString hex = hex_color(*ch.color);
        for (const auto& [key, s] : w.sliders.at(role.tab))
            EXPECT_NE(s->slider->styleSheet().indexOf(hex), -1) << key.toStdString();

        // A handler acts on the box, not on its argument.
        if (role.flag == &Kanal::toner)
            w.update_Y_is_toner(false);
        else
            w.update_OR_is_gloss(false);
        EXPECT_TRUE(ch.*role.flag);

        // Clearing the box: nobody holds the role, the channel and colour stay.
        own->setChecked(false);
        for (const Kanal* c : w.ac)
            EXPECT_FALSE(c->*role.flag);
        EXPECT_EQ(w.*role.channel, &ch);
        for (const auto& [key, s] : w.sliders.at(role.tab))
            EXPECT_NE(s->slider->styleSheet().indexOf(hex), -1) << key.toStdString();

        // Two boxes checked (as two flagged records leave them): clearing one clears both flags.
        for (QCheckBox* box : {own, (w.*role.lcBox).data()}) {
            const QSignalBlocker block(box);
            box->setChecked(true);
        }
        ch.*role.flag = true;
        w.ch_LC.*role.flag = true;
        (w.*role.lcBox)->setChecked(false);
        EXPECT_FALSE(ch.*role.flag);
        EXPECT_FALSE(w.ch_LC.*role.flag);
        EXPECT_TRUE(own->isChecked());
    }
    // The toner role takes the gloss role of its channel, and the other way round.
    for (const QString& name : kChannels)
        arrange(w, name, false, false, false, false);
    arrange(w, "K", false, false, false, true);
    w.glossChannel = &w.ch_K;
    w.K_toner->setChecked(true);
    EXPECT_EQ(roles(w, "K"), "0010 0010");
    EXPECT_EQ(w.glossChannel, &w.ch_K);
    w.K_gloss->setChecked(true);
    EXPECT_EQ(roles(w, "K"), "0001 0001");
    EXPECT_EQ(w.tonerChannel, &w.ch_K);
}

TEST_F(Roles, SliderColoursNeedTheirSliders)
{
    MainWindow w;
    w.set_toner_slider_color(RGB{1, 0, 0});
    EXPECT_NE(w.sliders.at("toner").at("K=100_toner")->slider->styleSheet().indexOf("#FF0000"), -1);
    w.set_gloss_slider_color(RGB{0, 0, 1});
    EXPECT_NE(w.sliders.at("gloss").at("Shape_gloss")->slider->styleSheet().indexOf("#0000FF"), -1);
    EXPECT_THROW(w.set_toner_slider_color(std::nullopt), std::runtime_error);
}

// What the window must show, by the table of visible sliders.
struct Shown {
    bool row, left, center, right, amplitude, power;
};

Shown expected(const MainWindow& w, int i, const std::vector<int>& absent)
{
    const Kanal& ch = *w.ac[static_cast<size_t>(i)];
    if (std::find(absent.begin(), absent.end(), i) != absent.end())
        return {};
    const bool inPrinter = std::find(w.printerChannels.begin(), w.printerChannels.end(), &ch) !=
                           w.printerChannels.end();
    const bool nodes = w.method != "auto" && (ch.gray || !inPrinter);
    const bool free = w.method == "free design";
    return {true, nodes, nodes && !(free && ch.black), nodes && !(free && ch.black), free && ch.gray,
            free && ch.black};
}

Shown actual(MainWindow& w, int i)
{
    const MainWindow::InkRow row = w.inkRow(i);
    const size_t j = static_cast<size_t>(i);
    const bool rowShown = !row.label->isHidden();
    for (QWidget* widget : std::initializer_list<QWidget*>{row.corr, row.gray, row.black, row.toner, row.gloss})
        EXPECT_EQ(!widget->isHidden(), rowShown) << i;
    return {rowShown, !w.allSlidersLeft[j]->isHidden(), !w.allSlidersCenter[j]->isHidden(),
            !w.allSlidersRight[j]->isHidden(), !w.allSlidersAmplitude[j]->isHidden(),
            !w.allSlidersPower[j]->isHidden()};
}

TEST_F(Roles, VisibilityMatrix)
{
    MainWindow w;
    struct Printer {
        QString model;
        std::vector<Kanal*> WorkingState::*channels;
        std::vector<int> absent;
    };
    const Printer printers[] = {
        {"1430", &WorkingState::channelsGroup6, {6, 7, 8, 9, 10, 11}},
        {"R2880", &WorkingState::channelsGroup8, {8, 9, 10, 11}},
        {"4900", &WorkingState::channelsGroup10, {10, 11}},
        {"P700", &WorkingState::channelsGroup10b, {8, 9}},
        {"r2880", &WorkingState::channelsGroup8, {}},  // in no group: nothing hidden for the printer
    };
    // Roles: the default preset's, one with K gray and black and C neither, and one with a
    // black K that is not gray.
    const std::function<void()> roleSets[] = {
        [] {},
        [&w] {
            w.ch_K.gray = w.ch_K.black = true;
            w.ch_C.gray = false;
            w.ch_GR.gray = true;
            w.L_min = 20;  // K alone reaches L* 14.0: the preset's black point would be refused
        },
        [&w] {
            w.ch_K.gray = false;
            w.ch_K.black = true;
        },
    };
    int combinations = 0;
    for (const auto& setRoles : roleSets) {
        setRoles();
        for (const Printer& p : printers) {
            w.printerName = p.model;
            w.printerChannels = w.*p.channels;
            for (const char* method : {"auto", "per channel map", "free design", "global pigment map"}) {
                for (const char* target : {"linear", "custom"}) {
                    for (const char* mode : {"positive", "negative"}) {
                        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(p.model, method, target, mode).toStdString());
                        w.method = method;
                        w.target = target;
                        w.mode = mode;
                        // Whatever was shown before does not matter, and twice is once.
                        for (const auto& s : w.allSlidersPower)
                            s->setVisible(combinations % 2 == 0);
                        w.E_inkload->setVisible(combinations % 3 == 0);
                        w.inkRow(combinations % 12).gloss->setVisible(combinations % 2 == 1);
                        w.set_slider_visibility();
                        if (combinations % 5 == 0)
                            w.set_slider_visibility();
                        ++combinations;
                        for (int i = 0; i < 12; ++i) {
                            const Shown e = expected(w, i, p.absent);
                            const Shown a = actual(w, i);
                            EXPECT_EQ(a.row, e.row) << kChannels[i].toStdString();
                            EXPECT_EQ(a.left, e.left) << kChannels[i].toStdString();
                            EXPECT_EQ(a.center, e.center) << kChannels[i].toStdString();
                            EXPECT_EQ(a.right, e.right) << kChannels[i].toStdString();
                            EXPECT_EQ(a.amplitude, e.amplitude) << kChannels[i].toStdString();
                            EXPECT_EQ(a.power, e.power) << kChannels[i].toStdString();
                        }
                        const bool spins = QString(method) != "per channel map" && QString(method) != "free design";
                        EXPECT_EQ(!w.E_inkload->isHidden(), spins);
                        EXPECT_EQ(!w.Eoverlap->isHidden(), spins);
                        for (const auto& s : w.allSlidersCustom)
                            EXPECT_EQ(!s->isHidden(), QString(target) == "custom");
                    }
                }
            }
        }
    }
    EXPECT_EQ(combinations, 3 * 5 * 4 * 2 * 2);

    // "free design" with that black K that is not gray: of its sliders only the power shows.
    w.printerName = "R2880";
    w.printerChannels = w.channelsGroup8;
    w.method = "free design";
    w.target = "linear";
    w.mode = "positive";
    w.set_slider_visibility();
    const Shown k = actual(w, indexOf("K"));
    EXPECT_TRUE(k.row);
    EXPECT_FALSE(k.left || k.center || k.right || k.amplitude);
    EXPECT_TRUE(k.power);

    // Without printer channels no node slider is hidden for its role.
    w.printerName = "R2880";
    w.printerChannels.clear();
    w.method = "per channel map";
    w.ch_K.gray = false;
    w.set_slider_visibility();
    EXPECT_FALSE(w.allSlidersLeft[0]->isHidden());
}

// What the switches show follows their values as they stand; showing it computes nothing.
TEST_F(Roles, VisibilityShowsTheSwitchesAndComputesNothing)
{
    MainWindow w;
    w.tonerdefined = w.glossdefined = true;
    const struct {
        int toner, autotoner, gloss;
    } cases[] = {{1, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.toner << c.autotoner << c.gloss);
        w.Toner = c.toner;
        w.Autotoner = c.autotoner;
        w.Gloss = c.gloss;
        trace::start();
        w.set_slider_visibility();
        trace::stop();
        EXPECT_EQ(trace::stepsOf("set_slider_visibility"), QStringList{"show_toner_and_gloss"});
        EXPECT_EQ(trace::count("makeTarget") + trace::count("Inkspan"), 0);
        EXPECT_EQ(w.Slope->isVisibleTo(&w), c.toner + c.autotoner == 1);
        EXPECT_EQ(w.Cutoff->isVisibleTo(&w), c.toner + c.autotoner == 1);
        EXPECT_EQ(!w.allSlidersToner[5]->isHidden(), c.toner == 1);
        EXPECT_EQ(!w.allSlidersGloss[0]->isHidden(), c.gloss == 1);
        if (c.toner == 0) {
            EXPECT_FALSE(w.line("Ctpts").isVisible());
        }
        if (c.toner + c.autotoner == 0) {
            EXPECT_FALSE(w.line("Toner").isVisible());
        }
        if (c.gloss == 0) {
            EXPECT_FALSE(w.line("allgloss").isVisible());
        }
    }
}

TEST_F(Roles, ApplyChannelsRunsItsStepsInOrder)
{
    MainWindow w;
    // The reference curves hidden by the user come back.
    w.toggle_ref_button->click();
    ASSERT_EQ(w.toggle_ref_button->text(), "Show Reference");
    for (const Kanal* ch : w.gcs)
        ASSERT_FALSE(w.line(ch->name + "_ref").isVisible()) << ch->name.toStdString();
    trace::start();
    w.apply_channels();
    trace::stop();
    const QStringList expectedSteps = {"set_slider_visibility", "DensityBounds", "BasisSeed", "BasisBuild", "Inkspan",
                                       "update_gui_entries",    "sync_sliders_from_arrays_safe",
                                       "_do_plot_ink_reference", "recalculate_and_plot", "store_for_reset"};
    // A correlation factor that the transfer changes runs the pipeline inside it, nested.
    EXPECT_EQ(topLevel(), expectedSteps);
    EXPECT_TRUE(dlg.warnings.isEmpty());
    EXPECT_EQ(w.toggle_ref_button->text(), "Hide Reference");
    for (const Kanal* ch : w.gcs)
        EXPECT_TRUE(w.line(ch->name + "_ref").isVisible()) << ch->name.toStdString();
    EXPECT_EQ(w.L_pap_ref, w.L_pap);
}

TEST_F(Roles, ApplyChannelsRefusesWithoutABlackInk)
{
    MainWindow w;
    for (const QString& name : kChannels)
        arrange(w, name, w.ac[static_cast<size_t>(indexOf(name))]->gray, false, false, false);
    w.toggle_ref_button->setText("Show Reference");
    const double lpapRef = w.L_pap_ref;
    w.L_pap = lpapRef - 3;
    const Curve totalRef = w.ink_amount_all_ref;
    trace::start();
    w.refresh_button->click();
    w.refresh_button->click();
    trace::stop();
    ASSERT_EQ(dlg.warnings, QStringList(2, "You need to define at least one ink as BLACK."));
    EXPECT_EQ(topLevel(), QStringList({"set_slider_visibility", "set_slider_visibility"}));
    EXPECT_EQ(w.L_pap_ref, lpapRef);
    EXPECT_TRUE((w.ink_amount_all_ref == totalRef).all());
    EXPECT_EQ(w.toggle_ref_button->text(), "Hide Reference");
    EXPECT_EQ(w.no_blacks, 0);
}

TEST_F(Roles, StartShowsTheDefaultPresetsSliders)
{
    MainWindow w;
    // "auto", linear target, R2880: no node, amplitude or custom slider; OR to MK rows hidden.
    for (int i = 0; i < 12; ++i) {
        const Shown a = actual(w, i);
        EXPECT_EQ(a.row, i < 8) << i;
        EXPECT_FALSE(a.left || a.center || a.right || a.amplitude || a.power) << i;
    }
    w.method = "free design";
    w.set_slider_visibility();
    w.resize(1600, 1000);
    w.show();
    w.tab_widget->setCurrentIndex(4);
    QCoreApplication::processEvents();
    saveGrab(w.tab_widget, "roles_free_design_amplitude");
    w.tab_widget->setCurrentIndex(1);
    QCoreApplication::processEvents();
    saveGrab(w.tab_widget, "roles_free_design_left");
    w.tab_widget->setCurrentIndex(0);
    QCoreApplication::processEvents();
    saveGrab(w.tab_widget, "roles_ink_tab");
}

}  // namespace
