#pragma once
// One ink's lightness models as calibrated, and the positive model's inverse, at a single
// ink amount: what the predictions and the diagnostic plots evaluate.

#include "Kanal.h"

#include <cmath>

namespace prediction {

// Positive model: L = Linf + (L_pap - Linf) exp(-s a^n) at the ink amount a (percent).
inline double positiveL(const Kanal& ch, double L_pap, double a)
{
    return ch.Linf + (L_pap - ch.Linf) * std::exp(-ch.s * std::pow(a, ch.n));
}

// Negative model: L = Lmin_N + (Lmax_N - Lmin_N) (1 - exp(-A_N f^n_N))^gam_N at the
// fraction f of full ink (amount / 100).
inline double negativeL(const Kanal& ch, double f)
{
    return ch.Lmin_N + (ch.Lmax_N - ch.Lmin_N) * std::pow(1 - std::exp(-ch.A_N * std::pow(f, ch.n_N)), ch.gam_N);
}

// The amount with which one ink alone prints L in positive mode:
// (-(1/s) ln(|L - Linf| / (L_pap - Linf)))^(1/n), in this order. NaN where the power is not
// real, +inf for L at Linf; symmetric about Linf.
inline double positiveAmount(double s, double n, double Linf, double L_pap, double L)
{
    return std::pow(-(1.0 / s) * std::log(std::fabs(L - Linf) / (L_pap - Linf)), 1.0 / n);
}

} // namespace prediction
