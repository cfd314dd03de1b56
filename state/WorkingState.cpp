/*
 * Builds the start state of the main window: twelve channel records, the printer lists and the
 * values the sliders begin with. The constructor's order matters, since the printer lists copy the
 * names that the first step gives the records. The channel lists, role pointers and slider table
 * point into this same object, so an edit through them changes the members themselves. Afterwards
 * records can be looked up by name and the method list switched with the developer flag.
 */
#include "WorkingState.h"

#include <stdexcept>

namespace {

ControlPoints tenSteps()
{
    // Eleven points for ten steps: 0, 10, ..., 100, both ends included.
    ControlPoints c;
    for (int i = 0; i < 11; ++i)
        c[i] = 10.0 * i;
    return c;
}

// 90 - 0.7 x, element by element, as the start of the custom target and the starter.
ControlPoints targetStart(const ControlPoints& x)
{
    ControlPoints c;
    // Falls from 90 at x = 0 to 20 at x = 100.
    for (int i = 0; i < 11; ++i)
        c[i] = 90 - 0.7 * x[i];
    return c;
}

}  // namespace

WorkingState::WorkingState(int developer_)
    : developer(developer_)
{
    makeChannelRecords();
    makePrinterTable();
    setStartValues();
}

// Replaces the method list but leaves `method`, the current choice, as it is. A flag other than 1
// gives the list without "global pigment map".
void WorkingState::setDeveloper(int flag)
{
    developer = flag;
    if (developer == 1)
        methods = {"auto", "per channel map", "global pigment map", "free design"};
    else
        methods = {"auto", "per channel map", "free design"};
}

void WorkingState::appendMessage(const QString& html) { pendingMessages.append(html); }

// Compares whole names, case included, so "K" does not find "LK" or "MK".
Kanal* WorkingState::channel(const QString& name)
{
    for (Kanal* ch : allChannels)
        if (ch->name == name)
            return ch;
    return nullptr;
}

// Throws on an unknown name, where channel() gives nullptr. The reference points into PlotColors
// and holds only while that list is unchanged.
const RGB& WorkingState::plotColor(const QString& name) const
{
    for (const auto& [key, rgb] : PlotColors)
        if (key == name)
            return rgb;
    throw std::runtime_error("No plot colour for channel " + name.toStdString());
}

void WorkingState::makeChannelRecords()
{
    N = 12;
    // K[255] must be exactly 100: the toner tail and the crossing search rely on it.
    for (int i = 0; i < 256; ++i)
        K[i] = i * (100.0 / 255.0);
    K[255] = 100.0;

    PlotColors = {
        {"K", {0, 0, 0}},        {"C", {0.35, 0.6, 0.95}}, {"M", {0.7, 0.1, 0.5}},
        {"Y", {0.8, 0.8, 0}},    {"LC", {0.4, 0.8, 0.9}},  {"LM", {1, 0.5, 1}},
        {"LK", {0.39, 0.39, 0.39}}, {"LLK", {0.63, 0.63, 0.63}}, {"OR", {0.8, 0.53, 0}},
        {"GR", {0, 0.59, 0}},    {"V", {0.54, 0, 1}},      {"MK", {0, 0.43, 0}},
    };

    // These records, PlotColors, concs and grays share one index, so a new order must be made in
    // all four: i = 4 gives ch_LC the name "LC", conc 0.15 and the gray role.
    Kanal* records[12] = {&ch_K, &ch_C, &ch_M, &ch_Y, &ch_LC, &ch_LM,
                          &ch_LK, &ch_LLK, &ch_OR, &ch_GR, &ch_V, &ch_MK};
    Blackname = QStringLiteral("K");
    const double concs[12] = {1, 0.5, 0.3, 1, 0.15, 0.09, 1, 1, 0.5, 0.5, 0.5, 1};
    const bool grays[12] = {false, true, true, false, true, true, true, false, false, false, false, false};
    for (int i = 0; i < 12; ++i) {
        records[i]->name = PlotColors[i].first;
        records[i]->index = i;
        records[i]->color = PlotColors[i].second;
        records[i]->conc = concs[i];
        records[i]->gray = grays[i];
    }
    // Each role is held in the record and again in a flag of the state, toner and gloss also in a
    // pointer; these must name the same ink. LK starts as both gray and black.
    ch_LLK.toner = true;
    LLK_toner = true;
    tonerChannel = &ch_LLK;
    ch_Y.gloss = true;
    Y_gloss = true;
    glossChannel = &ch_Y;
    ch_LK.black = true;
    LK_black = true;
}

