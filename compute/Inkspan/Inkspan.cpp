#include "Inkspan.h"

#include "spline.h"

#include <arrays.h>
#include <hermite.h>

#include <QLatin1String>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr QLatin1String kPositive("positive");
constexpr QLatin1String kNegative("negative");
constexpr QLatin1String kAuto("auto");
constexpr QLatin1String kPerChannelMap("per channel map");
constexpr QLatin1String kFreeDesign("free design");
constexpr QLatin1String kGlobalPigmentMap("global pigment map");

std::string nameOf(const Kanal& c) { return c.name.toStdString(); }

// The lightness models divide 1 by these fields; a 0 has no reciprocal and would turn
// into full or no ink without a word, so it is reported instead.
void requireNonZero(double value, const char* field, const Kanal& c)
{
    if (value == 0)
        throw std::runtime_error("Channel " + nameOf(c) + ": the lightness-model parameter " + field
                                 + " is 0, so no ink amount can be computed for it. Load a calibration"
                                   " that covers this ink.");
}

// The amount with which one ink alone prints lightness L in the positive model,
// (-(1/s) ln(|L - Linf| / (L_pap - Linf)))^(1/n), in exactly this order; NaN where the
// power is not real, +inf for L at Linf.
struct PositiveInverse {
    double negInvS, Linf, range, invN;
    PositiveInverse(double s, double n, double Linf_, double L_pap)
        : negInvS(-(1.0 / s)), Linf(Linf_), range(L_pap - Linf_), invN(1.0 / n)
    {
    }
    double operator()(double L) const { return std::pow(negInvS * std::log(std::fabs(L - Linf) / range), invN); }
};

double nanToZero(double v) { return std::isnan(v) ? 0.0 : v; }

// A channel's share of `amount` at one tone: weight times amount over the summed weights.
// Without weight a channel lays no ink, also where the amount is infinite (0 * inf would
// be NaN); the amount is then not needed at all, which spares its logarithm and power.
template <class Amount>
double share(double weight, Amount amount, double norm)
{
    return (weight == 0 ? 0.0 : weight * amount()) / norm;
}

// Largest value; NaN as soon as any value is NaN.
double peak(const Curve& c)
{
    double m = -numerics::inf;
    for (double v : c) {
        if (std::isnan(v))
            return numerics::nan;
        if (v > m)
            m = v;
    }
    return m;
}

void requireRow(const WorkingState& w, std::size_t i)
{
    if (static_cast<Eigen::Index>(i) >= w.I.rows())
        throw std::runtime_error("Only " + std::to_string(w.I.rows()) + " of the " + std::to_string(w.gcs.size())
                                 + " gray channels in use have a weight curve: the ansatz functions must be"
                                   " rebuilt.");
}

void requireGrayChannels(const WorkingState& w)
{
    for (const Kanal* c : w.gcs) {
        if (!c)
            throw std::runtime_error("The list of gray channels holds an empty entry.");
        if (c->index < 0 || c->index >= w.amplitude.size())
            throw std::runtime_error("Channel " + nameOf(*c) + " has no valid channel index.");
    }
}

// norm = sum of the weight rows (each times its channel's corr when asked), exact zeros
// (-0 too) replaced by 1. A short weight matrix leaves the rows summed so far.
void sumWeights(WorkingState& w, bool byCorr)
{
    Curve norm = Curve::Zero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        if (static_cast<Eigen::Index>(i) >= w.I.rows()) {
            w.norm = norm;
            requireRow(w, i);
        }
        if (byCorr)
            norm += w.gcs[i]->corr * w.I.row(i).transpose();
        else
            norm += w.I.row(i).transpose();
    }
    for (double& v : norm)
        if (v == 0)
            v = 1;
    w.norm = norm;
}

// Each gray channel takes its single-channel amount times its share of the summed weights;
// then pigment, total pigment and peaks. single(c) gives channel c's single-channel amount
// as a function of the tone index, NaN already replaced by 0.
template <class Single>
void distributeByShares(WorkingState& w, Single single)
{
    w.pigment_abs.setZero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        Kanal& c = *w.gcs[i];
        const auto A = single(c);
        const auto row = w.I.row(static_cast<Eigen::Index>(i));
        for (int k = 0; k < 256; ++k)
            c.amount[k] = share(row[k], [&] { return A(k); }, w.norm[k]);
        c.hasAmount = true;
        c.pigment = c.amount * c.corr;
        w.pigment_abs += c.pigment;
    }
    for (Kanal* c : w.gcs) {
        w.amplitude[c->index] = peak(c->amount);
        c->amplitude = w.amplitude[c->index];
    }
}

