#pragma once
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// The catalogue entries of the precision readouts (Cropico 3001, Tempmaster, Labcal Plus, RT-31, Accu-Temp II).
std::vector<InstrumentEntry> readoutEntries();

}  // namespace vantrel
