#pragma once
// The four printer groups: their models, their channel records and the channels each lacks.
// The tests run in this order, each whatever the one before found.

#include "WorkingState.h"

#include <array>
#include <vector>

struct PrinterGroup {
    QStringList WorkingState::*models;
    std::vector<Kanal*> WorkingState::*channels;
    std::vector<int> absent;  // channel indices the group lacks, in channel order
};

inline const std::array<PrinterGroup, 4>& printerGroups()
{
    static const std::array<PrinterGroup, 4> groups{{
        {&WorkingState::printerGroup6, &WorkingState::channelsGroup6, {6, 7, 8, 9, 10, 11}},    // LK ... MK
        {&WorkingState::printerGroup8, &WorkingState::channelsGroup8, {8, 9, 10, 11}},         // OR, GR, V, MK
        {&WorkingState::printerGroup10, &WorkingState::channelsGroup10, {10, 11}},             // V, MK
        {&WorkingState::printerGroup10b, &WorkingState::channelsGroup10b, {8, 9}},             // OR, GR
    }};
    return groups;
}