void pigmentMapPositive(WorkingState& w)
{
    if (w.L_tar[0] > w.L_pap)
        w.L_tar[0] = w.L_pap;
    for (const Kanal* c : w.gcs) {
        requireNonZero(c->s, "s", *c);
        requireNonZero(c->n, "n", *c);
    }
    sumWeights(w, false);
    distributeByShares(w, [&w](const Kanal& c) {
        return [&w, inverse = PositiveInverse(c.s, c.n, c.Linf, w.L_pap)](int k) {
            return nanToZero(inverse(w.L_tar[k]));
        };
    });
}

void pigmentMapNegative(WorkingState& w, bool isAuto)
{
    if (w.L_tar[0] > w.L_pap)
        w.L_tar[0] = w.L_pap;
    if (isAuto && w.L_tar[255] > w.L_pap)
        w.L_tar[255] = w.L_pap;
    for (const Kanal* c : w.gcs) {
        requireNonZero(c->A_N, "A_N", *c);
        requireNonZero(c->n_N, "n_N", *c);
        requireNonZero(c->gam_N, "gam_N", *c);
    }
    sumWeights(w, false);
    distributeByShares(w, [&w, isAuto](const Kanal& c) {
        return [&w, isAuto, Lmin = c.Lmin_N, range = c.Lmax_N - c.Lmin_N, invGam = 1.0 / c.gam_N,
                negInvA = -(1.0 / c.A_N), invN = 1.0 / c.n_N](int k) {
            const double x = (w.L_tar[k] - Lmin) / range;
            const double y = std::pow(std::fabs(x), invGam);
            const double t = negInvA * std::log(std::fabs(1 - y));
            return nanToZero(100 * std::pow(isAuto ? std::fabs(t) : t, invN));
        };
    });
}

void globalPigmentMap(WorkingState& w)
{
    if (!w.s_G || !w.n_G || !w.L_inf_G)
        throw std::runtime_error("Method \"global pigment map\" needs the global pigment lightness model"
                                 " (s_G, n_G, L_inf_G), and none is loaded.");
    if (*w.s_G == 0 || *w.n_G == 0)
        throw std::runtime_error("The global pigment lightness model has s_G or n_G equal to 0, so no"
                                 " pigment amount can be computed from it.");
    const PositiveInverse inverse(*w.s_G, *w.n_G, *w.L_inf_G, w.L_pap);
    for (int k = 0; k < 256; ++k)
        w.pigment_abs[k] = nanToZero(inverse(w.L_tar[k]));
    sumWeights(w, true);
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        Kanal& c = *w.gcs[i];
        const auto row = w.I.row(static_cast<Eigen::Index>(i));
        for (int k = 0; k < 256; ++k)
            c.amount[k] = share(row[k], [&] { return w.pigment_abs[k]; }, w.norm[k]);
        c.hasAmount = true;
        c.pigment = c.amount * c.corr;
    }
}

void freeDesign(WorkingState& w)
{
    w.pigment_abs.setZero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        requireRow(w, i);
        Kanal& c = *w.gcs[i];
        c.setAmount(c.amplitude * w.I.row(static_cast<Eigen::Index>(i)).transpose());
        c.pigment = c.amount * c.corr;
        w.pigment_abs += c.pigment;
    }
}

// No lower bound; +inf becomes 100, NaN stays. A channel without a curve stays so.
void capAt100(WorkingState& w)
{
    for (Kanal* c : w.gcs)
        for (double& v : c->amount)
            if (v > 100)
                v = 100;
}

Kanal& tonerRecord(WorkingState& w)
{
    if (!w.tonerChannel)
        throw std::runtime_error("A toner ink is marked, but no toner channel is set.");
    return *w.tonerChannel;
}

