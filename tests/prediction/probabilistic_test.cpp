// Ink coverage probabilities, the combination tables and the probabilistic prediction,
// against the exact exclusive coverages of independent inks.
#include "prediction/InkCoverage.h"
#include "prediction/Probabilistic.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace prediction;

namespace {

// Exclusive coverage of the combination `mask` by independent inks: its inks cover, no
// other ink does.
double exactExclusive(const InkTables& t, unsigned mask, int j)
{
    double e = 1;
    for (int i = 0; i < t.count; ++i) {
        const double P = t.P[static_cast<std::size_t>(i)][j];
        e *= (mask & (1u << i)) ? P : 1 - P;
    }
    return e;
}

QStringList names(const InkTables& t)
{
    QStringList out;
    for (int i = 0; i < t.count; ++i)
        out.append(t.inks[static_cast<std::size_t>(i)]->name);
    return out;
}

struct Probabilistic : ::testing::Test {
    void SetUp() override
    {
        w.L_pap = 95;
        w.L_min = 4;
        w.mode = QStringLiteral("positive");
        w.inkType = QStringLiteral("PK");
        // Every ink lays its own bell of ink with its own model.
        int i = 0;
        for (Kanal* ch : w.allChannels) {
            const double centre = 8.0 + 8.5 * i;
            for (int j = 0; j < 256; ++j)
                ch->amount[j] = 35 * std::exp(-std::pow((w.K[j] - centre) / 22, 2));
            ch->s = 0.04 + 0.003 * i;
            ch->n = 0.95 + 0.02 * i;
            ch->Linf = 4.0 + 7.0 * i;
            ++i;
        }
    }
    // Coverage 1 (exactly) at tone j for the named inks, 0 for every other.
    void onlyAt(int j, std::initializer_list<Kanal*> full)
    {
        for (Kanal* ch : w.allChannels) {
            ch->amount.setZero();
            ch->s = 10;
            ch->n = 1;
        }
        for (Kanal* ch : full)
            ch->amount[j] = 100;
    }
    Curve predict()
    {
        InkTables t = inkCoverage(w, AmountSource::channels);
        removeGlossInk(w, t);
        return predictProbabilistic(w, t, ws);
    }
    WorkingState w;
    ProbabilisticWorkspace ws;
};

TEST(CombinationTables, SizesByNumberOfInks)
{
    struct Case {
        int N;
        std::vector<int> NoComb;
        int maxNoComb;
        int total;
    };
    const Case cases[] = {
        {5, {5, 10, 10, 5, 1}, 10, 31},
        {6, {6, 15, 20, 15, 6, 1}, 20, 63},
        {7, {7, 21, 35, 35, 21, 7, 1}, 35, 127},
        {8, {8, 28, 56, 70, 56, 28, 8, 1}, 70, 255},
        {9, {9, 36, 84, 126, 126, 84, 36, 9, 1}, 126, 511},
        {10, {10, 45, 120, 210, 252, 210, 120, 45, 10, 1}, 252, 1023},
    };
    for (const Case& c : cases) {
        const CombinationTable& t = combinationTable(c.N);
        EXPECT_EQ(std::vector<int>(t.NoComb.begin(), t.NoComb.begin() + c.N), c.NoComb) << c.N;
        EXPECT_EQ(t.maxNoComb, c.maxNoComb);
        EXPECT_EQ(t.total, c.total);
        EXPECT_EQ(static_cast<int>(t.mask.size()), c.total);
    }
    const CombinationTable& ten = combinationTable(10);
    EXPECT_EQ(ten.pairsCompared, 430887);
    EXPECT_EQ(ten.containments, 57002);
    EXPECT_THROW(combinationTable(11), std::runtime_error);
}

TEST(CombinationTables, LexicographicOrderAndContainment)
{
    const CombinationTable& t = combinationTable(6);
    // (K, C), (K, M), (K, Y), (K, LC), (K, LM), (C, M), ... (LC, LM)
    const int pairs[][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4},
                            {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}};
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(t.mask[static_cast<std::size_t>(t.start[1] + c)], (1u << pairs[c][0]) | (1u << pairs[c][1])) << c;
    EXPECT_EQ(t.mask[static_cast<std::size_t>(t.start[2])], 0b000111u); // first three inks first
    for (int f = 0; f < t.total; ++f) {
        const auto at = static_cast<std::size_t>(f);
        const unsigned m = t.mask[at];
        if (t.prefix[at] >= 0) {
            EXPECT_EQ(t.mask[static_cast<std::size_t>(t.prefix[at])] | (1u << t.last[at]), m);
        }
        // Containing combinations, larger sizes ascending, each size in table order.
        int previous = -1;
        for (int i = t.supBegin[at]; i < t.supBegin[at + 1]; ++i) {
            const int g = t.supersets[static_cast<std::size_t>(i)];
            EXPECT_GT(g, previous);
            EXPECT_EQ(t.mask[static_cast<std::size_t>(g)] & m, m);
            EXPECT_NE(t.mask[static_cast<std::size_t>(g)], m);
            previous = g;
        }
        EXPECT_EQ(t.supBegin[at + 1] - t.supBegin[at], (1 << (6 - t.size(f))) - 1);
    }
}

