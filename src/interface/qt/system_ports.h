#pragma once
// The serial ports this computer reports, by the names the device windows open them with.
#include <string>
#include <vector>

namespace vantrel {

// On Windows the port names in upper case (COM3); elsewhere the device paths (/dev/ttyUSB0),
// which is what the serial layer opens. In the order the system lists them.
std::vector<std::string> systemSerialPortNames();

}  // namespace vantrel
