#include "Linearize.h"
#include "updater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A linear positive target from 100 to 0 (L_tar = 100 - K), 21 patches at 0, 5, ..., 100,
// whose measured lightness is the target at the tone K_sample + shift(K_sample): every
// patch's tone shift is then shift(K_sample) by construction.
std::unique_ptr<WorkingState> measured(const std::function<double(double)>& shift,
                                       const char* type = "piecewise linear", int patches = 21)
{
    auto w = std::make_unique<WorkingState>();
    w->mode = QStringLiteral("positive");
    w->target = QStringLiteral("linear");
    w->L_pap = 100;
    w->L_min = 0;
    makeTarget(*w);
    w->CorrectionType = QString::fromLatin1(type);
    w->No_samples = patches;
    for (int i = 0; i < patches; ++i) {
        const double k = 100.0 * i / (patches - 1);
        w->K_sample.push_back(k);
        w->Lab_L.push_back(100 - (k + shift(k)));
    }
    w->Lab_L.front() = 100;
    w->Lab_L.back() = 0;
    // one gray channel with the ramp amount = 7 + K / 2
    w->gcs = {&w->ch_LC};
    w->ch_LC.setAmount(7 + w->K / 2);
    return w;
}

const auto constant2 = [](double) { return 2.0; };

TEST(Linearize, PiecewiseLinearShiftByHand)
{
    auto w = measured(constant2);
    Linearize(*w);
    ASSERT_EQ(w->K_target.size(), 21u);
    EXPECT_EQ(w->K_target[0], 0);
    EXPECT_EQ(w->K_target[20], 0);
    EXPECT_EQ(w->Delta_KN[0], 0);
    EXPECT_EQ(w->Delta_KN[20], 0);
    for (int i = 1; i < 20; ++i) {
        EXPECT_NEAR(w->K_target[i], 5.0 * i + 2, 1e-9) << i;
        EXPECT_NEAR(w->Delta_KN[i], 2, 1e-9) << i;
        EXPECT_NEAR(w->L_tar_discrete[i], 100 - 5.0 * i, 1e-12) << i;
    }
    for (int i = 0; i < 21; ++i)
        EXPECT_NEAR(w->KN[i], 5.0 * i, 1e-12);
    for (int i = 0; i < 256; ++i) {
        const double k = w->K[i];
        const double shift = k < 5 ? 2 * k / 5 : k > 95 ? 2 * (100 - k) / 5 : 2;
        EXPECT_NEAR(w->Delta_K_piecewise[i], shift, 1e-9) << i;
        // the slope of 100 - K per percent is -1, so the lightness change equals the shift
        EXPECT_NEAR(w->Delta_L[i], shift, 1e-9) << i;
        EXPECT_NEAR(w->ch_LC.amount_corr[i], 7 + (k - shift) / 2, 1e-9) << i;
    }
    EXPECT_EQ(w->Delta_K_piecewise[0], 0);
    EXPECT_EQ(w->Delta_K_piecewise[255], 0);
}

TEST(Linearize, PolynomialShiftRecoversAQuadratic)
{
    // the shift K (100 - K) / 1000 is zero at both ends, so the end line takes nothing off
    auto w = measured([](double k) { return k * (100 - k) / 1000; }, "6th order poly fit");
    Linearize(*w);
    EXPECT_EQ(w->Delta_K_poly[0], 0);
    EXPECT_NEAR(w->Delta_K_poly[255], 0, 1e-12);
    for (int i = 0; i < 256; ++i) {
        const double k = w->K[i];
        EXPECT_NEAR(w->Delta_K_poly[i], k * (100 - k) / 1000, 1e-8) << i;
        EXPECT_NEAR(w->ch_LC.amount_corr[i], 7 + (k - w->Delta_K_poly[i]) / 2, 1e-9) << i;
    }
}

TEST(Linearize, PolynomialLessItsEndLine)
{
    // inner shifts 1 + K/100 next to the end patches' 0: the fitted curve is far from 0 at
    // both ends of the axis, and taking off the line through its end values brings it there
    auto w = measured([](double k) { return 1 + k / 100; }, "6th order poly fit");
    Linearize(*w);
    EXPECT_GT(w->Delta_K_poly.maxCoeff(), 1);
    EXPECT_EQ(w->Delta_K_poly[0], 0);
    EXPECT_NEAR(w->Delta_K_poly[255], 0, 1e-12);
}

