// The judge of the predicted tone order on states built from the shipped presets as a user
// reaches them: the ink load, target and method set, then the curves recomputed.
#include "prediction/LightnessModel.h"
#include "prediction/ToneOrder.h"

#include "Dialogs.h"
#include "Linearize.h"
#include "elementwise.h"
#include "interp.h"
#include "preset_state.h"
#include "updater.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <array>
#include <cctype>
#include <functional>
#include <memory>

using namespace prediction;

namespace {

void recompute(WorkingState& w)
{
    makeTarget(w);
    DensityBounds(w);
    BasisSeed(w);
    BasisBuild(w);
    Inkspan(w);
}

std::unique_ptr<WorkingState> shippedState(const char* preset = "default")
{
    auto w = std::make_unique<WorkingState>();
    loadShippedPreset(*w);
    if (QLatin1String(preset) != QLatin1String("default")) {
        w->presets_filename = w->presets_path = QStringLiteral(TONVERA_RESOURCES_DIR "/set/%1.set").arg(preset);
        read_preset(*w);
        recompute(*w);
    }
    return w;
}

// "auto" at an ink load and target, then (as the method box does) another method on the
// nodes and amplitudes that "auto" left.
std::function<void(WorkingState&)> autoThen(double inkload, const char* target = "linear", const char* method = "auto")
{
    return [=](WorkingState& w) {
        w.inkload = inkload;
        w.target = QString::fromLatin1(target);
        recompute(w);
        w.method = QString::fromLatin1(method);
        recompute(w);
    };
}

struct LinearizationFile : Dialogs {
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QStringLiteral(TONVERA_RESOURCES_DIR "/lin/R2880-gray8-linear.dat");
    }
};

void linearize(WorkingState& w, const char* type = "piecewise linear")
{
    LinearizationFile file;
    setDialogs(&file);
    const bool read = read_linearization(w);
    setDialogs(nullptr);
    ASSERT_TRUE(read);
    w.correction = QStringLiteral("linearize");
    w.CorrectionType = QString::fromLatin1(type);
    Linearize(w);
}

QString names(const ToneOrder::Reversal& r)
{
    QStringList out;
    for (const Kanal* ch : r.channels)
        if (ch)
            out << ch->name;
    return out.join(QLatin1Char(','));
}

struct Case {
    const char* name;
    const char* preset;
    std::function<void(WorkingState&)> setup;
    double rise;           // 0: the order holds
    int from, to;          // the reversal's levels (walking toward the black)
    const char* channels;  // the channels named, largest change first
};

