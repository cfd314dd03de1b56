/*
 * Models how lightness depends on ink amount, for prints on paper and for negatives, and fits the
 * model parameters to measured patches. Each fit checks its data, chooses starting values, lets a
 * Levenberg-Marquardt search reduce the residuals and has finish() turn the result into parameters
 * and error figures. Parameters that must stay positive are searched as logarithms and converted
 * back with exp() wherever the model is evaluated.
 */
#include "inkfit.h"

#include <Eigen/Core>
#include <unsupported/Eigen/LevenbergMarquardt>
#include <unsupported/Eigen/NumericalDiff>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace inkfit {

// Without ink this gives L_pap, and with more ink it falls towards Linf. With s = 0.03, n = 1,
// Linf = 16 and L_pap = 96, an amount of 100 gives 16 + 80 * exp(-3), about 20.
double positiveL(double a, double s, double n, double Linf, double L_pap)
{
    return Linf + (L_pap - Linf) * std::exp(-s * std::pow(a, n));
}

// Here lightness rises with ink, from Lmin at zero. The amount is in percent and p holds A, n, g,
// Lmin, Lmax in that order. Lmax is a limit that full ink does not reach: with A = 3 and g = 1 it
// covers about 95 % of the range.
double negativeL(double a, const std::array<double, 5>& p)
{
    const auto [A, n, g, Lmin, Lmax] = p;
    return Lmin + (Lmax - Lmin) * std::pow(1 - std::exp(-A * std::pow(a / 100, n)), g);
}

// Inverts positiveL(). L equal to L_pap gives q = 1 and amount 0; at Linf or beyond no finite
// amount exists, so the result is NaN, which callers must expect.
double positiveAmount(double L, double s, double n, double Linf, double L_pap)
{
    const double q = (L - Linf) / (L_pap - Linf);
    if (!(q > 0 && q <= 1))
        return std::nan("");
    return std::pow(-std::log(q) / s, 1 / n);
}

namespace {

// Residuals of a model whose parameters the optimiser sees in its own coordinates.
struct Residuals : Eigen::DenseFunctor<double> {
    using Model = std::function<double(double, const InputType&)>;
    // Both vectors are held by reference and must outlive this object. L needs at least as many
    // entries as a, which checkData() ensures.
    Residuals(int params, const std::vector<double>& a, const std::vector<double>& L, Model m)
        : Eigen::DenseFunctor<double>(params, static_cast<int>(a.size())), a_(a), L_(L), model_(std::move(m)) {}
    int operator()(const InputType& x, ValueType& f) const
    {
        for (size_t i = 0; i < a_.size(); ++i)
            f[static_cast<Eigen::Index>(i)] = model_(a_[i], x) - L_[i];
        return 0;
    }
    const std::vector<double>& a_;
    const std::vector<double>& L_;
    Model model_;
};

// x and params describe the same solution, x in the optimiser's coordinates for the model and
// params in real units for the caller.
Fit finish(const Residuals::Model& model, const Eigen::VectorXd& x, const std::vector<double>& params,
           const std::vector<double>& a, const std::vector<double>& L)
{
    Fit fit;
    fit.params = params;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double r = model(a[i], x) - L[i];
        fit.residuals.push_back(r);
        sum += r * r;
        fit.maxAbs = std::max(fit.maxAbs, std::abs(r));
    }
    fit.rms = std::sqrt(sum / static_cast<double>(a.size()));
    for (double p : params)
        if (!std::isfinite(p))
            throw std::runtime_error("The lightness fit did not converge.");
    // A single residual that is not finite carries through the sum into rms, so this one test
    // covers them all.
    if (!std::isfinite(fit.rms))
        throw std::runtime_error("The lightness fit did not converge.");
    return fit;
}

// Improves x in place, using numerical derivatives. The solver's status is not passed on; the
// callers judge the result by whether its numbers are finite.
void minimise(const Residuals& f, Eigen::VectorXd& x)
{
    Eigen::NumericalDiff<Residuals> diff(f);
    Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Residuals>> lm(diff);
    lm.setMaxfev(4000);
    lm.setXtol(1e-12);
    lm.setFtol(1e-12);
    lm.minimize(x);
}

