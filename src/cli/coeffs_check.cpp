/*
 * Checks a coefficient file named on the command line before a command uses it.
 * coefficientTextProblem splits the text into lines, checks the line count and three fields by
 * hand, then decodes and runs the field checks, returning only the first problem found.
 * loadCoefficientFile checks that the path exists and is a regular file, reads at most
 * kSettingFileLimit bytes, runs the text check, and decodes the text again to return the standard.
 */
#include "cli/coeffs_check.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "base/file_io.h"
#include "datalogger/reference_coeffs_file.h"

namespace vantrel::cli {

namespace {

// The whole text must be a decimal integer in [low, high]: "05" passes as 5, while "", "3 ", "+3"
// and a value beyond int's range fail.
bool integerIn(const std::string& text, int low, int high) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && value >= low && value <= high;
}

std::string lineProblem(int line, const std::string& text, const char* wanted) {
  return "line " + std::to_string(line) + " \"" + text + "\" is not " + wanted;
}

}  // namespace

std::optional<std::string> coefficientTextProblem(const std::string& text) {
  const std::vector<std::string> lines = ReferenceCoeffsFileLines(text);
  // Only too few lines is refused here; lines past the expected count do not fail this check.
  if (lines.size() < kReferenceCoeffsLineCount)
    return "has " + std::to_string(lines.size()) + " lines; a coefficient file has " +
           std::to_string(kReferenceCoeffsLineCount);
  // Lines 5, 7 and 8: the conversion, the output units and whether a conversion is on.
  if (lines[7] != "0" && lines[7] != "1") return lineProblem(8, lines[7], "0 or 1 (conversion off or on)");
  if (!integerIn(lines[4], 0, 9)) return lineProblem(5, lines[4], "a conversion from 0 to 9");
  if (!integerIn(lines[6], 0, 2)) return lineProblem(7, lines[6], "output units from 0 to 2");
  // The hand checks come first so their messages name the line; after them the decoder's first
  // message is returned.
  const ReferenceCoeffsLoad load = DecodeReferenceCoeffs(text);
  if (!load.messages.empty()) return load.messages.front();
  if (const auto message = CheckReferenceFields(load.standard)) return *message;
  return std::nullopt;
}

std::optional<ReferenceStandard> loadCoefficientFile(const std::string& path, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // A failed existence check with ec set also lands here and is reported as a missing file.
    err << "vantrel-cli: cannot open " << path << ": " << std::generic_category().message(ENOENT) << '\n';
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(path, ec)) {
    err << "vantrel-cli: " << path << ": not a regular file\n";
    return std::nullopt;
  }
  std::string error;
  const auto bytes = ReadFileStart(path, kSettingFileLimit, nullptr, &error);
  if (!bytes) {
    err << "vantrel-cli: " << error << '\n';
    return std::nullopt;
  }
  if (const auto problem = coefficientTextProblem(*bytes)) {
    err << "vantrel-cli: " << path << ": " << *problem << '\n';
    return std::nullopt;
  }
  // Decodes again; the check above already proved this text decodes with no messages.
  return DecodeReferenceCoeffs(*bytes).standard;
}

}  // namespace vantrel::cli
