#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli dcc FILE.xml: checks a Digital Calibration Certificate against the DCC and D-SI
// schemas and prints "certificate<TAB>ID" and its results table, one line per quantity:
// "result<TAB>RESULT<TAB>QUANTITY<TAB>VALUE<TAB>UNIT<TAB>U<TAB>k". A file that fails the schema
// prints the schema's messages (line and element) on `err` and exits 1, as does one that cannot
// be read. -1 when the words do not fit the usage.
int runDcc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runDccCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
