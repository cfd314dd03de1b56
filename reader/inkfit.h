#pragma once

// Least-squares fits of the ink lightness models to measured patches.
//   positive: L(a) = Linf + (L_pap - Linf) exp(-s a^n)
//   negative: L(a) = Lmin_N + (Lmax_N - Lmin_N) (1 - exp(-A_N (a/100)^n_N))^gam_N

#include <array>
#include <vector>

namespace inkfit {

struct Fit {
    std::vector<double> params;     // s, n, Linf  or  A_N, n_N, gam_N, Lmin_N, Lmax_N
    std::vector<double> residuals;  // model minus measured, per patch
    double rms = 0;
    double maxAbs = 0;
};

double positiveL(double a, double s, double n, double Linf, double L_pap);
double negativeL(double a, const std::array<double, 5>& p);
// Ink amount that prints lightness L in the positive model; NaN where it cannot.
double positiveAmount(double L, double s, double n, double Linf, double L_pap);

// Fits s, n, Linf with L_pap held. Needs at least four patches; throws otherwise or when
// the fit does not converge to finite values.
Fit fitPositive(const std::vector<double>& a, const std::vector<double>& L, double L_pap);
// Fits the five parameters of the negative model. Needs at least six patches.
Fit fitNegative(const std::vector<double>& a, const std::vector<double>& L);

}  // namespace inkfit