// Rises to one decimal as the messages give them. Per channel map with gamma turns lighter
// where C hands over to LK at Ink Load 20, and where M hands over to C from 31 on.
const Case cases[] = {
    {"default preset", "default", [](WorkingState&) {}, 0, 0, 0, ""},
    {"auto linear, Ink Load 10", "default", autoThen(10), 0, 0, 0, ""},
    {"auto linear, Ink Load 15", "default", autoThen(15), 0, 0, 0, ""},
    {"auto linear, Ink Load 25", "default", autoThen(25), 0, 0, 0, ""},
    {"auto linear, Ink Load 30", "default", autoThen(30), 0, 0, 0, ""},
    {"auto linear, Ink Load 35", "default", autoThen(35), 1.5, 198, 203, "C,LK"},
    {"auto linear, Ink Load 40", "default", autoThen(40), 4.0, 202, 205, "C,LK"},
    {"auto gamma, Ink Load 30", "default", autoThen(30, "gamma"), 3.0, 178, 181, "C,LK"},
    {"free design after auto, Ink Load 10", "default", autoThen(10, "linear", "free design"), 13.2, 67, 123, "C,M"},
    {"free design after auto, Ink Load 15", "default", autoThen(15, "linear", "free design"), 9.0, 98, 149, "C,LK"},
    {"free design after auto, Ink Load 20", "default", autoThen(20, "linear", "free design"), 11.8, 126, 168, "C,LK"},
    {"free design after auto, Ink Load 30", "default", autoThen(30, "linear", "free design"), 20.6, 170, 194, "C,LK"},
    {"per channel map, then gamma, Ink Load 20", "default",
     [](WorkingState& w) {
         autoThen(20, "linear", "per channel map")(w);
         w.target = QStringLiteral("gamma");
         recompute(w);
     },
     2.9, 183, 187, "C,LK"},
    {"per channel map, then gamma, Ink Load 31", "default",
     [](WorkingState& w) {
         autoThen(31, "linear", "per channel map")(w);
         w.target = QStringLiteral("gamma");
         recompute(w);
     },
     2.2, 154, 157, "M,C"},
    {"negative preset", "negative", [](WorkingState&) {}, 0, 0, 0, ""},
    // Toward the black is downward in negative mode. Free design turns lighter there where
    // LLK takes weight and rises: by 1.77 L* at Ink Load 10, by 0.56 L* at Ink Load 20.
    // Checked by a separate evaluation of the model on the program's curves.
    {"negative preset, free design after auto, Ink Load 10", "negative", autoThen(10, "linear", "free design"), 1.8,
     74, 44, "LLK,K"},
    {"negative preset, free design after auto, Ink Load 20", "negative", autoThen(20, "linear", "free design"), 0.6,
     108, 86, "LLK,K"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ShippedStates : public ::testing::TestWithParam<Case> {};

TEST_P(ShippedStates, TheLargestRiseTowardTheBlack)
{
    const Case& c = GetParam();
    auto w = shippedState(c.preset);
    c.setup(*w);
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.judged) << o.problem.toStdString();
    EXPECT_FALSE(o.linearized);
    EXPECT_FALSE(o.outside);
    if (c.rise == 0) {
        EXPECT_LE(o.largestRise, kToneOrderTolerance);
        EXPECT_FALSE(o.reversal);
        return;
    }
    ASSERT_TRUE(o.reversal);
    const ToneOrder::Reversal& r = *o.reversal;
    EXPECT_NEAR(r.rise, c.rise, 0.05);
    EXPECT_EQ(r.rise, o.largestRise);
    EXPECT_EQ(r.from, c.from);
    EXPECT_EQ(r.to, c.to);
    EXPECT_EQ(r.Lfrom, o.L[r.from]);
    EXPECT_EQ(r.Lto, o.L[r.to]);
    EXPECT_NEAR(r.Lto - r.Lfrom, r.rise, 1e-12);
    EXPECT_EQ(names(r), QString::fromLatin1(c.channels));
}

INSTANTIATE_TEST_SUITE_P(ToneOrder, ShippedStates, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Ink Load 40 in "auto": C falls from 65 % to 0 within five levels while LK jumps from
// 3 % to 21 %, and the prediction rises by 4.0 L* around level 204.
TEST(ToneOrder, InkLoad40NamesTheChannelsAndTheirChange)
{
    auto w = shippedState();
    autoThen(40)(*w);
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.reversal);
    const ToneOrder::Reversal& r = *o.reversal;
    EXPECT_NEAR(w->ch_C.amount[199], 64.6, 0.05);
    EXPECT_NEAR(w->ch_C.amount[204], 3.0, 0.05);
    EXPECT_NEAR(w->ch_LK.amount[199], 3.3, 0.05);
    EXPECT_NEAR(w->ch_LK.amount[205], 21.0, 0.05);
    EXPECT_LE(r.low(), 204);
    EXPECT_GE(r.high(), 204);
    EXPECT_EQ(r.channels[0], &w->ch_C);
    EXPECT_NEAR(r.change[0], w->ch_C.amount[r.to] - w->ch_C.amount[r.from], 1e-12);
    EXPECT_LT(r.change[0], 0);
    EXPECT_EQ(r.channels[1], &w->ch_LK);
    EXPECT_GT(r.change[1], 0);
}

// Free design right after auto at the default ink load: the prediction turns lighter by
// 7.5 L* from level 128 to 152.
TEST(ToneOrder, FreeDesignAfterAutoPredictsTheIssuesLightness)
{
    auto w = shippedState();
    autoThen(20, "linear", "free design")(*w);
    const ToneOrder o = judgeToneOrder(*w);
    EXPECT_NEAR(o.L[128], 46.0, 0.05);
    EXPECT_NEAR(o.L[152], 53.5, 0.05);
}

// A custom target that itself turns lighter is the user's order: the steps where it does
// are not judged, and they end the run, so the darker tones before the bump are not held
// against the lighter ones after it.
TEST(ToneOrder, ACustomTargetThatTurnsLighterIsFollowed)
{
    auto w = shippedState();
    w->target = QStringLiteral("custom");
    w->CT[5] = 65;  // K 50 lighter than K 40 (60)
    recompute(*w);
    int turns = 0;
    for (int k = 1; k < 256; ++k)
        turns += w->L_tar[k] > w->L_tar[k - 1] ? 1 : 0;
    ASSERT_GT(turns, 10);
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.judged);
    EXPECT_FALSE(o.reversal);
    EXPECT_LE(o.largestRise, kToneOrderTolerance);
    // The prediction follows the bump, and the level after its top is still lighter than
    // the foot before it.
    int foot = 0;
    while (w->L_tar[foot + 1] < w->L_tar[foot])
        ++foot;
    int top = foot;
    while (w->L_tar[top + 1] > w->L_tar[top])
        ++top;
    EXPECT_GT(o.L[top] - o.L[foot], 5.0);
    EXPECT_GT(o.L[top + 1] - o.L[foot], 5.0);
}

