#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli fit FILE.ctd --model poly|its90|cvd|thermocouple [--degree D] [--subrange S]
//   [--rwtp R] [--type B|E|J|K|N|R|S|T] [--out FILE]
// Fits the unit's coefficients to the test points of a temperature-data file and prints one item
// a line as "name<TAB>value": the coefficients at full precision, "residual<TAB>point k<TAB>°C"
// per used point, the fit's standard deviation and degrees of freedom, then each point left out
// as "left out<TAB>point k<TAB>reason". --out writes a "ReferenceCoeffs.txt" the datalogger reads.
// Exit codes: 0 done; 1 the file could not be read or --out not written; 2 the arguments do not
// fit, or the fit was refused (its reason on `err`); -1 for the usage line.
int runFit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same on the standard streams (the command table's entry).
int runFitCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