TEST_F(Probabilistic, InksOfEachPrinterGroup)
{
    // SetUp gives channel i the floor Linf = 4 + 7 i.
    struct Case {
        const char* printer;
        PrinterGroup group;
        const char* inks;
        std::vector<double> L_inf;
    };
    const Case cases[] = {
        {"1400", PrinterGroup::group6, "K C M Y LC LM", {4, 11, 18, 25, 32, 39}},
        {"R2880", PrinterGroup::group8, "K C M Y LC LM LK LLK", {4, 11, 18, 25, 32, 39, 46, 53}},
        {"P7000", PrinterGroup::group10, "K C M Y LC LM LK LLK OR GR", {4, 11, 18, 25, 32, 39, 46, 53, 60, 67}},
        {"P700", PrinterGroup::group10b, "K C M Y LC LM LK LLK V MK", {4, 11, 18, 25, 32, 39, 46, 53, 74, 81}},
        {"no such printer", PrinterGroup::none, "", {}},
    };
    for (const Case& c : cases) {
        w.printerName = QString::fromLatin1(c.printer);
        EXPECT_EQ(printerGroupOf(w), c.group) << c.printer;
        const InkTables t = inkCoverage(w, AmountSource::channels);
        EXPECT_EQ(names(t).join(QLatin1Char(' ')), QString::fromLatin1(c.inks));
        EXPECT_EQ(std::vector<double>(t.L_inf.begin(), t.L_inf.begin() + t.count), c.L_inf) << c.printer;
    }
}

TEST_F(Probabilistic, CoverageFormulas)
{
    for (Kanal* ch : w.allChannels) {
        ch->s = 0.1;
        ch->n = 1;
        ch->A_N = 0.1;
        ch->n_N = 1;
        ch->gam_N = 1;
        ch->amount.setZero();
    }
    w.ch_C.amount[3] = 10;
    w.ch_C.amount[4] = 100;
    w.ch_C.amount[5] = 50;
    w.ch_M.clearAmount(); // the plain number 0

    w.printerName = QStringLiteral("R2880");
    InkTables t = inkCoverage(w, AmountSource::channels);
    EXPECT_NEAR(t.P[1][3], 1 - std::exp(-1.0), 1e-15);
    EXPECT_NEAR(t.P[1][3], 0.632, 1e-3);
    EXPECT_NEAR(t.P[1][4], 0.99995, 1e-5);
    EXPECT_EQ(t.P[1][0], 0.0);
    EXPECT_TRUE((t.P[2] == 0).all());

    // Group 8 alone knows the negative coverage, with the amount as a fraction.
    w.mode = QStringLiteral("negative");
    t = inkCoverage(w, AmountSource::channels);
    EXPECT_NEAR(t.P[1][5], 1 - std::exp(-0.05), 1e-15);
    EXPECT_NEAR(t.P[1][5], 0.0488, 1e-4);
    EXPECT_EQ(t.P[1][0], 0.0);
    w.ch_C.gam_N = 2;
    EXPECT_NEAR(inkCoverage(w, AmountSource::channels).P[1][5], std::pow(1 - std::exp(-0.05), 2), 1e-15);
    for (const char* printer : {"1400", "P7000", "P700"}) {
        w.printerName = QString::fromLatin1(printer);
        EXPECT_NEAR(inkCoverage(w, AmountSource::channels).P[1][5], 1 - std::exp(-5.0), 1e-15) << printer;
    }
}

TEST_F(Probabilistic, AViewedQuadFileSuppliesTheAmounts)
{
    w.printerName = QStringLiteral("1400");
    w.quad_names = {QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("LC")};
    w.quad_curves = {Curve::Constant(10), Curve::Constant(20), Curve::Constant(30)};
    const InkTables t = inkCoverage(w, AmountSource::quadFile);
    EXPECT_NEAR(t.P[0][7], 1 - std::exp(-w.ch_K.s * std::pow(10.0, w.ch_K.n)), 1e-15);
    EXPECT_NEAR(t.P[2][7], 1 - std::exp(-w.ch_M.s * std::pow(20.0, w.ch_M.n)), 1e-15);
    EXPECT_TRUE((t.P[1] == 0).all()); // C: not in the file
    EXPECT_TRUE((t.P[5] == 0).all()); // LM
}

