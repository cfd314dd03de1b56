/*
 * Decides whether a predicted print turns lighter again on its way to the black, and words the
 * result for the message panel and the quad header. judgeToneOrder chooses the curves the file
 * holds, plain or linearized, runs the lightness prediction on them and then makes two passes over
 * the 256 levels, one for the largest rise and one for values outside the physical range. Its
 * ToneOrder result is the sole input the text functions share besides the working state, so they
 * must be given the state that was judged. They return an empty string where their finding is
 * absent.
 */
#include "prediction/ToneOrder.h"
#include "prediction/LightnessModel.h"

#include "elementwise.h"
#include "interp.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace prediction {

namespace {

constexpr std::size_t kMaxGray = 12;  // rows of the weight matrix

bool linearizedFile(const WorkingState& w)
{
    return w.correction == QLatin1String("linearize");
}

// The toner curve enters the file (and the prediction) while a toner switch is on.
bool tonerWritten(const WorkingState& w)
{
    // Callers dereference tonerChannel once this is true, so the null check has to stay part of
    // the condition.
    return (w.Toner == 1 || w.Autotoner == 1) && w.tonerdefined && w.tonerChannel;
}

// The tone shift of the correction type in force, as the linearization chose it.
const Curve* toneShift(const WorkingState& w)
{
    if (w.CorrectionType == QLatin1String("piecewise linear"))
        return &w.Delta_K_piecewise;
    if (w.CorrectionType == QLatin1String("6th order poly fit"))
        return &w.Delta_K_poly;
    if (w.CorrectionType == QLatin1String("moving averages"))
        return &w.Delta_K_moving;
    // Any other correction type gives no shift, and linearizedCurves then resamples the weights at
    // the unshifted K.
    return nullptr;
}

// Room for the linearized curves and the weight rows resampled to them.
struct WrittenCurves {
    std::array<Curve, kMaxGray> weights;
    std::array<Curve, kMaxGray> amounts;
};

// The returned InkCurves points into out and, for the toner, into the working state, so both must
// outlive it.
InkCurves linearizedCurves(const WorkingState& w, WrittenCurves& out)
{
    // The arrays in WrittenCurves have a fixed size; without this check the loop below would write
    // past their end.
    if (w.gcs.size() > kMaxGray)
        throw std::runtime_error("more gray channels are in use than the weight matrix has rows");
    Curve K_new = w.K;
    if (const Curve* shift = toneShift(w))
        K_new = w.K - *shift;
    for (std::size_t i = 0; i < w.gcs.size(); ++i) {
        out.amounts[i] = w.gcs[i]->amount_corr;
        const Curve row = weightRow(w, i);
        // Reads the weight row at the shifted tone: with a shift of 2 at K 50, that level gets the
        // weight the row holds at K 48.
        numerics::interp(numerics::view(K_new), numerics::view(w.K), numerics::view(row),
                         numerics::view(out.weights[i]));
    }
    InkCurves c;
    c.amounts = {out.amounts.data(), w.gcs.size()};
    c.weights = {out.weights.data(), w.gcs.size()};
    c.toner = tonerWritten(w) ? &w.tonerChannel->amount_corr : nullptr;
    return c;
}

const Curve& writtenCurve(const Kanal& ch, bool linearized)
{
    return linearized ? ch.amount_corr : ch.amount;
}

// The two channels whose written curves change most between the reversal's levels.
void changingChannels(const WorkingState& w, bool linearized, ToneOrder::Reversal& r)
{
    auto consider = [&](const Kanal* ch) {
        const Curve& c = writtenCurve(*ch, linearized);
        const double d = c[r.to] - c[r.from];
        // Written as a negated comparison so that a NaN change is dropped together with a zero
        // one.
        if (!(std::fabs(d) > 0))
            return;
        // Inserts into a list kept sorted by size of change, moving smaller entries down and the
        // last one out. Changes of 3, -5 and 4 leave -5 and 4. An equal change does not displace
        // an earlier channel, so ties keep the order of gcs.
        for (std::size_t slot = 0; slot < r.channels.size(); ++slot) {
            if (!r.channels[slot] || std::fabs(d) > std::fabs(r.change[slot])) {
                for (std::size_t s = r.channels.size() - 1; s > slot; --s) {
                    r.channels[s] = r.channels[s - 1];
                    r.change[s] = r.change[s - 1];
                }
                r.channels[slot] = ch;
                r.change[slot] = d;
                return;
            }
        }
    };
    for (const Kanal* ch : w.gcs)
        consider(ch);
    // The toner channel can also be one of the gray channels; it is then already considered and
    // must not fill both slots.
    if (tonerWritten(w) && std::find(w.gcs.begin(), w.gcs.end(), w.tonerChannel) == w.gcs.end())
        consider(w.tonerChannel);
}

QString one(double v)
{
    return QLocale::c().toString(v, 'f', 1);
}

// Hundredths rounded away from `bound`, at least one hundredth beyond it (the judge only
// reports what lies beyond).
QString hundredthsBeyond(double v, double bound, bool above)
{
    // Multiplying by the sign turns the case below a bound into the case above it, so one ceil
    // serves both: -0.003 under a bound of 0 becomes -0.01.
    const double sign = above ? 1 : -1;
    // The slack keeps a value that is a whole hundredth (0.55 held as 0.55000000000000004)
    // from being pushed to the next one.
    double shown = sign * std::ceil(sign * v * 100 - 1e-6) / 100;
    // The slack can round a value barely past the bound back onto it: 0.500000001 against 0.5
    // first gives 0.50, and this step makes it 0.51.
    if (!(sign * (shown - bound) > 1e-9))
        shown = sign * (std::floor(sign * bound * 100 + 1e-6) + 1) / 100;
    return QLocale::c().toString(shown, 'f', 2);
}

// An L* that lies beyond `bound` (above it, or below it), to one decimal where that still
// reads beyond it, else to the hundredth away from it: "L* 96.9, lighter than the paper
// (L* 96.4) by more than 0.5" would read as within.
QString beyond(double v, double bound, bool above)
{
    // Against a bound of 96.9, 96.96 reads "97.0", while 96.94 would round to 96.9 and is
    // therefore given as "96.94".
    const double tenth = std::round(v * 10) / 10;
    if ((above ? tenth - bound : bound - tenth) > 1e-9)
        return one(tenth);
    return hundredthsBeyond(v, bound, above);
}

QString levels(const WorkingState& w, int a, int b)
{
    return QStringLiteral("input levels %1 and %2 (K %3 % to %4 %)")
        .arg(a)
        .arg(b)
        .arg(one(w.K[a]), one(w.K[b]));
}

QString curvesNote(const ToneOrder& o)
{
    return o.linearized ? QStringLiteral(" of the linearized curves") : QString();
}

// Said only where it matters: where the levels left unjudged lie within the reversal, or,
// once the order holds, where more than one level went unjudged (in negative mode the
// unprinted end, level 0, always does).
QString undefinedNote(const WorkingState& w, const ToneOrder& o)
{
    if (o.undefinedLevels == 0)
        return {};
    // With a reversal between levels 197 and 202, a single unjudged level 0 lies below the low end
    // and goes unmentioned.
    if (o.reversal ? (o.lastUndefined < o.reversal->low() || o.firstUndefined > o.reversal->high())
                   : o.undefinedLevels < 2)
        return {};
    const QString span = o.firstUndefined == o.lastUndefined
                             ? QStringLiteral("input level %1").arg(o.firstUndefined)
                             : QStringLiteral("%1 input levels between %2 and %3")
                                   .arg(o.undefinedLevels)
                                   .arg(o.firstUndefined)
                                   .arg(o.lastUndefined);
    // In positive mode a level is undefined only through NaN, so the wordings about missing ink
    // weight apply to negative mode alone.
    const bool noInk = w.mode == QLatin1String("negative");
    if (noInk && o.notANumber)
        return QStringLiteral(" At %1 no ink has weight or the prediction is not a number; there the order is not "
                              "judged.")
            .arg(span);
    if (noInk)
        return QStringLiteral(" No ink has weight at %1, where the prediction is the film's black; there the order is "
                              "not judged.")
            .arg(span);
    return QStringLiteral(" The prediction is undefined at %1, where it is not a number; there the order is not "
                          "judged.")
        .arg(span);
}

}  // namespace

