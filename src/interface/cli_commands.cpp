/*
 * Implements two command-line subcommands that print to the given streams and return an exit
 * status: one lists catalogue entries, the other decodes an interface file record by record and
 * prints each record's port, device and stored settings.
 */
#include "interface/cli_commands.h"

#include "interface/catalogue.h"
#include "interface/field_layouts.h"
#include "base/file_io.h"
#include "interface/interface_record.h"

namespace vantrel {

namespace {

// Latin-1 text to UTF-8 for the terminal; control characters become '?'.
std::string display(const std::string& latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x20 || c == 0x7F) out += '?';
    else if (c < 0x80) out += static_cast<char>(c);
    else {
      // Latin-1 bytes from 0x80 upward become two UTF-8 bytes; 0xE9 gives 0xC0|3 = 0xC3, then
      // 0x80|0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

int cliDevices(std::ostream& out, std::ostream& err, const std::string& family) {
  std::string families;
  bool known = family.empty();
  for (const auto& e : catalogue()) {
    // families collects each distinct family once as " name,"; searching with the leading space
    // and trailing comma matches whole names only.
    if (families.find(" " + e.family + ",") == std::string::npos) families += " " + e.family + ",";
    known = known || e.family == family;
  }
  if (!known) {
    // Drops the final comma, so " a, b," prints as " a, b".
    families.pop_back();
    err << "vantrel-cli: no family \"" << display(family) << "\" (families:" << families << ")\n";
    return 2;
  }
  for (const auto& e : catalogue())
    if (family.empty() || e.family == family)
      out << e.name << '\t' << (e.tab.empty() ? "(no caption)" : e.tab) << '\t' << kindName(e.kind) << '\t'
          << placementName(e.placement) << '\n';
  return 0;
}

int cliInterface(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string error;
  auto bytes = readWholeFile(path, kMaxInterfaceFileSize, &error);
  if (!bytes) {
    err << "vantrel-cli: " << error << '\n';
    return 1;
  }
  // An empty file is rejected too, not taken as zero records.
  if (bytes->empty() || bytes->size() % InterfaceRecord::kSize != 0) {
    err << "vantrel-cli: " << path << " is not an interface file: " << bytes->size()
        << " bytes is not a whole number of " << InterfaceRecord::kSize << "-byte records\n";
    return 1;
  }
  int status = 0;
  const auto contents = decodeInterfaceFile(*bytes);
  for (std::size_t i = 0; i < contents.records.size(); ++i) {
    const InterfaceRecord& r = contents.records[i];
    out << display(r.portName) << '\t' << (r.deviceName.empty() ? "(no device)" : display(r.deviceName)) << '\n';
    if (r.deviceName.empty()) continue;
    // An unknown device is reported and the rest of that record skipped, but later records are
    // still printed.
    if (!findCatalogueEntry(r.deviceName)) {
      err << "vantrel-cli: record " << i + 1 << ": unknown instrument \"" << display(r.deviceName) << "\"\n";
      status = 1;
      continue;
    }
    const DeviceLayout* layout = findDeviceLayout(r.deviceName);
    // A known device with no layout prints only its port line and no settings.
    if (!layout) continue;
    std::vector<std::string> problems;
    SettingsMap settings = restoreSettings(*layout, r, &problems);
    // In layout order, which follows the window's own grouping.
    for (const auto& f : layout->fields) {
      auto it = settings.find(f.setting);
      if (it != settings.end()) out << '\t' << f.setting << '\t' << display(it->second) << '\n';
    }
    for (const auto& p : problems) {
      err << "vantrel-cli: record " << i + 1 << ": " << display(p) << '\n';
      status = 1;
    }
  }
  return status;
}

}  // namespace vantrel
