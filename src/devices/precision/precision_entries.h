#pragma once
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// The catalogue entries of the RT-52, RT-37, RT-32, the Martel 3001 and the switchboxes.
std::vector<InstrumentEntry> precisionEntries();

}  // namespace vantrel
