/*
 * Turns measured patch lightness into a tone shift for each of the 256 levels and resamples the
 * ink curves with it. Linearize validates the data, clears the old results and hands over to run,
 * which fills three variants of the shift from the same patch shifts; chosenShift then selects the
 * one applied. The order matters: the target must be final before patches are located on it, and
 * the patch shifts must be complete before they are spread over the axis.
 */
#include "Linearize.h"

#include "elementwise.h"
#include "findintersection.h"
#include "interp.h"
#include "polyfit.h"
#include "updater.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int polyDegree = 6;

std::runtime_error failure(const QString& text) { return std::runtime_error(text.toStdString()); }

// Everything that could otherwise fail halfway or read out of range, checked before any
// attribute is written. Returns whether the polynomial of the shifts is determined.
bool checkData(const WorkingState& w)
{
    const int n = w.No_samples;
    if (n < 2)
        throw failure(QStringLiteral("The linearization data need at least 2 patches, not %1.").arg(n));
    const auto need = static_cast<std::size_t>(n);
    if (w.Lab_L.size() < need || w.K_sample.size() < need)
        throw failure(QStringLiteral("The linearization data declare %1 patches but hold %2 lightness "
                                     "values and %3 tone values.")
                          .arg(n)
                          .arg(w.Lab_L.size())
                          .arg(w.K_sample.size()));
    smooth_hk(Curve::Zero(), w.SmoothingSpan);  // throws for a span out of range

    const std::span<const double> K_sample(w.K_sample.data(), need);
    bool finite = true;
    for (double k : K_sample)
        finite = finite && std::isfinite(k);
    // Seven coefficients need at least seven distinct tones. For the other correction types a
    // failed test is no error: run skips the fit and Delta_K_poly stays zero.
    const bool polyDetermined = finite && numerics::distinctFinite(K_sample) > polyDegree;
    if (!polyDetermined && w.CorrectionType == QLatin1String("6th order poly fit"))
        throw failure(QStringLiteral("The correction type \"6th order poly fit\" needs at least %1 "
                                     "measured patches at distinct, finite tones; the linearization "
                                     "data hold %2 patches.")
                          .arg(polyDegree + 1)
                          .arg(n));
    const bool tonerOn = (w.Toner == 1 || w.Autotoner == 1) && w.tonerdefined;
    // run dereferences tonerChannel under this same condition, so the two tests must stay in step.
    if (tonerOn && w.tonerChannel == nullptr)
        throw failure(QStringLiteral("A toner curve is on but no channel is the toner channel."));
    return polyDetermined;
}

// The degree-6 fit of the patch shifts less the straight line through its values at both
// ends of the axis, so that it is zero at tone 0 and 100.
void polynomialShift(WorkingState& w, std::size_t n)
{
    std::array<double, polyDegree + 1> c;
    numerics::polyfit({w.K_sample.data(), n}, w.Delta_KN, c);
    Curve f256;
    for (int i = 0; i < 256; ++i) {
        const double k = w.K[i];
        f256[i] = c[0] * std::pow(k, 6) + c[1] * std::pow(k, 5) + c[2] * std::pow(k, 4) +
                  c[3] * std::pow(k, 3) + c[4] * (k * k) + c[5] * k + c[6];
    }
    // With left = 2 and right = -1 the line at tone 50 is 2 - 0.03 * 50 = 0.5, which is taken off
    // the fit there.
    const double left = f256[0];
    const double right = f256[255];
    for (int i = 0; i < 256; ++i)
        w.Delta_K_poly[i] = f256[i] - (left + (right - left) / 100 * w.K[i]);
}

// Slope of the target per percent of tone, taken on the side the shift moves to.
Curve targetSlope(const Curve& L_tar, const Curve& Delta_K256)
{
    // Neighbouring samples lie 100/255 percent apart, so a difference times 2.55 is a slope per
    // percent: a step of -0.4 gives -1.02. Each end has a neighbour on one side only and uses that
    // one whatever the shift's sign.
    Curve s_tar;
    s_tar[0] = (L_tar[1] - L_tar[0]) * 2.55;
    s_tar[255] = (L_tar[255] - L_tar[254]) * 2.55;
    for (int i = 1; i < 255; ++i)
        s_tar[i] = Delta_K256[i] > 0 ? (L_tar[i + 1] - L_tar[i]) * 2.55 : (L_tar[i] - L_tar[i - 1]) * 2.55;
    return s_tar;
}

