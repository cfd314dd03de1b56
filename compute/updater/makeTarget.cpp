#include "updater.h"

#include "elementwise.h"
#include "interp.h"
#include "spline.h"

#include <cmath>

namespace {

// Tone t = K/100 and the exponent of the gamma curve, 1 at the paper end and Gamma at the
// black end; `dark` is the distance of t from the paper end.
void makeCurves(const WorkingState& w, bool positive, Curve& L_lin, Curve& L_G)
{
    const double range = w.L_pap - w.L_min;
    for (int i = 0; i < 256; ++i) {
        const double t = w.K[i] / 100;
        const double dark = positive ? t : 1 - t;
        const double e = 1.0 + (w.Gamma - 1) * (dark * dark);
        if (positive) {
            L_lin[i] = w.L_pap - (range * w.K[i]) / 100;
            L_G[i] = w.L_min + range * std::pow(1 - t, e);
        } else {
            L_lin[i] = w.L_min + (range * w.K[i]) / 100;
            L_G[i] = w.L_min + range * std::pow(t, e);
        }
    }
}

}  // namespace

void makeTarget(WorkingState& w)
{
    const bool positive = w.mode == QLatin1String("positive");
    if (!positive && w.mode != QLatin1String("negative"))
        return;
    Curve L_lin, L_G;
    makeCurves(w, positive, L_lin, L_G);

    const bool linear = w.target == QLatin1String("linear");
    if (linear || w.target == QLatin1String("gamma")) {
        w.detachLinearizationTarget();
        w.L_tar = linear ? L_lin : L_G;
        numerics::interp(numerics::view(w.CS), numerics::view(w.K), numerics::view(w.L_tar),
                         numerics::view(w.CT));
    } else if (w.target == QLatin1String("custom")) {
        const numerics::CubicSpline cs(numerics::view(w.CS), numerics::view(w.CT));
        w.detachLinearizationTarget();
        cs.evaluate(numerics::view(w.K), numerics::view(w.L_tar));
    }
}
