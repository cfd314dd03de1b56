// The seven slider pages and the binding of each slider to the number it edits: a field of
// a channel record or an element of a window array, named by the slider's key.
#include "InkChannels.h"
#include "InkTabParts.h"
#include "MainWindow.h"
#include "SpinBoxes.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QTabWidget>

#include <span>
#include <stdexcept>

namespace {

// One row of a slider table: what the slider shows and allows.
struct SliderRow {
    // The label is also the first part of the slider's key, so a changed text changes the key
    // under which other code looks the slider up.
    QString label;
    double minimum, maximum, step;
    QString color;
};

// A slider table and where its sliders go. `name` is what param_to_index names: a record
// field for the per-channel tables, a window array for the others.
struct SliderTable {
    std::vector<SliderRow> rows;
    QString suffix;  // key = label + suffix
    // Two tables may share a dictionary: amplitude and power both use "amplitude", and their
    // suffixes keep the keys apart.
    QString tabKey;  // the dictionary of `sliders` that holds the sliders
    QString name;
};

// One row for each entry of kChannelLooks, in its order. A row's position later becomes the index
// into the window array and into allChannels, so kChannelLooks has to follow the order of the
// records. The prefix ends up in the key: with "^" a channel named C gets "^C_power".
std::vector<SliderRow> channelRows(const char* prefix, double maximum)
{
    std::vector<SliderRow> rows;
    for (const ChannelLook& ch : kChannelLooks)
        rows.push_back({QLatin1String(prefix) + QLatin1String(ch.name), 0, maximum, 0.1, QLatin1String(ch.color)});
    return rows;
}

// Eleven rows from K=0 to K=100, so a row's position is k / 10: the slider "K=30" edits element 3
// of its array.
std::vector<SliderRow> toneRows(double maximum, const QString& color)
{
    std::vector<SliderRow> rows;
    for (int k = 0; k <= 100; k += 10)
        rows.push_back({QStringLiteral("K=%1").arg(k), 0, maximum, 0.1, color});
    return rows;
}

// The eight tables, in build order.
struct SliderTables {
    SliderTable left{channelRows("", 100), QStringLiteral("_left"), QStringLiteral("left"), QStringLiteral("left")};
    SliderTable center{channelRows("", 100), QStringLiteral("_center"), QStringLiteral("center"),
                       QStringLiteral("center")};
    // A right node may go up to 120, past the 100 where the left and center sliders end.
    SliderTable right{channelRows("", 120), QStringLiteral("_right"), QStringLiteral("right"), QStringLiteral("right")};
    SliderTable amplitude{channelRows("", 100), QStringLiteral("_amplitude"), QStringLiteral("amplitude"),
                          QStringLiteral("amplitude")};
    // Here tabKey and name differ: the sliders stand in the "amplitude" dictionary, while the
    // numbers they edit are the exponents under "power".
    SliderTable power{channelRows("^", 20), QStringLiteral("_power"), QStringLiteral("amplitude"),
                      QStringLiteral("power")};
    SliderTable toner{toneRows(50, QStringLiteral("rgb(160,160,160)")), QStringLiteral("_toner"),
                      QStringLiteral("toner"), QStringLiteral("YS")};
    // The rows meet the elements 0, 1 and 2 of the gloss array by position alone, so their order
    // must not change.
    SliderTable gloss{{{QStringLiteral("GO(K=0)"), 0, 100, 1, QStringLiteral("rgb(0,0,0)")},
                       {QStringLiteral("GO(K=100)"), 0, 20, 1, QStringLiteral("rgb(0,0,0)")},
                       {QStringLiteral("Shape"), 1, 15, 0.1, QStringLiteral("rgb(0,0,0)")}},
                      QStringLiteral("_gloss"),
                      QStringLiteral("gloss"),
                      QStringLiteral("gloss")};
    SliderTable custom{toneRows(100, QStringLiteral("limegreen")), QStringLiteral("_custom"), QStringLiteral("custom"),
                       QStringLiteral("CT")};
};

// The window array that a table's start values come from.
std::span<double> windowArray(WorkingState& w, const QString& name)
{
    const auto all = [](auto& a) { return std::span<double>(a.data(), static_cast<size_t>(a.size())); };
    if (name == QLatin1String("left"))
        return all(w.left);
    if (name == QLatin1String("center"))
        return all(w.center);
    if (name == QLatin1String("right"))
        return all(w.right);
    if (name == QLatin1String("amplitude"))
        return all(w.amplitude);
    if (name == QLatin1String("power"))
        return all(w.power);
    if (name == QLatin1String("YS"))
        return all(w.YS);
    if (name == QLatin1String("gloss"))
        return std::span<double>(w.gloss);
    if (name == QLatin1String("CT"))
        return all(w.CT);
    // An unknown name gives an empty span, which boundValue turns into nullptr.
    return {};
}

// The record field that a per-channel name edits, or nullptr for the window arrays.
double* recordField(Kanal& ch, const QString& name)
{
    if (name == QLatin1String("left"))
        return &ch.left;
    if (name == QLatin1String("center"))
        return &ch.center;
    if (name == QLatin1String("right"))
        return &ch.right;
    if (name == QLatin1String("amplitude"))
        return &ch.amplitude;
    if (name == QLatin1String("power"))
        return &ch.power;
    return nullptr;
}

// The number that (name, index) names; nullptr for a name that names nothing.
double* boundValue(WorkingState& w, const ParamTarget& t)
{
    const auto index = static_cast<size_t>(t.index);
    // For the per-channel names the array only proves that the name is known and sets the range of
    // the index; the number itself is taken from the record below.
    const std::span<double> array = windowArray(w, t.array);
    if (array.empty())
        return nullptr;
    // The range is tested before either look-up uses the index. With 11 elements, 0 to 10 pass,
    // and -1 or 11 throws with the index and the array's name in the message.
    if (t.index < 0 || index >= array.size())
        throw std::runtime_error("slider index " + std::to_string(t.index) + " lies outside " + t.array.toStdString());
    // The record goes first: for left, center, right, amplitude and power the caller reads and
    // writes the channel's field, and the window array of the same name stays untouched.
    if (double* field = recordField(*w.allChannels.at(index), t.array))
        return field;
    return &array[index];
}

// Each slider reports through a callback that holds its own key.
std::function<void(double)> sliderCallback(MainWindow& w, const QString& key)
{
    // The key is captured by value because the caller's string ends with its loop pass, long
    // before the slider reports. The window is captured by reference and has to outlive the
    // slider.
    return [&w, key](double value) { w.guarded([&w, &key, value] { w.update_param(key, value); }); };
}

// A drag reports many values; held down, they are one user action, which ends at the release.
std::function<void(bool)> holdCallback(MainWindow& w, FloatSliderWithSpin* slider)
{
    // slider_held remembers the slider while it is held. As long as that lasts, action_ended puts
    // off its message on the tone order, and the release lets it through.
    return [&w, slider](bool held) { w.guarded([&] { w.slider_held(slider, held); }); };
}

// Each slider starts on the number it edits, as the preset's computation left it, and reports
// nothing: building the window changes no setting and computes nothing.
template <class Slider>
void addSliders(MainWindow& w, QBoxLayout* layout, const SliderTable& table)
{
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const SliderRow& row = table.rows[i];
        const QString key = row.label + table.suffix;
        // The row's position is stored as the index, and the entry is made before the value is
        // read because boundValue finds the number through it.
        const ParamTarget& target = w.param_to_index[key] = {table.name, static_cast<int>(i)};
        // All eight table names are known to windowArray, so the pointer is null only for an empty
        // array: the arrays must be filled before the pages are built.
        const double v = *boundValue(w, target);
        auto* slider = new Slider(row.label, row.minimum, row.maximum, row.step, v, sliderCallback(w, key),
                                  SliderColor(row.color));
        slider->on_hold = holdCallback(w, slider);
        layout->addWidget(slider);
        w.params[key] = v;
        w.sliders[table.tabKey][key] = slider;
        // The toner's K=0 slider shows its number but takes no input. The tab is tested too,
        // because the custom target has a row with the same label that stays enabled.
        if (table.tabKey == QLatin1String("toner") && row.label == QLatin1String("K=0"))
            slider->setEnabled(false);
    }
}

