#include "cli/cli_dcc.h"

#include <iostream>

#include "base/file_io.h"
#include "calibration/dcc_check.h"

namespace vantrel::cli {

namespace {

// A certificate with its embedded PDF and every plot stays far below this.
constexpr std::size_t kDccFileLimit = 64 * 1024 * 1024;

// A text of the file on one line of the table: tabs and line breaks would split it.
std::string cell(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

int runDcc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || args[0].starts_with("--")) return -1;
  std::string error;
  const auto xml = readWholeFile(args[0], kDccFileLimit, &error);
  if (!xml) {
    err << "vantrel-cli dcc: " << error << '\n';
    return 1;
  }
  const DccCheck check = CheckDcc(*xml, args[0], DccSchemaFolder());
  if (!check.valid) {
    err << "vantrel-cli dcc: " << args[0] << " is not a valid Digital Calibration Certificate:\n";
    for (const std::string& message : check.messages) err << "  " << message << '\n';
    return 1;
  }
  out << "certificate\t" << cell(check.uniqueIdentifier) << '\n';
  for (const DccQuantity& q : check.quantities)
    out << "result\t" << cell(q.result) << '\t' << cell(q.name) << '\t' << cell(q.value) << '\t' << cell(q.unit) << '\t'
        << cell(q.uncertainty) << '\t' << cell(q.coverageFactor) << '\n';
  return 0;
}

int runDccCommand(const std::vector<std::string>& args) { return runDcc(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
