#pragma once
#include <memory>
#include <string>

#include "devices/framework/instrument.h"

namespace vantrel::cli {

// Registers every instrument family and the webcam's entry, once.
void registerCatalogue();
// The instrument protocol of a catalogue entry, or nullptr with a one-line reason.
std::unique_ptr<Instrument> makeInstrumentByName(const std::string& catalogueName, std::string& error);

}  // namespace vantrel::cli
