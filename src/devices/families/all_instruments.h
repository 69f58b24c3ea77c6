#pragma once
// Every instrument the program knows: each family's entries, in one list. The program, vantrel-cli
// and the tests put it in use (useInstruments) where they are wired together; a family that is not
// in this list is nowhere.
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

const std::vector<InstrumentEntry>& allInstruments();
// Puts allInstruments() in use, once.
void useAllInstruments();

}  // namespace vantrel