// With the correction "linearize" the file holds the corrected curves: the judged
// prediction is that of the tone each level prints, amount and weights taken at
// K_new = K - ΔK, close to the plain prediction read at K_new.
TEST(ToneOrder, ALinearizedStateIsJudgedOnTheCorrectedCurves)
{
    for (const char* type : {"piecewise linear", "moving averages"}) {
        SCOPED_TRACE(type);
        auto w = shippedState();
        linearize(*w, type);
        const Curve& shift = QLatin1String(type) == QLatin1String("moving averages") ? w->Delta_K_moving
                                                                                    : w->Delta_K_piecewise;
        const Curve K_new = w->K - shift;
        ASSERT_GT(shift.abs().maxCoeff(), 1.0);
        Curve check;
        numerics::interp(numerics::view(K_new), numerics::view(w->K), numerics::view(w->ch_C.amount),
                         numerics::view(check));
        ASSERT_TRUE((check == w->ch_C.amount_corr).all());

        const ToneOrder o = judgeToneOrder(*w);
        ASSERT_TRUE(o.judged);
        EXPECT_TRUE(o.linearized);
        EXPECT_FALSE(o.reversal);
        const Curve plain = predictLightness(*w).L_all;
        Curve atShiftedTone;
        numerics::interp(numerics::view(K_new), numerics::view(w->K), numerics::view(plain),
                         numerics::view(atShiftedTone));
        EXPECT_LT((o.L - atShiftedTone).abs().maxCoeff(), 0.05);
        EXPECT_GT((o.L - plain).abs().maxCoeff(), 1.0);
    }
}

// Ink Load 40 linearized: the corrected curves move the reversal to lower levels.
TEST(ToneOrder, ALinearizedReversalIsTheCorrectedCurvesOne)
{
    auto w = shippedState();
    w->inkload = 40;
    recompute(*w);
    linearize(*w);
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.reversal);
    EXPECT_NEAR(o.reversal->rise, 3.7, 0.05);
    EXPECT_EQ(o.reversal->from, 199);
    EXPECT_EQ(o.reversal->to, 201);
    EXPECT_EQ(o.reversal->change[0], w->ch_C.amount_corr[201] - w->ch_C.amount_corr[199]);
    EXPECT_EQ(reversalText(*w, o),
              "Predicted tone reversal: toward the black the predicted print turns lighter again by 3.7 L* between "
              "input levels 199 and 201 (K 78.0 % to 78.8 %) of the linearized curves; the curves of C and LK change "
              "most there.");
}