// Collects a table's sliders in row order, so that element i belongs to channel or step i, as
// set_slider_visibility expects. It finds them by the keys addSliders made and therefore has to
// run after it. A slider of another class than Slider would give a null entry.
template <class Slider>
std::vector<QPointer<Slider>> sliderList(MainWindow& w, const SliderTable& table)
{
    std::vector<QPointer<Slider>> list;
    const MainWindow::SliderTab& tab = w.sliders.at(table.tabKey);
    for (const SliderRow& row : table.rows)
        list.emplace_back(qobject_cast<Slider*>(tab.at(row.label + table.suffix).data()));
    return list;
}

// Makes an empty page, notes it with its title for the tab widget, and empties the tab's
// dictionary. It must therefore run before addSliders fills that dictionary, and once only for a
// tab that two tables share.
template <class Layout>
Layout* newPage(MainWindow& w, const QString& tabKey, std::vector<std::pair<QWidget*, QString>>& pages,
                const QString& title)
{
    auto* page = new QWidget;
    auto* layout = new Layout;
    page->setLayout(layout);
    w.sliders[tabKey] = {};
    pages.emplace_back(page, title);
    return layout;
}

}  // namespace

// Gives each tab key an empty dictionary, so a look-up by tab finds an entry even before the pages
// exist. None of the slider tables uses "starter".
OrderedMap<MainWindow::SliderTab> MainWindow::emptySliderTabs()
{
    OrderedMap<SliderTab> tabs;
    for (const char* key : {"left", "center", "right", "amplitude", "power", "toner", "custom", "gloss", "starter"})
        tabs[QLatin1String(key)] = {};
    return tabs;
}

