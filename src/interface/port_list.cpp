/*
 * Finds the stable by-id names of serial adapters and builds the list of ports the tree shows.
 * ReadPortLinks scans the by-id folder into link/device pairs sorted by link. StablePortName looks
 * a port up from the device side, and PortHint from the link side. BuildPortList renames each
 * reported or file-listed port to its link, drops repeats and ends with the webcam and Ethernet
 * entries.
 */
#include "interface/port_list.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/file_io.h"
#include "interface/catalogue.h"

namespace vantrel {

namespace fs = std::filesystem;

std::vector<PortLink> ReadPortLinks(const std::string& byIdFolder) {
  std::vector<PortLink> links;
  if (byIdFolder.empty()) return links;
  std::error_code ec;
  // The error-code forms keep a missing folder or a failing step from throwing: the loop stops at
  // the first error and returns the links found so far.
  for (fs::directory_iterator it(byIdFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    // Only symbolic links count; any other entry in the folder is skipped.
    if (!it->is_symlink(entryError)) continue;
    // canonical resolves the whole chain of links, so the device is kept as a fully resolved path
    // to compare against.
    const fs::path device = fs::canonical(it->path(), entryError);
    if (entryError) continue;  // a link to a device that has just gone
    links.push_back({(fs::path(byIdFolder) / it->path().filename()).string(), device.string()});
  }
  // Sorted by link, so the order does not depend on how the folder lists its entries.
  std::sort(links.begin(), links.end(), [](const PortLink& a, const PortLink& b) { return a.link < b.link; });
  return links;
}

namespace {

// The link of `port` given by its kernel path, in any spelling that leads to the same file.
const PortLink* linkOfDevice(const std::string& port, const std::vector<PortLink>& links) {
  // Only absolute paths are looked up; a name such as "Ethernet" comes back from StablePortName
  // unchanged.
  if (links.empty() || port.empty() || port.front() != '/') return nullptr;
  for (const PortLink& l : links)
    if (l.device == port) return &l;
  // The exact match above needs no file system call. Resolving here catches other spellings of the
  // same device; a port that cannot be resolved gets no link.
  std::error_code ec;
  const std::string device = fs::canonical(port, ec).string();
  if (ec) return nullptr;
  for (const PortLink& l : links)
    if (l.device == device) return &l;
  return nullptr;
}

}  // namespace

std::string StablePortName(const std::string& port, const std::vector<PortLink>& links) {
  const PortLink* link = linkOfDevice(port, links);
  return link ? link->link : port;
}

std::string PortHint(const std::string& port, const std::vector<PortLink>& links) {
  // Matches the link exactly, as StablePortName gives it; the hint is the device's last component,
  // so "/dev/ttyUSB0" gives "ttyUSB0".
  for (const PortLink& l : links)
    if (l.link == port) return fs::path(l.device).filename().string();
  return {};
}

std::vector<std::string> BuildPortList(const std::vector<std::string>& systemPorts,
                                       const std::string& comportsTxtPath, const std::vector<PortLink>& links) {
  std::vector<std::string> ports;
  auto add = [&ports, &links](const std::string& given) {
    // The two fixed entries are skipped here and appended once at the end, so they come last
    // whatever the inputs hold.
    if (given.empty() || given == kWebcamPort || given == kEthernetPort) return;
    std::string name = StablePortName(given, links);
    // Repeats are found after renaming, so "/dev/ttyUSB0" and its by-id link listed together give
    // one entry.
    if (std::find(ports.begin(), ports.end(), name) != ports.end()) return;
    ports.push_back(std::move(name));
  };
  for (const auto& p : systemPorts) add(p);
  if (!comportsTxtPath.empty()) {
    // A missing or unreadable file reads as empty text and adds nothing.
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

std::vector<std::string> BuildPortList(const std::vector<std::string>& systemPorts,
                                       const std::string& comportsTxtPath, const std::string& byIdFolder) {
  return BuildPortList(systemPorts, comportsTxtPath, ReadPortLinks(byIdFolder));
}

}  // namespace vantrel
