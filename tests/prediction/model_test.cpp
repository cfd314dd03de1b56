// The coverage model of "L predict" and the relative-density scale, on small states
// built by hand.
#include "NegativeFilm.h"
#include "prediction/DensityScale.h"
#include "prediction/LightnessModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace prediction;

namespace {

// A state with the given gray channels (gcs in that order), every weight row 1.
struct Model : ::testing::Test {
    void gray(std::initializer_list<Kanal*> channels)
    {
        w.gcs.assign(channels.begin(), channels.end());
        w.I.setConstant(static_cast<Eigen::Index>(w.gcs.size()), 256, 1.0);
    }
    static void inkModel(Kanal& ch, double s, double n, double Linf)
    {
        ch.s = s;
        ch.n = n;
        ch.Linf = Linf;
    }
    double positiveL(const Kanal& ch, double a) const
    {
        return ch.Linf + (w.L_pap - ch.Linf) * std::exp(-ch.s * std::pow(a, ch.n));
    }
    void SetUp() override
    {
        w.L_pap = 95;
        w.L_min = 5;
        w.mode = QStringLiteral("positive");
        w.inkType = QStringLiteral("PK");
        for (Kanal* ch : w.allChannels)
            ch->black = false; // the start gives LK the black role
        // A toner channel with a positive exponent, off unless a test turns it on.
        inkModel(w.ch_LLK, 0.03, 1, 60);
        w.tonerChannel = &w.ch_LLK;
    }
    void tonerOn(const Curve& amount)
    {
        w.Toner = 1;
        w.tonerdefined = true;
        w.ch_LLK.amount = amount;
    }
    WorkingState w;
};

TEST_F(Model, OneBlackInkIsTheInkModel)
{
    inkModel(w.ch_K, 0.05, 1, 10);
    w.ch_K.black = true;
    gray({&w.ch_K});
    w.ch_K.amount.setConstant(20);
    LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    EXPECT_NEAR(p.L_all[100], 41.270, 5e-4);
    EXPECT_NEAR(p.L_all[100], 10 + 85 * std::exp(-1.0), 1e-12);

    // Over a whole ramp, and with a correlation factor the own-ink amount is the amount.
    w.ch_K.corr = 0.5;
    w.ch_K.amount = w.K;
    p = predictLightness(w);
    for (int j = 0; j < 256; ++j)
        ASSERT_NEAR(p.L_all[j], positiveL(w.ch_K, w.K[j]), 1e-12) << j;
    EXPECT_FALSE(p.hasMK);
}

TEST_F(Model, TonerOffLeavesTheGrayLayer)
{
    inkModel(w.ch_K, 0.05, 1, 10);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    w.ch_K.black = true;
    gray({&w.ch_LK, &w.ch_K});
    w.ch_K.amount = w.K * 0.5;
    w.ch_LK.amount = (100 - w.K) * 0.3;
    w.ch_LLK.amount.setConstant(50); // laid, but no switch is on
    for (int on : {0, 1}) {
        w.tonerdefined = on == 1;
        w.Toner = 1 - on;
        const LightnessPrediction p = predictLightness(w);
        ASSERT_TRUE(p.ok());
        EXPECT_TRUE((p.L_toner == w.L_pap).all());
        EXPECT_TRUE(((p.L_all - p.L_PK).abs() < 1e-12).all());
    }
}

TEST_F(Model, GrayAndTonerAreasMix)
{
    // Closed form: uncovered paper at L_pap, gray-only at Lb, toner-only at its floor
    // (0 for a negative Linf), the overlap at the mean of the two floors.
    inkModel(w.ch_K, 0.05, 1, 10);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    inkModel(w.ch_LLK, 0.04, 0.9, -4); // a negative floor counts as 0
    w.ch_K.black = true;
    gray({&w.ch_K, &w.ch_LK});
    w.I.row(1) = w.K.transpose() / 100;
    w.ch_K.amount = w.K * 0.5;
    w.ch_LK.amount = (100 - w.K) * 0.3;
    tonerOn(w.K * 0.7);
    const LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    const double Lb = 10;
    for (int j : {0, 40, 128, 255}) {
        const double A_PK = (w.L_pap - p.L_PK[j]) / (w.L_pap - Lb);
        const double A_t = 1 - std::exp(-0.04 * std::pow(w.ch_LLK.amount[j], 0.9));
        const double A0 = A_PK * A_t;
        const double expect = w.L_pap * (1 - (A_PK - A0) - (A_t - A0) - A0) + Lb * (A_PK - A0) + 0.0 * (A_t - A0)
                              + 0.5 * Lb * A0;
        EXPECT_NEAR(p.L_all[j], expect, 1e-9) << j;
        EXPECT_GE(p.L_toner[j], 0.0);
        EXPECT_NEAR(p.L_toner[j], w.L_pap * (1 - A_t), 1e-9);
    }
}

TEST_F(Model, ToneWithoutWeightLeavesPaperOrToner)
{
    inkModel(w.ch_K, 0.05, 1, 10);
    w.ch_K.black = true;
    gray({&w.ch_K});
    w.ch_K.amount.setConstant(40);
    w.I(0, 77) = 0;
    tonerOn(Curve::Constant(15));
    const LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.L_PK[77], w.L_pap);
    EXPECT_NEAR(p.L_all[77], p.L_toner[77], 1e-12);
    EXPECT_LT(p.L_PK[78], w.L_pap);
}