TEST_F(Probabilistic, CorrectionFactor)
{
    Curve c = correctionFactor(w);
    EXPECT_DOUBLE_EQ(c[0], 1.7);
    EXPECT_DOUBLE_EQ(c[255], 1.0);
    w.inkType = QStringLiteral("PK & MK");
    EXPECT_DOUBLE_EQ(correctionFactor(w)[0], 1.7);
    w.inkType = QStringLiteral("MK");
    c = correctionFactor(w);
    EXPECT_DOUBLE_EQ(c[0], -1.0);
    EXPECT_DOUBLE_EQ(c[255], 1.0);
    // 0 near K = 10.91: between tones 27 (10.59) and 28 (10.98).
    EXPECT_LT(c[27], 0.0);
    EXPECT_GT(c[28], 0.0);
    w.mode = QStringLiteral("negative");
    EXPECT_TRUE((correctionFactor(w) == 1.0).all());
}

TEST_F(Probabilistic, WithoutCorrectionTheCoveragesAreExact)
{
    // Negative mode: Corr_Fac is 1, so every exclusive coverage is the independent one
    // and L_all = B + (L_pap - B)(1 - prod(1 - P)), B the film's black: the mean Lmin_N of the
    // gray inks in use, (14 + 17) / 2 = 15.5.
    w.printerName = QStringLiteral("P7000");
    w.mode = QStringLiteral("negative");
    w.ch_K.Lmin_N = 14;
    w.ch_LK.Lmin_N = 17;
    w.gcs = {&w.ch_K, &w.ch_LK};
    const InkTables t = inkCoverage(w, AmountSource::channels);
    ASSERT_EQ(t.count, 10);
    const CombinationTable& ct = combinationTable(10);
    for (int j : {0, 37, 128, 255}) {
        const std::vector<double> E = exclusiveCoverage(w, t, j);
        for (int f = 0; f < ct.total; ++f)
            ASSERT_NEAR(E[static_cast<std::size_t>(f)], exactExclusive(t, ct.mask[static_cast<std::size_t>(f)], j), 1e-12)
                << j << " " << f;
    }
    const Curve L = predictProbabilistic(w, t, ws);
    for (int j = 0; j < 256; ++j) {
        double none = 1;
        for (int i = 0; i < 10; ++i)
            none *= 1 - t.P[static_cast<std::size_t>(i)][j];
        ASSERT_NEAR(L[j], 15.5 + (w.L_pap - 15.5) * (1 - none), 1e-10) << j;
    }
}

TEST_F(Probabilistic, PositiveModeDarkensByTheMeanFloor)
{
    // At K = 100 Corr_Fac is 1: L_all = L_pap - sum of E_S (L_pap - mean Linf of S).
    w.printerName = QStringLiteral("R2880");
    const InkTables t = inkCoverage(w, AmountSource::channels);
    const CombinationTable& ct = combinationTable(8);
    const Curve L = predictProbabilistic(w, t, ws);
    double expect = w.L_pap;
    for (int f = 0; f < ct.total; ++f) {
        const unsigned m = ct.mask[static_cast<std::size_t>(f)];
        double sum = 0;
        for (int i = 0; i < 8; ++i)
            if (m & (1u << i))
                sum += t.L_inf[static_cast<std::size_t>(i)];
        expect -= exactExclusive(t, m, 255) * (w.L_pap - sum / ct.size(f));
    }
    EXPECT_NEAR(L[255], expect, 1e-10);
}

TEST_F(Probabilistic, TheCorrectionWeighsPairsAgainstSingleInks)
{
    w.printerName = QStringLiteral("1400");
    for (const char* inkType : {"PK", "MK"}) {
        w.inkType = QString::fromLatin1(inkType);
        const InkTables t = inkCoverage(w, AmountSource::channels);
        const CombinationTable& ct = combinationTable(6);
        for (int j : {0, 20, 60}) {
            const double cf = correctionFactor(w)[j];
            const std::vector<double> E = exclusiveCoverage(w, t, j);
            for (int f = 0; f < ct.total; ++f) {
                const unsigned m = ct.mask[static_cast<std::size_t>(f)];
                double expect = exactExclusive(t, m, j);
                if (ct.size(f) == 1)
                    for (int g = ct.start[1]; g < ct.start[2]; ++g)
                        if (ct.mask[static_cast<std::size_t>(g)] & m)
                            expect -= (cf - 1) * exactExclusive(t, ct.mask[static_cast<std::size_t>(g)], j);
                ASSERT_NEAR(E[static_cast<std::size_t>(f)], expect, 1e-12) << inkType << " " << j << " " << f;
            }
        }
    }
}