// From 1 L* up one decimal cannot be mistaken for the tolerance. Between the tolerance and 1 the
// value is rounded up, 0.501 to "0.51"; within the tolerance it is rounded normally.
QString riseText(double rise)
{
    if (rise >= 1)
        return one(rise);
    if (rise > kToneOrderTolerance)
        return hundredthsBeyond(rise, kToneOrderTolerance, true);
    return QLocale::c().toString(rise, 'f', 2);
}

ToneOrder judgeToneOrder(const WorkingState& w)
{
    ToneOrder o;
    if (w.GO_flag == 1) {
        o.problem = QStringLiteral("The gloss-optimizer quad holds no tone curves.");
        return o;
    }
    o.linearized = linearizedFile(w);
    const bool negative = w.mode == QLatin1String("negative");

    // The prediction and the weight sum at each level, of the curves the file holds.
    LightnessPrediction p;
    Curve weightSum = Curve::Zero();
    if (o.linearized) {
        // The curves in c point into written, so both the prediction and the weight sum have to be
        // taken before this block ends.
        WrittenCurves written;
        const InkCurves c = linearizedCurves(w, written);
        p = predictLightness(w, c);
        for (const Curve& row : c.weights)
            weightSum += row;
    } else {
        p = predictLightness(w);
        if (negative)
            for (std::size_t i = 0; i < w.gcs.size(); ++i)
                weightSum += w.I.row(static_cast<Eigen::Index>(i)).transpose();
    }
    if (!p.ok()) {
        o.problem = p.problem;
        return o;
    }
    o.judged = true;
    o.L = p.L_all;
    const Curve& L = o.L;
    // The weight sum is compared with exactly 0, so a level with however small a weight is still
    // judged.
    auto undefined = [&](int k) { return std::isnan(L[k]) || (negative && weightSum[k] == 0); };

    // Walk toward the black; a run of judged steps keeps its lowest L so far.
    auto level = [&](int t) { return negative ? 255 - t : t; };
    bool haveMin = false;
    double minL = 0;
    int minLevel = 0;
    ToneOrder::Reversal best;
    for (int t = 0; t < 256; ++t) {
        const int k = level(t);
        // Both flags compare the target, not the prediction: they tell whether the step into this
        // level and the step out of it are judged. The first level of the walk has no step into
        // it, so it begins a run.
        const bool stepDarker = t > 0 && w.L_tar[k] < w.L_tar[level(t - 1)];
        const bool nextDarker = t < 255 && w.L_tar[level(t + 1)] < w.L_tar[k];
        if (!stepDarker)
            haveMin = false;  // a new run may begin here
        if (undefined(k)) {
            // A level belongs to a run if either neighbouring step is judged. The running minimum
            // is left alone here, which lets a rise be measured across the gap.
            if (stepDarker || nextDarker) {
                ++o.undefinedLevels;
                o.notANumber = o.notANumber || std::isnan(L[k]);
                if (o.firstUndefined < 0 || k < o.firstUndefined)
                    o.firstUndefined = k;
                o.lastUndefined = std::max(o.lastUndefined, k);
            }
            continue;
        }
        // The rise is tested before the minimum is updated, so it always starts at an earlier
        // level. For L 40, 38, 39.5, 37, 41 the best rise is first 1.5, from 38, and then 4, from
        // 37 to 41. Of equal rises the first on the walk stays.
        if (haveMin && L[k] - minL > best.rise) {
            best.rise = L[k] - minL;
            best.from = minLevel;
            best.to = k;
            best.Lfrom = minL;
            best.Lto = L[k];
        }
        if (!haveMin || L[k] < minL) {
            haveMin = true;
            minL = L[k];
            minLevel = k;
        }
    }
    o.largestRise = best.rise;
    // The channels are looked up only for a rise that is reported; one within the tolerance
    // survives as largestRise alone.
    if (best.rise > kToneOrderTolerance) {
        changingChannels(w, o.linearized, best);
        o.reversal = best;
    }

    // The level farthest outside the physical range.
    const double lightBound = w.L_pap + kToneOrderTolerance;
    double worst = 0;
    for (int k = 0; k < 256; ++k) {
        if (undefined(k))
            continue;
        // Above, the excess counts from the paper plus tolerance; below, from 0 without tolerance.
        // With a paper of 96.4, an L of 97.4 is 0.5 over and an L of -1 is 1 over, so the latter
        // is reported. Levels outside judged runs count too.
        const double over = L[k] > lightBound ? L[k] - lightBound : (L[k] < 0 ? -L[k] : 0.0);
        if (over > worst) {
            worst = over;
            o.outside = ToneOrder::OutOfRange{k, L[k], L[k] > lightBound ? lightBound : 0.0, L[k] > lightBound};
        }
    }
    return o;
}

