#pragma once

// The computational modules the window calls. A module that has not been built yet is
// replaced by a stand-in of the same name (ModuleStandins.cpp).

#include "WorkingState.h"

#if TONVERA_HAVE_reader
#include "reader.h"
#else
void read_preset(WorkingState& w);
#endif

#if TONVERA_HAVE_updater
#include "updater.h"
#else
void makeTarget(WorkingState& w);
#endif

#if TONVERA_HAVE_DensityBounds
#include "DensityBounds.h"
#else
void DensityBounds(WorkingState& w);
#endif

#if TONVERA_HAVE_BasisSeed
#include "BasisSeed.h"
#else
void BasisSeed(WorkingState& w);
#endif

#if TONVERA_HAVE_BasisBuild
#include "BasisBuild.h"
#else
void BasisBuild(WorkingState& w);
#endif

#if TONVERA_HAVE_Inkspan
#include "Inkspan.h"
#else
void Inkspan(WorkingState& w);
#endif
