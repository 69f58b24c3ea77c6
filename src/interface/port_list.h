#pragma once
// The list of ports shown in the connected-devices tree.
#include <string>
#include <vector>

namespace vantrel {

// The system's serial ports as reported (names kept unchanged), then the lines of
// "comports.txt" that are not listed yet (the system does not enumerate pseudo-terminals or
// by-id links), then "Webcam Video" and "Ethernet". A missing or unreadable file adds nothing;
// empty lines and line-end characters are ignored.
std::vector<std::string> BuildPortList(const std::vector<std::string>& systemPorts,
                                       const std::string& comportsTxtPath);

}  // namespace vantrel
