/*
 * Formats history points and drifts with fixed decimals, as tab-separated lines and as CSV. Both
 * forms use the same three formatters, so the command line, the window's table and the CSV show
 * the same digits.
 */
#include "record/history_table.h"

#include <cstdio>

namespace vantrel {

namespace {

std::string fixed(double value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  std::string s = text;
  // "-0.0000" reads as a negative error that is none.
  if (s.find_first_not_of("-+0.") == std::string::npos && (s[0] == '-' || s[0] == '+')) s.erase(0, 1);
  return s;
}

}  // namespace

std::string SetpointText(double setpoint) { return fixed(setpoint, "%.3f"); }
std::string ErrorText(double error) { return fixed(error, "%.4f"); }
std::string DriftText(double perYear) { return fixed(perYear, "%+.4f"); }

std::vector<std::string> HistoryLines(const std::vector<HistoryPoint>& points, const std::vector<SetpointDrift>& drifts) {
  std::vector<std::string> lines;
  for (const HistoryPoint& p : points)
    lines.push_back("point\t" + p.started.substr(0, 10) + '\t' + SetpointText(p.setpoint) + '\t' + ErrorText(p.error));
  for (const SetpointDrift& d : drifts) lines.push_back("drift\t" + SetpointText(d.setpoint) + '\t' + DriftText(d.perYear));
  return lines;
}

std::string HistoryCsv(const std::vector<HistoryPoint>& points, const std::vector<SetpointDrift>& drifts) {
  std::string csv = "date,set-point,error\n";
  for (const HistoryPoint& p : points)
    csv += p.started.substr(0, 10) + ',' + SetpointText(p.setpoint) + ',' + ErrorText(p.error) + '\n';
  // A blank line separates the two tables. Only the CSV's drift table carries the number of
  // calibrations behind each drift.
  csv += "\nset-point,drift per year,calibrations\n";
  for (const SetpointDrift& d : drifts)
    csv += SetpointText(d.setpoint) + ',' + DriftText(d.perYear) + ',' + std::to_string(d.calibrations) + '\n';
  return csv;
}

}  // namespace vantrel