// K_new holds the tone each level reads its ink from: a shift of +3 at tone 50 fetches the amount
// of tone 47. The result goes to amount_corr, so amount stays as it was and a repeated run does
// not add corrections up.
void correctAmount(const WorkingState& w, const Curve& K_new, Kanal& ch)
{
    numerics::interp(numerics::view(K_new), numerics::view(w.K), numerics::view(ch.amount),
                     numerics::view(ch.amount_corr));
}

void run(WorkingState& w, bool polyDetermined)
{
    const int N_steps = w.No_samples;
    const auto n = static_cast<std::size_t>(N_steps);

    // The paper is the first patch in positive mode and the last in negative mode. The target has
    // to be rebuilt from these points before it is bound below, or the patches would be compared
    // with the user's end points.
    if (w.BW == 1) {
        if (w.mode == QLatin1String("positive")) {
            w.L_pap = w.Lab_L[0];
            w.L_min = w.Lab_L[n - 1];
        } else if (w.mode == QLatin1String("negative")) {
            w.L_pap = w.Lab_L[n - 1];
            w.L_min = w.Lab_L[0];
        }
        makeTarget(w);
    }
    w.bindLinearizationTarget();

    // The end patches are left out and keep the shift 0 that Linearize assigned, so the piecewise
    // shift moves no ink at either end of the axis.
    for (int i = 1; i <= N_steps - 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        w.K_target[k] = findintersection(w, w.Lab_L[k], i);
        w.Delta_KN[k] = w.K_target[k] - w.K_sample[k];
    }
    // KN spaces the patches evenly over the axis: 21 patches give knots 5 percent apart.
    w.KN.resize(n);
    numerics::linspace(0, 100, w.KN);
    numerics::interp(numerics::view(w.K), w.KN, w.Delta_KN, numerics::view(w.Delta_K_piecewise));
    if (polyDetermined)
        polynomialShift(w, n);
    w.Delta_K_moving = smooth_hk(w.Delta_K_piecewise, w.SmoothingSpan);

    const Curve Delta_K256 = chosenShift(w);
    const Curve s_tar = targetSlope(w.L_tar, Delta_K256);
    // Estimated change in lightness: a slope of -0.8 with a shift of +3 gives +2.4 L*.
    w.Delta_L = (-s_tar) * Delta_K256;
    w.L_tar_discrete.resize(n);
    numerics::interp({w.K_sample.data(), n}, numerics::view(w.K), numerics::view(w.L_tar),
                     w.L_tar_discrete);

    const Curve K_new = w.K - Delta_K256;
    for (Kanal* ch : w.gcs)
        correctAmount(w, K_new, *ch);
    if ((w.Toner == 1 || w.Autotoner == 1) && w.tonerdefined)
        correctAmount(w, K_new, *w.tonerChannel);
}

}  // namespace

Curve chosenShift(const WorkingState& w)
{
    if (w.CorrectionType == QLatin1String("piecewise linear"))
        return w.Delta_K_piecewise;
    if (w.CorrectionType == QLatin1String("6th order poly fit"))
        return w.Delta_K_poly;
    if (w.CorrectionType == QLatin1String("moving averages"))
        return w.Delta_K_moving;
    return Curve::Zero();
}

void Linearize(WorkingState& w)
{
    // Must come first: the sizes below and the indexing in run rely on at least two patches with
    // enough values.
    const bool polyDetermined = checkData(w);
    const auto n = static_cast<std::size_t>(w.No_samples);
    w.K_target.assign(n, 0.0);
    w.Delta_KN.assign(n, 0.0);
    w.Delta_K_piecewise.setZero();
    // run may skip the polynomial, so without this reset the shift of an earlier run would remain
    // selectable.
    w.Delta_K_poly.setZero();
    w.Delta_K_moving.setZero();
    w.Delta_L.setZero();

    const double remember_L_pap = w.L_pap;
    const double remember_L_min = w.L_min;
    const auto restorePoints = [&] {
        w.L_pap = remember_L_pap;
        w.L_min = remember_L_min;
        makeTarget(w);  // L_tar again the user's target; linearization_target keeps the run's
    };
    try {
        run(w, polyDetermined);
    } catch (...) {
        // a failed run must not leave the measured end points in the user's settings
        if (w.BW == 1) {
            // An exception from the restoring itself is swallowed here, so that the caller
            // receives the one that made the run fail.
            try {
                restorePoints();
            } catch (...) {
            }
        }
        throw;
    }
    if (w.BW == 1)
        restorePoints();
}
