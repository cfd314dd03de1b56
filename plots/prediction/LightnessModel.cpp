#include "prediction/LightnessModel.h"
#include "prediction/InkModel.h"

#include "NegativeFilm.h"
#include "arrays.h"

#include <cmath>
#include <stdexcept>

namespace prediction {

namespace {

// Every element of a curve through f, one value at a time (std::exp and std::pow, not
// the vectorised approximations).
template <class F>
Curve map(const Curve& x, F f)
{
    Curve out;
    for (int j = 0; j < 256; ++j)
        out[j] = f(x[j]);
    return out;
}

// exp(-s * a^n) over a curve of amounts.
Curve decay(const Curve& a, double s, double n)
{
    return map(a, [&](double v) { return std::exp(-s * std::pow(v, n)); });
}

// The amount of ink ch alone that carries the pigment load P. A channel with corr 0
// carries no pigment: where the load is 0 its own amount is 0 too (the limit of P/corr),
// not the NaN of 0/0, so one such channel does not blank the whole prediction there.
Curve ownInk(const Curve& P, double corr)
{
    Curve x = P / corr;
    if (corr == 0)
        x = (P == 0).select(0.0, x);
    return x;
}

// Where the model reads the curves of the gray channels and the toner: the channels'
// own, or curves given in their place.
class Source {
public:
    explicit Source(const WorkingState& w, const InkCurves* given = nullptr) : w(w), given(given)
    {
        if (given && (given->amounts.size() < w.gcs.size() || given->weights.size() < w.gcs.size()))
            throw std::runtime_error("the curves given to the lightness prediction cover fewer channels than are in use");
    }
    const Curve& amount(std::size_t i) const { return given ? given->amounts[i] : w.gcs[i]->amount; }
    Curve weight(std::size_t i) const { return given ? given->weights[i] : weightRow(w, i); }
    Curve toner() const
    {
        if (!given)
            return tonerAmount(w);
        return given->toner ? *given->toner : Curve::Zero();
    }
    const WorkingState& w;

private:
    const InkCurves* given;
};

// Which members of gcs a sum runs over.
enum class Members { all, nonBlack };
bool counts(const Kanal& ch, Members m)
{
    return m == Members::all || !ch.black;
}

// The pigment load: amount times corr summed over the members, by position in gcs.
Curve pigmentLoad(const Source& src, Members m)
{
    const WorkingState& w = src.w;
    Curve P = Curve::Zero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i)
        if (counts(*w.gcs[i], m))
            P = P + src.amount(i) * w.gcs[i]->corr;
    return P;
}

// The sum of the members' weight rows.
Curve rawWeightSum(const Source& src, Members m)
{
    const WorkingState& w = src.w;
    Curve sum = Curve::Zero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i)
        if (counts(*w.gcs[i], m))
            sum = sum + src.weight(i);
    return sum;
}

// A weight sum to divide by: exact zeros become eps, so a tone without weight adds no share.
Curve divisor(const Curve& sum)
{
    return (sum == 0).select(numerics::eps, sum);
}

Curve weightSum(const Source& src, Members m)
{
    return divisor(rawWeightSum(src, m));
}

// Positive mode: the lightness drop of the members' layer, each member printing the
// whole load P_PK in its own ink, blended by the weights.
Curve grayLayerDrop(const Source& src, Members m, const Curve& P_PK)
{
    const WorkingState& w = src.w;
    const double L_pap = w.L_pap;
    const Curve Nenn = weightSum(src, m);
    Curve R_PK = Curve::Zero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        const Kanal& ch = *w.gcs[i];
        if (!counts(ch, m))
            continue;
        const Curve L = ch.Linf + (L_pap - ch.Linf) * decay(ownInk(P_PK, ch.corr), ch.s, ch.n);
        const Curve R = (L_pap - L) * src.weight(i) / Nenn;
        R_PK = R_PK + R;
    }
    return R_PK;
}

const Kanal& tonerOf(const WorkingState& w)
{
    if (!w.tonerChannel)
        throw std::runtime_error("no channel is set as the toner channel");
    return *w.tonerChannel;
}

QString escaped(const QString& s)
{
    return s.toHtmlEscaped();
}

QString lightAsPaper(const Kanal& ch, const QString& role, double L_pap)
{
    return QStringLiteral("<b>L predict:</b> the %1 %2 is as light as the paper (Linf %3 = L_pap), so its "
                          "coverage cannot be told and no prediction is drawn. Check the calibration.<br>")
        .arg(role, escaped(ch.name), QString::number(L_pap, 'g', 6));
}

} // namespace

