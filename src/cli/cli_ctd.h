#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli ctd FILE.ctd [--csv]: prints the test points of a temperature-data file. What
// could not be read goes to `err`. Exit code 0 when the file was read (whole records of a damaged
// file included), 1 when it could not be read, -1 when the arguments do not fit.
// vantrel-cli ctd FILE.ctd --plot OUT.png --point N: writes the data viewer's plot of test point N
// (from 1) as PNG, without a display. Exit code 1, with one line on `err`, when there is no such
// test point or the image cannot be written.
int runCtd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same on the standard streams (the command table's entry).
int runCtdCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