void automaticToner(WorkingState& w)
{
    Kanal& toner = tonerRecord(w);
    requireNonZero(toner.s, "s", toner);
    requireNonZero(toner.n, "n", toner);
    const PositiveInverse inverse(toner.s, toner.n, toner.Linf, w.L_pap);
    Curve toner_norm = Curve::Ones();
    for (int k = 1; k < 255; ++k) {
        const double t = w.toner3amount[k];
        const double T = nanToZero(inverse(w.L_tar[k]));
        // No recommended toner where the toner alone would lay none: nothing to share.
        toner_norm[k] = (t == 0 && T == 0) ? 1.0 : 1 + t / T;
    }
    inkspan::tonerTail(toner_norm, toner.Kinf, w.K);
    toner.setAmount(w.toner3amount / toner_norm);
    for (Kanal* c : w.gcs)
        c->setAmount(c->amount / toner_norm);
}

void tonerStage(WorkingState& w)
{
    if (!w.tonerdefined)
        return;
    if (w.Toner == 1) {
        const numerics::CubicSpline spline({w.KS.data(), 11}, {w.YS.data(), 11});
        Curve a;
        spline.evaluate({w.K.data(), 256}, {a.data(), 256});
        tonerRecord(w).setAmount(0.5 * (a.abs() + a));
    }
    if (w.Toner == 1 || w.Autotoner == 1)
        w.toner3amount = w.slope * (w.K / 100) * (1 - (w.K / 100).pow(w.cutoff));
    if (w.Autotoner == 1 && (w.method == kAuto || w.method == kPerChannelMap || w.method == kFreeDesign))
        automaticToner(w);
    if (w.Toner == 0 && w.Autotoner == 0)
        tonerRecord(w).setAmount(Curve::Zero());
}

void totalAndGloss(WorkingState& w)
{
    w.ink_amount_all.setZero();
    for (const Kanal* c : w.printerChannels) {
        if (!c)
            throw std::runtime_error("The list of printer channels holds an empty entry.");
        if (!c->gloss)
            w.ink_amount_all += c->amount;
    }

    if (!w.glossdefined || (w.Gloss != 0 && w.Gloss != 1))
        return;
    if (!w.glossChannel)
        throw std::runtime_error("A gloss-optimizer ink is marked, but no gloss-optimizer channel is set.");
    if (w.Gloss == 0) {
        w.glossChannel->setAmount(Curve::Zero());
        return;
    }
    const double g0 = w.gloss[0], g100 = w.gloss[1], p = w.gloss[2];
    const double i100 = w.ink_amount_all[255];
    Curve go;
    for (int k = 0; k < 256; ++k) {
        const double envelope = g0 + ((i100 + g100) - g0) * std::pow(w.K[k] / 100, p);
        const double v = envelope - w.ink_amount_all[k];
        go[k] = v < 0 ? 0.0 : v;
    }
    go[0] = 0;
    w.glossChannel->setAmount(go);
}

}  // namespace

namespace inkspan {

void tonerTail(Curve& toner_norm, double Kinf, const Curve& K)
{
    if (!(Kinf < 100))
        return;
    // Below Kinf = 10 + 100/255 (and for -inf) the start would lie at or before point 0,
    // where the backward difference has no earlier point: start at point 1 instead.
    const double position = ((Kinf - DK) * 255) / 100;
    const int n0 = position < 1 ? 1 : static_cast<int>(position);
    const double K0 = n0 * (100.0 / 255.0);
    const double start = toner_norm[n0];
    const double m0 = (toner_norm[n0] - toner_norm[n0 - 1]) * 2.55;
    // A start that is not finite gives no meaningful curve: the plain divisor stands.
    if (!std::isfinite(start) || !std::isfinite(m0))
        return;
    const numerics::HermitePiece H{K0, 100, start, 1, m0, 0};
    for (int k = n0; k < 256; ++k)
        toner_norm[k] = H(K[k]);
}

}  // namespace inkspan

void Inkspan(WorkingState& w)
{
    requireGrayChannels(w);
    if (w.mode == kPositive) {
        if (w.method == kGlobalPigmentMap)
            globalPigmentMap(w);
        else if (w.method == kAuto || w.method == kPerChannelMap)
            pigmentMapPositive(w);
        else if (w.method == kFreeDesign)
            freeDesign(w);
    }
    if (w.mode == kNegative) {
        if (w.method == kAuto || w.method == kPerChannelMap)
            pigmentMapNegative(w, w.method == kAuto);
        else if (w.method == kFreeDesign)
            freeDesign(w);
    }
    capAt100(w);
    tonerStage(w);
    totalAndGloss(w);
}
