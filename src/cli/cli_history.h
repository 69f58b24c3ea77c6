#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli history SERIAL [--model M] [--csv FILE] [--plot FILE.png] [--record WHERE]: every
// calibration of the unit in date order, one line per point
// ("point<TAB>YYYY-MM-DD<TAB>SET-POINT<TAB>ERROR"), then the drift at each set-point seen in two
// calibrations or more ("drift<TAB>SET-POINT<TAB>°C PER YEAR"). Exit 1 when the record has no
// calibration of the unit or a file cannot be written.
int runHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runHistoryCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
