#include "cli/cli_correct.h"

#include <charconv>
#include <ostream>

#include "datalogger/reference_coeffs_file.h"
#include "datalogger/reference_correction.h"
#include "base/file_io.h"

namespace vantrel::cli {

std::string generalFloatText(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

int runCorrect(const std::string& coeffsFile, const std::vector<std::string>& values, std::ostream& out,
               std::ostream& err) {
  // Read only: unlike the datalogger, the command never creates a missing coefficient file.
  std::string error;
  const auto bytes = ReadFileStart(coeffsFile, 64 * 1024, nullptr, &error);
  if (!bytes) {
    err << "vantrel-cli: " << error << "\n";
    return 1;
  }
  const ReferenceCoeffsLoad load = DecodeReferenceCoeffs(*bytes);
  for (const std::string& message : load.messages) err << "vantrel-cli: " << coeffsFile << ": " << message << "\n";
  if (load.damaged) return 1;
  for (const std::string& value : values)
    out << generalFloatText(ApplyReferenceCorrection(std::string_view(value), load.standard)) << "\n";
  return 0;
}

}  // namespace vantrel::cli