// L_pap 15 leaves LK alone. With the black point at 5.4, just below LK's floor (L* 5.43),
// its curve falls at the last level, where the target passes that floor, but the
// prediction rises there by far less than the tolerance; what the judge finds is the model
// leaving the physical range: the inks lighter than such a paper carry weight and lift the
// prediction above it.
TEST(ToneOrder, PaperAt15LeavesThePhysicalRange)
{
    auto w = shippedState();
    w->L_pap = 15;
    w->L_min = 5.4;
    recompute(*w);
    for (const Kanal* ch : w->gcs) {
        if (ch != &w->ch_LK) {
            EXPECT_EQ(ch->amount.maxCoeff(), 0) << ch->name.toStdString();
        }
    }
    EXPECT_GT(w->ch_LK.amount[254], w->ch_LK.amount[255] + 20);
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.judged);
    EXPECT_GT(o.L[255], o.L[254]);
    EXPECT_LT(o.L[255] - o.L[253], kToneOrderTolerance);

    ASSERT_TRUE(o.outside);
    EXPECT_TRUE(o.outside->lighterThanPaper);
    EXPECT_EQ(o.outside->level, 161);
    EXPECT_NEAR(o.outside->L, 16.2, 0.05);
    EXPECT_EQ(o.outside->bound, 15.5);
    ASSERT_TRUE(o.reversal);
    EXPECT_EQ(o.reversal->from, 0);
    EXPECT_EQ(o.reversal->to, 161);
    EXPECT_EQ(names(*o.reversal), "LK");
}

// The manual toner switched on with its control points (K 0, 10, ..., 100), as the Toner
// tab sets them; LLK is the default preset's toner.
void tonerOn(WorkingState& w, const std::array<double, 11>& points)
{
    w.Toner = 1;
    w.tonerdefined = true;
    for (int i = 0; i < 11; ++i)
        w.YS[i] = points[static_cast<std::size_t>(i)];
    recompute(w);
}

// A toner of a fitted floor below L* 0 takes a "PK & MK" prediction below 0 at the black
// while every tone stays darker than the one before: out of range, and nothing else.
TEST(ToneOrder, ATonerFloorBelowZeroLeavesTheRangeWithoutAReversal)
{
    auto w = shippedState();
    w->inkType = QStringLiteral("PK & MK");
    w->tonerChannel->Linf = -20;
    tonerOn(*w, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50});
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.judged) << o.problem.toStdString();
    EXPECT_FALSE(o.reversal);
    EXPECT_LT(o.largestRise, 0.01);
    ASSERT_TRUE(o.outside);
    EXPECT_EQ(o.outside->level, 255);
    EXPECT_NEAR(o.outside->L, -2.13, 0.005);
    EXPECT_EQ(o.outside->bound, 0);
    EXPECT_FALSE(o.outside->lighterThanPaper);
    EXPECT_EQ(reversalText(*w, o), "");
    EXPECT_EQ(headerNote(o), "lightness prediction out of range (L* -2.1 at input level 255)");
}

// The light LLK as toner, raised to 50 % at K 90 alone: the model mixes its light floor
// into the dark tones, and the prediction turns lighter by 7.6 L* toward the black where
// the toner rises. The toner's curve is what changes most there.
TEST(ToneOrder, AChangingTonerIsNamedAmongTheChannelsThatChangeMost)
{
    auto w = shippedState();
    tonerOn(*w, {0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0});
    ASSERT_EQ(w->tonerChannel, &w->ch_LLK);
    ASSERT_FALSE(w->ch_LLK.gray);  // a toner only, not among the gray channels
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.reversal);
    const ToneOrder::Reversal& r = *o.reversal;
    EXPECT_NEAR(r.rise, 7.6, 0.05);
    EXPECT_EQ(r.from, 204);
    EXPECT_EQ(r.to, 231);
    EXPECT_EQ(names(r), "LLK,LK");
    EXPECT_EQ(r.change[0], w->ch_LLK.amount[231] - w->ch_LLK.amount[204]);
    EXPECT_GT(r.change[0], 50);
    EXPECT_EQ(r.change[1], w->ch_LK.amount[231] - w->ch_LK.amount[204]);
    EXPECT_TRUE(reversalText(*w, o).endsWith("; the curves of LLK and LK change most there."))
        << reversalText(*w, o).toStdString();
}

