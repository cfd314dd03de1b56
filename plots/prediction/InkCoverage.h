#pragma once
// The inks of the chosen printer's group with the chance that each covers a point of the
// paper at every tone, and each ink's asymptotic lightness: the tables the probabilistic
// prediction combines.

#include "WorkingState.h"

#include <array>

namespace prediction {

inline constexpr int kMaxInks = 10;

enum class PrinterGroup { none, group6, group8, group10, group10b };

// The first of printerGroup6, 8, 10, 10b that holds printerName; none when no group does.
PrinterGroup printerGroupOf(const WorkingState& w);

// inks in channel order with their coverage probability P (256 tones) and Linf.
struct InkTables {
    int count = 0;
    std::array<const Kanal*, kMaxInks> inks{};
    std::array<Curve, kMaxInks> P;
    std::array<double, kMaxInks> L_inf{};

    // Position of the ink called name, or -1.
    int find(const QString& name) const;
    // Takes the ink at pos out, keeping the order of the others.
    void remove(int pos);
};

// Where the ink amounts come from: the program's own curves, or the quad file on view
// (a channel the file has no curve for lays no ink).
enum class AmountSource { channels, quadFile };

// The group's inks with P = 1 - exp(-s a^n) (amounts in percent); for group 8 in mode
// "negative" P = (1 - exp(-A_N (a/100)^n_N))^gam_N. No ink when the printer is in no group.
InkTables inkCoverage(const WorkingState& w, AmountSource source);

} // namespace prediction
