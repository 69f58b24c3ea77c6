#pragma once
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// The catalogue entries of the resistance bridges (Olvex, Dravik and their switchbox variants) and the F-series
// thermometers (F150, F200, F250, with the F250's switchboxes).
std::vector<InstrumentEntry> bridgeEntries();

}  // namespace vantrel
