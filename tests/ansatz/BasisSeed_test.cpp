#include "BasisSeed.h"
#include "inks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const double eps = std::numeric_limits<double>::epsilon();
const double nan = std::numeric_limits<double>::quiet_NaN();

std::vector<Kanal*> list(std::initializer_list<Kanal*> l) { return l; }

struct Seed : ::testing::Test {
    std::unique_ptr<WorkingState> ws = std::make_unique<WorkingState>();
    WorkingState& w = *ws;

    void SetUp() override
    {
        w.L_pap = 95;
        w.L_min = 15;
        w.mode = "positive";
        w.method = "per channel map";
        w.inkload = 20;
        w.overlap = 15;
    }
    // K (black), LK and LLK of a typical gray ink set, L_pap 95 so L_ini = 70.
    void threeGrays()
    {
        usePrinterChannels(w, {{&w.ch_LK, false, 0.02, 1, 30},
                               {&w.ch_K, true, 0.08, 1, 5},
                               {&w.ch_LLK, false, 0.01, 1, 50}});
    }
};

// ---------------------------------------------------------------- order, split, reference

TEST_F(Seed, PositiveOrdersBySplitsAndRelatesToTheBlackReference)
{
    threeGrays();
    w.ch_Y.gray = false;
    w.ch_Y.Linf = 20;  // a printer channel that is no gray ink still gets a corr
    w.ch_Y.s = 0.01;
    w.printerChannels.push_back(&w.ch_Y);
    BasisSeed(w);

    EXPECT_EQ(w.gcs, list({&w.ch_LLK, &w.ch_LK, &w.ch_K}));  // by s
    EXPECT_EQ(w.blacks, list({&w.ch_K}));
    EXPECT_EQ(w.nonblacks, list({&w.ch_LLK, &w.ch_LK}));
    EXPECT_EQ(w.black_ref_ch, &w.ch_K);  // least ink for L* 70
    EXPECT_EQ(w.ch_K.corr, 1.0);
    const double aK = amountFor(w.ch_K, 70, 95);
    EXPECT_DOUBLE_EQ(w.ch_LK.corr, aK / amountFor(w.ch_LK, 70, 95));
    EXPECT_DOUBLE_EQ(w.ch_LLK.corr, aK / amountFor(w.ch_LLK, 70, 95));
    EXPECT_DOUBLE_EQ(w.ch_Y.corr, aK / amountFor(w.ch_Y, 70, 95));
    for (Kanal* ch : w.printerChannels)
        EXPECT_FALSE(ch->hasAmount) << ch->name.toStdString();
}

TEST_F(Seed, TiesKeepPrinterOrderAndNaNKeysGoLast)
{
    usePrinterChannels(w, {{&w.ch_C, false, nan, 1, 40},
                           {&w.ch_M, false, 0.03, 1, 40},
                           {&w.ch_K, true, 0.08, 1, 5},
                           {&w.ch_LC, false, 0.03, 1, 40},
                           {&w.ch_LM, false, 0.01, 1, 40}});
    BasisSeed(w);
    EXPECT_EQ(w.gcs, list({&w.ch_LM, &w.ch_M, &w.ch_LC, &w.ch_K, &w.ch_C}));
    EXPECT_EQ(w.nonblacks, list({&w.ch_LM, &w.ch_M, &w.ch_LC, &w.ch_C}));
}

TEST_F(Seed, OnlyGrayInksThatAreNeitherTonerNorGlossTakePart)
{
    threeGrays();
    w.ch_LLK.toner = true;
    w.ch_LK.gloss = true;
    w.printerChannels.push_back(&w.ch_Y);
    w.ch_Y.gray = false;
    BasisSeed(w);
    EXPECT_EQ(w.gcs, list({&w.ch_K}));
}

