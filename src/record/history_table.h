#pragma once
// A unit's history as the command line and the "Unit History..." window show it: one line per
// point ("point<TAB>YYYY-MM-DD<TAB>SET-POINT<TAB>ERROR") and the drift at each set-point
// ("drift<TAB>SET-POINT<TAB>°C PER YEAR"), and the same as CSV.
#include <string>
#include <vector>

#include "record/unit_history.h"

namespace vantrel {

// Set-points with 3 decimals, errors with 4, drifts with 4 and a sign; "." as decimal point.
std::string SetpointText(double setpoint);
std::string ErrorText(double error);
std::string DriftText(double perYear);

std::vector<std::string> HistoryLines(const std::vector<HistoryPoint>& points, const std::vector<SetpointDrift>& drifts);
// "date,set-point,error" lines, then a blank line and "set-point,drift per year,calibrations".
std::string HistoryCsv(const std::vector<HistoryPoint>& points, const std::vector<SetpointDrift>& drifts);

}  // namespace vantrel
