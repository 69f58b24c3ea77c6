#pragma once
// A temperature-data file as text for the command line: a block per test point, or CSV with one
// line per recorded entry.
#include <ostream>

#include "viewer/ctd_file.h"

namespace vantrel {

// Writes every record of `file`; entries that were never filled (status -1, no texts) are left
// out. Returns the number of records written.
std::size_t writeCtdText(const CtdFile& file, std::ostream& out);
std::size_t writeCtdCsv(const CtdFile& file, std::ostream& out);

}  // namespace vantrel
