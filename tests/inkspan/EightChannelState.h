#pragma once

#include <WorkingState.h>

#include <algorithm>
#include <cmath>

// A realistic positive-mode state of an eight-channel printer: six gray inks from black to
// a very light dilution, LLK as toner, Y as gloss optimizer, automatic toner and gloss on,
// a linear target from paper white to the black point, overlapping bell-shaped weights.
inline void setUpEightChannelPositive(WorkingState& w)
{
    w.mode = QStringLiteral("positive");
    w.method = QStringLiteral("auto");
    w.L_pap = 96;
    w.L_min = 14;
    w.L_tar = w.L_pap - (w.L_pap - w.L_min) * w.K / 100;
    w.printerChannels = w.channelsGroup8;

    struct Ink {
        Kanal* c;
        double s, n, Linf, corr, center, halfWidth;
    };
    const Ink inks[] = {
        {&w.ch_LM, 0.025, 1.00, 72, 0.08, 12, 22}, {&w.ch_LC, 0.030, 1.00, 62, 0.15, 28, 24},
        {&w.ch_M, 0.035, 1.02, 50, 0.30, 45, 26},  {&w.ch_C, 0.040, 1.03, 38, 0.50, 62, 26},
        {&w.ch_LK, 0.050, 1.05, 25, 0.70, 78, 26}, {&w.ch_K, 0.080, 1.10, 12, 1.00, 100, 30},
    };
    w.gcs.clear();
    w.I.resize(std::size(inks), 256);
    for (std::size_t i = 0; i < std::size(inks); ++i) {
        const Ink& ink = inks[i];
        ink.c->gray = true;
        ink.c->s = ink.s;
        ink.c->n = ink.n;
        ink.c->Linf = ink.Linf;
        ink.c->corr = ink.corr;
        ink.c->clearAmount();
        w.gcs.push_back(ink.c);
        for (int k = 0; k < 256; ++k) {
            const double u = std::max(0.0, 1 - std::abs(w.K[k] - ink.center) / ink.halfWidth);
            w.I(static_cast<Eigen::Index>(i), k) = u * u;
        }
    }

    w.tonerChannel = &w.ch_LLK;
    w.ch_LLK.toner = true;
    w.ch_LLK.gray = false;
    w.ch_LLK.s = 0.03;
    w.ch_LLK.n = 1;
    w.ch_LLK.Linf = 55;
    w.ch_LLK.Kinf = 50;
    w.ch_LLK.clearAmount();
    w.tonerdefined = true;
    w.Autotoner = 1;
    w.Toner = 0;

    w.glossChannel = &w.ch_Y;
    w.ch_Y.gloss = true;
    w.ch_Y.gray = false;
    w.ch_Y.clearAmount();
    w.glossdefined = true;
    w.Gloss = 1;
}