TEST_F(Model, TheLastBlackChannelGivesTheFloor)
{
    inkModel(w.ch_K, 0.05, 1, 10);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    w.ch_K.black = w.ch_LK.black = true;
    w.ch_K.amount = w.K * 0.4;
    w.ch_LK.amount = w.K * 0.2;
    gray({&w.ch_K, &w.ch_LK});
    const LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    // Toner off: L_all = L_pap - R_PK, whichever the floor, so the floor shows in the
    // coverage only; with the other order the same curve comes out.
    EXPECT_NEAR(p.L_all[200], p.L_PK[200], 1e-12);
    tonerOn(Curve::Constant(30));
    const LightnessPrediction withToner = predictLightness(w);
    const double A_PK = (w.L_pap - withToner.L_PK[200]) / (w.L_pap - 30);
    const double A_t = 1 - std::exp(-0.03 * 30);
    const double A0 = A_PK * A_t;
    EXPECT_NEAR(withToner.L_all[200],
                w.L_pap - (A_PK - A0) * (w.L_pap - 30) - (A_t - A0) * (w.L_pap - 60) - A0 * (w.L_pap - 15 - 30), 1e-9);
}

TEST_F(Model, WithoutABlackChannelThereIsNoPrediction)
{
    gray({&w.ch_C, &w.ch_M});
    const LightnessPrediction p = predictLightness(w);
    EXPECT_FALSE(p.ok());
    EXPECT_TRUE(p.problem.contains(QStringLiteral("black role")));

    w.inkType = QStringLiteral("PK & MK");
    const LightnessPrediction q = predictLightness(w);
    EXPECT_FALSE(q.ok());
    EXPECT_TRUE(q.problem.contains(QStringLiteral("PK &amp; MK")));
}

TEST_F(Model, ABlackAsLightAsThePaperIsReported)
{
    inkModel(w.ch_K, 0.05, 1, 95);
    w.ch_K.black = true;
    gray({&w.ch_K});
    const LightnessPrediction p = predictLightness(w);
    EXPECT_FALSE(p.ok());
    EXPECT_TRUE(p.problem.contains(QStringLiteral("as light as the paper")));
}

