#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli certificate FILE.ctd [--budget FILE] [--fit MODEL [--degree D] [--subrange S]
// [--rwtp R] [--type T]]... [--reading-unit C|ohm|mV] --pdf OUT.pdf [--csv OUT.csv]: the
// calibration certificate of a temperature-data file as PDF (and its table as CSV), without a
// display. The options after a --fit belong to that fit; "--fit poly cvd" names two fits. Prints
// "pdf", "csv" and "note" lines (name<TAB>value) on `out`.
// Exit 0 when every file asked for was written; 1 when the data file cannot be read or an output
// cannot be written; 2 for wrong arguments or input that gives no certificate (a damaged budget
// file, a fit that cannot be made, no test point that is a result, readings whose unit is not
// known, a value outside its range, a point without an uncertainty), with nothing written. The
// PDF and the CSV are written both or neither.
// -1 when the words do not fit the usage.
int runCertificate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same on the standard streams (the command table's entry).
int runCertificateCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
