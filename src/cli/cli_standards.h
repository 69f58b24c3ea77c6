#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli standards [--record WHERE]: "standard<TAB>SERIAL<TAB>MODEL<TAB>CERTIFICATE<TAB>DUE<TAB>
// ok|due soon|overdue" for each reference standard, with its latest certificate.
// vantrel-cli standards add SERIAL --model M --certificate NUMBER --issued YYYY-MM-DD --due YYYY-MM-DD
// [--lab NAME] [--record WHERE]: records a standard's certificate (a new one for a serial the record
// knows; the earlier ones are kept).
int runStandards(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runStandardsCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
