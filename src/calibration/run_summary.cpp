/*
 * Builds the run summary by passing each unit's data file through the certificate code
 * (ReadFitPairs, then BuildCertificate). It copies the set-point, error, U and tolerance cells of
 * every certificate row, so the summary shows what that unit's certificate would state.
 * RunSummaryLines then flattens the summary into tab-separated text.
 */
#include "calibration/run_summary.h"

#include "base/utf8_text.h"
#include "calibration/certificate_report.h"
#include "calibration/fit_pairs.h"

namespace vantrel {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
  // The test is case-sensitive: a name ending in ".CTD" does not count as a data file.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A field of a tab-separated line stays one field.
std::string field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// A record keeps the first 20 characters of its channel's label: the reference row's label,
// cut the same way, names the reference's own file.
constexpr std::size_t kStoredLabelLength = 20;
// For example, a label "Reference thermometer 1" is stored as "Reference thermomete" (20
// characters), which matches it. An empty label on either side never matches.
bool sameLabel(const std::string& stored, const std::string& label) {
  if (stored.empty() || label.empty()) return false;
  return stored == label || (stored.size() == kStoredLabelLength && label.compare(0, kStoredLabelLength, stored) == 0);
}

// Column indices of the certificate's table.
constexpr std::size_t kSetpointCell = 1, kErrorCell = 4, kUncertaintyCell = 5, kTolerancesCell = 7;

}  // namespace

RunSummary BuildRunSummary(const std::vector<std::string>& ctdFiles, const std::string& referenceLabel,
                           const std::optional<BudgetFile>& budget, const std::string& budgetFileName) {
  RunSummary summary;
  summary.budgetFileName = budget ? budgetFileName : std::string();
  CertificateOptions options;
  options.budget = budget;
  options.budgetFileName = budgetFileName;
  for (const std::string& file : ctdFiles) {
    if (!endsWith(file, ".ctd")) continue;
    const FitPairs pairs = ReadFitPairs(file);
    RunSummaryUnit unit;
    unit.file = file;
    unit.label = latin1ToUtf8(pairs.details.channelLabel);
    unit.serial = latin1ToUtf8(pairs.details.unitSerial);
    unit.problem = pairs.problem;
    // An unreadable file is listed before the reference check, so it appears whatever its label.
    // With no stored label it is named by the text after the last '/', or by the whole path when
    // there is none.
    if (!pairs.readable) {
      if (unit.problem.empty()) unit.problem = "the file holds no record";
      if (unit.label.empty()) unit.label = file.substr(file.find_last_of('/') + 1);
      summary.units.push_back(std::move(unit));
      continue;
    }
    if (sameLabel(pairs.details.channelLabel, referenceLabel)) continue;
    // One empty plot per point means the certificate is built without any plot data.
    const std::vector<std::optional<ChannelRecord>> noPlots(pairs.points.size());
    const CertificateReport report = BuildCertificate(pairs, noPlots, options);
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
      const CertificateRow& row = report.rows[i];
      RunSummaryPoint point;
      // A record counts from 0, while the summary numbers points from 1.
      point.point = std::to_string(row.record + 1);
      point.setpoint = row.cells[kSetpointCell];
      point.result = row.result;
      if (row.result) {
        point.error = row.cells[kErrorCell];
        point.uncertainty = row.cells[kUncertaintyCell];
        point.outcome = "tolerances " + row.cells[kTolerancesCell];
      } else {
        // The reason in the words of the records ("left before the reference was stable", "an
        // instrument was silent", ...), the same the viewer and the certificate notes use.
        const FitPoint* fit = row.record < pairs.points.size() ? &pairs.points[row.record] : nullptr;
        point.outcome = "skipped: " + (fit && !fit->used() ? SkipReasonText(fit->skip) : row.cells[kTolerancesCell]);
      }
      unit.points.push_back(std::move(point));
    }
    summary.units.push_back(std::move(unit));
  }
  return summary;
}

std::vector<std::string> RunSummaryLines(const RunSummary& summary) {
  std::vector<std::string> lines;
  lines.push_back("unit\tserial\tpoint\tset-point\terror (°C)\tU (°C)\tresult");
  for (const RunSummaryUnit& unit : summary.units) {
    // A unit with no points and no problem writes no line at all.
    if (unit.points.empty() && !unit.problem.empty()) {
      // Six tabs keep the seven columns: the point, set-point, error and U columns stay empty, and
      // the reason goes under result.
      lines.push_back(field(unit.label) + '\t' + field(unit.serial) + "\t\t\t\t\tunreadable: " + field(unit.problem));
      continue;
    }
    // Free texts pass through field, while the point number, error and U are inserted as they are.
    for (const RunSummaryPoint& p : unit.points)
      lines.push_back(field(unit.label) + '\t' + field(unit.serial) + '\t' + p.point + '\t' + field(p.setpoint) + '\t' +
                      p.error + '\t' + p.uncertainty + '\t' + field(p.outcome));
  }
  return lines;
}

}  // namespace vantrel
