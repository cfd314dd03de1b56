#include "BasisBuild.h"
#include "inks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Tone-axis indices of K = 20, 40, 60, 80, 100.
constexpr int k20 = 51, k40 = 102, k60 = 153, k80 = 204, k100 = 255;
const double bell50 = std::pow(0.5, 1.7);  // about 0.3078
const QString failureText = QStringLiteral(
    "<b>ERROR:</b> Cannot create the ansatz functions. You may have to reload the default "
    "preset or to restart the program.<br>");

struct Build : ::testing::Test {
    std::unique_ptr<WorkingState> ws = std::make_unique<WorkingState>();
    WorkingState& w = *ws;

    void SetUp() override
    {
        w.mode = "positive";
        w.method = "auto";
        w.L_pap = 95;
        w.L_tar = w.L_pap - (w.L_pap - 10) * w.K / 100;  // a straight ramp down to L* 10
    }
    static void nodes(Kanal& ch, double l, double c, double r, bool black = false)
    {
        ch.left = l;
        ch.center = c;
        ch.right = r;
        ch.black = black;
    }
    void grays(std::initializer_list<Kanal*> gcs)
    {
        w.gcs = gcs;
        w.nonblacks.clear();
        w.blacks.clear();
        for (Kanal* ch : gcs)
            (ch->black ? w.blacks : w.nonblacks).push_back(ch);
    }
    double at(int row, int k) const { return w.I(row, k); }
};

TEST_F(Build, NoGrayChannelGivesNoRows)
{
    w.gcs.clear();
    BasisBuild(w);
    EXPECT_EQ(w.I.rows(), 0);
    EXPECT_EQ(w.I.cols(), 256);
    EXPECT_TRUE(w.pendingMessages.isEmpty());
}

// Worked values of the three shapes, per mode and method.
struct ShapeCase {
    const char* what;
    const char* mode;
    const char* method;
    double l, c, r;
    double v20, v40, v60, v80;
};