// Where no ink covers, the paper prints its white; a negative's bare film prints its black,
// the mean Lmin_N of the gray inks in use, whatever black point L_min the target has.
TEST_F(Probabilistic, NoInkLeavesPaperWhiteOrTheFilmsBlack)
{
    w.printerName = QStringLiteral("P700");
    for (Kanal* ch : w.allChannels)
        ch->amount.setZero();
    w.ch_K.Lmin_N = 15.0;
    w.ch_LK.Lmin_N = 15.6;
    w.ch_LLK.Lmin_N = 16.5;
    w.gcs = {&w.ch_K, &w.ch_LK, &w.ch_LLK};
    EXPECT_TRUE((predict() == w.L_pap).all());
    w.mode = QStringLiteral("negative");
    for (const char* printer : {"P700", "R2880"}) {  // positive and negative coverages
        SCOPED_TRACE(printer);
        w.printerName = QString::fromLatin1(printer);
        const Curve L = predict();
        EXPECT_NEAR(L[0], 15.7, 1e-12);  // 47.1 / 3
        EXPECT_TRUE((L == (15.0 + 15.6 + 16.5) / 3).all());
    }
    // Without a gray ink in use no model gives that black.
    w.gcs.clear();
    EXPECT_THROW(predict(), std::runtime_error);
}

TEST_F(Probabilistic, FullCoverageByOneOrTwoInks)
{
    w.printerName = QStringLiteral("R2880");
    onlyAt(200, {&w.ch_M});
    EXPECT_NEAR(predict()[200], w.ch_M.Linf, 1e-12);

    // Two inks a and b: (La + Lb)/2 + (Corr_Fac - 1)(2 L_pap - La - Lb).
    const double La = w.ch_C.Linf, Lb = w.ch_LK.Linf;
    for (const char* inkType : {"PK", "MK"}) {
        w.inkType = QString::fromLatin1(inkType);
        const Curve cf = correctionFactor(w);
        for (int j : {0, 128, 255}) {
            onlyAt(j, {&w.ch_C, &w.ch_LK});
            EXPECT_NEAR(predict()[j], (La + Lb) / 2 + (cf[j] - 1) * (2 * w.L_pap - La - Lb), 1e-9) << inkType << j;
        }
    }
    // The "MK" factor of -1 at K = 0 takes the value far below 0, unclipped.
    onlyAt(0, {&w.ch_C, &w.ch_LK});
    EXPECT_LT(predict()[0], -50);
}

TEST_F(Probabilistic, TheGlossInkTakesNoPartWhileGlossIsOn)
{
    w.printerName = QStringLiteral("1400");
    w.glossChannel = &w.ch_Y;
    w.Gloss = 1;
    InkTables t = inkCoverage(w, AmountSource::channels);
    EXPECT_TRUE(removeGlossInk(w, t));
    EXPECT_EQ(names(t).join(QLatin1Char(' ')), QStringLiteral("K C M LC LM"));
    EXPECT_EQ(t.L_inf[3], w.ch_LC.Linf);
    EXPECT_EQ(t.P[3][100], inkCoverage(w, AmountSource::channels).P[4][100]);

    const Curve withLittle = predict();
    w.ch_Y.amount.setConstant(100);
    EXPECT_TRUE((predict() == withLittle).all());
    w.Gloss = 0;
    EXPECT_GT((predict() - withLittle).abs().maxCoeff(), 1.0);

    // A gloss channel outside the group cannot be taken out; the inks stay as they are.
    w.Gloss = 1;
    w.glossChannel = &w.ch_MK;
    t = inkCoverage(w, AmountSource::channels);
    EXPECT_FALSE(removeGlossInk(w, t));
    EXPECT_EQ(t.count, 6);
}

TEST_F(Probabilistic, RegisterWidthsAgree)
{
    // Without four-tone registers both runs would take the two-tone path: nothing to compare.
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "the processor has no AVX2";
    w.printerName = QStringLiteral("P7000");
    const Curve first = predict();
    const bool before = useWideLanes(false);
    const Curve narrow = predict();
    EXPECT_FALSE(useWideLanes(true));
    EXPECT_TRUE(useWideLanes(true)); // the wide path is really taken
    const Curve wide = predict();
    useWideLanes(before);
    for (int j = 0; j < 256; ++j) {
        ASSERT_EQ(narrow[j], wide[j]) << j;
        ASSERT_EQ(narrow[j], first[j]) << j;
    }
}

} // namespace