TEST_F(Model, ACorrelationFactorOfZeroKeepsTheCurveFinite)
{
    inkModel(w.ch_K, 0.05, 1, 10);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    w.ch_K.black = true;
    w.ch_LK.corr = 0;
    w.ch_K.amount = w.K * 0.5;
    w.ch_LK.amount = w.K * 0.2;
    gray({&w.ch_K, &w.ch_LK});
    LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(p.L_all.isFinite().all());
    EXPECT_EQ(p.L_all[0], w.L_pap);
    // Elsewhere the channel that carries nothing prints at its floor.
    EXPECT_NEAR(p.L_PK[100], 0.5 * (positiveL(w.ch_K, w.K[100] * 0.5) + 30), 1e-9);

    w.mode = QStringLiteral("negative");
    p = predictLightness(w);
    EXPECT_TRUE(p.L_all.isFinite().all());
}

TEST_F(Model, PhotoMatteAndTonerWithoutToner)
{
    w.inkType = QStringLiteral("PK & MK");
    inkModel(w.ch_MK, 0.05, 1, 4);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    inkModel(w.ch_LLK, 0.02, 1, 60);
    w.ch_MK.black = true;
    w.ch_LK.corr = 0.6;
    w.ch_MK.amount = w.K * 0.5;
    w.ch_LK.amount = (100 - w.K) * 0.4;
    gray({&w.ch_LK, &w.ch_MK});
    w.tonerChannel = &w.ch_C; // not in use: Toner and Autotoner are 0
    inkModel(w.ch_C, 0.02, 1, 50);
    const LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(p.hasMK);
    EXPECT_TRUE((p.L_toner == w.L_pap).all());
    const double MKinf = 4, LinfPK = 30; // LK is the only photo-black ink
    for (int j : {0, 60, 128, 200, 255}) {
        const double P_MK = w.ch_MK.amount[j];
        const double A_MK = 1 - std::exp(-0.05 * P_MK);
        EXPECT_NEAR(p.L_MK[j], positiveL(w.ch_MK, P_MK), 1e-9);
        // One photo-black ink at its own amount: its lightness is the ink model.
        EXPECT_NEAR(p.L_PK[j], positiveL(w.ch_LK, w.ch_LK.amount[j]), 1e-9);
        const double A_PK = (w.L_pap - p.L_PK[j]) / (w.L_pap - LinfPK);
        const double expect = w.L_pap - A_MK * (1 - A_PK) * (w.L_pap - MKinf) - A_PK * (1 - A_MK) * (w.L_pap - LinfPK)
                              - A_PK * A_MK * (w.L_pap - MKinf / 2 - LinfPK / 2);
        EXPECT_NEAR(p.L_all[j], expect, 1e-9) << j;
    }
}

TEST_F(Model, PhotoMatteAreasAndTheUnclampedTonerFloor)
{
    // With the toner the seven areas cover 1 - (1 - A_PK)(1 - A_MK)(1 - A_t), and a
    // negative toner floor is kept as it is.
    w.inkType = QStringLiteral("PK & MK");
    inkModel(w.ch_MK, 0.05, 1, 4);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    inkModel(w.ch_LLK, 0.05, 1, -6);
    w.ch_MK.black = true;
    w.ch_MK.amount = w.K * 0.5;
    w.ch_LK.amount = (100 - w.K) * 0.4;
    gray({&w.ch_LK, &w.ch_MK});
    tonerOn(w.K);
    const LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    EXPECT_LT(p.L_toner[255], 0.0);
    EXPECT_NEAR(p.L_toner[255], -6 + 101 * std::exp(-5.0), 1e-9);
    const int j = 180;
    const double A_PK = (w.L_pap - p.L_PK[j]) / (w.L_pap - 30);
    const double A_MK = 1 - std::exp(-0.05 * w.ch_MK.amount[j]);
    const double A_t = 1 - std::exp(-0.05 * w.K[j]);
    const double Lt = -6, Lm = 4, Lp = 30;
    const double expect =
        w.L_pap * (1 - A_PK) * (1 - A_MK) * (1 - A_t) + Lm * A_MK * (1 - A_PK) * (1 - A_t)
        + Lp * A_PK * (1 - A_MK) * (1 - A_t) + Lt * A_t * (1 - A_PK) * (1 - A_MK) + (Lp + Lm) / 2 * A_PK * A_MK * (1 - A_t)
        + (Lp + Lt) / 2 * A_PK * A_t * (1 - A_MK) + (Lm + Lt) / 2 * A_MK * A_t * (1 - A_PK) + (Lp + Lm + Lt) / 3 * A_PK * A_MK * A_t;
    EXPECT_NEAR(p.L_all[j], expect, 1e-9);
}