TEST_F(Seed, PositiveReferenceCandidates)
{
    threeGrays();
    w.ch_LLK.Linf = 70;  // not below L_ini: neither reference nor new corr
    w.ch_LLK.corr = 7;
    BasisSeed(w);
    EXPECT_EQ(w.ch_LLK.corr, 7.0);
    EXPECT_EQ(w.black_ref_ch, &w.ch_K);

    // every candidate needs 100 % or more: the reference stays, corr = 100 / amount
    usePrinterChannels(w, {{&w.ch_K, true, 0.001, 1, 5}, {&w.ch_LK, false, 0.0005, 1, 30}});
    w.black_ref_ch = &w.ch_MK;
    BasisSeed(w);
    EXPECT_EQ(w.black_ref_ch, &w.ch_MK);
    EXPECT_DOUBLE_EQ(w.ch_K.corr, 100 / amountFor(w.ch_K, 70, 95));
    EXPECT_DOUBLE_EQ(w.ch_LK.corr, 100 / amountFor(w.ch_LK, 70, 95));

    // equal amounts: the first in printer order wins
    usePrinterChannels(w, {{&w.ch_LK, false, 0.08, 1, 5}, {&w.ch_K, true, 0.08, 1, 5}});
    BasisSeed(w);
    EXPECT_EQ(w.black_ref_ch, &w.ch_LK);
}

TEST_F(Seed, NegativeModeRelatesEveryPrinterChannel)
{
    w.mode = "negative";
    threeGrays();
    // sort value S at 40 % ink: LLK 0.1, K 0.5, LK 0.3 (n_N = gam_N = 1, A_N chosen)
    w.ch_LLK.A_N = -std::log(1 - 0.1) / 0.4;
    w.ch_K.A_N = -std::log(1 - 0.5) / 0.4;
    w.ch_LK.A_N = -std::log(1 - 0.3) / 0.4;
    for (Kanal* ch : {&w.ch_LLK, &w.ch_K, &w.ch_LK}) {
        ch->Lmin_N = 0;
        ch->Lmax_N = 100;
    }
    w.ch_K.Lmax_N = 200;  // L40 = 100: the highest, so K becomes the reference
    w.ch_Y.gray = false;
    w.ch_Y.gloss = true;
    w.ch_Y.Lmax_N = 60;  // needs an infinite amount for L 60: corr 0
    w.ch_Y.corr = 5;
    w.printerChannels.push_back(&w.ch_Y);
    BasisSeed(w);

    EXPECT_EQ(w.gcs, list({&w.ch_LLK, &w.ch_LK, &w.ch_K}));
    EXPECT_EQ(w.black_ref_ch, &w.ch_K);
    EXPECT_EQ(w.ch_K.corr, 1.0);
    const double aK = negativeAmountFor(w.ch_K, 60);
    EXPECT_DOUBLE_EQ(w.ch_LK.corr, aK / negativeAmountFor(w.ch_LK, 60));
    EXPECT_DOUBLE_EQ(w.ch_LLK.corr, aK / negativeAmountFor(w.ch_LLK, 60));
    EXPECT_EQ(w.ch_Y.corr, 0.0);

    // no printer channel above L* 0 at 40 %: the first gray channel stays the reference
    for (Kanal* ch : w.printerChannels)
        ch->Lmax_N = 0;
    BasisSeed(w);
    EXPECT_EQ(w.black_ref_ch, &w.ch_LLK);
}

// What a call changes besides the amounts, per case.
struct EarlyEndCase {
    const char* what;
    const char* mode;
    const char* method;
    bool anyBlack;
    int grays;
};

class SeedEarlyEnd : public Seed, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(SeedEarlyEnd, LeavesNodesAndReferenceAlone)
{
    const EarlyEndCase& c = GetParam();
    w.mode = c.mode;
    w.method = c.method;
    threeGrays();
    if (!c.anyBlack)
        w.ch_K.black = false;
    if (c.grays == 1)
        w.printerChannels.resize(1);  // LK alone
    for (Kanal* ch : w.allChannels) {
        ch->left = 5;
        ch->center = 50;
        ch->right = 90;
        ch->corr = 3;
    }
    w.gcs = {&w.ch_MK};
    w.black_ref_ch = &w.ch_MK;
    BasisSeed(w);

