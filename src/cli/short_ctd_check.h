#pragma once
// The one check every command that reads a temperature-data file makes first: a file shorter
// than one record (a text file, an interface file, an empty file) is no temperature-data file.
// Listing, fitting or certifying it as a file of no test points would pass it off as one.
#include <ostream>
#include <string>

#include "viewer/ctd_file.h"

namespace vantrel::cli {

// True, with "LEAD: PATH is not a temperature-data file: N bytes, less than one record (...)" on
// `err`, when `file` holds not one whole record; the command then ends with exit 1. `lead` is
// the command's own ("vantrel-cli ctd").
bool refusedAsNoTemperatureData(const CtdFile& file, const std::string& path, const std::string& lead,
                                std::ostream& err);

}  // namespace vantrel::cli
