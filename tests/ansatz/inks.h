#pragma once

#include "WorkingState.h"

#include <cmath>
#include <initializer_list>

// A printer channel for the ansatz tests: role flags and the positive model.
struct Ink {
    Kanal* ch;
    bool black = false;
    double s = 0.05, n = 1, Linf = 10;
};

// Makes `inks` the printer's channels, in that order, all gray and neither toner nor gloss.
inline void usePrinterChannels(WorkingState& w, std::initializer_list<Ink> inks)
{
    w.printerChannels.clear();
    for (const Ink& ink : inks) {
        Kanal* ch = ink.ch;
        ch->gray = true;
        ch->toner = false;
        ch->gloss = false;
        ch->black = ink.black;
        ch->s = ink.s;
        ch->n = ink.n;
        ch->Linf = ink.Linf;
        w.printerChannels.push_back(ch);
    }
}

// The positive-model amount for lightness L, written out independently of the library.
inline double amountFor(const Kanal& ch, double L, double L_pap)
{
    return std::pow(std::log((L - ch.Linf) / (L_pap - ch.Linf)) / -ch.s, 1 / ch.n);
}

// The negative-model amount for lightness L.
inline double negativeAmountFor(const Kanal& ch, double L)
{
    const double r = std::fabs((L - ch.Lmin_N) / (ch.Lmax_N - ch.Lmin_N));
    return 100 * std::pow(std::log(std::fabs(1 - std::pow(r, 1 / ch.gam_N))) / -ch.A_N, 1 / ch.n_N);
}
