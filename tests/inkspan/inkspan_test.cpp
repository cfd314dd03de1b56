// Gray channels: the pigment maps of both modes, "free design", "global pigment map" and
// the cap at 100.
#include "EightChannelState.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Two inks sharing one tone in the ratio 1 : 3 (weights 0.5 and 1.5).
TEST(PigmentMapPositive, WorkedExampleBothMethods)
{
    // Both methods must agree here. P needs 20 * ln(75 / 37.5) = 20 * ln 2 alone and Q needs 25 *
    // ln(45 / 7.5) = 25 * ln 6. The weights 0.5 and 1.5 sum to 2, so P lays 0.25 and Q 0.75 of its
    // single-channel amount.
    for (const char* method : {"auto", "per channel map"}) {
        SCOPED_TRACE(method);
        auto w = makeState("positive", method);
        w->L_pap = 95;
        w->L_tar = constant(57.5);
        Kanal& P = w->ch_C;
        Kanal& Q = w->ch_M;
        setPositiveModel(P, 0.05, 1, 20, 1);
        setPositiveModel(Q, 0.04, 1, 50, 0.4);
        setGray(*w, {&P, &Q}, {constant(0.5), constant(1.5)});
        // A stale peak: the run has to overwrite it with the new one.
        w->amplitude[P.index] = -1;

        Inkspan(*w);

        const double aP = 0.25 * 20 * std::log(2.0), aQ = 0.75 * 25 * std::log(6.0);
        EXPECT_NEAR(aP, 3.466, 5e-4);
        EXPECT_NEAR(aQ, 33.595, 5e-4);
        for (int k : {0, 128, 255}) {
            EXPECT_NEAR(P.amount[k], aP, 1e-12);
            EXPECT_NEAR(Q.amount[k], aQ, 1e-12);
            EXPECT_NEAR(P.pigment[k], aP, 1e-12);
            // The pigment is the amount times corr: 33.595 * 0.4 = 13.438. With P at corr 1 the
            // total is 3.466 + 13.438 = 16.904. The norm stays the plain sum of the weights,
            // without corr.
            EXPECT_NEAR(Q.pigment[k], 13.438, 5e-4);
            EXPECT_NEAR(w->pigment_abs[k], 16.904, 5e-4);
            EXPECT_EQ(w->norm[k], 2);
        }
        EXPECT_TRUE(P.hasAmount);
        EXPECT_NEAR(w->amplitude[P.index], aP, 1e-12);
        EXPECT_EQ(P.amplitude, w->amplitude[P.index]);
        EXPECT_EQ(Q.amplitude, w->amplitude[Q.index]);
        EXPECT_EQ(w->amplitude[w->ch_K.index], 0);  // channels outside gcs keep their slot
    }
}

// The two methods must give identical values, not just close ones, on the full eight-channel
// setup. That covers the toner stage and the total ink as well as the gray curves.
TEST(PigmentMapPositive, AutoEqualsPerChannelMap)
{
    auto a = std::make_unique<WorkingState>();
    auto b = std::make_unique<WorkingState>();
    setUpEightChannelPositive(*a);
    setUpEightChannelPositive(*b);
    a->method = QStringLiteral("auto");
    b->method = QStringLiteral("per channel map");
    a->L_tar[0] = b->L_tar[0] = 99;  // above paper white: clamped alike
    Inkspan(*a);
    Inkspan(*b);
    for (std::size_t i = 0; i < a->gcs.size(); ++i) {
        EXPECT_TRUE(sameCurve(a->gcs[i]->amount, b->gcs[i]->amount)) << i;
        EXPECT_TRUE(sameCurve(a->gcs[i]->pigment, b->gcs[i]->pigment)) << i;
    }
    EXPECT_TRUE(sameCurve(a->pigment_abs, b->pigment_abs));
    EXPECT_TRUE(sameCurve(a->norm, b->norm));
    EXPECT_TRUE((a->amplitude == b->amplitude).all());
    EXPECT_TRUE(sameCurve(a->L_tar, b->L_tar));
    EXPECT_TRUE(sameCurve(a->ink_amount_all, b->ink_amount_all));
}

