/*
 * Computes density limits channel by channel from the lightness models; the mode text picks one of
 * two loops, and no channel's result enters another's.
 */
#include "DensityBounds.h"

#include "elementwise.h"

#include <array>
#include <cmath>

namespace {

void positiveBounds(WorkingState& w)
{
    Curve s;
    std::array<double, 255> sign_changes;
    std::array<std::size_t, 255> positions;
    for (Kanal* c : w.printerChannels) {
        for (int j = 0; j < 256; ++j)
            s[j] = numerics::sign(w.L_tar[j] - c->Linf);
        numerics::diff(numerics::view(s), sign_changes);
        const std::size_t count = numerics::nonzero(sign_changes, positions);
        c->Kinf = count == 0 ? 130 : w.K[static_cast<Eigen::Index>(positions[0])];
    }
}

void negativeBounds(WorkingState& w)
{
    for (Kanal* c : w.printerChannels) {
        c->Kinf = (100 * (c->Lmax_N - c->Lmin_N)) / (w.L_pap - c->Lmin_N);
        const double r = (w.L_pap - c->Lmin_N) / (c->Lmax_N - c->Lmin_N);
        // The fabs around 1 - pow keeps the logarithm real when r exceeds 1. At r = 1 it becomes
        // log(0), so positive A_N and n_N give an infinite block_N.
        const double inner = -(1 / c->A_N) * std::log(std::fabs(1 - std::pow(std::fabs(r), 1 / c->gam_N)));
        c->block_N = 100 * std::pow(std::fabs(inner), 1 / c->n_N);
    }
}

}  // namespace

void DensityBounds(WorkingState& w)
{
    if (w.mode == QLatin1String("positive"))
        positiveBounds(w);
    else if (w.mode == QLatin1String("negative"))
        negativeBounds(w);
}
