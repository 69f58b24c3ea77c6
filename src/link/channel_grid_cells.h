#pragma once
// A device window's channel grid as text cells, heading row first: what the link transmitter
// takes from a serving window (and from a device served without a window).
#include <vector>

#include "devices/framework/channel_row.h"
#include "link/link_text.h"

namespace vantrel {

// Row 0: the grid's headings (property captions 1 to 4 over value, units, time and date); then
// one row per channel: name, value, units, time, date, enable flag.
LinkGrid ChannelGridCells(const std::vector<ChannelRow>& rows);

}  // namespace vantrel
