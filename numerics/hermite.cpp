/*
 * Evaluates one cubic from its end values and slopes; slopes are per unit x, hence their factor h.
 */
#include "hermite.h"

namespace numerics {

double HermitePiece::operator()(double x) const
{
    const double h = x1 - x0;
    const double t = (x - x0) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return y0 * (2 * t3 - 3 * t2 + 1) + h * m0 * (t3 - 2 * t2 + t) + y1 * (3 * t2 - 2 * t3)
           + h * m1 * (t3 - t2);
}

}  // namespace numerics
