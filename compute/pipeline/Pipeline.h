#pragma once
// The computation of the curves from the settings, on the window's own state or on a
// scratch copy on which a file is tried before it is loaded.

#include "WorkingState.h"

#include <algorithm>
#include <array>
#include <vector>

// Makes the toner and gloss-optimizer channels the records that carry those roles.
void pick_toner_and_gloss(WorkingState& w);

// The ink distribution anew from the current target: DensityBounds, BasisSeed, BasisBuild
// and Inkspan, the pipeline without the target curve. A step of a recomputation, whose
// entry marks the curves as failed until it has run through.
void distribute_inks(WorkingState& w);

// The pipeline: makeTarget, then the ink distribution. curves_failed stays set until every
// step has run.
void compute_curves(WorkingState& w);

// Linearize, with linearization_failed set until it has run through.
void linearize_curves(WorkingState& w);
// The corrected curves, where the correction is on and measured patches are loaded.
void renew_linearization(WorkingState& w);

// The toner and gloss inks as a load takes them from the records' roles: tonerdefined and
// glossdefined from the flags, and the channels that carry those roles.
void take_toner_and_gloss_roles(WorkingState& w);

// What settings give before any correction: the toner and gloss inks from the records'
// roles and the curves of the method. Throws where the settings give no curves.
void compute_preset_curves(WorkingState& w);

// What settings just loaded give: the toner and gloss inks from the records' roles, the
// curves of the method and, where the correction is on, the corrected curves. The one
// computation of the start, of every load and mode change, of the trial of a file before
// it is applied and of Save's trial of the bytes it is about to write. Throws where the
// settings give no curves.
void compute_preset(WorkingState& w);

// An ink whose lightness model the curves of the settings are made with, and why.
struct InkModelUse {
    enum class Role {
        gray,       // a gray ink in use: its curve follows its model
        toner,      // the toner ink of the automatic toner: its model makes the toner curve
        reference,  // in "auto", the black reference by whose model the gray inks are placed
    };
    const Kanal* ink;
    Role role;
    bool negativeModels;  // A_N, n_N, gam_N, Lmin_N, Lmax_N; otherwise s, n, Linf
    bool operator==(const InkModelUse&) const = default;
};
// At most every gray ink, the toner and the reference: a list that never allocates, so that
// it can be taken after every recomputation.
class InkModelUses {
public:
    void push_back(const InkModelUse& use) { uses_.at(size_++) = use; }
    const InkModelUse* begin() const { return uses_.data(); }
    const InkModelUse* end() const { return uses_.data() + size_; }
    bool operator==(const InkModelUses& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    std::array<InkModelUse, 14> uses_{};
    size_t size_ = 0;
};
// Those inks, each once for each kind of model (gray inks in channel order, then the toner,
// then the reference): the gray inks in use (those of the printer's channels with the gray
// role and neither the toner nor the gloss role) and in "auto" the black reference, which may
// be an ink not in use, while a gray ink in use has the black role (without one no ink is
// placed by it), with the models of the mode in force; the toner ink while the automatic
// toner is on and a toner is defined (tonerChannel, as the ink distribution takes it: a
// state not computed yet takes it from the roles first, take_toner_and_gloss_roles), with
// its model of print on paper in either mode, as the toner curve takes it (the manual toner
// follows its points, no model).
InkModelUses inkModelsInUse(const WorkingState& w);
