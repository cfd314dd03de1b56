#include "findintersection.h"

#include <cmath>

double findintersection(const WorkingState& w, double L_alpha, [[maybe_unused]] int j)
{
    const Curve& K = w.K;
    const Curve& L = w.L_tar;
    bool hit = false;
    double result = 100;
    for (int i = 0; i < 255; ++i) {
        const double p = (L[i] - L_alpha) * (L[i + 1] - L_alpha);
        if (p < 0) {
            result = K[i] + ((K[i + 1] - K[i]) * (L_alpha - L[i])) / (L[i + 1] - L[i]);
            hit = true;
        } else if (p == 0) {
            result = K[i];
            hit = true;
        }
    }
    if (hit)
        return result;
    // Beyond the curve: the nearer end, not always the dark one. A patch lighter than the
    // paper would otherwise get a shift of about 100 minus its own tone.
    const double toStart = std::fabs(L_alpha - L[0]);
    const double toEnd = std::fabs(L_alpha - L[255]);
    if (toStart < toEnd)
        return K[0];
    if (toEnd < toStart)
        return K[255];
    return 100;
}
