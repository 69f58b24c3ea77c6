#pragma once
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// The catalogue entries of the thermometers and readouts (Dostmann, Anville, Hart, Fluke, Jofra, Prema, AOiP, the RT-40).
std::vector<InstrumentEntry> thermometerEntries();

}  // namespace vantrel
