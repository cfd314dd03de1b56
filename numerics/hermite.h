#pragma once

// One cubic Hermite piece on [x0, x1]: value y0 and slope m0 at x0, value y1 and slope m1
// at x1. Evaluated in the power form of the Hermite basis in t = (x - x0)/h:
//   y0 (2t^3 - 3t^2 + 1) + h m0 (t^3 - 2t^2 + t) + y1 (3t^2 - 2t^3) + h m1 (t^3 - t^2).
// Outside [x0, x1] the same cubic continues.
namespace numerics {

struct HermitePiece {
    double x0 = 0, x1 = 1;
    double y0 = 0, y1 = 0;
    double m0 = 0, m1 = 0;

    double operator()(double x) const;
};

}  // namespace numerics