TEST(Linearize, MovingAverageOfThePiecewiseShift)
{
    auto w = measured(constant2, "moving averages");
    w->SmoothingSpan = 25;
    Linearize(*w);
    EXPECT_TRUE((w->Delta_K_moving == smooth_hk(w->Delta_K_piecewise, 25)).all());
    EXPECT_NEAR(w->Delta_K_moving[128], 2, 1e-12);  // window 116..140 lies where the shift is 2
    EXPECT_EQ(w->Delta_K_moving[0], 0);
    EXPECT_NEAR(w->ch_LC.amount_corr[128], 7 + (w->K[128] - 2) / 2, 1e-9);

    w->SmoothingSpan = 1;
    Linearize(*w);
    EXPECT_TRUE((w->Delta_K_moving == w->Delta_K_piecewise).all());
}

TEST(Linearize, UnknownCorrectionTypeKeepsTheAmount)
{
    auto w = measured(constant2, "spline");
    Linearize(*w);
    EXPECT_TRUE((w->Delta_L == 0).all());
    EXPECT_TRUE((w->ch_LC.amount_corr == w->ch_LC.amount).all());
    EXPECT_NEAR(w->Delta_K_piecewise[128], 2, 1e-9);  // still computed for the plots
}

TEST(Linearize, CorrectedCurveHoldsTheEndAmounts)
{
    // patch 1 (tone 5) reaches the target only at 50 and patch 19 (tone 95) at 50 too: the
    // shifts move the first tones below 0 and the last ones above 100
    auto w = measured([](double) { return 0.0; });
    w->Lab_L[1] = 50;
    w->Lab_L[19] = 50;
    Linearize(*w);
    EXPECT_NEAR(w->Delta_KN[1], 45, 1e-9);
    EXPECT_NEAR(w->Delta_KN[19], -45, 1e-9);
    EXPECT_EQ(w->ch_LC.amount_corr[3], 7);               // K_new = 1.18 - 10.6 < 0
    EXPECT_EQ(w->ch_LC.amount_corr[252], 7 + 100.0 / 2);  // K_new > 100
}

TEST(Linearize, SlopeIsTakenOnTheSideTheShiftMovesTo)
{
    auto w = measured([](double k) { return k < 50 ? 3.0 : -3.0; });
    w->target = QStringLiteral("gamma");
    w->Gamma = 2.2;
    makeTarget(*w);
    Linearize(*w);
    const Curve& L = w->L_tar;
    for (int i = 1; i < 255; ++i) {
        const double d = w->Delta_K_piecewise[i];
        const double slope = d > 0 ? (L[i + 1] - L[i]) * 2.55 : (L[i] - L[i - 1]) * 2.55;
        EXPECT_EQ(w->Delta_L[i], -slope * d) << i;
    }
}

TEST(Linearize, LighterPatchThanPaperShiftsTowardsToneZero)
{
    auto w = measured(constant2);
    w->Lab_L[1] = 101;  // lighter than the paper end of the target
    Linearize(*w);
    EXPECT_EQ(w->K_target[1], 0);
    EXPECT_EQ(w->Delta_KN[1], -5);
}

TEST(Linearize, TonerCurveOnlyUnderTheTonerCondition)
{
    struct Case {
        int Toner, Autotoner;
        bool tonerdefined, written;
    };
    for (const Case c : {Case{1, 0, true, true}, Case{0, 1, true, true}, Case{1, 0, false, false},
                         Case{0, 0, true, false}}) {
        auto w = measured(constant2);
        w->Toner = c.Toner;
        w->Autotoner = c.Autotoner;
        w->tonerdefined = c.tonerdefined;
        w->tonerChannel->setAmount(w->K);
        w->tonerChannel->amount_corr.setConstant(-1);
        w->glossChannel->amount_corr.setConstant(-1);
        Linearize(*w);
        EXPECT_EQ(w->tonerChannel->amount_corr[128] != -1, c.written) << c.Toner << c.Autotoner;
        EXPECT_EQ(w->glossChannel->amount_corr[128], -1);
        if (c.written) {
            EXPECT_NEAR(w->tonerChannel->amount_corr[128], w->K[128] - 2, 1e-9);
        }
    }
}