    const bool sorted = std::string(c.mode) != "other";
    EXPECT_EQ(w.gcs.size(), sorted ? static_cast<std::size_t>(c.grays) : 1u) << c.what;
    EXPECT_EQ(w.black_ref_ch, &w.ch_MK) << c.what;
    for (Kanal* ch : w.printerChannels) {
        EXPECT_FALSE(ch->hasAmount) << c.what;
        EXPECT_EQ(ch->corr, 3.0) << c.what;
        EXPECT_EQ(ch->center, 50.0) << c.what;
        EXPECT_EQ(ch->right, 90.0) << c.what;
        const bool lone = sorted && c.grays == 1;
        EXPECT_EQ(ch->left, lone ? 0.0 : 5.0) << c.what;
    }
    EXPECT_TRUE((w.right == 0).all()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeedEarlyEnd,
    ::testing::Values(EarlyEndCase{"no black, auto", "positive", "auto", false, 3},
                      EarlyEndCase{"no black, negative auto", "negative", "auto", false, 3},
                      EarlyEndCase{"lone gray, no black", "positive", "auto", false, 1},
                      EarlyEndCase{"lone gray, other method", "negative", "free design", false, 1},
                      EarlyEndCase{"other mode", "other", "per channel map", true, 3}));

TEST_F(Seed, LoneGrayGetsLeftZeroForEveryMethodButTwoKeepTheirs)
{
    usePrinterChannels(w, {{&w.ch_K, true, 0.08, 1, 5}});
    w.ch_K.left = 12;
    BasisSeed(w);
    EXPECT_EQ(w.ch_K.left, 0.0);

    threeGrays();
    w.ch_K.left = 12;
    BasisSeed(w);
    EXPECT_EQ(w.ch_K.left, 12.0);
}

// ---------------------------------------------------------------- automatic node placement

TEST_F(Seed, AutoPositivePlacesNodesFromTheReferenceInk)
{
    w.method = "auto";
    w.overlap = 0;
    threeGrays();
    w.ch_LLK.Kinf = 130;
    w.ch_LK.Kinf = 100;
    w.ch_K.Kinf = 80;  // blacks are not capped
    w.left.setConstant(-1);
    w.center.setConstant(-1);
    BasisSeed(w);

    const Kanal& R = w.ch_K;
    auto centre = [&](const Kanal& gc) {
        return 100 * ((95 - R.Linf) / (95 - 15)) * (1 - std::exp(-R.s * std::pow(gc.corr * 20, R.n)));
    };
    const double cLLK = centre(w.ch_LLK), cLK = centre(w.ch_LK), cK = centre(w.ch_K);
    ASSERT_LT(cLLK, cLK);
    ASSERT_LT(cLK, cK);
    EXPECT_EQ(w.gcs, list({&w.ch_LLK, &w.ch_LK, &w.ch_K}));

    // overlap 0: neighbours meet at each other's peaks
    EXPECT_EQ(w.ch_LLK.left, 0.0);
    EXPECT_DOUBLE_EQ(w.ch_LLK.center, cLLK);
    EXPECT_DOUBLE_EQ(w.ch_LLK.right, cLK);
    EXPECT_DOUBLE_EQ(w.ch_LK.left, cLLK);
    EXPECT_DOUBLE_EQ(w.ch_LK.center, cLK);
    EXPECT_DOUBLE_EQ(w.ch_LK.right, cK);  // the black's centre from the formula, not 100
    EXPECT_EQ(w.ch_K.center, 100.0);
    EXPECT_DOUBLE_EQ(w.ch_K.left, cLK);
    EXPECT_EQ(w.ch_K.right, 120.0);

    EXPECT_EQ(w.left[w.ch_LK.index], w.ch_LK.left);
    EXPECT_EQ(w.center[w.ch_LK.index], w.ch_LK.center);
    EXPECT_EQ(w.right[w.ch_LK.index], w.ch_LK.right);
    EXPECT_EQ(w.left[w.ch_K.index], -1.0);  // a black's left and centre entries stay
    EXPECT_EQ(w.center[w.ch_K.index], -1.0);
    EXPECT_EQ(w.right[w.ch_K.index], 120.0);
}

TEST_F(Seed, AutoNodeClampsAndDensityLimitCap)
{
    w.method = "auto";
    w.overlap = 60;
    w.inkload = 200;  // centres near 100: the right nodes hit the cap
    threeGrays();
    w.ch_LLK.Kinf = 130;
    w.ch_LK.Kinf = 100;
    BasisSeed(w);
    const double cap = 120 * (1 - eps);
    EXPECT_EQ(cap, 119.99999999999997);
    EXPECT_EQ(w.ch_LLK.right, cap);  // Kinf 130 caps nothing
    EXPECT_EQ(w.ch_LK.right, 100.0);  // Kinf 100 caps
    EXPECT_EQ(w.right[w.ch_LK.index], 100.0);
    EXPECT_EQ(w.ch_K.right, 120.0);
    EXPECT_GT(w.ch_LK.left, 0.0);
    EXPECT_GE(w.ch_LK.left, eps);

    // with a large overlap every difference below eps becomes eps, never 0
    w.overlap = 200;
    BasisSeed(w);
    EXPECT_EQ(w.ch_LLK.left, 0.0);
    EXPECT_EQ(w.ch_LK.left, eps);
    EXPECT_EQ(w.ch_K.left, eps);
}

TEST_F(Seed, AutoNaNCentreGivesEpsAndCap)
{
    w.method = "auto";
    threeGrays();
    w.ch_LLK.s = -0.05;  // a negative strength: its amount and so its centre are NaN
    w.ch_LLK.n = 2;
    w.ch_LK.Kinf = 130;
    BasisSeed(w);
    ASSERT_TRUE(std::isnan(w.ch_LLK.center));
    EXPECT_EQ(w.nonblacks, list({&w.ch_LK, &w.ch_LLK}));  // NaN centre sorts last
    EXPECT_EQ(w.ch_LK.right, 120 * (1 - eps));            // NaN sum gives the cap
    EXPECT_EQ(w.ch_K.left, eps);                           // NaN difference gives eps
}

TEST_F(Seed, AutoPositiveBlackWithLessStrengthStandsBeforeANonblack)
{
    w.method = "auto";
    usePrinterChannels(w, {{&w.ch_K, true, 0.08, 1, 5}, {&w.ch_C, false, 0.2, 1, 5}});
    BasisSeed(w);
    ASSERT_LT(w.ch_K.corr, w.ch_C.corr);
    EXPECT_EQ(w.gcs, list({&w.ch_K, &w.ch_C}));
    EXPECT_EQ(w.ch_K.center, 100.0);
}

TEST_F(Seed, AutoPositiveWithoutBlackReferenceIsAClearError)
{
    w.method = "auto";
    usePrinterChannels(w, {{&w.ch_K, true, 0.08, 1, 80}, {&w.ch_LK, false, 0.02, 1, 75}});
    try {
        BasisSeed(w);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("no black ink", 0), 0u) << e.what();
    }
    EXPECT_EQ(w.black_ref_ch, nullptr);
    EXPECT_EQ(w.gcs, list({&w.ch_LK, &w.ch_K}));  // the ordering before the failure stays
}

