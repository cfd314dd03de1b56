/*
 * Converts between lightness and density relative to the paper by way of CIE Y, and supplies the
 * tick text and interval bound for that scale.
 */
#include "prediction/DensityScale.h"

#include "plotlayer/PlotStyle.h"

#include <algorithm>
#include <cmath>

namespace prediction {

double paperY(double L_P)
{
    return 100 * std::pow((L_P + 16) / 116, 3.0);
}

// With Y_P = 100, L = 100 gives density 0, and L = 0 gives a ratio of 0, which the floor turns
// into 5.
double lstar_to_rel_d(double l_abs, double Y_P)
{
    // L = 8 itself takes the linear branch.
    const double Y = l_abs > 8 ? 100 * std::pow((l_abs + 16) / 116, 3.0) : 100 * (l_abs / 903.3);
    // std::max keeps a NaN ratio NaN.
    return -std::log10(std::max(Y / Y_P, 1e-05));
}

double rel_d_to_lstar(double d_rel, double Y_P)
{
    // epsilon times kappa is about 8, so the two branches meet near L = 8.
    constexpr double epsilon = 0.008856;
    constexpr double kappa = 903.3;
    const double y_abs = Y_P * std::pow(10.0, -d_rel);
    const double y_ratio = y_abs / 100;
    return y_ratio > epsilon ? 116 * std::pow(y_ratio, 1.0 / 3.0) - 16 : kappa * y_ratio;
}

QString density_formatter(double x, int /*pos*/)
{
    if (0 <= x && x <= 2.2)
        return plotlayer::fixedText(x, 1);
    return QString();
}

double densityIntervals(double L_P)
{
    return 30 * (L_P / 100);
}

} // namespace prediction
