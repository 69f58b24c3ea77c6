/*
 * Converts raw reference readings given on the command line into corrected values using a
 * coefficient file. It prints one output line per value and reports conversion failures and
 * out-of-range warnings on the error stream.
 */
#include "cli/cli_correct.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "cli/coeffs_check.h"
#include "cli/published_range.h"
#include "datalogger/reference_correction.h"
#include "base/file_io.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

std::string generalFloatText(double value) {
  char buffer[64];
  // With no format argument, std::to_chars writes the shortest text that reads back to the same
  // double and ignores the locale; if it fails, "0" is returned.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

int runCorrect(const std::string& coeffsFile, const std::vector<std::string>& values, std::ostream& out,
               std::ostream& err) {
  // Read only: unlike the datalogger, the command never creates a missing coefficient file.
  const auto standard = loadCoefficientFile(coeffsFile, err);
  if (!standard) return 1;
  int failed = 0;
  for (const std::string& value : values) {
    const double result = ApplyReferenceCorrection(std::string_view(value), *standard);
    out << generalFloatText(result) << "\n";
    const auto raw = parseUserFloat(value);
    // The corrected value is printed even when the conversion fails, so there is always one output
    // line per input. A value fails when its text does not parse, when the result is either fault
    // code, or when the result is not finite.
    if (!raw || result == kReferenceFault || result == kIts90Fault || !std::isfinite(result)) {
      err << "vantrel-cli: \"" << value << "\" cannot be converted (" << generalFloatText(result) << ")\n";
      ++failed;
    } else if (const auto warning = outsidePublishedRange(*raw, result, *standard)) {
      err << "vantrel-cli: warning: " << *warning << "\n";
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace vantrel::cli