TEST_F(Seed, AutoOnlyBlacks)
{
    w.method = "auto";
    usePrinterChannels(w, {{&w.ch_K, true, 0.08, 1, 5}, {&w.ch_MK, true, 0.04, 1, 5}});
    for (Kanal* ch : w.printerChannels) {
        ch->left = 3;
        ch->right = 90;
        ch->center = 50;
    }
    BasisSeed(w);
    EXPECT_NE(w.ch_K.center, 50.0);  // positive: centres by the formula
    EXPECT_EQ(w.ch_K.left, 3.0);
    EXPECT_EQ(w.right[w.ch_K.index], 90.0);
    EXPECT_EQ(w.left[w.ch_K.index], 0.0);

    w.mode = "negative";
    for (Kanal* ch : w.printerChannels)
        ch->center = 50;
    BasisSeed(w);
    EXPECT_EQ(w.ch_K.center, 50.0);  // negative: no node moves
    EXPECT_EQ(w.ch_MK.center, 50.0);
}

TEST_F(Seed, AutoNegativePlacesNodesFromTheFirstBlack)
{
    w.mode = "negative";
    w.method = "auto";
    w.overlap = 10;
    threeGrays();
    w.ch_LLK.A_N = 0.2;
    w.ch_LK.A_N = 1;
    w.ch_K.A_N = 3;
    w.ch_K.n_N = 1.2;
    w.ch_K.gam_N = 0.9;
    for (Kanal* ch : w.printerChannels)
        ch->Kinf = 150;
    BasisSeed(w);
    ASSERT_EQ(w.gcs, list({&w.ch_LLK, &w.ch_LK, &w.ch_K}));
    const Kanal& B = w.ch_K;
    auto centre = [&](const Kanal& gc) {
        return 100 * std::pow(1 - std::exp(-B.A_N * std::pow(gc.corr * 20 / 100, B.n_N)), B.gam_N);
    };
    EXPECT_DOUBLE_EQ(w.ch_LLK.center, centre(w.ch_LLK));
    EXPECT_DOUBLE_EQ(w.ch_LK.center, centre(w.ch_LK));
    EXPECT_EQ(w.ch_LLK.left, 0.0);
    EXPECT_DOUBLE_EQ(w.ch_LK.left, std::max(centre(w.ch_LLK) - 10, eps));
    EXPECT_DOUBLE_EQ(w.ch_LLK.right, centre(w.ch_LK) + 10);
    EXPECT_EQ(w.ch_LK.right, 110.0);  // the black's centre is 100 here
    EXPECT_EQ(w.ch_K.center, 100.0);
    EXPECT_DOUBLE_EQ(w.ch_K.left, std::max(centre(w.ch_LK) - 10, eps));
    EXPECT_EQ(w.ch_K.right, 120.0);
}

