// The tab widget, the Ink tab, its role boxes, the slider tabs and the binding of every
// slider to the number it edits.
#include "MainWindow.h"
#include "ShownDecimals.h"
#include "screens.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// The position of a name here is the channel's index throughout these tests: K is 0, LK is 6 and
// MK is 11. Keys, row labels and array indices are all checked against this order, so inserting or
// swapping a name shifts every expectation behind it.
const QStringList kChannels = {"K", "C", "M", "Y", "LC", "LM", "LK", "LLK", "OR", "GR", "V", "MK"};

// Eleven labels from K=0 to K=100, because the loop includes its upper bound. The index is the
// tone divided by ten, so K=50 is element 5.
QStringList toneLabels()
{
    QStringList out;
    for (int k = 0; k <= 100; k += 10)
        out << QStringLiteral("K=%1").arg(k);
    return out;
}

// The 85 keys in build order with what each names.
std::vector<std::pair<QString, ParamTarget>> expectedKeys()
{
    // The blocks add up to the 85: four fields of 12 channels make 48, the powers bring it to 60,
    // the toner tones to 71, the gloss values to 74 and the custom tones to 85. ^LK_power
    // therefore stands at position 54.
    std::vector<std::pair<QString, ParamTarget>> out;
    // The field is the outer loop, so the twelve left keys come before the first center key.
    // EachSliderWritesOnlyItsOwnNumber relies on that order to move the nodes without crossing
    // them.
    for (const char* field : {"left", "center", "right", "amplitude"})
        for (int i = 0; i < 12; ++i)
            out.push_back({kChannels[i] + "_" + field, {field, i}});
    for (int i = 0; i < 12; ++i)
        out.push_back({"^" + kChannels[i] + "_power", {"power", i}});
    const QStringList tones = toneLabels();
    for (int i = 0; i < 11; ++i)
        out.push_back({tones[i] + "_toner", {"YS", i}});
    out.push_back({"GO(K=0)_gloss", {"gloss", 0}});
    out.push_back({"GO(K=100)_gloss", {"gloss", 1}});
    out.push_back({"Shape_gloss", {"gloss", 2}});
    for (int i = 0; i < 11; ++i)
        out.push_back({tones[i] + "_custom", {"CT", i}});
    return out;
}

// Every number a slider can edit, by key.
std::map<QString, double> boundNumbers(MainWindow& w)
{
    std::map<QString, double> out;
    for (const auto& [key, t] : expectedKeys()) {
        const int i = t.index;
        // The record is looked up for tone and gloss keys as well, although their branches do not
        // use it. The limit of 11 keeps the lookup within the twelve channels whatever the index
        // counts.
        Kanal& ch = *w.allChannels[static_cast<size_t>(std::min(i, 11))];
        // Left to power are read from the channel record, the others from arrays of the window.
        // The final branch takes whatever array name is left over as CT, so a further array needs
        // a branch of its own before it.
        if (t.array == "left")
            out[key] = ch.left;
        else if (t.array == "center")
            out[key] = ch.center;
        else if (t.array == "right")
            out[key] = ch.right;
        else if (t.array == "amplitude")
            out[key] = ch.amplitude;
        else if (t.array == "power")
            out[key] = ch.power;
        else if (t.array == "YS")
            out[key] = w.YS[i];
        else if (t.array == "gloss")
            out[key] = w.gloss[static_cast<size_t>(i)];
        else
            out[key] = w.CT[i];
    }
    return out;
}

// Searches all tabs instead of deriving the tab from the key, because the two need not match:
// ^K_power is kept under "amplitude", not "power". Returns null for a key no tab holds, so callers
// assert the pointer before using it where the key comes from a table.
FloatSliderWithSpin* slider(MainWindow& w, const QString& key)
{
    for (auto& [tabKey, tab] : w.sliders)
        if (auto* s = tab.find(key))
            return s->data();
    return nullptr;
}