QString reversalText(const WorkingState& w, const ToneOrder& o)
{
    if (!o.reversal)
        return {};
    const ToneOrder::Reversal& r = *o.reversal;
    QString text = QStringLiteral("Predicted tone reversal: toward the black the predicted print turns lighter again "
                                  "by %1 L* between %2%3")
                       .arg(riseText(r.rise), levels(w, r.low(), r.high()), curvesNote(o));
    // changingChannels fills the slots from the front, so a second channel implies a first.
    if (r.channels[1])
        text += QStringLiteral("; the curves of %1 and %2 change most there.").arg(r.channels[0]->name, r.channels[1]->name);
    else if (r.channels[0])
        text += QStringLiteral("; the curve of %1 changes most there.").arg(r.channels[0]->name);
    else
        text += QLatin1Char('.');
    return text + undefinedNote(w, o);
}

QString orderHoldsText(const WorkingState& w, const ToneOrder& o)
{
    // An unjudged order has no reversal either, so judged must be tested as well, or a failed
    // prediction would be announced as good.
    if (!o.judged || o.reversal)
        return {};
    return QStringLiteral("Predicted tone order holds again: toward the black the predicted print%1 no longer turns "
                          "lighter by more than %2 L*.")
               .arg(curvesNote(o), one(kToneOrderTolerance)) +
           undefinedNote(w, o);
}

