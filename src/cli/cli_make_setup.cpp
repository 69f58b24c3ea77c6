/*
 * Writes a test set-up file from command-line options. It starts from defaults for spread, offset
 * and parking temperature, checks each given option and copies it into a TestSetup, and splits the
 * set-points at commas. SaveTestSetup then writes the file to the first argument. A bad value
 * throws ArgumentError; a failed save gives exit 1.
 */
#include "cli/cli_make_setup.h"

#include <cstdlib>
#include <iostream>

#include "cli/cli_arguments.h"
#include "cli/cli_log.h"
#include "cli/setpoint_check.h"
#include "datalogger/test_setup_file.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

namespace {

// Empty pieces are kept: "10,,20" gives "10", "", "20", and "" gives one empty piece, so the
// checks see them. On the last piece comma is npos, and the huge length that comma - start yields
// is clamped by substr to the rest of the text.
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

int runMakeSetup(const std::vector<std::string>& args) {
  if (args.empty()) return -1;
  TestSetup setup;
  // Defaults for when --spread, --offset or --park are not given. The parking temperature is
  // stored even though parking stays off unless --park is given.
  setup.spreadTolerance = "0.5";
  setup.offsetLimit = "0.5";
  setup.parkingTemperature = "25.0";
  const auto options = CommandOptions::parse(args, 1,
                                             {{"--setpoints"}, {"--setpoint-row"}, {"--reference-row"}, {"--stability"},
                                              {"--readings"}, {"--interval"}, {"--spread"}, {"--offset"}, {"--park"}});
  if (!options) return -1;
  std::vector<std::string> setpoints;
  if (const auto v = options->value("--setpoints")) {
    setpoints = splitCommas(*v);
    // setpointProblem decides first; setpointDecimalsProblem's result is used only when it finds
    // nothing. An empty text means both checks passed.
    for (const std::string& s : setpoints)
      if (const auto problem = setpointProblem(s, TestSetup::kSetpointLength).value_or(setpointDecimalsProblem(s).value_or(""));
          !problem.empty())
        throw ArgumentError("--setpoints: " + problem);
  }
  // Counts and rows are whole numbers as every other command reads them.
  const auto count = [&](const char* option, int low, int high, std::int32_t& out) {
    if (const auto v = options->value(option)) out = wholeNumberArgument(option, *v, low, high);
  };
  // The set-point row may be 0, while the reference row must be at least 1.
  count("--setpoint-row", 0, 1000, setup.setpointRow);
  count("--reference-row", 1, 1000, setup.referenceRow);
  count("--stability", TestSetup::kMinCount, TestSetup::kMaxCount, setup.stabilityCount);
  count("--readings", TestSetup::kMinCount, TestSetup::kMaxCount, setup.readingsPerPoint);
  if (const auto v = options->value("--interval")) setup.loggingInterval = loggingIntervalArgument("--interval", *v);
  // Tolerances are texts of the set-up file, plain decimals as the set-points are.
  for (const char* option : {"--spread", "--offset"}) {
    const auto v = options->value(option);
    if (!v) continue;
    // Both options share the length check, then the spread or offset check; the same flag picks
    // the field that receives the text.
    const bool spread = std::string(option) == "--spread";
    auto problem = setpointProblem(*v, TestSetup::kTextLength);
    if (!problem) problem = spread ? spreadToleranceProblem(*v) : offsetLimitProblem(*v);
    if (problem) throw ArgumentError(std::string(option) + ": " + *problem);
    (spread ? setup.spreadTolerance : setup.offsetLimit) = *v;
  }
  if (const auto v = options->value("--park")) {
    auto problem = setpointProblem(*v, TestSetup::kTextLength);
    if (!problem) problem = setpointDecimalsProblem(*v);
    if (problem) throw ArgumentError("--park: " + *problem);
    setup.parkingTemperature = *v;
    // Giving --park also turns parking on at the end of the test.
    setup.parkWhenFinished = true;
  }
  // The count is checked after every other option, so a bad option is reported first. A missing
  // --setpoints leaves the list empty and fails here.
  if (setpoints.size() < static_cast<std::size_t>(TestSetup::kMinTestPoints) ||
      setpoints.size() > static_cast<std::size_t>(TestSetup::kMaxTestPoints)) {
    throw ArgumentError("--setpoints needs 2 to 30 temperatures, separated by commas");
  }
  setup.numberOfTestPoints = static_cast<std::int32_t>(setpoints.size());
  // Only the first numberOfTestPoints entries are filled; the rest keep TestSetup's defaults.
  for (std::size_t i = 0; i < setpoints.size(); ++i) setup.setpoints[i] = setpoints[i];
  std::string error;
  if (!SaveTestSetup(args[0], setup, &error)) {
    std::cerr << "vantrel-cli: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace vantrel::cli