Curve weightRow(const WorkingState& w, std::size_t i)
{
    if (static_cast<Eigen::Index>(i) >= w.I.rows())
        throw std::runtime_error("the weight matrix has no row for channel " + w.gcs[i]->name.toStdString());
    return w.I.row(static_cast<Eigen::Index>(i)).transpose();
}

Curve tonerAmount(const WorkingState& w)
{
    if ((w.Toner == 1 || w.Autotoner == 1) && w.tonerdefined && w.tonerChannel)
        return w.tonerChannel->amount;
    return Curve::Zero();
}

namespace {

LightnessPrediction grayAndToner(const Source& src)
{
    const WorkingState& w = src.w;
    LightnessPrediction r;
    const double L_pap = w.L_pap;
    const Kanal* blackchan = nullptr;
    for (const Kanal* ch : w.gcs)
        if (ch->black)
            blackchan = ch;
    if (!blackchan) {
        r.problem = QStringLiteral("<b>L predict:</b> no gray channel has the black role, so the prediction has "
                                   "no darkest ink to measure the gray inks against. Give the darkest gray "
                                   "channel the black role.<br>");
        return r;
    }
    const double Lb = blackchan->Linf;
    if (L_pap - Lb == 0) {
        r.problem = lightAsPaper(*blackchan, QStringLiteral("black channel"), L_pap);
        return r;
    }
    const Kanal& toner = tonerOf(w);

    // Gray layer: every channel, the black ones too, at the whole pigment load.
    const Curve R_PK = grayLayerDrop(src, Members::all, pigmentLoad(src, Members::all));
    r.L_PK = L_pap - R_PK;

    // Toner, its floor raised to 0 when negative.
    const Curve P_toner = src.toner();
    const double L_inf_toner = toner.Linf < 0 ? 0.0 : toner.Linf;
    const Curve tonerDecay = decay(P_toner, toner.s, toner.n);
    r.L_toner = L_inf_toner + (L_pap - L_inf_toner) * tonerDecay;
    const Curve A_toner = 1 - tonerDecay;

    // Paper, gray-only, toner-only and overlap areas, unclipped.
    const double empirical_factor1 = 1;
    const Curve A_PK = R_PK / (L_pap - Lb) * empirical_factor1;
    const Curve A0 = A_PK * A_toner;
    const Curve A1_PK = A_PK - A0;
    const Curve A1_toner = A_toner - A0;
    const double empirical_factor2 = 1;
    const Curve R1_PK = A1_PK * (L_pap - Lb);
    const Curve R1_toner = A1_toner * (L_pap - L_inf_toner);
    const Curve R0 = A0 * (L_pap - 0.5 * Lb - 0.5 * L_inf_toner) * empirical_factor2;
    r.L_all = L_pap - R1_PK - R1_toner - R0;
    return r;
}

LightnessPrediction photoMatteToner(const Source& src)
{
    const WorkingState& w = src.w;
    LightnessPrediction r;
    r.hasMK = true;
    const double L_pap = w.L_pap;
    int N_bl = 0;
    for (const Kanal* ch : w.gcs)
        N_bl += ch->black ? 1 : 0;
    if (N_bl == 0) {
        r.problem = QStringLiteral("<b>L predict:</b> with the ink type PK &amp; MK the matte-black ink is the "
                                   "channel with the black role, and no gray channel has it, so there is no "
                                   "prediction. Give the matte-black channel the black role.<br>");
        return r;
    }
    const Kanal& toner = tonerOf(w);

    // Photo-black class: the non-black channels.
    const Curve R_PK = grayLayerDrop(src, Members::nonBlack, pigmentLoad(src, Members::nonBlack));
    r.L_PK = L_pap - R_PK;

    // Matte-black class: every black channel at the plain sum of the black amounts.
    Curve P_MK = Curve::Zero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i)
        if (w.gcs[i]->black)
            P_MK = P_MK + src.amount(i);
    const Curve P_toner = src.toner();
    Curve sumL = Curve::Zero();
    Curve sumA = Curve::Zero();
    double sumLinf = 0;
    for (const Kanal* ch : w.gcs) {
        if (!ch->black)
            continue;
        const Curve d = decay(P_MK, ch->s, ch->n);
        sumL = sumL + (ch->Linf + (L_pap - ch->Linf) * d);
        sumA = sumA + (1 - d);
        sumLinf = sumLinf + ch->Linf;
    }
    r.L_MK = (1.0 / N_bl) * sumL;
    const Curve A_MK = (1.0 / N_bl) * sumA;