TEST(Linearize, ChannelWithoutCurveCountsAsZeros)
{
    auto w = measured(constant2);
    w->ch_LC.clearAmount();
    Linearize(*w);
    EXPECT_TRUE((w->ch_LC.amount_corr == 0).all());
}

class BlackAndWhite : public testing::TestWithParam<const char*> {};

TEST_P(BlackAndWhite, TargetFromMeasuredEndsThenSettingsBack)
{
    for (const char* target : {"linear", "gamma"}) {
        auto w = measured(constant2);
        w->mode = QString::fromLatin1(GetParam());
        w->target = QString::fromLatin1(target);
        w->L_pap = 96;
        w->L_min = 8;
        makeTarget(*w);
        const Curve userTarget = w->L_tar;
        const ControlPoints userCT = w->CT;
        w->Lab_L.front() = 93;
        w->Lab_L.back() = 4;
        w->BW = 1;
        Linearize(*w);
        const auto lt = w->linearization_target();
        ASSERT_EQ(lt.size(), 256u);
        EXPECT_DOUBLE_EQ(lt[0], 93) << target;
        EXPECT_DOUBLE_EQ(lt[255], 4) << target;
        EXPECT_EQ(w->L_pap, 96);
        EXPECT_EQ(w->L_min, 8);
        EXPECT_TRUE((w->L_tar == userTarget).all());
        EXPECT_TRUE((w->CT == userCT).all());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BlackAndWhite, testing::Values("positive", "negative"));

TEST(Linearize, FailedBlackAndWhiteRunRestoresThePoints)
{
    auto w = measured(constant2);
    w->BW = 1;
    w->target = QStringLiteral("custom");
    w->CT[4] = std::nan("");  // makeTarget fails with the measured points set
    EXPECT_THROW(Linearize(*w), std::runtime_error);
    EXPECT_EQ(w->L_pap, 100);
    EXPECT_EQ(w->L_min, 0);
}

TEST(Linearize, WithoutBlackAndWhiteTheTargetIsL_tarItself)
{
    auto w = measured(constant2);
    EXPECT_TRUE(w->linearization_target().empty());
    w->L_tar[7] = 55;  // not what makeTarget gives: it must not run
    Linearize(*w);
    ASSERT_EQ(w->linearization_target().size(), 256u);
    EXPECT_EQ(w->linearization_target().data(), w->L_tar.data());
    EXPECT_EQ(w->linearization_target()[7], 55);
    w->L_tar[0] = 90;  // an in-place clamp reaches it
    EXPECT_EQ(w->linearization_target()[0], 90);

    // a new target leaves the one of the run
    w->Gamma = 2;
    w->target = QStringLiteral("gamma");
    makeTarget(*w);
    EXPECT_EQ(w->linearization_target()[0], 90);
    EXPECT_EQ(w->linearization_target()[7], 55);
    EXPECT_NE(w->linearization_target().data(), w->L_tar.data());
}

TEST(Linearize, InconsistentDataFailBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(WorkingState&)> spoil;
    };
    for (const Case& c : {Case{"more patches than lightness values", [](WorkingState& w) { w.No_samples = 22; }},
                          Case{"fewer tone values", [](WorkingState& w) { w.K_sample.resize(20); }},
                          Case{"a single patch", [](WorkingState& w) { w.No_samples = 1; }},
                          Case{"no patch", [](WorkingState& w) { w.No_samples = 0; }},
                          Case{"a span that does not fit", [](WorkingState& w) { w.SmoothingSpan = 300; }}}) {
        auto w = measured(constant2);
        w->BW = 1;
        c.spoil(*w);
        EXPECT_THROW(Linearize(*w), std::runtime_error) << c.what;
        EXPECT_TRUE(w->K_target.empty()) << c.what;
        EXPECT_TRUE(w->linearization_target().empty()) << c.what;
        EXPECT_EQ(w->L_pap, 100) << c.what;
    }
}