// ---------------------------------------------------------------- the black point

// The inks of the shipped presets: LK (black) and C of the positive one, K (black), LK and
// LLK of the negative one.
void shippedPositiveInks(WorkingState& w)
{
    usePrinterChannels(w, {{&w.ch_LK, true, 0.05278452688214313, 1.115299796188797, 5.434035018502474},
                           {&w.ch_C, false, 0.037807656274798, 1.0343336389283166, 23.914407510955616}});
    w.L_pap = 96.4;
}

void negativeModel(Kanal& ch, double A_N, double n_N, double gam_N, double Lmin_N, double Lmax_N)
{
    ch.A_N = A_N;
    ch.n_N = n_N;
    ch.gam_N = gam_N;
    ch.Lmin_N = Lmin_N;
    ch.Lmax_N = Lmax_N;
}

void shippedNegativeInks(WorkingState& w)
{
    usePrinterChannels(w, {{&w.ch_K, true}, {&w.ch_LK}, {&w.ch_LLK}});
    negativeModel(w.ch_K, 4.245805338912523, 1.0620323373585527, 1.0465474393067913, 15.857184786301579,
                  94.55562649319292);
    negativeModel(w.ch_LK, 3.176618714266812, 1.2094987796261425, 0.7965433651737182, 15.340754218646996,
                  80.5240130060147);
    negativeModel(w.ch_LLK, 2.2256203154613248, 0.8088870704503545, 1.3177128703759746, 15.457902382735458,
                  71.76749102464898);
    w.L_pap = 92.8;
}

