#pragma once
// The list of ports shown in the connected-devices tree.
#include <string>
#include <vector>

namespace vantrel {

// Where the system keeps one link per USB serial adapter, named after the adapter itself. The
// link survives replugging into another socket; the kernel name (ttyUSB0) may not, so the link is
// the name an interface file keeps.
inline constexpr const char* kSerialByIdFolder = "/dev/serial/by-id";

// A by-id link and the device it leads to.
struct PortLink {
  std::string link;    // the folder's path + "/" + the link's name
  std::string device;  // the device's canonical path ("/dev/ttyUSB0")
};

// The folder's links that lead to an existing file, in name order. A missing or unreadable folder
// (no adapter plugged in, or not Linux) gives none.
std::vector<PortLink> ReadPortLinks(const std::string& byIdFolder);

// The name a port goes by: the link that leads to it, or `port` unchanged.
std::string StablePortName(const std::string& port, const std::vector<PortLink>& links);
// The hint shown with a port: the kernel name ("ttyUSB0") when the port is a link, else empty.
std::string PortHint(const std::string& port, const std::vector<PortLink>& links);

// The system's serial ports as reported (names kept unchanged, but a port with a by-id link goes
// by the link), then the lines of "comports.txt" that are not listed yet (the system does not
// enumerate pseudo-terminals), then "Webcam Video" and "Ethernet". A port is listed once under
// whichever name it is given. A missing or unreadable file adds nothing; empty lines and line-end
// characters are ignored.
std::vector<std::string> BuildPortList(const std::vector<std::string>& systemPorts,
                                       const std::string& comportsTxtPath, const std::vector<PortLink>& links);
// As above with the links of `byIdFolder`.
std::vector<std::string> BuildPortList(const std::vector<std::string>& systemPorts,
                                       const std::string& comportsTxtPath,
                                       const std::string& byIdFolder = kSerialByIdFolder);

}  // namespace vantrel