TEST_F(Model, PhotoMatteReferenceInkAndBlackOnly)
{
    w.inkType = QStringLiteral("PK & MK");
    inkModel(w.ch_MK, 0.05, 1, 4);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    inkModel(w.ch_LLK, 0.03, 1.1, 50);
    w.ch_MK.black = true;
    w.ch_MK.amount = w.K * 0.5;
    w.ch_LK.amount = w.K * 0.3;
    w.ch_LLK.amount = w.K * 0.3;
    w.ch_LK.corr = w.ch_LLK.corr = 0.8; // equal: the first in gcs is the reference
    gray({&w.ch_LLK, &w.ch_LK, &w.ch_MK});
    LightnessPrediction p = predictLightness(w);
    const int j = 150;
    const double A_MK = 1 - std::exp(-0.05 * w.ch_MK.amount[j]);
    const double A_PK = (w.L_pap - p.L_PK[j]) / (w.L_pap - 50);
    EXPECT_NEAR(p.L_all[j],
                w.L_pap - A_MK * (1 - A_PK) * (w.L_pap - 4) - A_PK * (1 - A_MK) * (w.L_pap - 50)
                    - A_PK * A_MK * (w.L_pap - 2 - 25),
                1e-9);

    // Black channels only: the photo-black class drops out.
    gray({&w.ch_MK});
    p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE((p.L_PK == w.L_pap).all());
    EXPECT_NEAR(p.L_all[j], p.L_MK[j], 1e-9);
}

TEST_F(Model, TwoMatteBlacksAreAveragedAtTheirSum)
{
    w.inkType = QStringLiteral("PK & MK");
    inkModel(w.ch_MK, 0.05, 1, 4);
    inkModel(w.ch_K, 0.04, 1.05, 8);
    w.ch_MK.black = w.ch_K.black = true;
    w.ch_MK.amount = w.K * 0.2;
    w.ch_K.amount = w.K * 0.1;
    gray({&w.ch_MK, &w.ch_K});
    const LightnessPrediction p = predictLightness(w);
    ASSERT_TRUE(p.ok());
    const int j = 90;
    const double P = w.ch_MK.amount[j] + w.ch_K.amount[j];
    EXPECT_NEAR(p.L_MK[j], 0.5 * (positiveL(w.ch_MK, P) + positiveL(w.ch_K, P)), 1e-12);
    const double A_MK = 0.5 * ((1 - std::exp(-0.05 * P)) + (1 - std::exp(-0.04 * std::pow(P, 1.05))));
    EXPECT_NEAR(p.L_all[j], w.L_pap - A_MK * (w.L_pap - 6), 1e-9);
}

TEST_F(Model, NegativeModeBlendsTheNegativeModels)
{
    w.mode = QStringLiteral("negative");
    Kanal& ch = w.ch_K;
    ch.A_N = 3;
    ch.n_N = 1.2;
    ch.gam_N = 0.9;
    ch.Lmin_N = 6;
    ch.Lmax_N = 92;
    ch.corr = 0.8;
    ch.amount = w.K * 0.7;
    gray({&ch});
    for (const char* inkType : {"PK", "MK", "PK & MK"}) {
        w.inkType = QString::fromLatin1(inkType);
        const LightnessPrediction p = predictLightness(w);
        ASSERT_TRUE(p.ok()) << inkType;
        for (int j : {0, 100, 255}) {
            const double f = ch.amount[j] * 0.8 / (100 * 0.8);
            EXPECT_NEAR(p.L_all[j], 6 + 86 * std::pow(1 - std::exp(-3 * std::pow(f, 1.2)), 0.9), 1e-12);
        }
    }
    // A tone without weight prints the bare film: this one ink's Lmin_N.
    w.I(0, 10) = 0;
    EXPECT_EQ(predictLightness(w).L_all[10], 6.0);
}