// The single-channel amount at one tone where the channel holds all the weight.
struct PositivePoint {
    const char* what;
    double L, s, n, Linf, expected;
};

// With full weight the amount is (-(1/s) * ln(|L - Linf| / (L_pap - Linf)))^(1/n). For L = 47 this
// is 20 * ln(60 / 7), about 42.97, and L = 33 gives the same because only the distance to Linf
// counts. Above paper white the logarithm makes the base negative: a power of 1/1.7 has no real
// value and yields 0, while n = 0.5 squares the sign away.
TEST(PigmentMapPositive, SingleChannelAmounts)
{
    const double d = 7;
    const PositivePoint cases[] = {
        {"lighter than Linf by d", 40 + d, 0.05, 1, 40, -(1 / 0.05) * std::log(d / 60)},
        {"darker than Linf by d: the same", 40 - d, 0.05, 1, 40, -(1 / 0.05) * std::log(d / 60)},
        {"above paper, non-integral exponent: 0", 105, 0.05, 1.7, 40, 0},
        {"above paper, n = 1: negative, kept by the cap", 105, 0.05, 1, 40, -(1 / 0.05) * std::log(65.0 / 60)},
        {"above paper, n = 0.5: the square", 105, 0.05, 0.5, 40, std::pow(-(1 / 0.05) * std::log(65.0 / 60), 2)},
        {"NaN target: 0", nan_, 0.05, 1, 40, 0},
        {"single amount 250: the cap makes it 100", 40 + 60 * std::exp(-0.01 * 250), 0.01, 1, 40, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = makeState("positive", "auto");
        Kanal& ch = w->ch_LK;
        setPositiveModel(ch, c.s, c.n, c.Linf);
        setGray(*w, {&ch}, {constant(1)});
        w->L_tar = constant(c.L);
        // The first point sits at paper white, where the logarithm of 1 gives an amount of exactly
        // 0 in each of these cases.
        w->L_tar[0] = w->L_pap;
        Inkspan(*w);
        // The tolerance grows with the expected amount, so large and small cases are held to a
        // similar relative accuracy.
        EXPECT_NEAR(ch.amount[100], c.expected, 1e-9 * (1 + std::abs(c.expected)));
        EXPECT_EQ(ch.amount[0], 0);
    }
}

TEST(PigmentMapPositive, PeakIsTakenBeforeTheCap)
{
    auto w = makeState("positive", "auto");
    Kanal& ch = w->ch_LK;
    setPositiveModel(ch, 0.01, 1, 40);
    setGray(*w, {&ch}, {constant(1)});
    // The target is the model's own lightness at an amount of 250, so inverting it gives 250
    // again: the curve is cut to 100, while the pigment and the peak keep 250.
    w->L_tar = constant(40 + 60 * std::exp(-0.01 * 250));
    Inkspan(*w);
    EXPECT_EQ(ch.amount.maxCoeff(), 100);
    EXPECT_NEAR(ch.amplitude, 250, 1e-9);
    EXPECT_NEAR(ch.pigment[7], 250, 1e-9);
}

// A target exactly at Linf needs infinite ink: the cap gives 100, pigment and peak stay
// infinite. A channel without weight there lays no ink.
TEST(PigmentMapPositive, TargetAtLinfIsCappedTo100)
{
    auto w = makeState("positive", "per channel map");
    Kanal& P = w->ch_K;
    Kanal& Q = w->ch_LK;
    setPositiveModel(P, 0.05, 1, 20);
    setPositiveModel(Q, 0.04, 1.3, 20);
    Curve q = constant(1);
    // Q has the same Linf, so its single-channel amount is infinite at this point too. Infinity
    // times a weight of 0 would be NaN, and that NaN would spread into the peak; the result must
    // be 0 instead.
    q[100] = 0;
    setGray(*w, {&P, &Q}, {constant(1), q});
    w->L_tar = constant(60);
    w->L_tar[100] = 20;
    Inkspan(*w);
    EXPECT_EQ(P.amount[100], 100);
    EXPECT_EQ(P.pigment[100], inf);
    EXPECT_EQ(P.amplitude, inf);
    EXPECT_EQ(w->amplitude[P.index], inf);
    EXPECT_EQ(Q.amount[100], 0);
    EXPECT_FALSE(std::isnan(Q.amplitude));
}

// A NaN amount stays NaN through the cap, and the peak is then NaN too.
TEST(PigmentMapPositive, NaNPropagatesToCapAndPeak)
{
    auto w = makeState("positive", "auto");
    Kanal& ch = w->ch_LK;
    setPositiveModel(ch, 0.01, 1, 40);
    Curve row = constant(1);
    // The NaN sits in the weight, not in the target. A NaN target gives 0 ink, but a NaN weight
    // has to stay visible in the amount and the peak.
    row[30] = nan_;
    setGray(*w, {&ch}, {row});
    w->L_tar = constant(40 + 60 * std::exp(-0.01 * 250));  // 250 everywhere: capped
    Inkspan(*w);
    EXPECT_TRUE(std::isnan(ch.amount[30]));
    // The neighbouring point is finite and is still capped, so the NaN stays confined to its own
    // point of the curve.
    EXPECT_EQ(ch.amount[31], 100);
    EXPECT_TRUE(std::isnan(ch.amplitude));
    EXPECT_TRUE(std::isnan(w->amplitude[ch.index]));
}

TEST(PigmentMap, FirstTargetPointIsClampedInPlace)
{
    struct Case {
        const char* mode;
        const char* method;
        bool clampsLast;
    };
    // All four combinations clamp point 0 to paper white, but only "auto" in negative mode clamps
    // point 255 as well. Point 1 is above paper at 96 and must stay, which shows that no other
    // part of the curve is limited.
    for (const Case& c : {Case{"positive", "auto", false}, Case{"positive", "per channel map", false},
                          Case{"negative", "auto", true}, Case{"negative", "per channel map", false}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.method);
        auto w = makeState(c.mode, c.method);
        setGray(*w, {&w->ch_LK}, {constant(1)});
        w->L_pap = 95;
        w->L_tar = constant(50);
        w->L_tar[0] = 97;
        w->L_tar[1] = 96;
        w->L_tar[255] = 98;
        const double* storage = w->L_tar.data();
        Inkspan(*w);
        EXPECT_EQ(w->L_tar.data(), storage);
        EXPECT_EQ(w->L_tar[0], 95);
        EXPECT_EQ(w->L_tar[1], 96);
        EXPECT_EQ(w->L_tar[255], c.clampsLast ? 95 : 98);
        if (QString::fromLatin1(c.mode) == QLatin1String("positive")) {
            EXPECT_EQ(w->ch_LK.amount[0], 0);  // the paper itself needs no ink
        }
    }
    // At or below paper white, and NaN, stay.
    for (double first : {95.0, 20.0, nan_}) {
        // No gray channels are set here: the clamp does not depend on there being a channel to
        // compute.
        auto w = makeState("positive", "auto");
        w->L_pap = 95;
        w->L_tar[0] = first;
        Inkspan(*w);
        EXPECT_TRUE(w->L_tar[0] == first || (std::isnan(first) && std::isnan(w->L_tar[0])));
    }
}

// With y = (L - Lmin_N) / (Lmax_N - Lmin_N), the single-channel amount is 100 * (-ln(1 -
// y^(1/gam_N)) / A_N)^(1/n_N). P has y = 40 / 80 = 0.5 and needs 50 * ln 2 = 34.657, of which its
// share of 0.25 is 8.664. Q has y = 30 / 75 = 0.4 and needs about 50.523, of which 0.75 is 37.892.
TEST(PigmentMapNegative, WorkedExampleBothMethods)
{
    for (const char* method : {"auto", "per channel map"}) {
        SCOPED_TRACE(method);
        auto w = makeState("negative", method);
        w->L_tar = constant(50);
        Kanal& P = w->ch_C;
        Kanal& Q = w->ch_M;
        setNegativeModel(P, 10, 90, 2, 1, 1, 1);
        setNegativeModel(Q, 20, 95, 1.5, 2, 0.8, 0.5);
        setGray(*w, {&P, &Q}, {constant(0.5), constant(1.5)});

        Inkspan(*w);

        EXPECT_NEAR(P.amount[50], 0.25 * 50 * std::log(2.0), 1e-12);
        EXPECT_NEAR(P.amount[50], 8.664, 5e-4);
        EXPECT_NEAR(Q.amount[50], 37.892, 5e-4);
        EXPECT_NEAR(Q.pigment[50], 18.946, 5e-4);
        EXPECT_NEAR(w->pigment_abs[50], 27.610, 5e-4);
        EXPECT_EQ(w->norm[50], 2);
        EXPECT_EQ(Q.amplitude, w->amplitude[Q.index]);
        // Each single-channel amount prints the target again.
        auto model = [](const Kanal& c, double a) {
            return c.Lmin_N + (c.Lmax_N - c.Lmin_N) * std::pow(1 - std::exp(-c.A_N * std::pow(a / 100, c.n_N)), c.gam_N);
        };
        // Dividing by the share gives back the single-channel amount: 34.657 for P, for which the
        // model prints 10 + 80 * 0.5 = 50.
        EXPECT_NEAR(model(P, P.amount[50] / 0.25), 50, 1e-10);
        EXPECT_NEAR(model(Q, Q.amount[50] / 0.75), 50, 1e-10);
    }
}

TEST(PigmentMapNegative, SingleChannelAmounts)
{
    struct Case {
        const char* method;
        double L, Lmin, Lmax, n_N, expected;
    };
    // The two methods differ once t, the value before the power 1/n_N, is negative. L = 98 gives y
    // = 88 / 30, so t = -ln(1.933) / 2 = -0.3296. "auto" uses its magnitude: 32.962 for n_N = 1
    // and 100 * sqrt(0.3296) = 57.413 for n_N = 2. "per channel map" keeps the sign, so n_N = 1
    // gives -32.962 and the root for n_N = 2 has no real value and becomes 0.
    const Case cases[] = {
        // beyond twice the range (y > 2): t < 0
        {"auto", 98, 10, 40, 2, 57.413},
        {"per channel map", 98, 10, 40, 2, 0},
        {"auto", 98, 10, 40, 1, 32.962},
        {"per channel map", 98, 10, 40, 1, -32.962},
        {"auto", 10, 10, 40, 1, 0},     // at Lmin_N
        {"auto", nan_, 10, 40, 1, 0},   // NaN target
        {"auto", 40, 10, 40, 1, 100},   // at Lmax_N: infinite, capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " L=" + std::to_string(c.L) + " n_N=" + std::to_string(c.n_N));
        auto w = makeState("negative", c.method);
        Kanal& ch = w->ch_LK;
        setNegativeModel(ch, c.Lmin, c.Lmax, 2, c.n_N, 1);
        setGray(*w, {&ch}, {constant(1)});
        w->L_tar = constant(c.L);
        Inkspan(*w);
        EXPECT_NEAR(ch.amount[100], c.expected, 5e-4);
    }
    // Mirror images: past Lmax_N with 1 < y < 2 as at 2 - y, below Lmin_N as above it.
    auto single = [](double L) {
        auto w = makeState("negative", "per channel map");
        setNegativeModel(w->ch_LK, 10, 40, 2, 1.5, 1);
        setGray(*w, {&w->ch_LK}, {constant(1)});
        w->L_tar = constant(L);
        Inkspan(*w);
        return w->ch_LK.amount[9];
    };
    // 46 gives y = 1.2 and 34 gives y = 0.8: both lie 0.2 away from 1, and only that distance
    // enters the logarithm.
    EXPECT_NEAR(single(40 + 6), single(40 - 6), 1e-9);
    // 4 gives y = -0.2 and 16 gives y = 0.2: only the magnitude of y counts.
    EXPECT_NEAR(single(10 - 6), single(10 + 6), 1e-9);
}

TEST(Inkspan, EmptyGrayChannelList)
{
    for (const char* method : {"auto", "per channel map", "global pigment map", "free design"}) {
        SCOPED_TRACE(method);
        auto w = makeState("positive", method);
        setGlobalModel(*w, 0.05, 1, 10);
        w->L_tar = constant(50);
        // Values left from an earlier run, to tell a field that is rewritten from one that is left
        // alone.
        w->norm = constant(7);
        w->pigment_abs = constant(7);
        w->amplitude = PerChannel::Constant(3);
        Inkspan(*w);
        const bool free = QString::fromLatin1(method) == QLatin1String("free design");
        // A weight sum of 0 is replaced by 1, so it can serve as a divisor. "free design" does not
        // divide by a sum and leaves the old 7 in place.
        EXPECT_TRUE(sameCurve(w->norm, free ? constant(7) : constant(1)));
        if (QString::fromLatin1(method) == QLatin1String("global pigment map")) {
            // The total pigment comes from the global model alone, so it needs no gray channel: (1
            // / 0.05) * ln((100 - 10) / (50 - 10)).
            EXPECT_NEAR(w->pigment_abs[3], 20 * std::log(90.0 / 40), 1e-12);
        } else {
            EXPECT_TRUE(sameCurve(w->pigment_abs, constant(0)));
        }
        EXPECT_TRUE((w->amplitude == 3).all());
    }
}

// No branch for "global pigment map" in negative mode: after the node placement every gray
// channel keeps "no curve".
TEST(Inkspan, NegativeGlobalPigmentMapChangesNothing)
{
    auto w = makeState("negative", "global pigment map");
    setGlobalModel(*w, 0.05, 1, 10);
    setNegativeModel(w->ch_LK, 10, 90, 2, 1, 1);
    setGray(*w, {&w->ch_LK, &w->ch_C}, {constant(1), constant(1)});
    for (Kanal* c : w->gcs) {
        c->clearAmount();
        c->pigment = constant(4);
    }
    w->L_tar = constant(50);
    // Both ends lie above paper white, so a clamp at either point would be noticed.
    w->L_tar[0] = w->L_tar[255] = 120;
    w->norm = constant(7);
    w->pigment_abs = constant(7);
    w->amplitude = PerChannel::Constant(3);
    Inkspan(*w);
    for (Kanal* c : w->gcs) {
        EXPECT_FALSE(c->hasAmount);
        EXPECT_TRUE(sameCurve(c->amount, constant(0)));
        EXPECT_TRUE(sameCurve(c->pigment, constant(4)));
    }
    EXPECT_EQ(w->L_tar[0], 120);
    EXPECT_EQ(w->L_tar[255], 120);
    EXPECT_TRUE(sameCurve(w->norm, constant(7)));
    EXPECT_TRUE(sameCurve(w->pigment_abs, constant(7)));
    EXPECT_TRUE((w->amplitude == 3).all());
}

TEST(Inkspan, UnknownModeOrMethodDistributesNothing)
{
    // The names are matched with their exact case, and a mode or method that does not match is
    // passed over without an exception.
    for (auto [mode, method] : {std::pair{"Positive", "auto"}, std::pair{"positive", "Auto"}}) {
        auto w = makeState(mode, method);
        setGray(*w, {&w->ch_LK}, {constant(1)});
        w->ch_LK.clearAmount();
        w->pigment_abs = constant(7);
        Inkspan(*w);
        EXPECT_FALSE(w->ch_LK.hasAmount);
        EXPECT_TRUE(sameCurve(w->pigment_abs, constant(7)));
    }
}

TEST(FreeDesign, WeightRowTimesAmplitudeThenCap)
{
    for (const char* mode : {"positive", "negative"}) {
        SCOPED_TRACE(mode);
        auto w = makeState(mode, "free design");
        Kanal& P = w->ch_LK;
        Kanal& Q = w->ch_C;
        P.amplitude = 150;
        P.corr = 0.5;
        Q.amplitude = -5;
        Q.corr = 2;
        // The weight is 0.2 at point 51 (K = 20) and 1 at point 255. P therefore lays 150 * 0.2 =
        // 30 at the first and 150, cut to 100, at the last.
        Curve row = w->K / 100;
        setGray(*w, {&P, &Q}, {row, constant(1)});
        w->norm = constant(7);
        w->amplitude = PerChannel::Constant(3);
        Inkspan(*w);
        EXPECT_EQ(P.amount[255], 100);  // 150 capped
        EXPECT_EQ(P.pigment[255], 75);  // pigment keeps 150 * corr
        EXPECT_NEAR(P.amount[51], 30, 1e-12);
        EXPECT_EQ(Q.amount[9], -5);  // no lower bound
        // The pigments are 30 * 0.5 = 15 for P and -5 * 2 = -10 for Q; the negative part counts in
        // the total.
        EXPECT_NEAR(w->pigment_abs[51], 15 - 10, 1e-12);
        EXPECT_TRUE(sameCurve(w->norm, constant(7)));
        // In this method the amplitude of the channel is an input. The per-channel array that the
        // pigment maps fill with peaks is not written.
        EXPECT_TRUE((w->amplitude == 3).all());

        // The same settings give the same curves again.
        const Curve amount = P.amount, pigment = P.pigment, total = w->pigment_abs;
        // A second run would differ if the first had written the capped peak of 100 back into the
        // amplitude of 150.
        Inkspan(*w);
        EXPECT_TRUE(sameCurve(P.amount, amount));
        EXPECT_TRUE(sameCurve(P.pigment, pigment));
        EXPECT_TRUE(sameCurve(w->pigment_abs, total));
    }
}

// Each amount is the total pigment times the channel's weight, divided by the sum of corr times
// weight over all gray channels. Multiplying the amounts by corr and adding them up therefore
// gives the total again, which the loop at the end checks.
TEST(GlobalPigmentMap, SharesTheTotalPigmentByCorrWeightedRows)
{
    auto w = makeState("positive", "global pigment map");
    setGlobalModel(*w, 0.04, 1.2, 10);
    w->L_pap = 95;
    w->L_tar = w->L_pap - 80 * w->K / 100;
    w->L_tar[0] = 97;  // not clamped in this method; above paper: no pigment
    w->L_tar[60] = 10;  // at L_inf_G: infinite pigment
    w->L_tar[70] = 10 + 30;
    w->L_tar[71] = 10 - 30;  // mirror image
    Kanal& P = w->ch_LK;
    Kanal& Q = w->ch_C;
    Kanal& R = w->ch_M;
    P.corr = 1;
    Q.corr = 0.5;
    R.corr = 0.25;
    Curve q = constant(2), r = w->K / 100;
    q[60] = 0;
    Curve p = constant(1);
    // 1 * 1 + 0.5 * (-2) + 0.25 * 0 = 0. The divisor then becomes 1, so each channel lays its
    // weight times the total: P the total itself, Q minus twice the total.
    p[120] = 1, q[120] = -2, r[120] = 0;  // corr-weighted sum exactly 0 there
    setGray(*w, {&P, &Q, &R}, {p, q, r});
    const PerChannel amplitudes = w->amplitude;
    Inkspan(*w);

    EXPECT_EQ(w->L_tar[0], 97);
    EXPECT_EQ(w->pigment_abs[0], 0);
    EXPECT_EQ(w->pigment_abs[60], inf);
    EXPECT_EQ(P.amount[60], 100);
    EXPECT_EQ(P.pigment[60], inf);
    EXPECT_EQ(Q.amount[60], 0);  // no weight, no ink
    // Targets of 40 and -20 both lie 30 away from L_inf_G, and the global model uses only that
    // distance.
    EXPECT_DOUBLE_EQ(w->pigment_abs[70], w->pigment_abs[71]);
    EXPECT_EQ(w->norm[120], 1);
    EXPECT_DOUBLE_EQ(P.amount[120], w->pigment_abs[120]);
    EXPECT_DOUBLE_EQ(Q.amount[120], -2 * w->pigment_abs[120]);
    // Point 60 is left out because its pigment is infinite, point 120 because the replaced divisor
    // no longer makes the shares add up to the total.
    for (int k = 1; k < 256; ++k) {
        if (k == 60 || k == 120)
            continue;
        EXPECT_NEAR(P.pigment[k] + Q.pigment[k] + R.pigment[k], w->pigment_abs[k], 1e-9) << k;
    }
    // This method stores no peaks, unlike the per-channel pigment maps.
    EXPECT_TRUE((w->amplitude == amplitudes).all());
}

TEST(GlobalPigmentMap, NeedsTheGlobalModel)
{
    // setGlobalModel is left out on purpose: the run must throw before it writes a gray curve or
    // the total pigment.
    auto w = makeState("positive", "global pigment map");
    setGray(*w, {&w->ch_LK}, {constant(1)});
    w->ch_LK.clearAmount();
    w->pigment_abs = constant(7);
    EXPECT_THROW(Inkspan(*w), std::runtime_error);
    EXPECT_FALSE(w->ch_LK.hasAmount);
    EXPECT_TRUE(sameCurve(w->pigment_abs, constant(7)));
}

TEST(Inkspan, ShortWeightMatrixFails)
{
    for (const char* method : {"auto", "free design", "global pigment map"}) {
        SCOPED_TRACE(method);
        auto w = makeState("positive", method);
        setGlobalModel(*w, 0.05, 1, 10);
        w->L_tar = constant(50);
        // Two channels but a single weight row, set directly on the state. The run must report the
        // mismatch instead of reading past the matrix.
        w->gcs = {&w->ch_LK, &w->ch_C};
        w->I.resize(1, 256);
        w->I.setConstant(2);
        try {
            Inkspan(*w);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Only 1 of the 2 gray channels"), std::string::npos) << e.what();
        }
        if (QString::fromLatin1(method) == QLatin1String("auto")) {
            // The norm is already overwritten when the exception leaves, so after a failure the
            // state is not the one from before the call.
            EXPECT_TRUE(sameCurve(w->norm, constant(2)));  // the rows summed so far
        }
    }
}

// s and gam_N enter the inverse models as 1/s and 1/gam_N, so a zero has to end in an exception
// rather than in infinite or NaN curves.
TEST(Inkspan, ZeroModelParameterIsReported)
{
    auto w = makeState("positive", "auto");
    setGray(*w, {&w->ch_LK}, {constant(1)});
    w->ch_LK.s = 0;
    EXPECT_THROW(Inkspan(*w), std::runtime_error);
    auto v = makeState("negative", "auto");
    setGray(*v, {&v->ch_LK}, {constant(1)});
    v->ch_LK.gam_N = 0;
    EXPECT_THROW(Inkspan(*v), std::runtime_error);
}

// A gray record without a curve of its own gets one; nothing else changes.
TEST(Inkspan, OnlyGrayChannelsChange)
{
    auto w = std::make_unique<WorkingState>();
    setUpEightChannelPositive(*w);
    // With both later stages undefined, the toner and gloss channels must be left without a curve,
    // not given one of zeros.
    w->tonerdefined = false;
    w->glossdefined = false;
    // A channel outside the gray list gets a recognisable curve that has to survive the run.
    w->ch_OR.amount = constant(3);
    Inkspan(*w);
    for (Kanal* c : w->gcs)
        EXPECT_TRUE(c->hasAmount) << c->name.toStdString();
    EXPECT_FALSE(w->ch_LLK.hasAmount);
    EXPECT_FALSE(w->ch_Y.hasAmount);
    EXPECT_TRUE(sameCurve(w->ch_OR.amount, constant(3)));
    for (Kanal* c : w->gcs)
        EXPECT_TRUE((c->amount <= 100).all()) << c->name.toStdString();
}

}  // namespace