TEST(Linearize, TooFewPatchesForThePolynomial)
{
    auto w = measured(constant2, "6th order poly fit", 6);
    try {
        Linearize(*w);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"6th order poly fit\""), std::string::npos) << e.what();
    }
    EXPECT_TRUE(w->K_target.empty());

    // the other types do not need it; the polynomial shift then stays zero
    auto p = measured(constant2, "piecewise linear", 6);
    Linearize(*p);
    EXPECT_TRUE((p->Delta_K_poly == 0).all());
    EXPECT_NEAR(p->Delta_K_piecewise[128], 2, 1e-9);
}

// ---- how far a loaded file lies from the target

// 21 patches exactly on the linear target from L_pap 100 to L_min 0 in `mode`, read off the
// target's ends, with one gray channel ramp amount = 7 + K / 2.
std::unique_ptr<WorkingState> onTarget(const char* mode)
{
    auto w = std::make_unique<WorkingState>();
    w->mode = QString::fromLatin1(mode);
    w->target = QStringLiteral("linear");
    w->L_pap = 100;
    w->L_min = 0;
    makeTarget(*w);
    w->CorrectionType = QStringLiteral("piecewise linear");
    w->No_samples = 21;
    for (int i = 0; i < 21; ++i) {
        const double k = 5.0 * i;
        w->K_sample.push_back(k);
        w->Lab_L.push_back(w->L_tar[0] + (w->L_tar[255] - w->L_tar[0]) * k / 100);
    }
    w->gcs = {&w->ch_LC};
    w->ch_LC.setAmount(7 + w->K / 2);
    w->linearization_filename = QStringLiteral("/data/lin/print <1>.dat");
    return w;
}