// The print of the bare film is the mean of the gray inks' Lmin_N, by position in gcs.
TEST(FilmBlack, TheMeanOfTheInksLmin)
{
    WorkingState w;
    EXPECT_FALSE(filmBlack(w.gcs));
    w.ch_K.Lmin_N = 15.0;
    w.ch_LK.Lmin_N = 15.6;
    w.ch_LLK.Lmin_N = 16.5;
    w.gcs = {&w.ch_K};
    EXPECT_EQ(filmBlack(w.gcs), 15.0);
    w.gcs = {&w.ch_K, &w.ch_LK, &w.ch_LLK};
    EXPECT_NEAR(*filmBlack(w.gcs), 15.7, 1e-12);  // 47.1 / 3
}

// In a negative, every level where the weights of the gray inks sum to exactly 0, at the
// unprinted end or inside the curve, prints the film's black, for every ink type and on
// curves given in place of the channels' own; every other level is the blend.
TEST_F(Model, NegativeToneWithoutWeightPrintsTheFilmsBlack)
{
    w.mode = QStringLiteral("negative");
    const struct {
        Kanal* ch;
        double A_N, n_N, gam_N, Lmin_N, Lmax_N, corr;
    } inks[] = {
        {&w.ch_K, 4.2, 1.06, 1.05, 15.0, 92, 1.0},
        {&w.ch_LK, 3.2, 1.2, 0.8, 15.6, 80, 0.5},
        {&w.ch_LLK, 2.2, 0.8, 1.3, 16.5, 72, 0.25},
    };
    for (const auto& k : inks) {
        k.ch->A_N = k.A_N;
        k.ch->n_N = k.n_N;
        k.ch->gam_N = k.gam_N;
        k.ch->Lmin_N = k.Lmin_N;
        k.ch->Lmax_N = k.Lmax_N;
        k.ch->corr = k.corr;
    }
    w.ch_K.amount = w.K * 0.8;
    w.ch_LK.amount = w.K * 0.3;
    w.ch_LLK.amount = (100 - w.K) * 0.2;
    gray({&w.ch_K, &w.ch_LK, &w.ch_LLK});
    w.I.row(0) = (w.K / 100).transpose();
    w.I.row(1).setConstant(0.5);
    w.I.row(2) = (1 - w.K / 100).transpose();
    // No weight at the unprinted end and at level 120; at level 60 only LK has none.
    w.I.col(0).setZero();
    w.I.col(120).setZero();
    w.I(1, 60) = 0;
    const double black = (15.0 + 15.6 + 16.5) / 3;

    // The blend of the three negative models at the whole pigment load in each ink alone.
    auto blend = [&](int j) {
        double P = 0, sum = 0, weighted = 0;
        for (const auto& k : inks)
            P += k.ch->amount[j] * k.corr;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& k = inks[i];
            const double f = P / (100 * k.corr);
            const double L = k.Lmin_N + (k.Lmax_N - k.Lmin_N) * std::pow(1 - std::exp(-k.A_N * std::pow(f, k.n_N)), k.gam_N);
            weighted += L * w.I(static_cast<Eigen::Index>(i), j);
            sum += w.I(static_cast<Eigen::Index>(i), j);
        }
        return weighted / sum;
    };
    for (const char* inkType : {"PK", "MK", "PK & MK"}) {
        SCOPED_TRACE(inkType);
        w.inkType = QString::fromLatin1(inkType);
        const LightnessPrediction p = predictLightness(w);
        ASSERT_TRUE(p.ok());
        EXPECT_NEAR(p.L_all[0], 15.7, 1e-12);
        EXPECT_EQ(p.L_all[120], p.L_all[0]);
        EXPECT_EQ(p.L_all[0], black);
        for (int j : {1, 60, 119, 121, 255})
            EXPECT_NEAR(p.L_all[j], blend(j), 1e-10) << j;
    }
    // Curves given in place of the channels' own, with their own weightless level.
    std::array<Curve, 3> amounts{w.ch_K.amount, w.ch_LK.amount, w.ch_LLK.amount};
    std::array<Curve, 3> weights;
    for (std::size_t i = 0; i < 3; ++i)
        weights[i] = w.I.row(static_cast<Eigen::Index>(i)).transpose();
    weights[0][200] = weights[1][200] = weights[2][200] = 0;
    const LightnessPrediction given = predictLightness(w, InkCurves{amounts, weights, nullptr});
    ASSERT_TRUE(given.ok());
    EXPECT_EQ(given.L_all[200], black);
    EXPECT_EQ(given.L_all[120], black);
    EXPECT_NEAR(given.L_all[199], blend(199), 1e-10);

    // On paper the same levels leave the paper white.
    w.mode = QStringLiteral("positive");
    w.inkType = QStringLiteral("PK");
    w.ch_K.black = true;
    for (const auto& k : inks)
        inkModel(*k.ch, 0.05, 1, 10);
    const LightnessPrediction paper = predictLightness(w);
    ASSERT_TRUE(paper.ok());
    EXPECT_EQ(paper.L_all[0], w.L_pap);
    EXPECT_EQ(paper.L_all[120], w.L_pap);
}

