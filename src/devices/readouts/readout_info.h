#pragma once
// What the precision readouts' windows share: a scanning window at 9600 8N1 with the port's
// flags kept, RTS raised and 2048-byte queues, a 500 ms reply timer, rows toggled by a press on
// column 6, and a reply time-out after which the active row shows "-1000".
#include <string>

#include "devices/framework/instrument.h"

namespace vantrel {

// `dropped`: bytes never stored; the reply ends with `terminator`, which alone is cut.
InstrumentInfo precisionReadoutInfo(const char* title, int replyTimeoutMs, char terminator, std::string dropped);

}  // namespace vantrel
