#pragma once
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// The catalogue entries of the calibration blocks and the pressure controller.
std::vector<InstrumentEntry> calibratorEntries();

}  // namespace vantrel