// A negative without a gray ink in use has no ink whose model tells the film's black.
TEST_F(Model, ANegativeWithoutGrayInkHasNoPrediction)
{
    w.mode = QStringLiteral("negative");
    w.gcs.clear();
    const LightnessPrediction p = predictLightness(w);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.problem, "<b>L predict:</b> no gray ink is in use, so no ink's model tells what the bare film prints, "
                         "and there is no prediction. Give a channel the GRAY role in the Ink tab.<br>");
}

TEST_F(Model, ExtraWeightRowsAreIgnoredAndMissingOnesRefused)
{
    inkModel(w.ch_K, 0.05, 1, 10);
    w.ch_K.black = true;
    w.ch_K.amount.setConstant(20);
    w.gcs = {&w.ch_K};
    w.I.setConstant(3, 256, 1.0);
    w.I.row(1).setConstant(7);
    EXPECT_NEAR(predictLightness(w).L_all[5], 10 + 85 * std::exp(-1.0), 1e-12);
    w.gcs = {&w.ch_K, &w.ch_C, &w.ch_M, &w.ch_Y};
    EXPECT_THROW(predictLightness(w), std::runtime_error);
}

// Curves given in place of the channels' own (as a linearized file holds them) give the
// prediction of a state whose channels carry those curves, in every model.
TEST_F(Model, GivenCurvesStandForTheChannelsOwn)
{
    inkModel(w.ch_K, 0.05, 1, 10);
    inkModel(w.ch_LK, 0.03, 1.1, 30);
    inkModel(w.ch_C, 0.04, 1, 20);
    w.ch_K.black = true;
    gray({&w.ch_LK, &w.ch_C, &w.ch_K});
    std::array<Curve, 3> amounts{w.K * 0.3, (100 - w.K) * 0.2, w.K.square() / 200};
    std::array<Curve, 3> weights{1 - w.K / 100, Curve::Constant(0.5), w.K / 100};
    const Curve toner = w.K * 0.1;
    w.Toner = 1;
    w.tonerdefined = true;
    w.ch_LLK.amount.setConstant(80);  // the state's own toner, not the one given
    const InkCurves given{amounts, weights, &toner};
    for (const char* mode : {"positive", "negative"})
        for (const char* inkType : {"PK", "PK & MK"}) {
            SCOPED_TRACE(std::string(mode) + " " + inkType);
            w.mode = QString::fromLatin1(mode);
            w.inkType = QString::fromLatin1(inkType);
            const Curve fromGiven = predictLightness(w, given).L_all;
            for (std::size_t i = 0; i < 3; ++i) {
                w.gcs[i]->amount = amounts[i];
                w.I.row(static_cast<Eigen::Index>(i)) = weights[i].transpose();
            }
            w.ch_LLK.amount = toner;
            EXPECT_TRUE((predictLightness(w).L_all == fromGiven).all());
            w.ch_LLK.amount.setConstant(80);
            for (std::size_t i = 0; i < 3; ++i)
                w.gcs[i]->amount.setZero();
            w.I.setConstant(1.0);
        }
    // No toner given: none, whatever the state's switches say.
    w.mode = QStringLiteral("positive");
    w.inkType = QStringLiteral("PK");
    const LightnessPrediction without = predictLightness(w, InkCurves{amounts, weights, nullptr});
    EXPECT_TRUE((without.L_toner == w.L_pap).all());
    // Fewer curves than channels in use.
    EXPECT_THROW(predictLightness(w, InkCurves{std::span(amounts).first(2), weights, nullptr}), std::runtime_error);
}

