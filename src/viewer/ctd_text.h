#pragma once
// A temperature-data file as text for the command line: a block per test point, or CSV with one
// line per recorded entry. The CSV is what the data viewer exports too: one heading line, UTF-8,
// "." as decimal point whatever separator the record was logged with. Each line carries its point's
// label, unit serial number and outcome ("Skipped: not a calibration result" for a skipped point),
// and its entry's status, whether the recorded means were taken over it, and the test's spread and
// offset flags.
#include <ostream>
#include <string>
#include <string_view>

#include "viewer/ctd_file.h"

namespace vantrel {

// A record's text (Latin-1, as the program writes it) as printable UTF-8 for a terminal or an
// exported file: control bytes (C0, DEL, C1: a record read from a damaged or hostile file may
// hold an ESC sequence, a BEL or NUL) become "\xHH", so that what is printed never acts on the
// terminal and still says which bytes the record holds.
std::string printableText(std::string_view latin1);

// Writes every record of `file`; entries that were never filled (status -1, no texts) are left
// out. Returns the number of records written.
std::size_t writeCtdText(const CtdFile& file, std::ostream& out);
std::size_t writeCtdCsv(const CtdFile& file, std::ostream& out);
// The same CSV for test point k alone (from 0, in file order): the heading line and its entries.
// False, with nothing written, when the file has no such record any more.
bool writeTestPointCsv(const CtdFile& file, std::size_t k, std::ostream& out);

}  // namespace vantrel