// Builds the pages, hands them to the tab widget and fills the allSliders lists. The order of the
// newPage calls is the order of the tabs, after the Ink page, and the tool tips below rely on it.
void MainWindow::build_slider_tabs()
{
    const SliderTables t;
    std::vector<std::pair<QWidget*, QString>> pages{{ink_tab_parts->ink_tab, QStringLiteral("Ink")}};

    using H = FloatSliderWithSpinH;
    using V = FloatSliderWithSpinV;
    addSliders<H>(*this, newPage<QVBoxLayout>(*this, t.left.tabKey, pages, QStringLiteral("Left")), t.left);
    addSliders<H>(*this, newPage<QVBoxLayout>(*this, t.center.tabKey, pages, QStringLiteral("Center")), t.center);
    addSliders<H>(*this, newPage<QVBoxLayout>(*this, t.right.tabKey, pages, QStringLiteral("Right")), t.right);
    // The page is kept in a variable because both tables go on it; a second newPage for the
    // exponents would drop the amplitude sliders from the dictionary.
    QHBoxLayout* amplitudePage = newPage<QHBoxLayout>(*this, t.amplitude.tabKey, pages, QStringLiteral("Amplitude"));
    addSliders<V>(*this, amplitudePage, t.amplitude);
    addSliders<V>(*this, amplitudePage, t.power);
    addSliders<V>(*this, newPage<QHBoxLayout>(*this, t.toner.tabKey, pages, QStringLiteral("Toner")), t.toner);
    addSliders<V>(*this, newPage<QHBoxLayout>(*this, t.gloss.tabKey, pages, QStringLiteral("Gloss")), t.gloss);
    addSliders<V>(*this, newPage<QHBoxLayout>(*this, t.custom.tabKey, pages, QStringLiteral("Target")), t.custom);

    for (const auto& [page, title] : pages)
        tab_widget->addTab(page, title);
    const char* const tips[] = {
        "Define printer, ink type and the functions each ink channel should have. Changes take effect only after "
        "pressing \"Apply Channels\"",
        "Set the leftmost boundary for each ink to print. Not available for the Method \"auto\"",
        "Set the center point for each ink to print. Not available for the Method \"auto\"",
        "Set the rightmost boundary for each ink to print. Not available for the Method \"auto\"",
        "Adjust the amplitudes of individual inks. Only available if \"free design\" is selected under \"Method\" "
        "in the Settings panel",
        "Define the distribution of the toner ink. Only available if a TONER ink is defined under the Ink tab and "
        "the \"Toner\" box in the Settings panel is checked",
        "Define the distribution of the gloss optimizer. Only available if a GLOSS ink is defined under the Ink tab "
        "and the \"Gloss\" box in the Settings panel is checked",
        "Define a custom lightness curve to be targeted. Only available if \"custom\" is selected under \"Target\" "
        "in the Settings panel",
    };
    // Tips and pages match by number, so a new page needs its tip at the same place and a higher
    // count here.
    for (int i = 0; i < 8; ++i)
        tab_widget->setTabToolTip(i, QString::fromUtf8(tips[i]));
    tab_widget->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background-color: rgb(255,255,120); color: black; padding: 4px 16px; border-radius: 4px;"
        " border-style: solid; border-color: black; border-width: 1px; font-size: 13px; }"
        "QTabBar::tab:selected { background: darkslategrey; color: white; }"
        "QTabBar::tab:hover { color: black; background: lightcyan; }"));

    allSlidersLeft = sliderList<H>(*this, t.left);
    allSlidersRight = sliderList<H>(*this, t.right);
    allSlidersCenter = sliderList<H>(*this, t.center);
    allSlidersAmplitude = sliderList<V>(*this, t.amplitude);
    allSlidersPower = sliderList<V>(*this, t.power);
    allSlidersToner = sliderList<V>(*this, t.toner);
    allSlidersGloss = sliderList<V>(*this, t.gloss);
    allSlidersCustom = sliderList<V>(*this, t.custom);
    // The Ink page was taken from these parts above and now belongs to the tab widget. Another
    // call of this function would need new parts first.
    ink_tab_parts.reset();
}