// What BasisSeed refuses the state with; empty when it accepts it.
QString refusalOf(WorkingState& w)
{
    try {
        BasisSeed(w);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A black point the curves cannot follow is refused before anything is written, with the
// setting, its value and the bound. LK prints L* 5.4455 at full ink; with no ink the negative
// prints L* 15.3408 by the model of LK, the lowest of the three.
TEST_F(Seed, RefusesABlackPointTheCurvesCannotFollowBeforeWritingAnything)
{
    const QString lkAtFullInk = "is darker than the darkest black reaches (L* 5.4 at 100 % LK), so the curves would "
                                "turn lighter again at the dark end; raise L_min to at least 5.4.";
    const struct {
        const char* what;
        const char* mode;
        const char* target;
        double L_min;
        QString refusal;  // empty: accepted
    } cases[] = {
        {"on the paper white as the boxes show it", "positive", "linear", 96.39,
         "L_min 96.4 must lie below L_pap 96.4 by at least 0.1; lower L_min or raise L_pap."},
        {"above the paper white", "positive", "custom", 97.5,
         "L_min 97.5 must lie below L_pap 96.4 by at least 0.1; lower L_min or raise L_pap."},
        {"one step below the paper white", "positive", "linear", 96.3, ""},
        {"darker than the black reaches", "positive", "linear", 1.0, "L_min 1.0 " + lkAtFullInk},
        {"one step darker than the black reaches", "positive", "gamma", 5.3, "L_min 5.3 " + lkAtFullInk},
        {"what the black reaches as the box shows it", "positive", "linear", 5.4, ""},
        {"a custom target does not end at L_min", "positive", "custom", 1.0, ""},
        {"negative: on the paper white", "negative", "linear", 92.8,
         "L_min 92.8 must lie below L_pap 92.8 by at least 0.1; lower L_min or raise L_pap."},
        {"negative: darker than the bare negative", "negative", "linear", 15.2,
         "L_min 15.2 is darker than the darkest the negative prints (L* 15.3 where it holds no ink, by the model "
         "of LK), so the curves would turn back at the dark end; raise L_min to at least 15.3."},
        {"negative: the shipped preset's black point", "negative", "linear", 15.3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.mode = c.mode;
        w.target = c.target;
        if (w.mode == "positive")
            shippedPositiveInks(w);
        else
            shippedNegativeInks(w);
        w.L_min = c.L_min;
        w.gcs.clear();
        w.ch_LK.setAmount(Curve::Constant(7));
        w.ch_LK.corr = 0.5;
        ASSERT_EQ(refusalOf(w), c.refusal);
        if (c.refusal.isEmpty()) {
            EXPECT_FALSE(w.gcs.empty());
            continue;
        }
        EXPECT_TRUE(w.gcs.empty());
        EXPECT_TRUE(w.ch_LK.hasAmount);
        EXPECT_EQ(w.ch_LK.corr, 0.5);
    }
}

// Of two blacks the darker sets the bound: K alone prints L* 14.03 at full ink.
TEST_F(Seed, TheDarkestBlackSetsTheBound)
{
    shippedPositiveInks(w);
    w.target = "linear";
    w.L_min = 10;
    usePrinterChannels(w, {{&w.ch_LK, true, 0.05278452688214313, 1.115299796188797, 5.434035018502474},
                           {&w.ch_K, true, 0.046640019385219895, 1.0739649277008836, 13.908050566797419}});
    EXPECT_EQ(refusalOf(w), "");

    w.ch_LK.black = false;
    EXPECT_EQ(refusalOf(w), "L_min 10.0 is darker than the darkest black reaches (L* 14.0 at 100 % K), so the curves "
                            "would turn lighter again at the dark end; raise L_min to at least 14.0.");
}

// A negative's ends are bounded by its gray inks in use alone, each bound as its box shows
// it. With A_N = ln 4, n_N = gam_N = 1 an ink prints Lmin_N + 0.75 (Lmax_N - Lmin_N) at full
// ink: K 14 + 0.75 * 76.08 = 71.06 (box 71.1), LK 48, LLK 40.25; with no ink the lightest
// bound is LLK's Lmin_N 11. C (no gray ink, 3 + 0.75 * 96 = 75) and Y (a toner, Lmin_N 2,
// 2 + 0.75 * 98 = 75.5) print lighter at full ink and darker with none, and bound nothing.
TEST_F(Seed, ANegativesEndsAreBoundByItsGrayInksAsTheBoxesShowThem)
{
    const double A = std::log(4.0);
    usePrinterChannels(w, {{&w.ch_K, true}, {&w.ch_LK}, {&w.ch_LLK}, {&w.ch_C}, {&w.ch_Y}});
    negativeModel(w.ch_K, A, 1, 1, 14, 90.08);
    negativeModel(w.ch_LK, A, 1, 1, 12, 60);
    negativeModel(w.ch_LLK, A, 1, 1, 11, 50);
    negativeModel(w.ch_C, A, 1, 1, 3, 99);
    negativeModel(w.ch_Y, A, 1, 1, 2, 100);
    w.ch_C.gray = false;
    w.ch_Y.toner = true;
    w.mode = "negative";
    w.target = "linear";

    const std::optional<InkReach> white = paperWhiteReach(w), black = blackPointReach(w);
    ASSERT_TRUE(white && black);
    EXPECT_NEAR(white->L, 71.06, 1e-9);
    EXPECT_EQ(white->ink->name.toStdString(), "K");
    EXPECT_EQ(black->L, 11);
    EXPECT_EQ(black->ink->name.toStdString(), "LLK");

    const QString pastK = "is lighter than the lightest the negative prints (L* 71.1 at 100 % K, by its model), so K "
                          "would hold full ink over the lightest tones and print them alike; lower L_pap to at most "
                          "71.1.";
    const struct {
        const char* what;
        double L_min, L_pap;
        QString refusal;  // empty: accepted
    } cases[] = {
        {"both ends at the bounds as the boxes show them", 11.0, 71.1, ""},
        {"a tenth darker than LLK with no ink", 10.9, 60,
         "L_min 10.9 is darker than the darkest the negative prints (L* 11.0 where it holds no ink, by the model of "
         "LLK), so the curves would turn back at the dark end; raise L_min to at least 11.0."},
        {"a tenth lighter than K at full ink", 11.0, 71.2, "L_pap 71.2 " + pastK},
        {"within what C and the toner reach", 11.0, 74.9, "L_pap 74.9 " + pastK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.L_min = c.L_min;
        w.L_pap = c.L_pap;
        w.gcs.clear();
        EXPECT_EQ(refusalOf(w).toStdString(), c.refusal.toStdString());
    }
}

// Under "auto" the centres grow as L_min nears L_pap; once the last non-black's centre less
// the overlap reaches the blacks' peak at 100, or the centre itself the cap of the right nodes
// at 120, the curves cannot be made, and L_min is named with the largest value that keeps
// the centre below that limit.
TEST_F(Seed, AutoRefusesABlackPointThatLeavesTheBlacksNoRoom)
{
    shippedPositiveInks(w);
    w.method = "auto";
    w.target = "linear";
    w.ch_C.Kinf = 130;  // the target stays above C's floor
    const struct {
        double overlap, L_min;
        QString refusal;
    } cases[] = {
        {15, 90, "L_min 90.0 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 695.3, past the "
                 "dark end at 100 by more than the Overlap 15, and leaves the black inks no room. Lower L_min to 57.7 "
                 "or below, or lower the Ink Load."},
        {15, 57.8, "L_min 57.8 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 115.3, past the "
                   "dark end at 100 by more than the Overlap 15, and leaves the black inks no room. Lower L_min to "
                   "57.7 or below, or lower the Ink Load."},
        {15, 57.7, ""},
        {30, 60.8, "L_min 60.8 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 125.0, at or "
                   "past 120, the furthest a right node can lie. Lower L_min to 59.3 or below, or lower the Ink Load."},
        {30, 59.3, ""},
        // Past both limits: the nearer one, the cap, sets the bound.
        {30, 70, "L_min 70.0 lies too close to L_pap 96.4 for Ink Load 20: the centre of C falls at 168.6, at or past "
                 "120, the furthest a right node can lie. Lower L_min to 59.3 or below, or lower the Ink Load."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L_min);
        w.overlap = c.overlap;
        w.L_min = c.L_min;
        ASSERT_EQ(refusalOf(w), c.refusal);
        if (c.refusal.isEmpty()) {
            EXPECT_LT(w.ch_LK.left, 100);
            EXPECT_LT(w.ch_C.center, w.ch_C.right);
            EXPECT_GT(w.ch_C.center, 100);  // C peaks past the dark end, yet the black still rises to 100
        }
    }
}

}  // namespace
