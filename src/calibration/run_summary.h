#pragma once
// The end-of-run summary: for every unit of a finished test (each temperature-data file of the
// run but the reference's own), each point's error and, when a budget file is chosen, its
// expanded uncertainty U, and whether it is a result; skipped points with the reason in the words
// every listing uses. The numbers are the certificate's own (BuildCertificate): the summary is
// what the certificate of each unit will say, seen before anyone makes one.
#include <optional>
#include <string>
#include <vector>

#include "calibration/uncertainty_budget.h"

namespace vantrel {

struct RunSummaryPoint {
  std::string point;      // from 1
  std::string setpoint;   // as recorded
  std::string error;      // unit reading - reference, °C; "" when it cannot be given
  std::string uncertainty;  // U, °C; "" without a budget or when the point's budget cannot be made
  bool result = false;
  // A result: "tolerances met" / "tolerances not met"; otherwise "skipped: " and the reason.
  std::string outcome;
};

struct RunSummaryUnit {
  std::string file;
  std::string label;      // the channel's label in the run
  std::string serial;
  std::string errorUnit = "°C";
  std::vector<RunSummaryPoint> points;
  std::string problem;    // the file could not be read (whole or in part)
};

struct RunSummary {
  std::vector<RunSummaryUnit> units;
  std::string budgetFileName;  // "" when no budget was chosen
};

// The summary of the temperature-data files `ctdFiles` (".ctd"; other paths are passed over),
// leaving out the channel labelled `referenceLabel` (the reference compared with itself).
RunSummary BuildRunSummary(const std::vector<std::string>& ctdFiles, const std::string& referenceLabel,
                           const std::optional<BudgetFile>& budget, const std::string& budgetFileName = {});

// The summary as tab-separated lines (UTF-8), a heading line first:
// "unit", "serial", "point", "set-point", "error (°C)", "U (°C)", "result".
std::vector<std::string> RunSummaryLines(const RunSummary& summary);

}  // namespace vantrel