// Writes a slider's value into the number it edits, then recomputes. A node is kept from meeting
// or passing its neighbour: the moved node gives way and the neighbour stays.
void MainWindow::update_param(const QString& key, double value)
{
    // The probe sees the value as reported, before a neighbour can change it.
    if (update_param_probe)
        update_param_probe(key, value);
    const ParamTarget& target = param_to_index.at(key);
    const QString& name = target.array;
    // A node that meets its neighbour is put 0.1 away from it, and the sliders follow. Where
    // the slider's box cannot show that value, the node goes to the nearest value beyond it
    // that the box shows, so that box, slider and node agree.
    const auto moveNode = [this, &value, &name, &key](double& node, double neighbour, int side) {
        // The array's name serves as tab key here, which works because the two are equal for left,
        // center and right.
        const SliderTab* tab = sliders.find(name);
        const QPointer<FloatSliderWithSpin>* slider = tab ? tab->find(key) : nullptr;
        // Without a slider the plain distance holds: a left node pushed to 45 against a center of
        // 40 becomes 39.9.
        value = slider && *slider ? showableBeside(*(*slider)->spin, neighbour, 0.1, side) : neighbour + side * 0.1;
        // The node is written before the sync, which reads the records and would otherwise put the
        // old position back on the slider.
        node = value;
        sync_sliders_from_arrays_safe();
    };
    if (name == QLatin1String("left")) {
        Kanal& ch = *allChannels.at(static_cast<size_t>(target.index));
        if (value >= ch.center)
            moveNode(ch.left, ch.center, -1);
        else
            ch.left = value;
    } else if (name == QLatin1String("center")) {
        Kanal& ch = *allChannels.at(static_cast<size_t>(target.index));
        // Touching counts as meeting. With left at 30 and right at 60, a center of 30 goes just
        // above 30, and one of 70 just below 60.
        if (value <= ch.left)
            moveNode(ch.center, ch.left, +1);
        else if (value >= ch.right)
            moveNode(ch.center, ch.right, -1);
        else
            ch.center = value;
    } else if (name == QLatin1String("right")) {
        Kanal& ch = *allChannels.at(static_cast<size_t>(target.index));
        if (value <= ch.center)
            moveNode(ch.right, ch.center, +1);
        else
            ch.right = value;
    } else if (double* number = boundValue(*this, target)) {
        *number = value;
    }
    // moveNode may have changed the value, so this stores where the node really went, not what the
    // slider reported.
    params[key] = value;
    recalculate_and_plot();
}

// Brings the sliders and params in line with the numbers they stand for, after code has changed
// those numbers directly, as moveNode and apply_channels do.
void MainWindow::sync_sliders_from_arrays_safe()
{
    for (auto& [tabKey, tab] : sliders) {
        for (auto& [key, slider] : tab) {
            // Each key in the dictionaries needs its entry in param_to_index. A slider already
            // deleted, or a name without a number, is passed over.
            const double* number = boundValue(*this, param_to_index.at(key));
            if (!number || !slider)
                continue;
            // A slider that reported this change would lead back into update_param, which itself
            // calls this function, and would recompute for each slider.
            slider->setValueSilent(*number);
            params[key] = *number;
        }
    }
}
