#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli certificate FILE.ctd... [--budget FILE] [--fit MODEL [--degree D] [--subrange S]
// [--rwtp R] [--type T]]... [--reading-unit C|ohm|mV] [--lab FILE] [--customer NAME
// --customer-address TEXT [--customer-email E]] [--number TEXT] [--received YYYY-MM-DD]
// [--maker TEXT] [--signer NAME] [--role TEXT] [--draft] [--limit X | --class NAME]
// [--rule simple|guarded] (--pdf OUT.pdf [--csv OUT.csv] [--dcc OUT.xml] | --out-dir DIR): the
// calibration certificate of each unit's temperature-data file as PDF, CSV and Digital
// Calibration Certificate, without a display. The options after a --fit belong to that fit;
// "--fit poly cvd" names two fits. Several files need --out-dir (names from the serials, numbers
// NUMBER-1, NUMBER-2 ...). Prints "certificate", "pdf", "csv", "dcc" and "note" lines
// (name<TAB>value) on `out`.
// Exit 0 when every file asked for was written; 1 when a data file cannot be read or an output
// cannot be written; 2 for wrong arguments or input that gives no certificate (a damaged budget
// or laboratory file, a fit that cannot be made, no test point that is a result, readings whose
// unit is not known, a value outside its range, an item a final certificate needs), with nothing
// written. All files of all units are written together or none is.
// -1 when the words do not fit the usage.
int runCertificate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same on the standard streams (the command table's entry).
int runCertificateCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
