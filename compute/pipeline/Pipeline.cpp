// The computation of the curves from the settings: the pipeline and what a preset gives.
#include "Pipeline.h"

#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"
#include "Linearize.h"
#include "updater.h"

#include <algorithm>

void pick_toner_and_gloss(WorkingState& w)
{
    // The last flagged record in channel order wins; one record may take both roles.
    for (Kanal* ch : w.ac) {
        if (ch->toner)
            w.tonerChannel = ch;
        if (ch->gloss)
            w.glossChannel = ch;
    }
}

void distribute_inks(WorkingState& w)
{
    DensityBounds(w);
    BasisSeed(w);
    BasisBuild(w);
    Inkspan(w);
}

void compute_curves(WorkingState& w)
{
    w.curves_failed = true;  // until every step has run
    makeTarget(w);
    distribute_inks(w);
    w.curves_failed = false;
    w.rememberComputedRoles();
}

void linearize_curves(WorkingState& w)
{
    w.linearization_failed = true;
    Linearize(w);
    w.linearization_failed = false;
}

void renew_linearization(WorkingState& w)
{
    if (w.correction == QLatin1String("linearize") && w.No_samples > 0)
        linearize_curves(w);
}

void take_toner_and_gloss_roles(WorkingState& w)
{
    // The role boxes show the records' flags, and the switches take the toner and gloss
    // channels from them.
    w.tonerdefined = std::any_of(w.ac.begin(), w.ac.end(), [](const Kanal* c) { return c->toner; });
    w.glossdefined = std::any_of(w.ac.begin(), w.ac.end(), [](const Kanal* c) { return c->gloss; });
    pick_toner_and_gloss(w);
}

void compute_preset_curves(WorkingState& w)
{
    take_toner_and_gloss_roles(w);
    compute_curves(w);
}

void compute_preset(WorkingState& w)
{
    compute_preset_curves(w);
    renew_linearization(w);
}

InkModelUses inkModelsInUse(const WorkingState& w)
{
    const bool negative = w.mode == QLatin1String("negative");
    InkModelUses uses;
    for (const Kanal* k : w.printerChannels)
        if (k->grayInUse())
            uses.push_back({k, InkModelUse::Role::gray, negative});
    // The toner ink as the ink distribution takes it: a TONER box unticked counts from the
    // next switch or load, which decide anew whether a toner is defined.
    if (w.Autotoner == 1 && w.tonerdefined && w.tonerChannel)
        uses.push_back({w.tonerChannel, InkModelUse::Role::toner, false});
    // Without a black among the gray inks the seed places no ink, by any model.
    const bool blackInUse = std::any_of(uses.begin(), uses.end(), [](const InkModelUse& u) {
        return u.role == InkModelUse::Role::gray && u.ink->black;
    });
    if (w.method == QLatin1String("auto") && blackInUse)
        if (const Kanal* ref = blackReference(w);
            ref && std::none_of(uses.begin(), uses.end(),
                                [&](const InkModelUse& u) { return u.ink == ref && u.negativeModels == negative; }))
            uses.push_back({ref, InkModelUse::Role::reference, negative});
    return uses;
}
