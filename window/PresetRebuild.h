#pragma once
// The curves of a loaded "free design" or "per channel map" preset, rebuilt from the
// preset's own nodes (le_temp ... co_temp) instead of the node placement.

#include "WorkingState.h"

#include <vector>

// Copies the preset's nodes, amplitudes, exponents and factors onto the records, orders
// the gray channels (all twelve records are candidates) by centre into gcs, builds one
// weight row of I per gray channel and their amounts and pigments, and picks the toner and
// gloss channels from the flags. grayChannels gets the gray channels in channel order.
// Throws std::runtime_error when a preset list is short. A gray channel whose nodes do not
// increase strictly keeps a zero row, and a message names it.
void rebuild_free_design(WorkingState& w, std::vector<Kanal*>& grayChannels);
void rebuild_per_channel_map(WorkingState& w, std::vector<Kanal*>& grayChannels);