// Linearized, the file holds the toner resampled at K_new like the gray inks: the judged
// prediction is the plain one read at the tone each level prints, and the reversal moves
// with it (the toner taken as it was, unresampled, would give 8.7 L* between 204 and 231).
TEST(ToneOrder, ALinearizedTonerIsJudgedAtTheToneItPrints)
{
    auto w = shippedState();
    tonerOn(*w, {0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0});
    const Curve plain = judgeToneOrder(*w).L;
    linearize(*w);
    ASSERT_FALSE((w->ch_LLK.amount_corr == w->ch_LLK.amount).all());
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.linearized);
    ASSERT_TRUE(o.reversal);
    EXPECT_NEAR(o.reversal->rise, 7.5, 0.05);
    EXPECT_EQ(o.reversal->from, 200);
    EXPECT_EQ(o.reversal->to, 230);
    EXPECT_EQ(names(*o.reversal), "LLK,LK");
    EXPECT_EQ(o.reversal->change[0], w->ch_LLK.amount_corr[230] - w->ch_LLK.amount_corr[200]);

    const Curve K_new = w->K - w->Delta_K_piecewise;
    Curve atShiftedTone;
    numerics::interp(numerics::view(K_new), numerics::view(w->K), numerics::view(plain),
                     numerics::view(atShiftedTone));
    EXPECT_LT((o.L - atShiftedTone).abs().maxCoeff(), 0.05);
}

TEST(ToneOrder, TheTextsAreLocaleIndependent)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        auto w = shippedState();
        autoThen(40)(*w);
        const ToneOrder o = judgeToneOrder(*w);
        EXPECT_EQ(reversalText(*w, o),
                  "Predicted tone reversal: toward the black the predicted print turns lighter again by 4.0 L* between "
                  "input levels 202 and 205 (K 79.2 % to 80.4 %); the curves of C and LK change most there.");
        EXPECT_EQ(headerNote(o), "predicted tone reversal of 4.0 L* between input levels 202 and 205");
        EXPECT_EQ(orderHoldsText(*w, o), "");
        EXPECT_EQ(outOfRangeText(*w, o), "");
    }
    {
        // A prediction lighter than the paper, with the ink type and method named.
        auto w = shippedState();
        w->inkType = QStringLiteral("PK & MK");
        w->L_pap = 30;
        recompute(*w);
        w->method = QStringLiteral("global pigment map");
        recompute(*w);
        const ToneOrder o = judgeToneOrder(*w);
        EXPECT_EQ(outOfRangeText(*w, o),
                  "Prediction out of range: the lightness prediction for ink type \"PK & MK\" with the method "
                  "\"global pigment map\" gives L* 38.5 at input level 47 (K 18.4 %), lighter than the paper (L* 30.0) "
                  "by more than 0.5: it cannot vouch for these curves.");
        EXPECT_EQ(headerNote(o), "predicted tone reversal of 8.5 L* between input levels 0 and 47; lightness "
                                 "prediction out of range (L* 38.5 at input level 47)");
    }
    {
        // A toner whose calibrated floor lies below 0 takes the prediction below 0.
        auto w = shippedState();
        w->inkType = QStringLiteral("PK & MK");
        w->tonerChannel->Linf = -20;
        w->Toner = 1;
        w->tonerdefined = true;
        w->YS.setConstant(60);
        recompute(*w);
        const ToneOrder o = judgeToneOrder(*w);
        ASSERT_TRUE(o.outside);
        EXPECT_FALSE(o.outside->lighterThanPaper);
        EXPECT_EQ(o.outside->bound, 0);
        EXPECT_EQ(outOfRangeText(*w, o),
                  "Prediction out of range: the lightness prediction for ink type \"PK & MK\" with the method \"auto\" "
                  "gives L* -3.0 at input level 255 (K 100.0 %), darker than L* 0: it cannot vouch for these curves.");
    }
    {
        // Negative mode: level 0, where no channel has weight, is not judged and is said so.
        auto w = shippedState("negative");
        autoThen(10, "linear", "free design")(*w);
        const ToneOrder o = judgeToneOrder(*w);
        EXPECT_EQ(o.undefinedLevels, 1);
        EXPECT_EQ(o.firstUndefined, 0);
        EXPECT_EQ(o.lastUndefined, 0);
        EXPECT_EQ(reversalText(*w, o),
                  "Predicted tone reversal: toward the black the predicted print turns lighter again by 1.8 L* between "
                  "input levels 44 and 74 (K 17.3 % to 29.0 %); the curves of LLK and K change most there.");
        // The level left unjudged lies outside the reversal: not worth a word there.
        EXPECT_EQ(outOfRangeText(*w, o), "");
    }
    {
        auto w = shippedState();
        const ToneOrder o = judgeToneOrder(*w);
        EXPECT_EQ(orderHoldsText(*w, o), "Predicted tone order holds again: toward the black the predicted print no "
                                         "longer turns lighter by more than 0.5 L*.");
        EXPECT_EQ(reversalText(*w, o), "");
        EXPECT_EQ(headerNote(o), "");
    }
    QLocale::setDefault(before);
}

