#pragma once
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// The window class of the webcam's window, which drives no instrument.
inline constexpr const char* kVideoWindowClass = "TVideoWindow";

// The webcam's catalogue entry: "Tevra Video Link" on the "Webcam Video" port.
std::vector<InstrumentEntry> webcamEntries();

}  // namespace vantrel
