#pragma once
// The calibration certificate of one temperature-data file, as texts ready to print: the unit,
// the reference standard, the date and test settings, one table row per test point, the fitted
// coefficients with their residuals and the budget of the point with the largest expanded
// uncertainty. The PDF, the preview and the CSV are all drawn from this one model, so the numbers
// a reader sees in the PDF are the very texts of the CSV.
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calibration/certificate_issue.h"
#include "calibration/coefficient_fit.h"
#include "calibration/conformity.h"
#include "calibration/fit_pairs.h"
#include "calibration/reading_unit.h"
#include "calibration/uncertainty_budget.h"
#include "datalogger/channel_record.h"

namespace vantrel {

class CtdFile;

// Test points whose plot the certificate shows: far more than a unit is calibrated at, while a
// file of years of records still makes a certificate without holding every record in memory.
inline constexpr std::size_t kMaxCertificatePlots = 100;

struct CertificateOptions {
  // The budget file's components; none: the table states no uncertainty.
  std::optional<BudgetFile> budget;
  std::string budgetFileName;  // shown on the certificate when a budget is given
  // The fits to report, in order. The first one that succeeds also enters the budgets (its
  // residual, and the sensitivity that turns the unit's readings into °C).
  std::vector<FitOptions> fits;
  // What the unit's readings are, as the operator says, for files whose records do not keep the
  // row's units.
  std::optional<ReadingQuantity> readingUnit;
  // Who issues it, for whom, its number and dates.
  CertificateIssue issue;
  // Where each point's acceptance limit comes from (a fixed limit or a tolerance class), and the
  // decision rule of the statement of conformity; none: no statement is made.
  std::optional<LimitSource> limits;
  DecisionRule rule = DecisionRule::Simple;
};

// A line of the statement of conformity: point, error (°C), U (°C), limit (±°C), statement
// ("pass", "fail", "conditional"; "-" where no statement can be made, with the reason as limit).
using ConformityCells = std::array<std::string, 5>;
ConformityCells ConformityHeadings();

// The columns of the table, as the CSV heads them and the PDF prints them.
inline constexpr std::size_t kCertificateColumns = 8;
using CertificateCells = std::array<std::string, kCertificateColumns>;
// "point", "set-point (°C)", "reference (°C)", "unit reading", "error (°C)", "U (°C)", "k",
// "tolerances"; the unit reading's heading names its unit when a fit says it is not °C.
CertificateCells CertificateHeadings(const std::string& unitReadingUnit);

struct CertificateRow {
  std::size_t record = 0;  // the record's place in the file, from 0
  bool result = false;     // false: skipped or invalid, shown as such and not as a result
  // Point (from 1), set-point, reference mean, unit reading, error, U, k and the tolerances:
  // "met" or "not met" for a result; for a point that is none, its reason ("skipped before
  // stability", "no valid reference mean" ...) with the value cells empty. U and k are empty
  // when no budget was given or the point's budget could not be made.
  CertificateCells cells;
  std::optional<ChannelRecord> channelRecord;  // for the point's plot; none when it could not be read
};

struct CoefficientCells {
  std::string name;
  std::string value;        // full precision
  std::string uncertainty;  // its standard uncertainty, "-" for one the fit does not determine
};

struct CertificateFit {
  FitResult fit;
  std::string title;  // "poly, degree 2", "its90, subrange 7", "thermocouple type K" ...
  // each coefficient (empty when refused; fit.message says why)
  std::vector<CoefficientCells> coefficients;
  // Per used point: point, reference (°C), fitted (°C), residual (°C).
  std::vector<std::array<std::string, 4>> residuals;
  std::string standardDeviation;  // °C
  std::string degreesOfFreedom;
};

// One line of the budget table: component, type, distribution, value, u(x), c, contribution, ν.
using BudgetCells = std::array<std::string, 8>;
BudgetCells BudgetHeadings();

struct CertificateBudget {
  std::size_t record = 0;  // the point's record, from 0
  std::string pointTitle;  // "Test point 3, set-point 100, reference 99.987 °C"
  std::vector<BudgetCells> lines;
  std::string combined, effectiveDof, k, expanded;  // u_c, ν_eff (as k was taken at it), k, U
};

using LabelledTexts = std::vector<std::pair<std::string, std::string>>;

struct CertificateReport {
  std::string fileName;
  bool readable = false;
  CalibrationDetails details;
  std::string number;       // the certificate number ("" on a draft without one)
  bool draft = false;       // every page says "DRAFT"
  // Label and text pairs, in print order: the laboratory, the customer, the dates, the method, the
  // conditions, the traceability of the reference standard and who authorised the certificate.
  LabelledTexts laboratory, customer, dates, method, conditions, traceability, authorisation;
  // The same as given, for the machine-readable certificate.
  CertificateIssue issue;
  std::string referenceCertificate;  // the budget file's "certificate" line
  // Label and text pairs, in print order: the unit, the reference standard, the test.
  std::vector<std::pair<std::string, std::string>> unit;
  std::vector<std::pair<std::string, std::string>> reference;
  std::vector<std::pair<std::string, std::string>> test;
  std::string unitReadingUnit = "°C";
  CertificateCells headings;
  std::vector<CertificateRow> rows;
  std::vector<CertificateFit> fits;
  std::optional<CertificateBudget> largestBudget;
  // What the reader must know: points left out, how the resolution was taken, a damaged file.
  std::vector<std::string> notes;
  // Why this certificate cannot be issued as final: a value outside its quantity's range,
  // readings whose unit is not known or does not suit the error, a point the budget cannot give
  // an uncertainty for. Empty when it can.
  std::vector<std::string> refusals;
  // What a final certificate needs that is not there (an item of the laboratory, the customer,
  // the number; the uncertainty of a point; the reference standard's certificate). A draft may
  // leave them out; a final certificate is refused while any is missing.
  std::vector<std::string> missing;
  // The statement of conformity: what the limits are, the decision rule, a line per result.
  std::string limitSource, decisionRule;
  std::optional<DecisionRule> rule;
  std::vector<ConformityCells> conformity;