// The callers ask for one patch more than their model has parameters: 4 for three, 6 for five.
void checkData(const std::vector<double>& a, const std::vector<double>& L, size_t minimum)
{
    if (a.size() != L.size())
        throw std::runtime_error("The lightness fit needs one lightness per ink amount.");
    if (a.size() < minimum)
        throw std::runtime_error("The lightness fit needs at least " + std::to_string(minimum) + " patches.");
}

}  // namespace

Fit fitPositive(const std::vector<double>& a, const std::vector<double>& L, double L_pap)
{
    checkData(a, L, 4);
    // Start: Linf just below the darkest patch; s and n from the straight line
    // ln(-ln q) = ln s + n ln a through the inner patches.
    const double Lmin = *std::min_element(L.begin(), L.end());
    // The offset keeps q above zero for the darkest patch, whose logarithm would otherwise not
    // exist.
    double Linf0 = Lmin - 0.5;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double q = (L[i] - Linf0) / (L_pap - Linf0);
        // Bare paper has no ln a, and close to q = 1 the double logarithm magnifies small
        // measuring errors, so such patches are left out of the line.
        if (a[i] > 0 && q > 0 && q < 0.98) {
            const double x = std::log(a[i]), y = std::log(-std::log(q));
            sx += x, sy += y, sxx += x * x, sxy += x * y, ++m;
        }
    }
    double n0 = 1, s0 = 0.03;
    // The second test avoids a division by zero when all amounts are equal.
    if (m >= 2 && m * sxx - sx * sx > 0) {
        n0 = (m * sxy - sx * sy) / (m * sxx - sx * sx);
        s0 = std::exp((sy - n0 * sx) / m);
        // A start outside these limits, or one that is NaN, falls back to the default pair.
        if (!(n0 > 0.1 && n0 < 5) || !(s0 > 0))
            n0 = 1, s0 = 0.03;
    }
    const Residuals::Model model = [L_pap](double ai, const Eigen::VectorXd& x) {
        return positiveL(ai, std::exp(x[0]), std::exp(x[1]), x[2], L_pap);
    };
    Eigen::VectorXd x(3);
    x << std::log(s0), std::log(n0), Linf0;
    minimise(Residuals(3, a, L, model), x);
    return finish(model, x, {std::exp(x[0]), std::exp(x[1]), x[2]}, a, L);
}

Fit fitNegative(const std::vector<double>& a, const std::vector<double>& L)
{
    checkData(a, L, 6);
    const double lo = *std::min_element(L.begin(), L.end());
    const double hi = *std::max_element(L.begin(), L.end());
    const Residuals::Model model = [](double ai, const Eigen::VectorXd& x) {
        return negativeL(ai, {std::exp(x[0]), std::exp(x[1]), std::exp(x[2]), x[3], x[4]});
    };
    // The negative model trades A_N against the other shape parameters; a few starts keep
    // the optimiser out of flat valleys.
    Eigen::VectorXd best;
    double bestCost = HUGE_VAL;
    for (double A0 : {1.0, 3.0}) {
        for (double g0 : {0.7, 1.5}) {
            Eigen::VectorXd x(5);
            // n starts at 1, as its logarithm is 0. Lmax starts one above the lightest patch
            // because the curve stays below it.
            x << std::log(A0), 0.0, std::log(g0), lo, hi + 1;
            minimise(Residuals(5, a, L, model), x);
            double cost = 0;
            for (size_t i = 0; i < a.size(); ++i)
                cost += std::pow(model(a[i], x) - L[i], 2);
            // Starts that end in a cost that is not finite are dropped; if all four do, best stays
            // empty and the fit is reported as failed.
            if (std::isfinite(cost) && cost < bestCost)
                bestCost = cost, best = x;
        }
    }
    if (best.size() == 0)
        throw std::runtime_error("The lightness fit did not converge.");
    return finish(model, best,
                  {std::exp(best[0]), std::exp(best[1]), std::exp(best[2]), best[3], best[4]}, a, L);
}

}  // namespace inkfit
