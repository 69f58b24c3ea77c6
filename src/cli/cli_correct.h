#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::cli {

// Reads a "ReferenceCoeffs.txt"-format file and prints, one line per value, the corrected
// reference reading (ApplyReferenceCorrection) as general float text; fault codes (-5000, -2000)
// are printed as the datalogger would write them. A missing or damaged file prints nothing and
// returns 1; a value that cannot be converted is named on `err` and makes the result 1; a value
// outside the conversion's published range gets a warning on `err`. Returns the exit code.
int runCorrect(const std::string& coeffsFile, const std::vector<std::string>& values, std::ostream& out,
               std::ostream& err);

// The shortest decimal text that reads back to the same double, always with "." as decimal point.
std::string generalFloatText(double value);

}  // namespace vantrel::cli
