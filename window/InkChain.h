#pragma once
// The ink distribution anew from the current target: density limits, node placement,
// weight curves and ink amounts, in this order (the pipeline without the target curve).

#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"

inline void redistribute_inks(WorkingState& w)
{
    w.curves_failed = true;  // until the pipeline that follows has run through
    DensityBounds(w);
    BasisSeed(w);
    BasisBuild(w);
    Inkspan(w);
}
