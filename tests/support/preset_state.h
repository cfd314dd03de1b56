#pragma once
// A working state as the program starts it: the shipped default preset read and the
// start-up computations run, without any window.

#include "BasisBuild.h"
#include "BasisSeed.h"
#include "DensityBounds.h"
#include "Inkspan.h"
#include "WorkingState.h"
#include "reader.h"

#include <QString>

#ifndef TONVERA_RESOURCES_DIR
#error "tests that read the shipped preset need TONVERA_RESOURCES_DIR"
#endif

inline void loadShippedPreset(WorkingState& w)
{
    w.user_root = w.data_dir = QStringLiteral(TONVERA_RESOURCES_DIR);
    w.presets_filename = w.presets_path = QStringLiteral(TONVERA_RESOURCES_DIR "/set/default.set");
    read_preset(w);
    w.inkName = QStringLiteral("test inks");
    DensityBounds(w);
    BasisSeed(w);
    BasisBuild(w);
    Inkspan(w);
    for (Kanal* ch : w.ac) {
        if (ch->toner)
            w.tonerChannel = ch;
        if (ch->gloss)
            w.glossChannel = ch;
    }
}