void WorkingState::makePrinterTable()
{
    // Each model stands in exactly one of the four groups below, so a new one needs an entry here
    // and in its group.
    printerModels = {"1400", "1430", "3800", "3880", "4800", "4880", "4900", "7800", "7880", "7890",
                     "7900", "9800", "9880", "9890", "9900", "11880", "P600", "P700", "P800", "P900",
                     "P5000", "P6000", "P7000", "P8000", "P9000", "R2400", "R2880", "R3000"};
    printerGroup6 = {"1400", "1430"};
    printerGroup8 = {"3800", "3880", "4800", "4880", "7800", "7880", "7890", "9800", "9880", "9890",
                     "11880", "P600", "P800", "P5000", "P6000", "P8000", "R2400", "R2880", "R3000"};
    printerGroup10 = {"4900", "7900", "9900", "P7000", "P9000"};
    printerGroup10b = {"P700", "P900"};

    // Same order as in makeChannelRecords, so allChannels[i]->index is i.
    allChannels = {&ch_K, &ch_C, &ch_M, &ch_Y, &ch_LC, &ch_LM,
                   &ch_LK, &ch_LLK, &ch_OR, &ch_GR, &ch_V, &ch_MK};
    allChannelNames.clear();
    for (const Kanal* ch : allChannels)
        allChannelNames.append(ch->name);
    gcs.clear();
    gcs.reserve(12);  // refilled on every recomputation: never reallocates
    channelsGroup6 = {&ch_K, &ch_C, &ch_M, &ch_Y, &ch_LC, &ch_LM};
    channelsGroup8 = {&ch_K, &ch_C, &ch_M, &ch_Y, &ch_LC, &ch_LM, &ch_LK, &ch_LLK};
    channelsGroup10 = {&ch_K, &ch_C, &ch_M, &ch_Y, &ch_LC, &ch_LM, &ch_LK, &ch_LLK, &ch_OR, &ch_GR};
    // The first eight as in channelsGroup8, then V and MK where channelsGroup10 has OR and GR.
    channelsGroup10b = {&ch_K, &ch_C, &ch_M, &ch_Y, &ch_LC, &ch_LM, &ch_LK, &ch_LLK, &ch_V, &ch_MK};
    printerChannels.clear();
    printerChannels.reserve(12);
}

void WorkingState::setStartValues()
{
    calibration_filename.clear();
    calibration_filename_remember.clear();
    presets_filename.clear();

    CS = tenSteps();
    CT = targetStart(CS);
    CT_ref = CT;
    X_Starter = tenSteps();
    Y_Starter = targetStart(X_Starter);

    left.setZero();
    center.setZero();
    right.setZero();
    amplitude.setZero();
    power = 2.5 * PerChannel::Ones();
    // The _ref members are copies of the values: later edits of the nodes do not reach them.
    left_ref = left;
    center_ref = center;
    right_ref = right;
    amplitude_ref = amplitude;
    power_ref = power;

    KS = tenSteps();
    YS.setZero();
    YS_ref = YS;

    GOInks = {"K", "C", "M", "Y", "LC", "LM", "LK", "LLK"};
    printerName = QStringLiteral("R2880");
    printerCal = QStringLiteral("R2880");

    setDeveloper(developer);
    targets = {"linear", "gamma", "custom"};
    corrections = {"none", "linearization"};
    correctiontypes = {"piecewise linear", "6th order poly fit", "moving averages"};
    inkTypes = {"PK", "MK", "PK & MK"};

    paperTypes = {"matte", "glossy"};
    patchnumbers = {"21", "51"};
    // These members have no initializer in the class, and a fixed-size Eigen array starts with
    // undefined contents.
    for (Curve* c : {&ink_amount_corr_K, &ink_amount_corr_C, &ink_amount_corr_M, &ink_amount_corr_Y,
                     &ink_amount_corr_LC, &ink_amount_corr_LM, &ink_amount_corr_LK, &ink_amount_corr_LLK,
                     &ink_amount_corr_OR, &ink_amount_corr_GR, &ink_amount_corr_V, &ink_amount_corr_MK,
                     &ink_amount_corr_toner, &ink_amount_corr_gloss})
        c->setZero();

    // Views, not copies: writing through a span changes the member. A member-by-member copy of the
    // state would still edit the original's arrays, and the class forbids copying.
    auto span = [](auto& a) { return std::span<double>(a.data(), static_cast<size_t>(a.size())); };
    tab_arrays = {
        {"left", span(left), {}},
        {"center", span(center), {}},
        {"right", span(right), {}},
        {"amplitude", span(amplitude), span(power)},
        {"toner", span(YS), {}},
        {"gloss", std::span<double>(gloss), {}},
        {"custom", span(CT), {}},
        {"starter", span(Y_Starter), {}},
    };
}