  std::size_t resultCount() const;
  // The lines above the table in the CSV: the certificate's items as label, text.
  LabelledTexts csvHeader() const;
};

// The results table's numbers, when a point has an expanded uncertainty U: the error is rounded
// to U's last decimal place (GUM 7.2.6), and so is the reference; a reading in °C is printed as
// their sum, so that reading - reference = error holds for the printed numbers (it may then
// differ from the reading's own rounding by one in the last place, well within U). A reading in
// ohms or millivolts keeps its own decimals.
//
// Builds the certificate of an opened file (its records are read now; those of the first
// kMaxCertificatePlots points are kept for their plots). Never throws; a file that cannot be read
// gives readable == false and a note saying why.
CertificateReport BuildCertificate(const CtdFile& file, const CertificateOptions& options);
// The same from the pairs already read (the caller keeps the records for the plots in `records`,
// one per point in file order, nullopt where a record could not be read).
CertificateReport BuildCertificate(const FitPairs& pairs, const std::vector<std::optional<ChannelRecord>>& records,
                                   const CertificateOptions& options);

// The certificate as CSV, UTF-8, "." as decimal point, the same texts the PDF prints: a line
// per item of csvHeader() ("certificate number,..."), an empty line, then the table's heading
// line and one line per test point.
void WriteCertificateCsv(const CertificateReport& report, std::ostream& out);
std::string CertificateCsv(const CertificateReport& report);

// Number texts of the certificate, "." as decimal point and never "-0".
std::string FixedText(double value, int decimals);
// Two significant digits, as an expanded uncertainty is stated: 0.0234 -> "0.023", 1.26 -> "1.3".
std::string UncertaintyText(double value);
// Three significant digits for the budget's lines.
std::string BudgetValueText(double value);
// Degrees of freedom: "∞" for infinite, otherwise the whole number below (as ν_eff is truncated).
std::string DofText(double dof);

}  // namespace vantrel
