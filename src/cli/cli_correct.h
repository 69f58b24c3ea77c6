#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::cli {

// Reads a "ReferenceCoeffs.txt"-format file and prints, one line per value, the corrected
// reference reading (ApplyReferenceCorrection) as general float text; fault codes (-5000, -2000)
// are printed like any other result. Messages about the file go to `err`. Returns the exit code.
int runCorrect(const std::string& coeffsFile, const std::vector<std::string>& values, std::ostream& out,
               std::ostream& err);

// The shortest decimal text that reads back to the same double, always with "." as decimal point.
std::string generalFloatText(double value);

}  // namespace vantrel::cli
