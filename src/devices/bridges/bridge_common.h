#pragma once
// What the Olvex and Dravik bridges share: line settings and framing, and the channel number a
// row's name carries ("CHAN 12" -> 12).
#include <optional>
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

// Scan-cycle bridge: 9600 8N1, flags kept, RTS raised, queues 2048; replies end with carriage
// return, NUL and space bytes are never stored (nor a line feed of a CR LF pair).
InstrumentInfo bridgeInfo(std::string title, int timerMs, int watchdogMs);

// The number after the last space of a row name, or nothing when there is none.
std::optional<int> channelNumberOf(std::string_view rowName);

// The text before the first "," (the whole reply when there is none).
std::string_view beforeFirstComma(std::string_view reply);

}  // namespace vantrel
