#pragma once
// The calibration-service mode (the link's "Client"/"Server" buttons and the devices' "I am the
// server" boxes) is off unless the program folder's "servicemode.txt" starts with "TRUE". A lab
// switches it on for the machines that run the service, not from inside the program.
#include <string>

namespace vantrel {

inline constexpr const char* kServiceModeFile = "servicemode.txt";

// Reads the setting once, at start. A "servicemode.txt" that is not a regular file (a pipe, a link
// to a device) or cannot be read leaves the mode off, with the reason naming the file in `error`;
// a missing one leaves it off without a word.
bool CalibrationServiceModeSetting(std::string* error = nullptr);

}  // namespace vantrel
