#pragma once
#include <memory>
#include <string>

#include "devices/framework/instrument.h"

namespace vantrel::cli {

// Puts every family's entries in use, once.
void useCatalogue();
// The instrument protocol of a catalogue entry, or nullptr with a one-line reason.
std::unique_ptr<Instrument> makeInstrumentByName(const std::string& catalogueName, std::string& error);

}  // namespace vantrel::cli