// A size is never shown as the tolerance it exceeds: below 1 L* it is given in hundredths,
// rounded up. The shipped preset at L_min 9 and Ink Load 33 rises by 0.548 L*.
TEST(ToneOrder, ASizeBeyondTheToleranceNeverReadsAsIt)
{
    const struct {
        double rise;
        const char* text;
    } sizes[] = {
        {0.548046, "0.55"}, {0.55, "0.55"}, {0.501, "0.51"}, {0.5000001, "0.51"}, {0.999, "1.00"},
        {1.0, "1.0"},       {1.04, "1.0"},  {4.375, "4.4"},  {34.154, "34.2"},
        // up, not to the nearest; and a rise a hair beyond still reads a hundredth beyond
        {0.543, "0.55"},    {0.5000000001, "0.51"},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(riseText(s.rise), s.text) << s.rise;

    auto w = shippedState();
    w->L_min = 9;
    autoThen(33)(*w);
    const ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.reversal);
    EXPECT_NEAR(o.reversal->rise, 0.548, 0.0005);
    EXPECT_TRUE(reversalText(*w, o).startsWith("Predicted tone reversal: toward the black the predicted print turns "
                                               "lighter again by 0.55 L* between input levels 202 and 207"))
        << reversalText(*w, o).toStdString();
    EXPECT_EQ(headerNote(o), "predicted tone reversal of 0.55 L* between input levels 202 and 207");
}

