#include "interface/port_list.h"

#include <algorithm>
#include <sstream>

#include "base/file_io.h"
#include "interface/catalogue.h"

namespace vantrel {

std::vector<std::string> BuildPortList(const std::vector<std::string>& systemPorts,
                                       const std::string& comportsTxtPath) {
  std::vector<std::string> ports;
  auto add = [&ports](std::string name) {
    if (name.empty() || name == kWebcamPort || name == kEthernetPort) return;
    if (std::find(ports.begin(), ports.end(), name) != ports.end()) return;
    ports.push_back(std::move(name));
  };
  for (const auto& p : systemPorts) add(p);
  if (!comportsTxtPath.empty()) {
    std::istringstream in(readWholeFile(comportsTxtPath, kSettingFileLimit).value_or(std::string()));
    std::string line;
    while (in && std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      add(line);
    }
  }
  ports.emplace_back(kWebcamPort);
  ports.emplace_back(kEthernetPort);
  return ports;
}

}  // namespace vantrel
