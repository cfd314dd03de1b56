/*
 * Turns ink amounts into coverage tables for the chosen printer. The printer name selects a group,
 * the group fixes the list and order of inks, and inkCoverage evaluates each ink's curve at 256
 * tones. The amounts come from the channels or from the quad file, and the formulas are the same
 * for both.
 */
#include "prediction/InkCoverage.h"

#include <cmath>
#include <stdexcept>

namespace prediction {

namespace {

using Member = Kanal WorkingState::*;

// Only the first count members are set; the rest are null member pointers, so loops must stop at
// count.
struct GroupInks {
    int count;
    std::array<Member, kMaxInks> members;
};

// The ink lists are fixed per group, whatever the channels' roles or check boxes.
const GroupInks& groupInks(PrinterGroup g)
{
    using W = WorkingState;
    static const GroupInks six{6, {&W::ch_K, &W::ch_C, &W::ch_M, &W::ch_Y, &W::ch_LC, &W::ch_LM}};
    static const GroupInks eight{8, {&W::ch_K, &W::ch_C, &W::ch_M, &W::ch_Y, &W::ch_LC, &W::ch_LM, &W::ch_LK, &W::ch_LLK}};
    static const GroupInks ten{10, {&W::ch_K, &W::ch_C, &W::ch_M, &W::ch_Y, &W::ch_LC, &W::ch_LM, &W::ch_LK, &W::ch_LLK,
                                    &W::ch_OR, &W::ch_GR}};
    static const GroupInks tenB{10, {&W::ch_K, &W::ch_C, &W::ch_M, &W::ch_Y, &W::ch_LC, &W::ch_LM, &W::ch_LK, &W::ch_LLK,
                                     &W::ch_V, &W::ch_MK}};
    static const GroupInks none{0, {}};
    switch (g) {
    case PrinterGroup::group6:
        return six;
    case PrinterGroup::group8:
        return eight;
    case PrinterGroup::group10:
        return ten;
    case PrinterGroup::group10b:
        return tenB;
    case PrinterGroup::none:
        break;
    }
    return none;
}

// Static, so that amountOf can return a reference to it that outlives the call.
const Curve& zeros()
{
    static const Curve z = Curve::Zero();
    return z;
}

const Curve& amountOf(const WorkingState& w, const Kanal& ch, AmountSource source)
{
    if (source == AmountSource::channels)
        return ch.amount;
    // The name's position in quad_names is also the curve's index. A name listed twice uses its
    // first curve, and a name beyond the end of quad_curves lays no ink.
    const qsizetype at = w.quad_names.indexOf(ch.name);
    if (at < 0 || static_cast<std::size_t>(at) >= w.quad_curves.size())
        return zeros();
    return w.quad_curves[static_cast<std::size_t>(at)];
}

} // namespace

PrinterGroup printerGroupOf(const WorkingState& w)
{
    if (w.printerGroup6.contains(w.printerName))
        return PrinterGroup::group6;
    if (w.printerGroup8.contains(w.printerName))
        return PrinterGroup::group8;
    if (w.printerGroup10.contains(w.printerName))
        return PrinterGroup::group10;
    if (w.printerGroup10b.contains(w.printerName))
        return PrinterGroup::group10b;
    return PrinterGroup::none;
}

int InkTables::find(const QString& name) const
{
    for (int i = 0; i < count; ++i)
        if (inks[static_cast<std::size_t>(i)]->name == name)
            return i;
    return -1;
}

void InkTables::remove(int pos)
{
    if (pos < 0 || pos >= count)
        throw std::out_of_range("no ink at that position");
    // Closes the gap by moving later inks down: with 4 inks, removing position 1 moves 2 to 1 and
    // 3 to 2. The old last slot keeps its contents, but count no longer reaches it.
    for (int i = pos; i + 1 < count; ++i) {
        const auto to = static_cast<std::size_t>(i);
        inks[to] = inks[to + 1];
        P[to] = P[to + 1];
        L_inf[to] = L_inf[to + 1];
    }
    --count;
}

InkTables inkCoverage(const WorkingState& w, AmountSource source)
{
    const PrinterGroup group = printerGroupOf(w);
    const GroupInks& g = groupInks(group);
    // Only group 8 knows the negative coverage; the others use the positive one in both modes.
    const bool negative = group == PrinterGroup::group8 && w.mode == QLatin1String("negative");
    InkTables t;
    t.count = g.count;
    for (int i = 0; i < g.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const Kanal& ch = w.*(g.members[at]);
        const Curve& a = amountOf(w, ch, source);
        Curve& P = t.P[at];
        for (int j = 0; j < 256; ++j) {
            // The positive formula takes the amount in percent, the negative one as a fraction.
            // For example, s = 0.02, n = 1 and an amount of 50 give 1 - exp(-1), about 0.63.
            P[j] = negative ? std::pow(1 - std::exp(-ch.A_N * std::pow(a[j] / 100, ch.n_N)), ch.gam_N)
                            : 1 - std::exp(-ch.s * std::pow(a[j], ch.n));
        }
        // Points into w, so the tables must not be used after that state is gone.
        t.inks[at] = &ch;
        t.L_inf[at] = ch.Linf;
    }
    return t;
}

} // namespace prediction