class BuildShape : public Build, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(BuildShape, WorkedValues)
{
    const ShapeCase& p = GetParam();
    w.mode = p.mode;
    w.method = p.method;
    nodes(w.ch_C, p.l, p.c, p.r);
    grays({&w.ch_C});
    BasisBuild(w);
    ASSERT_EQ(w.I.rows(), 1);
    EXPECT_NEAR(at(0, k20), p.v20, 1e-15) << p.what;
    EXPECT_NEAR(at(0, k40), p.v40, 1e-15) << p.what;
    EXPECT_NEAR(at(0, k60), p.v60, 1e-15) << p.what;
    EXPECT_NEAR(at(0, k80), p.v80, 1e-15) << p.what;
    for (int k = 0; k < 256; ++k) {
        if (w.K[k] <= p.l || w.K[k] >= p.r) {
            EXPECT_EQ(at(0, k), 0.0) << p.what << " K = " << w.K[k];
        }
        EXPECT_GE(at(0, k), 0.0) << p.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildShape,
    ::testing::Values(
        // the bell, to the power 1.7
        ShapeCase{"bell", "positive", "auto", 20, 60, 100, 0, bell50, 1, bell50},
        ShapeCase{"bell, per channel map", "positive", "per channel map", 20, 60, 100, 0, bell50, 1, bell50},
        ShapeCase{"bell, negative", "negative", "free design", 20, 60, 100, 0, 0.5, 1, 0.625},
        // finite slope at a left node of 0: t + t^2 - t^3 rising, no power there
        ShapeCase{"left 0", "positive", "auto", 0, 40, 80, 0.625, 1, bell50, 0},
        // negative mode: the last non-black also falls off with finite slope
        ShapeCase{"left 0, negative", "negative", "auto", 0, 40, 80, 0.625, 1, 0.625, 0}));

TEST_F(Build, NegativeEndRowWithLeftAboveZeroRisesAsTheBell)
{
    // x = [-1000, l, c, r, 2r - c]: 3t^2 - 2t^3 rising, 1 - 2u^2 + u^3 falling, no power
    w.mode = "negative";
    nodes(w.ch_C, 20, 60, 100);
    grays({&w.ch_C});
    BasisBuild(w);
    EXPECT_NEAR(at(0, k40), 0.5, 1e-15);
    EXPECT_NEAR(at(0, k80), 0.625, 1e-15);
}

TEST_F(Build, CentreOnTheLeftNodeGivesOneMessageAndAZeroRow)
{
    nodes(w.ch_C, 20, 60, 100);
    nodes(w.ch_M, 30, 30, 90);
    nodes(w.ch_LC, 0, 40, 80);
    grays({&w.ch_C, &w.ch_M, &w.ch_LC});
    BasisBuild(w);
    // no panel yet: the text waits until the window shows it
    ASSERT_EQ(w.pendingMessages.size(), 1);
    EXPECT_EQ(w.pendingMessages.front(),
              failureText.chopped(4) +
                  " M: centre 30.0 lies on its left node 30.0 (the centre of C less the Overlap); raise the Overlap.<br>");
    EXPECT_TRUE((w.I.row(1) == 0).all());
    EXPECT_NEAR(at(0, k40), bell50, 1e-15);
    EXPECT_NEAR(at(2, k20), 0.625, 1e-15);
}

TEST_F(Build, LaterStageFailurePropagatesAndKeepsTheRowsMade)
{
    nodes(w.ch_C, 20, 60, 100);
    nodes(w.ch_M, 0, 0, 90);  // fails in the bell, then again in the finite-slope stage
    grays({&w.ch_C, &w.ch_M});
    EXPECT_THROW(BasisBuild(w), std::runtime_error);
    EXPECT_EQ(w.pendingMessages.size(), 1);
    ASSERT_EQ(w.I.rows(), 2);
    EXPECT_NEAR(at(0, k40), bell50, 1e-15);
}

// The failure names the channel, the values that broke the order and the setting to change.
TEST_F(Build, FailureNamesTheChannelTheNodesAndTheSetting)
{
    const double nan = std::nan("");
    struct Case {
        const char* what;
        const char* mode;
        const char* method;
        double l, c, r;
        bool black;
        double Kinf, corr, Linf;
        const char* cause;  // what follows the fixed text
    } cases[] = {
        {"centre above the density limit", "positive", "auto", 60, 84.5, 79.6, false, 79.6, 0.5, 24,
         "C: centre 84.5 lies above its right node 79.6 (the ink's density limit); lower the Ink Load."},
        {"an ink too light for the black", "positive", "auto", 50, 77.5, 27.1, false, 27.1, 1, 71.5,
         "C: centre 77.5 lies above its right node 27.1 (the ink's density limit); C stays lighter than L* 70.0, "
         "too light to be matched to the black: take it out of the gray inks or lower the Ink Load."},
        {"in negative mode every ink is matched", "negative", "auto", 50, 77.5, 27.1, false, 27.1, 1, 71.5,
         "C: centre 77.5 lies above its right node 27.1 (the ink's density limit); lower the Ink Load."},
        {"right node from the next centre", "positive", "auto", 10, 50, 45, false, 100, 0.5, 24,
         "C: centre 50.0 lies above its right node 45.0 (the centre of M plus the Overlap); lower the Ink Load or "
         "raise the Overlap."},
        {"first ink without a centre", "positive", "auto", 0, 0, 40, false, 100, 0, 24,
         "C: centre 0.0 lies on its left node 0.0 (its centre follows from the Ink Load and its correlation "
         "factor 0); raise the Ink Load, or check the calibration of C, from which its correlation factor comes."},
        {"centre not a number", "positive", "auto", 10, nan, 40, false, 100, nan, 24,
         "C: the centre is not a number, since its correlation factor is not a number (its lightness model does "
         "not reach the lightness the factor compares at); check the calibration of C or take it out of the gray "
         "inks."},
        {"sliders: centre on the left node", "positive", "per channel map", 30, 30, 90, false, 100, 0.5, 24,
         "C: centre 30.0 lies on its left node 30.0; move the Left or Center slider of C."},
        {"sliders: centre above the right node", "negative", "free design", 20, 70, 60, false, 100, 0.5, 24,
         "C: centre 70.0 lies above its right node 60.0; move the Center or Right slider of C."},
        {"one decimal would hide the order", "positive", "per channel map", 20, 79.63, 79.61, false, 100, 0.5, 24,
         "C: centre 79.63 lies above its right node 79.61; move the Center or Right slider of C."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.pendingMessages.clear();
        w.mode = c.mode;
        w.method = c.method;
        w.L_pap = 95;
        nodes(w.ch_C, c.l, c.c, c.r, c.black);
        w.ch_C.Kinf = c.Kinf;
        w.ch_C.corr = c.corr;
        w.ch_C.Linf = c.Linf;
        nodes(w.ch_M, 60, 80, 110);
        nodes(w.ch_K, 90, 100, 120, true);
        grays({&w.ch_C, &w.ch_M, &w.ch_K});
        try {
            BasisBuild(w);
        } catch (const std::runtime_error&) {
            // a left node at 0 fails once more in the finite-slope stage; the panel text is checked here
        }
        ASSERT_EQ(w.pendingMessages.size(), 1);
        EXPECT_EQ(w.pendingMessages.front(), failureText.chopped(4) + " " + c.cause + "<br>");
    }
}

TEST_F(Build, BlackFailureNamesTheInkBeforeIt)
{
    w.overlap = 15;
    nodes(w.ch_C, 0, 119.2, 120);
    nodes(w.ch_K, 104.2, 100, 120, true);
    grays({&w.ch_C, &w.ch_K});
    BasisBuild(w);
    ASSERT_EQ(w.pendingMessages.size(), 1);
    EXPECT_EQ(w.pendingMessages.front(),
              failureText.chopped(4) + " K: centre 100.0 lies below its left node 104.2 (the centre of C less the "
                                       "Overlap); lower the Ink Load or raise the Overlap.<br>");
}

// A later stage that fails on the nodes the bells already reported says exactly what the
// panel line says, so that one action shows the failure once.
TEST_F(Build, LaterStageFailureRepeatsTheLineOfTheBells)
{
    struct Case {
        const char* mode;
        double l, c, r;
    } cases[] = {
        {"positive", 0, 0, 90},       // the finite-slope stage
        {"negative", 20, 60, 60},     // the falling end of the last non-black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        w.pendingMessages.clear();
        w.mode = c.mode;
        w.method = "per channel map";
        nodes(w.ch_C, 20, 60, 100);
        nodes(w.ch_M, c.l, c.c, c.r);
        grays({&w.ch_C, &w.ch_M});
        try {
            BasisBuild(w);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            const QString side = c.c == c.l ? "lies on its left node " : "lies on its right node ";
            const QString cause = "M: centre " + QString::number(c.c, 'f', 1) + " " + side +
                                  QString::number(c.c, 'f', 1) +
                                  (c.c == c.l ? "; move the Left or Center slider of M."
                                              : "; move the Center or Right slider of M.");
            EXPECT_EQ(QString::fromUtf8(e.what()), failureText.mid(14).chopped(4) + " " + cause);
            EXPECT_EQ(w.ch_M.ansatz_fault, cause);
            ASSERT_EQ(w.pendingMessages.size(), 1);
            EXPECT_EQ(w.pendingMessages.front(), "<b>ERROR:</b> " + QString::fromUtf8(e.what()) + "<br>");
        }
    }
}

TEST_F(Build, FreeDesignBlendsBlackChannels)
{
    w.method = "free design";
    usePrinterChannels(w, {{&w.ch_K, true, 0.08, 1.2, 5}, {&w.ch_LK, true, 0.05, 1, 5},
                           {&w.ch_C, false, 0.02, 1, 30}});
    nodes(w.ch_K, 30, 100, 120, true);
    w.ch_K.power = 2.5;
    nodes(w.ch_LK, 0, 40, 80, true);  // the finite-slope curve replaces its blend
    nodes(w.ch_C, 20, 60, 100);
    grays({&w.ch_C, &w.ch_LK, &w.ch_K});
    BasisBuild(w);

    // the blend of the black K: 0 below its left node, 1 at K = 100
    for (int k = 0; k < 256; ++k) {
        if (w.K[k] < 30) {
            EXPECT_EQ(at(2, k), 0.0);
        }
    }
    EXPECT_DOUBLE_EQ(at(2, k100), 1.0);
    const Kanal& K = w.ch_K;
    const double wt = std::pow((60.0 - 30) / 70, 2);
    const double fpow = std::pow(30.0 / 70, 4.5);
    const double fexp = amountFor(K, w.L_tar[k60], 95) / amountFor(K, w.L_tar[k100], 95);
    EXPECT_NEAR(at(2, k60), wt * fexp + (1 - wt) * fpow, 1e-14);

    EXPECT_NEAR(at(1, k20), 0.625, 1e-15);  // the finite-slope curve, not the blend
    EXPECT_NEAR(at(0, k40), bell50, 1e-15);  // non-blacks keep the bell
}

TEST_F(Build, FreeDesignCountsAmountsThatAreNoNumberAsZero)
{
    // target lighter than the paper at the first tones: the model has no amount there
    w.method = "free design";
    usePrinterChannels(w, {{&w.ch_K, true, 0.08, 1.2, 5}});
    nodes(w.ch_K, 0.02, 100, 120, true);
    w.ch_K.power = 2;
    grays({&w.ch_K});
    w.L_tar.head(4).setConstant(97);
    BasisBuild(w);
    const double t = (w.K[2] - 0.02) / 99.98;
    const double fpow = std::pow(std::fabs(t), 4.0);
    EXPECT_DOUBLE_EQ(at(0, 2), (1 - t * t) * fpow);  // the f_exp part counts as 0
    EXPECT_EQ(at(0, 0), 0.0);                        // below the left node
    EXPECT_DOUBLE_EQ(at(0, k100), 1.0);
}

TEST_F(Build, FreeDesignWithoutBlacksEqualsAuto)
{
    nodes(w.ch_C, 20, 60, 100);
    nodes(w.ch_M, 0, 30, 70);
    grays({&w.ch_C, &w.ch_M});
    for (const char* mode : {"positive", "negative"}) {
        w.mode = mode;
        w.method = "auto";
        BasisBuild(w);
        const WeightMatrix autoRows = w.I;
        w.method = "free design";
        BasisBuild(w);
        EXPECT_TRUE((w.I == autoRows).all()) << mode;
    }
}

TEST_F(Build, NegativeWithoutNonblacksLeavesTheRows)
{
    nodes(w.ch_K, 20, 60, 100, true);
    grays({&w.ch_K});
    BasisBuild(w);
    const WeightMatrix positiveRows = w.I;
    w.mode = "negative";
    BasisBuild(w);
    EXPECT_TRUE((w.I == positiveRows).all());
}

// The falling end and the clean-up belong to the non-black channels. When gcs lists
// the non-blacks first (the usual order), row len(nonblacks) - 1 is the last non-black;
// when a black stands before them, the rows are still those of the non-black channels,
// where a choice by count would bend the first non-black and clean the black's row.
struct EndRowCase {
    const char* what;
    bool blackFirst;
};

class BuildNegativeEnd : public Build, public ::testing::WithParamInterface<EndRowCase> {};

TEST_P(BuildNegativeEnd, FallingEndGoesToTheLastNonblack)
{
    w.mode = "negative";
    nodes(w.ch_K, 20, 60, 100, true);
    nodes(w.ch_C, 20, 60, 100);
    nodes(w.ch_M, 20, 60, 100);
    if (GetParam().blackFirst)
        grays({&w.ch_K, &w.ch_C, &w.ch_M});
    else
        grays({&w.ch_C, &w.ch_M, &w.ch_K});
    BasisBuild(w);
    auto row = [&](const Kanal& ch) {
        return static_cast<int>(std::find(w.gcs.begin(), w.gcs.end(), &ch) - w.gcs.begin());
    };
    EXPECT_NEAR(at(row(w.ch_M), k80), 0.625, 1e-15) << GetParam().what;  // falling end
    EXPECT_NEAR(at(row(w.ch_C), k80), bell50, 1e-15) << GetParam().what;
    EXPECT_NEAR(at(row(w.ch_K), k80), bell50, 1e-15) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildNegativeEnd,
                         ::testing::Values(EndRowCase{"non-blacks first", false},
                                           EndRowCase{"black first", true}));

TEST_F(Build, NegativeCleansOnlyNonblackRows)
{
    // a black row out of range stays; the same values in a non-black row are cut to 0
    w.mode = "negative";
    w.method = "free design";
    w.L_tar.setConstant(50);  // every f_exp equal: f_exp / f_exp[255] = 1
    usePrinterChannels(w, {{&w.ch_K, true}});
    w.ch_K.Lmin_N = 0;
    w.ch_K.Lmax_N = 100;
    nodes(w.ch_K, 60, 100, 120, true);
    w.ch_K.power = -4;  // |(K - 60)/40|^-2: far above 100 near the left node
    nodes(w.ch_C, 20, 40, 60);
    grays({&w.ch_K, &w.ch_C});
    BasisBuild(w);
    EXPECT_GT(at(0, 154), 100.0);  // K = 60.39...: the black's blend, uncleaned
    EXPECT_NEAR(at(1, k20), 0.0, 1e-15);
}

}  // namespace
