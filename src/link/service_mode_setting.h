#pragma once
// The calibration-service mode (the link's "Client"/"Server" buttons and the devices' "I am the
// server" boxes) is off unless the program folder's "servicemode.txt" starts with "TRUE". A lab
// switches it on for the machines that run the service, not from inside the program.
namespace vantrel {

inline constexpr const char* kServiceModeFile = "servicemode.txt";

bool CalibrationServiceModeSetting();

}  // namespace vantrel
