/*
 * Builds an interface file from "PORT=DEVICE" pairs. Each pair is split, its device is checked
 * against the catalogue, and all records are encoded and written atomically. Exit 2 is for a
 * malformed pair, an unknown device or an over-long name; exit 1 is for a failed write.
 */
#include "cli/cli_make_interface.h"

#include <iostream>

#include "interface/catalogue.h"
#include "base/file_io.h"
#include "interface/interface_record.h"

namespace vantrel::cli {

int runMakeInterface(const std::string& path, const std::vector<std::string>& placements) {
  std::vector<InterfaceRecord> records;
  for (const std::string& p : placements) {
    const auto eq = p.find('=');
    // The split is at the first '=', so "P=A=B" places device "A=B". An empty port is refused
    // here; an empty device is left to the catalogue lookup.
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "vantrel-cli: expected PORT=DEVICE, got \"" << p << "\"\n";
      return 2;
    }
    InterfaceRecord r;
    r.portName = p.substr(0, eq);
    r.deviceName = p.substr(eq + 1);
    if (!findCatalogueEntry(r.deviceName)) {
      std::cerr << "vantrel-cli: unknown device \"" << r.deviceName << "\" (see vantrel-cli devices)\n";
      return 2;
    }
    records.push_back(std::move(r));
  }
  // Any refused pair returns before this point, so no file is written unless every pair was
  // accepted.
  const auto bytes = encodeInterfaceFile(records);
  if (!bytes) {
    std::cerr << "vantrel-cli: a port or device name is longer than 255 characters\n";
    return 2;
  }
  std::string error;
  if (!writeFileAtomically(path, *bytes, &error)) {
    std::cerr << "vantrel-cli: cannot write " << path << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vantrel::cli
