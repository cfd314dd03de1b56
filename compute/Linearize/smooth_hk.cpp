/*
 * Smooths a curve by a centred moving average whose window shrinks towards both ends, which keep
 * their values.
 */
#include "Linearize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

Curve smooth_hk(const Curve& x, double N)
{
    // The negated range test also rejects NaN, before the cast.
    if (!(N >= 0 && N <= 255) || N != std::floor(N))
        throw std::runtime_error("The smoothing span must be a whole number from 0 to 255, not " +
                                 QString::number(N, 'g', 17).toStdString() + ".");
    int span = static_cast<int>(N);
    // An even span widens to stay centred: 4 becomes 5, m 2; 0 becomes 1, which changes nothing.
    if (span % 2 == 0)
        span += 1;
    const int m = span / 2;

    Curve f = Curve::Zero();
    f[0] = x[0];
    f[255] = x[255];
    for (int i = 1; i < 255; ++i) {
        // full half-width inside, the distance to the nearer end near the ends
        const int h = std::min({m, i, 255 - i});
        double sum = 0;
        for (int k = i - h; k <= i + h; ++k)
            sum += x[k];
        f[i] = sum / (2 * h + 1);
    }
    return f;
}