// An L* out of range reads beyond its bound: to one decimal where that does, else to the
// hundredth away from the bound.
TEST(ToneOrder, AnOutOfRangeLightnessReadsBeyondItsBound)
{
    auto w = shippedState();  // L_pap 96.4: lighter than 96.9 is out of range
    const struct {
        double L;
        bool lighter;
        const char* shown;
    } cases[] = {
        {96.93, true, "96.93"}, {96.9001, true, "96.91"}, {96.96, true, "97.0"}, {120.04, true, "120.0"},
        {-0.03, false, "-0.03"}, {-0.001, false, "-0.01"}, {-3.3, false, "-3.3"},
        // away from the bound, not to the nearest; a hair beyond still reads a hundredth beyond
        {96.934, true, "96.94"}, {96.9000000001, true, "96.91"}, {-0.031, false, "-0.04"},
        {-0.0000000001, false, "-0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L);
        ToneOrder o;
        o.judged = true;
        o.outside = ToneOrder::OutOfRange{100, c.L, c.lighter ? 96.9 : 0.0, c.lighter};
        EXPECT_TRUE(outOfRangeText(*w, o).contains(QStringLiteral("gives L* %1 at input level 100").arg(c.shown)))
            << outOfRangeText(*w, o).toStdString();
        EXPECT_EQ(headerNote(o), QStringLiteral("lightness prediction out of range (L* %1 at input level 100)").arg(c.shown));
    }
}

// In a negative a level where no gray ink has weight prints the film's black, the mean of
// the inks' Lmin_N (K 15.857, LK 15.341, LLK 15.458 in the shipped negative calibration),
// and stays unjudged: inside the curve that black would read as a reversal of some 30 L*
// against the next level toward the black. The note on such levels says what they are.
TEST(ToneOrder, ANegativesLevelsWithoutInkAreTheFilmsBlackAndUnjudged)
{
    auto w = shippedState("negative");
    const double black = (15.85708267016324 + 15.340754218646996 + 15.457902382735458) / 3;
    w->I.col(100).setZero();
    ToneOrder o = judgeToneOrder(*w);
    ASSERT_TRUE(o.judged);
    EXPECT_NEAR(o.L[0], black, 1e-9);
    EXPECT_EQ(o.L[100], o.L[0]);
    EXPECT_GT(o.L[99] - o.L[100], 25);
    EXPECT_FALSE(o.reversal);
    EXPECT_FALSE(o.outside);
    EXPECT_EQ(o.undefinedLevels, 2);
    EXPECT_EQ(o.firstUndefined, 0);
    EXPECT_EQ(o.lastUndefined, 100);
    EXPECT_EQ(orderHoldsText(*w, o),
              "Predicted tone order holds again: toward the black the predicted print no longer turns lighter by more "
              "than 0.5 L*. No ink has weight at 2 input levels between 0 and 100, where the prediction is the film's "
              "black; there the order is not judged.");

    // A level where the prediction is not a number besides them.
    w->gcs.front()->amount[150] = std::nan("");
    o = judgeToneOrder(*w);
    ASSERT_TRUE(o.judged);
    EXPECT_EQ(o.undefinedLevels, 3);
    EXPECT_TRUE(o.notANumber);
    EXPECT_EQ(orderHoldsText(*w, o),
              "Predicted tone order holds again: toward the black the predicted print no longer turns lighter by more "
              "than 0.5 L*. At 3 input levels between 0 and 150 no ink has weight or the prediction is not a number; "
              "there the order is not judged.");

    // On paper only a level that is not a number goes unjudged, and the note says so.
    w = shippedState();
    w->gcs.front()->amount[150] = std::nan("");
    w->gcs.front()->amount[160] = std::nan("");
    o = judgeToneOrder(*w);
    ASSERT_TRUE(o.judged);
    EXPECT_EQ(o.undefinedLevels, 2);
    EXPECT_EQ(orderHoldsText(*w, o),
              "Predicted tone order holds again: toward the black the predicted print no longer turns lighter by more "
              "than 0.5 L*. The prediction is undefined at 2 input levels between 150 and 160, where it is not a "
              "number; there the order is not judged.");
}

// Where the model cannot run, or the file holds no tone curves, nothing is judged and the
// reason is given.
TEST(ToneOrder, NotJudgedWhereTheModelCannotRun)
{
    auto w = shippedState();
    for (Kanal* ch : w->gcs)
        ch->black = false;
    ToneOrder o = judgeToneOrder(*w);
    EXPECT_FALSE(o.judged);
    EXPECT_TRUE(o.problem.contains("black role")) << o.problem.toStdString();
    EXPECT_FALSE(o.reversal);

    w = shippedState();
    autoThen(40)(*w);
    w->GO_flag = 1;
    o = judgeToneOrder(*w);
    EXPECT_FALSE(o.judged);
    EXPECT_FALSE(o.reversal);
    EXPECT_EQ(o.problem, "The gloss-optimizer quad holds no tone curves.");
}

} // namespace