// Gives the tests a window on a copied data folder and two ways to control its state. editPreset
// has to run before the MainWindow is constructed, since the constructor reads the preset; isolate
// works on a window that already exists.
class SliderTabs : public WindowInDataFolder {
protected:
    // A window whose pipeline touches no node: no printer channels, a custom target.
    void isolate(MainWindow& w)
    {
        w.printerChannels.clear();
        w.target = QStringLiteral("custom");
        // These nodes leave room for the later test values: left goes to 20, then center to 60,
        // then right to 80, and after each step the order left < center < right still holds.
        for (Kanal* ch : w.ac) {
            ch->left = 10;
            ch->center = 50;
            ch->right = 90;
        }
    }

    // Rewrites the copied default preset.
    void editPreset(const std::function<void(QJsonObject&)>& edit)
    {
        QFile f(dir.filePath("set/default.set"));
        // A failed assertion leaves only this helper, not the calling test. The failure is
        // recorded, but the test then continues with the preset as it was.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        edit(o);
        // Truncating matters because the new document can be shorter than the old one; leftover
        // bytes at the end would make the JSON unreadable.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
};

TEST_F(SliderTabs, KeysTablesAndListsFollowTheBuildOrder)
{
    MainWindow w;
    const auto expected = expectedKeys();
    // The size is asserted first because the loop below indexes the expected list with a running
    // counter.
    ASSERT_EQ(w.param_to_index.size(), 85u);
    ASSERT_EQ(w.params.size(), 85u);
    size_t n = 0;
    // Iteration itself is under test: the map must hand out its entries in the order they were
    // added. A sorted map would begin with a key of C rather than K_left and fail at once.
    for (const auto& [key, t] : w.param_to_index) {
        EXPECT_EQ(key, expected[n].first);
        EXPECT_EQ(t.array, expected[n].second.array) << key.toStdString();
        EXPECT_EQ(t.index, expected[n].second.index) << key.toStdString();
        ++n;
    }
    // These few entries are written out by hand, so they do not depend on the loops in
    // expectedKeys.
    EXPECT_EQ(w.param_to_index.at("^LK_power").array, "power");
    EXPECT_EQ(w.param_to_index.at("^LK_power").index, 6);
    EXPECT_EQ(w.param_to_index.at("GO(K=100)_gloss").array, "gloss");
    EXPECT_EQ(w.param_to_index.at("GO(K=100)_gloss").index, 1);
    EXPECT_EQ(w.param_to_index.at("K=100_custom").array, "CT");
    EXPECT_EQ(w.param_to_index.at("K=100_custom").index, 10);
    EXPECT_EQ(w.param_to_index.at("K=0_toner").array, "YS");
    EXPECT_EQ(w.param_to_index.at("K=0_toner").index, 0);

    const std::vector<QString> tabKeys = {"left", "center", "right", "amplitude", "power",
                                          "toner", "custom", "gloss", "starter"};
    EXPECT_EQ(w.sliders.keys(), tabKeys);
    // The counts add up to the same 85 as the key table. "power" and "starter" exist as tabs
    // without sliders, and "amplitude" holds 24 because the twelve exponents follow its twelve
    // amplitudes.
    const std::map<QString, size_t> counts = {{"left", 12}, {"center", 12}, {"right", 12}, {"amplitude", 24},
                                              {"power", 0}, {"toner", 11}, {"custom", 11}, {"gloss", 3},
                                              {"starter", 0}};
    for (const auto& [tabKey, count] : counts)
        EXPECT_EQ(w.sliders.at(tabKey).size(), count) << tabKey.toStdString();
    const std::vector<QString> amplitudeKeys = w.sliders.at("amplitude").keys();
    EXPECT_EQ(amplitudeKeys.front(), "K_amplitude");
    EXPECT_EQ(amplitudeKeys[11], "MK_amplitude");
    EXPECT_EQ(amplitudeKeys[12], "^K_power");
    EXPECT_EQ(amplitudeKeys.back(), "^MK_power");

    // The lists hold the widgets of `sliders`, element i for row i.
    const auto sameAs = [&](const auto& list, const QString& tab, const QStringList& labels, const QString& suffix) {
        // Pointers are compared, not values: a list holding a second widget with the same caption
        // and number would fail. The assertion leaves only the lambda, so the remaining lists are
        // still checked.
        ASSERT_EQ(list.size(), static_cast<size_t>(labels.size()));
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_EQ(list[static_cast<size_t>(i)].data(), w.sliders.at(tab).at(labels[i] + suffix).data());
    };
    // The exponent rows carry the caret in their label, so appending "_power" gives the key
    // ^K_power.
    QStringList powers;
    for (const QString& c : kChannels)
        powers << "^" + c;
    sameAs(w.allSlidersLeft, "left", kChannels, "_left");
    sameAs(w.allSlidersCenter, "center", kChannels, "_center");
    sameAs(w.allSlidersRight, "right", kChannels, "_right");
    sameAs(w.allSlidersAmplitude, "amplitude", kChannels, "_amplitude");
    sameAs(w.allSlidersPower, "amplitude", powers, "_power");
    sameAs(w.allSlidersToner, "toner", toneLabels(), "_toner");
    sameAs(w.allSlidersGloss, "gloss", {"GO(K=0)", "GO(K=100)", "Shape"}, "_gloss");
    sameAs(w.allSlidersCustom, "custom", toneLabels(), "_custom");

    // Ranges, steps and captions of the tables.
    struct Range {
        QString key;
        double minimum, maximum;
        int decimals;
        QString label;
    };
    // One or more rows per table, with the limits that differ inside a table: right nodes reach
    // 120 where left and center stop at 100, and the three gloss sliders each have their own
    // range. Shape is the one that does not start at 0.
    const Range ranges[] = {
        {"K_left", 0, 100, 1, "K"},           {"MK_center", 0, 100, 1, "MK"},
        {"C_right", 0, 120, 1, "C"},          {"LK_amplitude", 0, 100, 1, "LK"},
        {"^LLK_power", 0, 20, 1, "^LLK"},     {"K=40_toner", 0, 50, 1, "K=40"},
        {"GO(K=0)_gloss", 0, 100, 1, "GO(K=0)"}, {"GO(K=100)_gloss", 0, 20, 1, "GO(K=100)"},
        {"Shape_gloss", 1, 15, 1, "Shape"},   {"K=100_custom", 0, 100, 1, "K=100"},
    };
    for (const Range& r : ranges) {
        FloatSliderWithSpin* s = slider(w, r.key);
        ASSERT_TRUE(s) << r.key.toStdString();
        EXPECT_EQ(s->spin->minimum(), r.minimum) << r.key.toStdString();
        EXPECT_EQ(s->spin->maximum(), r.maximum) << r.key.toStdString();
        EXPECT_EQ(s->spin->decimals(), r.decimals) << r.key.toStdString();
        EXPECT_EQ(s->label->text(), r.label);
    }
    EXPECT_EQ(slider(w, "GO(K=0)_gloss")->factor, 1);
    EXPECT_EQ(slider(w, "Shape_gloss")->factor, 10);
    // Only the colour is searched for in the style sheet, so the rest of the style can change
    // without breaking the test.
    EXPECT_NE(slider(w, "C_left")->slider->styleSheet().indexOf("rgb(90, 153, 242)"), -1);
    EXPECT_NE(slider(w, "K=0_custom")->slider->styleSheet().indexOf("limegreen"), -1);
}

// Building the tabs reports nothing: each slider starts on the number it edits, as the
// preset's computation left it, and no number changes.
TEST_F(SliderTabs, BuildingReportsNothingAndEachSliderShowsItsNumber)
{
    // A node the slider rule would move (centre above right) stays where the preset puts it.
    editPreset([](QJsonObject& o) {
        // In "auto" the Ink Load places the inks, so the method is changed for the nodes written
        // below to be the ones in force.
        o["method"] = "per channel map";
        QJsonObject channels = o["channels"].toObject();
        QJsonObject m = channels["M"].toObject();
        m["center"] = 70;
        m["right"] = 66;
        // QJsonObject hands out copies, so the edited channel must be put back into the channels
        // and those into the preset. Leaving out either step would lose the edit.
        channels["M"] = m;
        o["channels"] = channels;
    });
    std::vector<std::pair<QString, double>> calls;
    // The probe is static and is set before the window exists, so reports made during construction
    // are caught as well.
    MainWindow::update_param_probe = [&calls](const QString& key, double value) { calls.emplace_back(key, value); };
    // Clears the probe on every way out, including a failed assertion. The probe refers to the
    // local list of calls, and a later test would otherwise write into a destroyed vector.
    // Declared before the window, it is destroyed after it.
    struct Reset {
        ~Reset() { MainWindow::update_param_probe = nullptr; }
    } reset;
    MainWindow w;
    EXPECT_TRUE(calls.empty());
    // The slider rule would have stored 65.9, which is right minus 0.1, had building the sliders
    // reported this node.
    EXPECT_EQ(w.ch_M.center, 70);
    EXPECT_EQ(w.ch_M.right, 66);
    const auto numbers = boundNumbers(w);
    for (const auto& [key, t] : expectedKeys()) {
        SCOPED_TRACE(key.toStdString());
        FloatSliderWithSpin* s = slider(w, key);
        ASSERT_TRUE(s);
        // The slider is compared with the number rounded to its own decimals, while params must
        // hold the number unrounded. Building may round what is shown but not what is stored.
        EXPECT_DOUBLE_EQ(s->value(), shownValue(numbers.at(key), s->spin->decimals()));
        EXPECT_EQ(w.params.at(key), numbers.at(key));
    }
}

TEST_F(SliderTabs, EachSliderWritesOnlyItsOwnNumber)
{
    MainWindow w;
    isolate(w);
    for (const auto& [key, t] : expectedKeys()) {
        // Each value differs from what isolate set and keeps the nodes in order, so no clamp or
        // sync interferes. 7.5 lies inside the range of each remaining table, the narrowest being
        // Shape with 1 to 15.
        const double value = t.array == "left" ? 20 : t.array == "center" ? 60 : t.array == "right" ? 80 : 7.5;
        // Taken anew for each slider, since the reports before it have already changed their own
        // numbers.
        const auto before = boundNumbers(w);
        FloatSliderWithSpin* s = slider(w, key);
        ASSERT_TRUE(s && s->on_change) << key.toStdString();
        s->on_change(value);  // as a move of that slider reports
        const auto after = boundNumbers(w);
        // Exact comparison over all 85 numbers: a report that reached a neighbouring channel or
        // another table would show up under that number's key.
        for (const auto& [other, v] : after) {
            if (other == key)
                EXPECT_EQ(v, value) << key.toStdString();
            else
                EXPECT_EQ(v, before.at(other)) << key.toStdString() << " changed " << other.toStdString();
        }
        EXPECT_EQ(w.params.at(key), value);
    }
    // An amplitude report writes the record, never the window array of the same name.
    const double windowAmplitude = w.amplitude[3];
    slider(w, "Y_amplitude")->on_change(12.5);
    EXPECT_EQ(w.ch_Y.amplitude, 12.5);
    EXPECT_EQ(w.amplitude[3], windowAmplitude);
}

// A node reported on or past its neighbour is stored 0.1 inside it. Left 55 with center 40 becomes
// 39.9; center 20 with left 30 becomes 30.1, and center 95 with right 90 becomes 89.9. Such a
// correction also syncs the sliders, while a value already inside is stored as reported and syncs
// nothing.
TEST_F(SliderTabs, NodesKeepTheirOrder)
{
    MainWindow w;
    isolate(w);
    struct Case {
        const char* key;
        double left, center, right, value;
        double expected;  // the stored node
        // Whether the report is expected to bring all sliders in line with the stored numbers,
        // which happens only when the value was corrected.
        bool synced;
        double shown;  // what the moved slider shows
    };
    const Case cases[] = {
        {"LC_left", 40, 40, 90, 40, 39.9, true, 39.9},     // equal to the centre
        {"LC_left", 10, 40, 90, 55, 39.9, true, 39.9},     // beyond the centre
        {"LC_left", 10, 40, 90, 30, 30, false, 30},        // inside: as reported
        {"LC_left", 10, 0.05, 90, 0.05, 0.05 - 0.1, true, 0},  // below 0 in the record, 0 on the slider
        {"LC_center", 30, 50, 90, 30, 30.1, true, 30.1},   // equal to left
        {"LC_center", 30, 50, 90, 20, 30.1, true, 30.1},   // below left
        {"LC_center", 30, 50, 90, 90, 89.9, true, 89.9},   // equal to right
        {"LC_center", 30, 50, 90, 95, 89.9, true, 89.9},   // beyond right
        {"LC_center", 60, 65, 60.05, 50, 60.1, true, 60.1},  // left+0.1 beyond right: no second test
        {"LC_center", 100, 100, 110, 99, 100.1, true, 100},  // above the slider's range
        {"LC_center", 30, 50, 90, 70, 70, false, 70},
        {"LC_right", 10, 50, 90, 50, 50.1, true, 50.1},   // equal to the centre
        {"LC_right", 10, 50, 90, 20, 50.1, true, 50.1},
        {"LC_right", 10, 50, 90, 110, 110, false, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        // The record is written directly, which reports nothing, so each case starts from exactly
        // these nodes whatever the previous one left.
        w.ch_LC.left = c.left;
        w.ch_LC.center = c.center;
        w.ch_LC.right = c.right;
        // A sentinel that only a sync brings onto its slider.
        w.ch_K.amplitude += 1;
        // Calling the handler directly leaves the widget where it was. Any movement of a slider
        // after this line therefore comes from the sync.
        slider(w, c.key)->on_change(c.value);
        const double stored = QString(c.key).endsWith("_left")     ? w.ch_LC.left
                              : QString(c.key).endsWith("_center") ? w.ch_LC.center
                                                                   : w.ch_LC.right;
        EXPECT_DOUBLE_EQ(stored, c.expected);
        EXPECT_DOUBLE_EQ(w.params.at(c.key), c.expected);
        // Checks both directions: the raised amplitude must appear after a correction and must not
        // appear without one. The stored number is rounded to a tenth because the slider has one
        // decimal.
        EXPECT_EQ(slider(w, "K_amplitude")->value() == std::round(w.ch_K.amplitude * 10) / 10, c.synced);
        // Without a sync the moved slider still shows its old position, as only its handler was
        // called, so there is nothing to compare.
        if (c.synced) {
            EXPECT_NEAR(slider(w, c.key)->value(), c.shown, 1e-9);
        }
    }
    // Values of the other tables are neither clamped nor synced.
    for (const char* key : {"K_amplitude", "^K_power", "K=50_toner", "Shape_gloss", "K=50_custom"}) {
        w.ch_C.amplitude += 1;
        // 0 is stored unchanged even for Shape, whose slider begins at 1. The handler does not
        // apply the slider's range to the number.
        slider(w, key)->on_change(0);
        EXPECT_EQ(w.params.at(key), 0) << key;
        EXPECT_NE(slider(w, "C_amplitude")->value(), std::round(w.ch_C.amplitude * 10) / 10) << key;
    }
}

TEST_F(SliderTabs, SyncShowsTheStateSilentlyAndTwiceChangesNothing)
{
    MainWindow w;
    int reports = 0;
    // Replacing each handler with a counter catches any report and also keeps a report from
    // changing the numbers being compared.
    for (auto& [tabKey, tab] : w.sliders)
        for (auto& [key, s] : tab)
            s->on_change = [&reports](double) { ++reports; };
    // The power sliders follow the record, not the window array.
    w.ch_LK.power = 3.3;
    // Index 6 is LK, so the record and the window array now disagree. The slider must show 3.3 and
    // not 7.
    w.power[6] = 7;
    // Allowed only because right nodes reach 120; a left or center slider would stop at 100.
    w.ch_M.right = 119;
    w.YS[4] = 12.3;
    w.gloss[2] = 9.9;
    w.CT[10] = 4.4;
    w.sync_sliders_from_arrays_safe();
    EXPECT_EQ(reports, 0);
    EXPECT_DOUBLE_EQ(slider(w, "^LK_power")->value(), 3.3);
    EXPECT_DOUBLE_EQ(w.params.at("^LK_power"), 3.3);
    EXPECT_DOUBLE_EQ(slider(w, "M_right")->value(), 119);
    EXPECT_DOUBLE_EQ(slider(w, "K=40_toner")->value(), 12.3);
    EXPECT_DOUBLE_EQ(slider(w, "Shape_gloss")->value(), 9.9);
    EXPECT_DOUBLE_EQ(slider(w, "K=100_custom")->value(), 4.4);
    const auto numbers = boundNumbers(w);
    std::map<QString, double> shown, params;
    for (auto& [tabKey, tab] : w.sliders)
        for (auto& [key, s] : tab)
            shown[key] = s->value();
    for (const auto& [key, v] : w.params)
        params[key] = v;
    // The second sync starts from sliders that show rounded values. If it read anything back from
    // them, the numbers compared below would drift.
    w.sync_sliders_from_arrays_safe();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(boundNumbers(w), numbers);
    for (auto& [tabKey, tab] : w.sliders)
        for (auto& [key, s] : tab)
            EXPECT_EQ(s->value(), shown[key]) << key.toStdString();
    for (const auto& [key, v] : w.params)
        EXPECT_EQ(v, params[key]) << key.toStdString();
}

TEST_F(SliderTabs, MovingASliderRecomputes)
{
    MainWindow w;
    w.target = QStringLiteral("custom");
    // Input levels run from 0 to 255, so 128 is 50.2 % and lies next to the K=50 point moved
    // below.
    const double before = w.L_tar[128];
    FloatSliderWithSpin* s = slider(w, "K=50_custom");
    // Setting the spin box sends its change signal, so this covers the whole path from widget to
    // target curve, unlike the tests that call the handler themselves.
    s->spin->setValue(s->value() - 10);  // as the user types into the spin box
    // A tolerance of 0 demands equality: the array and params receive the same number.
    EXPECT_NEAR(w.CT[5], w.params.at("K=50_custom"), 0);
    EXPECT_LT(w.L_tar[128], before - 5);
    // An unknown key fails without storing anything.
    EXPECT_THROW(w.update_param("nothing", 1), std::runtime_error);
    // The key must be rejected before params is written, or an entry belonging to no slider would
    // remain.
    EXPECT_FALSE(w.params.contains("nothing"));
}

TEST_F(SliderTabs, TonerSliderAtZeroStaysDisabled)
{
    MainWindow w;
    ASSERT_EQ(w.allSlidersToner.size(), 11u);
    EXPECT_FALSE(w.allSlidersToner[0]->isEnabled());
    for (size_t i = 1; i < 11; ++i)
        EXPECT_TRUE(w.allSlidersToner[i]->isEnabled()) << i;
    // This function enables and disables sliders for the current settings, so it is run again to
    // show that it does not switch the K=0 toner slider back on.
    w.set_slider_visibility();
    EXPECT_FALSE(w.allSlidersToner[0]->isEnabled());
}

TEST_F(SliderTabs, TabsTitlesToolTipsAndGrabs)
{
    MainWindow w;
    ASSERT_TRUE(w.tab_widget);
    const QStringList titles = {"Ink", "Left", "Center", "Right", "Amplitude", "Toner", "Gloss", "Target"};
    ASSERT_EQ(w.tab_widget->count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w.tab_widget->tabText(i), titles[i]);
    EXPECT_EQ(w.tab_widget->tabToolTip(0),
              "Define printer, ink type and the functions each ink channel should have. Changes take effect only "
              "after pressing \"Apply Channels\"");
    EXPECT_EQ(w.tab_widget->tabToolTip(4),
              "Adjust the amplitudes of individual inks. Only available if \"free design\" is selected under "
              "\"Method\" in the Settings panel");
    EXPECT_EQ(w.tab_widget->tabToolTip(7),
              "Define a custom lightness curve to be targeted. Only available if \"custom\" is selected under "
              "\"Target\" in the Settings panel");
    EXPECT_TRUE(w.tab_widget->documentMode());
    EXPECT_EQ(w.tab_widget->tabBar()->elideMode(), Qt::ElideNone);
    EXPECT_NE(w.tab_widget->styleSheet().indexOf("QTabBar::tab:selected { background: darkslategrey"), -1);

    // Let the window show every slider in a grab; each tab on its own.
    w.method = QStringLiteral("free design");
    w.target = QStringLiteral("custom");
    // Method and target were set on the members, not through their boxes, so the sliders must be
    // told. Amplitude needs "free design" and Target needs "custom".
    w.set_slider_visibility();
    w.resize(1600, 1000);
    w.show();
    for (int i = 0; i < 8; ++i) {
        w.tab_widget->setCurrentIndex(i);
        // The newly chosen page is laid out and painted by queued events; a grab taken before they
        // run could show it unfinished.
        QCoreApplication::processEvents();
        saveGrab(w.tab_widget, QStringLiteral("tabs_%1").arg(titles[i]));
    }
    w.tab_widget->setCurrentIndex(0);
    QCoreApplication::processEvents();
    saveGrab(&w, QStringLiteral("tabs_window"));
}

TEST_F(SliderTabs, InkTabWidgetsStartFromTheState)
{
    MainWindow w;
    EXPECT_EQ(w.SelectPrinter->count(), w.printerModels.size());
    EXPECT_EQ(w.SelectPrinter->currentText(), w.printerName);
    EXPECT_EQ(w.PK_MK_Box->count(), 3);
    EXPECT_EQ(w.PK_MK_Box->currentText(), w.inkType);
    EXPECT_EQ(w.E_inkload->minimum(), 1);
    EXPECT_EQ(w.E_inkload->maximum(), 200);
    EXPECT_EQ(w.E_inkload->decimals(), 0);
    EXPECT_EQ(w.E_inkload->value(), w.inkload);
    EXPECT_EQ(w.Eoverlap->maximum(), 100);
    EXPECT_EQ(w.Eoverlap->value(), w.overlap);
    EXPECT_EQ(w.refresh_button->text(), "Apply Channels");
    EXPECT_EQ(w.refresh_button->toolTip(), "Apply the settings made under the Ink tab to the ink distribution");
    for (int i = 0; i < 12; ++i) {
        const MainWindow::InkRow row = w.inkRow(i);
        const Kanal& ch = *w.ac[static_cast<size_t>(i)];
        // One missing widget stops the test here, before the checks below dereference the row.
        ASSERT_TRUE(row.corr && row.label && row.gray && row.black && row.toner && row.gloss);
        EXPECT_TRUE(row.corr->isReadOnly());
        EXPECT_EQ(row.corr->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_EQ(row.corr->decimals(), 2);
        EXPECT_EQ(row.corr->maximum(), 2);
        // The box stops at 2 and shows two decimals, so a factor of 2.37 is expected as 2 and one
        // of 1.234 as 1.23. The tolerance is smaller than one step of 0.01, so only the same
        // hundredth passes.
        EXPECT_NEAR(row.corr->value(), std::round(std::min(ch.corr, 2.0) * 100) / 100, 0.0051) << i;
        EXPECT_EQ(row.label->text(), kChannels[i]);
        EXPECT_TRUE(row.gray->text().isEmpty());
    }
    EXPECT_NE(w.chanLabel_C->styleSheet().indexOf("rgb(90, 153, 242)"), -1);
    const std::pair<const char*, const char*> labels[] = {
        {"InkConc", "Lightness correlation factors for each ink relative to the darkest (black) ink"},
        {"InkTonerChan", "Tick the box of the ink which should function as a toner. To activate: Also check the "
                         "Toner box in the \"Settings\" panel"},
        {"labelPK_MK", "PK: all inks diluted from PK, MK: all inks diluted from MK, PK & MK: MK black combined "
                       "with PK grays"},
        {"labelEoverlap", "Overlap in units of K bewteen next but one ansatz functions"},
    };
    for (const auto& [name, tip] : labels) {
        // The labels are found by object name on the Ink page, so renaming the object breaks the
        // lookup even where the visible text stays.
        auto* label = w.tab_widget->widget(0)->findChild<QLabel*>(name);
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->toolTip(), tip);
    }
    EXPECT_EQ(w.tab_widget->widget(0)->findChild<QLabel*>("InkChannels")->text(), "GRAY  ");
    EXPECT_EQ(w.inkRow(6).black, w.LK_black.data());
    // Rows run from 0 to 11; the first index past them must throw instead of returning a row of
    // null pointers.
    EXPECT_THROW(w.inkRow(12), std::runtime_error);

    // The role boxes: the start roles, exactly eight checked.
    const std::set<QString> checked = {"C_gray", "M_gray", "LC_gray", "LM_gray", "LK_gray",
                                       "LK_black", "LLK_toner", "Y_gloss"};
    int boxes = 0;
    for (int i = 0; i < 12; ++i) {
        const MainWindow::InkRow row = w.inkRow(i);
        const std::pair<QCheckBox*, QString> roles[] = {
            {row.gray, "_gray"}, {row.black, "_black"}, {row.toner, "_toner"}, {row.gloss, "_gloss"}};
        for (const auto& [box, role] : roles) {
            ++boxes;
            // Both states are checked for each box: the eight listed ones must be checked and the
            // other forty clear.
            EXPECT_EQ(box->isChecked(), checked.count(kChannels[i] + role) == 1) << (kChannels[i] + role).toStdString();
            EXPECT_NE(box->styleSheet().indexOf("QCheckBox::indicator:checked { background-color: darkblue"), -1);
        }
    }
    EXPECT_EQ(boxes, 48);

    // The toner and gloss lists put LM before LC.
    ASSERT_EQ(w.all_toner_boxes.size(), 12u);
    ASSERT_EQ(w.all_gloss_boxes.size(), 12u);
    // An index into these lists is therefore not always the channel index: channel 4 is LC, but
    // element 4 is the box of LM. Code pairing a box with its channel should go through inkRow.
    EXPECT_EQ(w.all_toner_boxes[4].data(), w.LM_toner.data());
    EXPECT_EQ(w.all_toner_boxes[5].data(), w.LC_toner.data());
    EXPECT_EQ(w.all_gloss_boxes[4].data(), w.LM_gloss.data());
    EXPECT_EQ(w.all_gloss_boxes[11].data(), w.MK_gloss.data());

    // The groups let any number of boxes stay checked once built.
    w.K_gray->blockSignals(true);
    // Blocked signals keep the window from reacting to the box. They would not hide an exclusive
    // group, because Qt unchecks the other button directly and not through a signal, so C staying
    // checked does show that the group is not exclusive.
    w.K_gray->setChecked(true);
    w.K_gray->blockSignals(false);
    EXPECT_TRUE(w.C_gray->isChecked());
    w.MK_toner->blockSignals(true);
    w.MK_toner->setChecked(true);
    w.MK_toner->blockSignals(false);
    // This holds for the boxes alone. The channel records allow one toner, which the window
    // enforces in its handling of the roles.
    EXPECT_TRUE(w.LLK_toner->isChecked());
}

// Of two toner channels in the preset, the last in channel order keeps the role, at the
// start as on Load, and the panel says so; joining the role groups unchecks no box.
TEST_F(SliderTabs, TwoTonerFlagsInThePresetLeaveTheLastOne)
{
    editPreset([](QJsonObject& o) {
        QJsonObject channels = o["channels"].toObject();
        // C stands at index 1 and LLK at 7, so LLK is the later of the two and must win. The gray
        // role of C is cleared so that C asks for the toner role only.
        QJsonObject c = channels["C"].toObject();
        c["toner"] = true;
        c["gray"] = false;
        channels["C"] = c;
        o["channels"] = channels;
    });
    MainWindow w;
    EXPECT_FALSE(w.C_toner->isChecked());
    EXPECT_TRUE(w.LLK_toner->isChecked());
    EXPECT_EQ(w.tonerChannel, &w.ch_LLK);
    // The flag must also be gone from the record of C, not just from its box, or the records would
    // still name two toner channels.
    for (const Kanal* ch : w.ac)
        EXPECT_EQ(ch->toner, ch == &w.ch_LLK) << ch->name.toStdString();
    EXPECT_TRUE(w.messageBox->toPlainText().contains(
        "it marks C and LLK as toner channels, where one channel takes that role: LLK, the last of them"))
        << w.messageBox->toPlainText().toStdString();
}

}  // namespace
