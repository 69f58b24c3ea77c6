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

bool parseCount(const std::string& text, int low, int high, std::int32_t& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || !end || *end != '\0' || value < low || value > high) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool isNumber(const std::string& text) { return parseInstrumentFloat(text).has_value(); }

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
  setup.spreadTolerance = "0.5";
  setup.offsetLimit = "0.5";
  setup.parkingTemperature = "25.0";
  std::vector<std::string> setpoints;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (i + 1 >= args.size()) return -1;
    const std::string& a = args[i];
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--setpoints") {
      setpoints = splitCommas(v);
      for (const std::string& s : setpoints)
        if (const auto problem = setpointProblem(s, TestSetup::kSetpointLength)) throw ArgumentError("--setpoints: " + *problem);
    } else if (a == "--setpoint-row") {
      ok = parseCount(v, 0, 1000, setup.setpointRow);
    } else if (a == "--reference-row") {
      ok = parseCount(v, 1, 1000, setup.referenceRow);
    } else if (a == "--stability") {
      ok = parseCount(v, TestSetup::kMinCount, TestSetup::kMaxCount, setup.stabilityCount);
    } else if (a == "--readings") {
      ok = parseCount(v, TestSetup::kMinCount, TestSetup::kMaxCount, setup.readingsPerPoint);
    } else if (a == "--interval") {
      const auto seconds = parseInstrumentFloat(v);
      setup.loggingInterval = seconds ? loggingIntervalItem(*seconds) : -1;
      ok = setup.loggingInterval >= 0;
    } else if (a == "--park") {
      if (const auto problem = setpointProblem(v, TestSetup::kTextLength)) throw ArgumentError("--park: " + *problem);
      setup.parkingTemperature = v;
      setup.parkWhenFinished = true;
    } else if (a == "--spread" || a == "--offset") {
      ok = isNumber(v) && v.size() <= TestSetup::kTextLength;
      (a == "--spread" ? setup.spreadTolerance : setup.offsetLimit) = v;
    } else {
      return -1;
    }
    if (!ok) throw ArgumentError(a + " " + v + " is not a value the test set-up can hold");
  }
  if (setpoints.size() < static_cast<std::size_t>(TestSetup::kMinTestPoints) ||
      setpoints.size() > static_cast<std::size_t>(TestSetup::kMaxTestPoints)) {
    throw ArgumentError("--setpoints needs 2 to 30 temperatures, separated by commas");
  }
  setup.numberOfTestPoints = static_cast<std::int32_t>(setpoints.size());
  for (std::size_t i = 0; i < setpoints.size(); ++i) setup.setpoints[i] = setpoints[i];
  std::string error;
  if (!SaveTestSetup(args[0], setup, &error)) {
    std::cerr << "vantrel-cli: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace vantrel::cli
