#pragma once
// What the Olvex and Dravik bridges share: line settings and framing, and the channel number a
// row's name carries ("CHAN 12" -> 12).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

// The line settings the bridges and F-series share: 9600 8N1, flags kept, RTS raised, queues 2048,
// a graph and a tick column 5 that toggles; replies end with `terminator` and their last byte is
// cut.
InstrumentInfo bridgeFamilyInfo(std::string title, CycleKind cycle, int timerMs, int watchdogMs, char terminator,
                                std::string dropped);
// Scan-cycle bridge: replies end with carriage return, NUL and space bytes are never stored (nor
// a line feed of a CR LF pair).
InstrumentInfo bridgeInfo(std::string title, int timerMs, int watchdogMs);

// The number after the last space of a row name, or nothing when there is none.
std::optional<int> channelNumberOf(std::string_view rowName);

// A row of a bridge: its name, the bridge channel it is measured on and, for a switchbox row,
// the box channel it selects first (0: none).
struct BridgeRow {
  std::string name;
  int channel = 0;
  int boxPosition = 0;
};
// Rows named "CHAN n", measured on channel n.
std::vector<BridgeRow> channelRows(const std::vector<std::string>& names);
std::vector<std::string> rowNames(const std::vector<BridgeRow>& rows);

// The text before the first "," (the whole reply when there is none).
std::string_view beforeFirstComma(std::string_view reply);

}  // namespace vantrel