    // The toner's floor as stored, negative or not.
    const double Lt = toner.Linf;
    const Curve tonerDecay = decay(P_toner, toner.s, toner.n);
    r.L_toner = Lt + (L_pap - Lt) * tonerDecay;
    const Curve A_toner = 1 - tonerDecay;

    // Reference ink of the photo-black class: the first largest corr above 0.
    double concent = 0;
    std::size_t idx = 0;
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        const Kanal& ch = *w.gcs[i];
        if (!ch.black && ch.corr > concent) {
            concent = ch.corr;
            idx = i;
        }
    }
    double Linf_PK = L_pap;
    Curve A_PK = Curve::Zero();
    if (concent > 0) {
        Linf_PK = w.gcs[idx]->Linf;
        if (L_pap - Linf_PK == 0) {
            r.problem = lightAsPaper(*w.gcs[idx], QStringLiteral("photo-black reference channel"), L_pap);
            return r;
        }
        A_PK = R_PK / (L_pap - Linf_PK);
    }

    // The seven exclusive areas of three independent coverages, unclipped.
    const Curve A3 = A_PK * A_MK * A_toner;
    const Curve fak = Curve::Ones();
    const Curve A2a = fak * A_PK * A_MK - A3;
    const Curve A2b = A_PK * A_toner - A3;
    const Curve A2c = A_MK * A_toner - A3;
    const Curve A1a = A_MK - A2a - A2c - A3;
    const Curve A1b = A_PK - A2a - A2b - A3;
    const Curve A1c = A_toner - A2b - A2c - A3;

    const double MK_black_inf = sumLinf / N_bl;
    const Curve R3 = A3 * (L_pap - MK_black_inf / 3 - Linf_PK / 3 - Lt / 3);
    const Curve R2a = A2a * (L_pap - MK_black_inf / 2 - Linf_PK / 2);
    const Curve R2b = A2b * (L_pap - Linf_PK / 2 - Lt / 2);
    const Curve R2c = A2c * (L_pap - MK_black_inf / 2 - Lt / 2);
    const Curve R1a = A1a * (L_pap - MK_black_inf);
    const Curve R1b = A1b * (L_pap - Linf_PK);
    const Curve R1c = A1c * (L_pap - Lt);
    r.L_all = L_pap - R1a - R1b - R1c - R2a - R2b - R2c - R3;
    return r;
}

LightnessPrediction negative(const Source& src)
{
    const WorkingState& w = src.w;
    LightnessPrediction r;
    const std::optional<double> black = filmBlack(w.gcs);
    if (!black) {
        r.problem = QStringLiteral("<b>L predict:</b> no gray ink is in use, so no ink's model tells what the bare "
                                   "film prints, and there is no prediction. Give a channel the GRAY role in the "
                                   "Ink tab.<br>");
        return r;
    }
    const Curve P_PK = pigmentLoad(src, Members::all);
    const Curve weights = rawWeightSum(src, Members::all);
    const Curve Nenn = divisor(weights);
    Curve R_PK = Curve::Zero();
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        const Kanal& ch = *w.gcs[i];
        // The negative model at the load in ink i alone, as a fraction of full ink.
        const Curve frac = ownInk(P_PK, 100 * ch.corr);
        const Curve L = map(frac, [&](double v) { return negativeL(ch, v); });
        const Curve R = L * src.weight(i) / Nenn;
        R_PK = R_PK + R;
    }
    // Where no ink has weight the film holds no ink: it prints its own black there.
    r.L_all = (weights == 0).select(*black, R_PK);
    return r;
}

LightnessPrediction predict(const Source& src)
{
    const WorkingState& w = src.w;
    if (w.mode == QLatin1String("positive")) {
        if (w.inkType != QLatin1String("PK & MK"))
            return grayAndToner(src);
        return photoMatteToner(src);
    }
    // The negative model knows no black role and no toner, so it serves every ink type.
    if (w.mode == QLatin1String("negative"))
        return negative(src);
    LightnessPrediction r;
    r.problem = QStringLiteral("<b>L predict:</b> the print mode \"%1\" is neither positive nor negative.<br>")
                    .arg(escaped(w.mode));
    return r;
}

} // namespace

LightnessPrediction predictGrayAndToner(const WorkingState& w) { return grayAndToner(Source(w)); }
LightnessPrediction predictPhotoMatteToner(const WorkingState& w) { return photoMatteToner(Source(w)); }
LightnessPrediction predictNegative(const WorkingState& w) { return negative(Source(w)); }
LightnessPrediction predictLightness(const WorkingState& w) { return predict(Source(w)); }
LightnessPrediction predictLightness(const WorkingState& w, const InkCurves& curves)
{
    return predict(Source(w, &curves));
}

} // namespace prediction