TEST(LinearizationWarning, LargestDepartureOfAnyPatch)
{
    const struct {
        const char* what;
        const char* mode;
        int BW;
        std::function<void(WorkingState&)> measure;
        double departure;
        int patch;  // -1: all patches lie on the target
        double measured, target;
    } cases[] = {
        {"30 % darker", "positive", 0, [](WorkingState& w) { w.Lab_L[6] -= 15; }, 15, 6, 55, 70},
        {"30 % lighter", "positive", 0, [](WorkingState& w) { w.Lab_L[6] += 15; }, 15, 6, 85, 70},
        // the negative target rises from tone 0 to 100: the departure is the same distance
        {"negative, 30 % lighter", "negative", 0, [](WorkingState& w) { w.Lab_L[6] += 15; }, 15, 6, 45, 30},
        {"negative, 30 % darker", "negative", 0, [](WorkingState& w) { w.Lab_L[6] -= 15; }, 15, 6, 15, 30},
        {"just within the bound", "positive", 0, [](WorkingState& w) { w.Lab_L[6] -= 11.9; }, 11.9, 6, 58.1, 70},
        {"just beyond it", "positive", 0, [](WorkingState& w) { w.Lab_L[6] -= 12.1; }, 12.1, 6, 57.9, 70},
        // paper white and black point count: the whole chart from 80 down to 25
        {"other end points", "positive", 0,
         [](WorkingState& w) {
             for (int i = 0; i < 21; ++i)
                 w.Lab_L[i] = 80 - 0.55 * w.K_sample[i];
         },
         25, 20, 25, 0},
        // with the black-and-white update the target runs between the measured end points
        {"other end points, b/w update", "positive", 1,
         [](WorkingState& w) {
             for (int i = 0; i < 21; ++i)
                 w.Lab_L[i] = 80 - 0.55 * w.K_sample[i];
         },
         0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        auto w = onTarget(c.mode);
        w->BW = c.BW;
        c.measure(*w);
        Linearize(*w);
        const LinearizationDeparture d = linearizationDeparture(*w);
        EXPECT_NEAR(d.departure, c.departure, 1e-9) << c.what;
        EXPECT_EQ(linearizationWarning(*w).has_value(), c.departure > 12) << c.what;
        EXPECT_EQ(linearizationConcern(*w).has_value(), c.departure > 12) << c.what;
        if (c.patch < 0)
            continue;
        EXPECT_EQ(d.patch, c.patch) << c.what;
        EXPECT_EQ(d.tone, 5.0 * c.patch) << c.what;
        EXPECT_NEAR(d.measured, c.measured, 1e-9) << c.what;
        EXPECT_NEAR(d.target, c.target, 1e-9) << c.what;
    }
}

// The 30 % patch prints as dark as the target's 90 %: its tone shift of 60 would take the
// ink of tone -30, which the corrected curve holds at tone 0's. So ink moves by as far as
// the curve reaches, 82 levels (tone 32.16 takes tone 0's ink), not 60 % of the axis.
TEST(LinearizationWarning, NamesThePatchAndHowFarInkMoves)
{
    auto w = onTarget("positive");
    w->Lab_L[6] = 10;
    Linearize(*w);
    const LinearizationDeparture d = linearizationDeparture(*w);
    EXPECT_NEAR(d.levels, 82, 1e-9);
    EXPECT_EQ(w->ch_LC.amount_corr[82], 7);  // level 82 has level 0's ink
    EXPECT_GT(w->ch_LC.amount_corr[83], 7);
    EXPECT_EQ(linearizationWarning(*w).value_or(QString()),
              "<b>WARNING:</b> The linearization file \"print &lt;1&gt;.dat\" departs from the target by 60.0 L* at "
              "the 30 % patch (patch 7 of 21: measured L* 10.0, target L* 70.0): this file does not look like a test "
              "print of the current curves; the correction will move ink by up to 82 levels.<br>");

    // the levels are those of the correction type in force
    w->CorrectionType = QStringLiteral("none of the three");
    Linearize(*w);
    EXPECT_EQ(linearizationDeparture(*w).levels, 0);
    EXPECT_NE(linearizationWarning(*w).value_or(QString()).indexOf("by up to 0 levels"), -1);
}

// The question shows the file name as it is; the quad file's header line names the file, the
// departure and the patch on one line, whatever the name holds.
TEST(LinearizationWarning, AsAQuestionAndAsAHeaderLine)
{
    auto w = onTarget("positive");
    w->Lab_L[6] = 10;
    Linearize(*w);
    const std::optional<LinearizationConcern> c = linearizationConcern(*w);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->text, "The linearization file \"print <1>.dat\" departs from the target by 60.0 L* at the 30 % patch "
                       "(patch 7 of 21: measured L* 10.0, target L* 70.0): this file does not look like a test print "
                       "of the current curves; the correction will move ink by up to 82 levels.");
    EXPECT_EQ(c->note, "departure of the linearization file \"print <1>.dat\" from the target by 60.0 L* at the 30 % "
                       "patch");

    // What ends a line, or hides one, becomes "?"; the rest of the name stays as it is.
    const struct {
        QString path;
        const char* shown;
    } names[] = {
        {QStringLiteral("/data/lin/two\nlines\r%1.dat"), "two?lines?%1.dat"},
        {QStringLiteral("/data/lin/tab\tdel\x7f.dat"), "tab?del?.dat"},
        {QStringLiteral("/data/lin/line") + QChar(QChar::LineSeparator) + QStringLiteral("para") +
             QChar(QChar::ParagraphSeparator) + QStringLiteral(".dat"),
         "line?para?.dat"},
        {QStringLiteral("/data/lin/next") + QChar(0x85) + QStringLiteral("c1") + QChar(0x9f) + QStringLiteral(".dat"),
         "next?c1?.dat"},
        {QString::fromUtf8("/data/lin/Graukeil – 21 Felder.dat"), "Graukeil – 21 Felder.dat"},
    };
    for (const auto& n : names) {
        w->linearization_filename = n.path;
        EXPECT_EQ(linearizationConcern(*w)->note.toStdString(),
                  "departure of the linearization file \"" + std::string(n.shown) +
                      "\" from the target by 60.0 L* at the 30 % patch");
    }
}

TEST(LinearizationWarning, NeedsARunOnTheLoadedData)
{
    auto w = onTarget("positive");
    EXPECT_THROW(linearizationDeparture(*w), std::runtime_error);
    Linearize(*w);
    w->No_samples = 22;
    EXPECT_THROW(linearizationWarning(*w), std::runtime_error);
}

}  // namespace