QString outOfRangeText(const WorkingState& w, const ToneOrder& o)
{
    if (!o.outside)
        return {};
    const ToneOrder::OutOfRange& r = *o.outside;
    const QString mode = w.mode == QLatin1String("negative") ? QStringLiteral(" in negative mode") : QString();
    const QString side = r.lighterThanPaper
                             ? QStringLiteral("lighter than the paper (L* %1) by more than %2")
                                   .arg(one(w.L_pap), one(kToneOrderTolerance))
                             : QStringLiteral("darker than L* 0");
    // The L* is formatted against the very bound it crossed, so the number never contradicts the
    // side named after it.
    return QStringLiteral("Prediction out of range: the lightness prediction for ink type \"%1\"%2 with the method "
                          "\"%3\" gives L* %4 at input level %5 (K %6 %)%7, %8: it cannot vouch for these curves.")
        .arg(w.inkType, mode, w.method, beyond(r.L, r.bound, r.lighterThanPaper))
        .arg(r.level)
        .arg(one(w.K[r.level]), curvesNote(o), side);
}

QString headerNote(const ToneOrder& o)
{
    QStringList parts;
    if (o.reversal)
        parts << QStringLiteral("predicted tone reversal of %1 L* between input levels %2 and %3")
                     .arg(riseText(o.reversal->rise))
                     .arg(o.reversal->low())
                     .arg(o.reversal->high());
    if (o.outside)
        parts << QStringLiteral("lightness prediction out of range (L* %1 at input level %2)")
                     .arg(beyond(o.outside->L, o.outside->bound, o.outside->lighterThanPaper))
                     .arg(o.outside->level);
    // Joining an empty list gives an empty string, which is how the caller sees that there is
    // nothing to note.
    return parts.join(QStringLiteral("; "));
}

}  // namespace prediction
