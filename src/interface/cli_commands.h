#pragma once
// vantrel-cli subcommands of the interface module.
#include <ostream>
#include <string>

namespace vantrel {

// Lists the catalogue, one entry a line: name, palette tab, kind, placement, tab-separated; with
// a family, only that family's entries ("thermometers", "bridges", ...). A family no entry has gives
// one line on `err` naming the families there are, and exit code 2.
int cliDevices(std::ostream& out, std::ostream& err, const std::string& family = {});

// Prints an interface file: per record the port, the device and its stored settings. A file
// that cannot be read or is not a whole number of records gives one line on `err` and exit
// code 1; records that name an unknown instrument or hold out-of-range settings are printed as
// far as possible, reported on `err`, and give exit code 1 too.
int cliInterface(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vantrel
