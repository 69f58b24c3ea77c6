#pragma once
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// The catalogue entries of the Hart and Fluke wells, furnaces and baths, and the Julabo, Lauda and Haake baths.
std::vector<InstrumentEntry> sourceEntries();

}  // namespace vantrel