// ---------------------------------------------------------------- density scale

TEST(DensityScale, WorkedValues)
{
    const double Y_P = paperY(95);
    EXPECT_NEAR(Y_P, 87.6183, 1e-4);
    EXPECT_EQ(lstar_to_rel_d(95, Y_P), 0.0);
    EXPECT_NEAR(lstar_to_rel_d(100, Y_P), -0.0574, 1e-4);
    EXPECT_NEAR(lstar_to_rel_d(8, Y_P), 1.9953, 1e-4);
    EXPECT_DOUBLE_EQ(lstar_to_rel_d(0, Y_P), 5.0);
    EXPECT_DOUBLE_EQ(lstar_to_rel_d(-20, Y_P), 5.0);
    EXPECT_NEAR(rel_d_to_lstar(2.2, Y_P), 4.994, 1e-3);
    EXPECT_NEAR(rel_d_to_lstar(1, Y_P), 35.52, 1e-2);
    EXPECT_NEAR(rel_d_to_lstar(lstar_to_rel_d(50, Y_P), Y_P), 50, 1e-9);
    EXPECT_TRUE(std::isnan(lstar_to_rel_d(std::nan(""), Y_P)));

    EXPECT_EQ(paperY(100), 100.0);
    EXPECT_EQ(lstar_to_rel_d(100, paperY(100)), 0.0);
    EXPECT_DOUBLE_EQ(densityIntervals(95), 28.5);
    EXPECT_DOUBLE_EQ(densityIntervals(100), 30.0);
}

TEST(DensityScale, LinearBranchAtAndBelowEight)
{
    // L = 8 takes the linear branch; the two branches meet there to a few 1e-5.
    const double Y_P = paperY(95);
    EXPECT_DOUBLE_EQ(lstar_to_rel_d(8, Y_P), -std::log10(100 * (8 / 903.3) / Y_P));
    EXPECT_NEAR(lstar_to_rel_d(std::nextafter(8.0, 9.0), Y_P), lstar_to_rel_d(8, Y_P), 1e-4);
    EXPECT_NEAR(rel_d_to_lstar(lstar_to_rel_d(8, Y_P), Y_P), 8, 1e-3);
}

TEST(DensityScale, Formatter)
{
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {{0, "0.0"}, {0.4, "0.4"}, {2.2, "2.2"}, {1.0000000001, "1.0"},
                          {2.3, ""},  {-0.1, ""},   {5, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(density_formatter(c.x, 3), QString::fromLatin1(c.text)) << c.x;
}

} // namespace
