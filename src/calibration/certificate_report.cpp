/*
 * Turns a run's fit pairs and the operator's issue options into a CertificateReport and writes
 * that report as CSV. The file-based BuildCertificate reads the pairs and the channel records to
 * plot, then calls the pair-based BuildCertificate. That function fills the labelled sections,
 * runs each requested fit and checks that the unit's readings are in the quantity the error needs.
 * It then builds uncertainty budgets from the first successful fit and forms one row per test
 * point. Rows with a usable budget are rounded to the last decimal of their U, and the number
 * formatters the report shares are defined here.
 */
#include "calibration/certificate_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/utf8_text.h"
#include "viewer/ctd_file.h"
#include "viewer/record_text.h"

namespace vantrel {

namespace {

// Record texts are Latin-1; the certificate is UTF-8 throughout.
std::string utf8(const std::string& latin1) { return latin1ToUtf8(withDecimalPoint(latin1)); }

std::string orNone(const std::string& text) { return text.empty() ? std::string("(none)") : text; }

// A set-point as the operator typed it: "30.000000" -> "30", "-10.500000" -> "-10.5".
std::string setpointText(const FitPoint& p) {
  // A damaged record's set-point may be any number; only a plain one is written out.
  if (!p.setpoint || std::fabs(*p.setpoint) >= 1e12) return utf8(p.setpointText);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6f", *p.setpoint);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? std::string("0") : text;
}

// A spread's decimals are held to 0..9 for use as a printing precision.
int decimalsOrDefault(const ReadingSpread& s) { return std::clamp(s.decimals, 0, 9); }

std::string csvField(const std::string& text) {
  // Fields with a comma, quote, CR or LF are quoted, with inner quotes doubled, so a"b becomes
  // "a""b". Other fields pass unchanged.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string fitTitle(const FitResult& fit, const FitOptions& options) {
  std::string title(FitModelName(options.model));
  switch (options.model) {
    case FitModel::Poly:
      // For a polynomial the degree is one less than fittedCount: fittedCount 4 gives degree 3.
      if (fit.ok) title += ", degree " + std::to_string(fit.fittedCount > 0 ? fit.fittedCount - 1 : 0);
      break;
    case FitModel::Its90:
      if (!fit.subrange.empty()) title += ", subrange " + fit.subrange;
      break;
    case FitModel::Thermocouple:
      // The thermocouple type's enum value indexes the letters BEJKNRST, so value 3 gives K. Here
      // the degree is fittedCount itself.
      if (options.thermocoupleType) title += ", type " + std::string(1, "BEJKNRST"[static_cast<int>(*options.thermocoupleType)]);
      if (fit.ok) title += ", degree " + std::to_string(fit.fittedCount);
      break;
    case FitModel::Cvd: break;
  }
  return title;
}

// Decimals for a temperature that came from readings with `decimals` decimals: the fitted
// temperatures and residuals get two more, so a residual below the last digit still shows.
int residualDecimals(const FitPairs& pairs) {
  int decimals = 0;
  // Takes the most decimals among the used points' reference readings and adds two, e.g. 3 gives
  // 5. The result is kept within 3..9.
  for (const FitPoint* p : pairs.usedPoints()) decimals = std::max(decimals, p->referenceReadings.decimals);
  return std::clamp(decimals + 2, 3, 9);
}

CertificateFit describeFit(const FitPairs& pairs, const FitOptions& options) {
  CertificateFit out;
  // A failed fit keeps only its title and result, so callers read fit.message for the reason.
  out.fit = FitCoefficients(pairs, options);
  out.title = fitTitle(out.fit, options);
  if (!out.fit.ok) return out;
  for (const NamedValue& c : out.fit.coefficients)
    out.coefficients.push_back({c.name, CoefficientText(c.value), c.uncertainty ? BudgetValueText(*c.uncertainty) : "-"});
  const int decimals = residualDecimals(pairs);
  for (const PointResidual& r : out.fit.residuals)
    out.residuals.push_back({std::to_string(r.record + 1), FixedText(r.reference, decimals), FixedText(r.fitted, decimals),
                             FixedText(r.residual, decimals)});
  // When no degrees of freedom are left, the standard deviation is shown as -.
  out.standardDeviation = out.fit.degreesOfFreedom > 0 ? BudgetValueText(out.fit.standardDeviation) : std::string("-");
  out.degreesOfFreedom = std::to_string(out.fit.degreesOfFreedom);
  return out;
}

CertificateBudget describeBudget(const FitPairs& pairs, const PointBudget& b) {
  CertificateBudget out;
  out.record = b.record;
  const FitPoint& p = pairs.points[b.point];
  // The point title numbers records from 1 and prints the reference at its readings' own decimals.
  out.pointTitle = "Test point " + std::to_string(b.record + 1) + ", set-point " + setpointText(p) + ", reference " +
                   FixedText(p.reference, decimalsOrDefault(p.referenceReadings)) + " °C";
  for (const BudgetComponent& c : b.components) {
    // A component with no unit is taken as °C, and both its value and its u(x) carry that unit.
    const std::string unit = c.unit.empty() ? std::string("°C") : c.unit;
    out.lines.push_back({c.name, std::string(1, c.type), std::string(DistributionName(c.distribution)),
                         BudgetValueText(c.value) + " " + unit, BudgetValueText(c.standardUncertainty) + " " + unit,
                         BudgetValueText(c.sensitivity), BudgetValueText(c.contribution), DofText(c.dof)});
  }
  out.combined = BudgetValueText(b.combined);
  out.effectiveDof = DofText(b.coverageDof);
  out.k = FixedText(b.k, 2);
  out.expanded = UncertaintyText(b.expanded);
  return out;
}

// The quantity the unit's readings must be for the error the certificate states: °C unless the
// fit converts them.
ReadingQuantity neededQuantity(const FitResult* fit) {
  // Only a successful fit changes the quantity: thermocouple wants millivolts, ITS-90 and CVD want
  // ohms, and anything else, including no fit, wants °C.
  if (fit && fit->ok && fit->model == FitModel::Thermocouple) return ReadingQuantity::Millivolts;
  if (fit && fit->ok && (fit->model == FitModel::Its90 || fit->model == FitModel::Cvd)) return ReadingQuantity::Ohms;
  return ReadingQuantity::Celsius;
}

std::string needText(ReadingQuantity needed, const FitResult* fit) {
  if (needed == ReadingQuantity::Celsius)
    return "an error in °C needs readings in °C, or a fit that converts them (its90, cvd, thermocouple)";
  // This line is reached only for a need other than °C. neededQuantity gives that only for a
  // non-null successful fit, so fit can be dereferenced.
  return "the " + std::string(FitModelName(fit->model)) + " fit takes readings in " + std::string(QuantityWords(needed));
}

// What the readings are, or why that is not known well enough for a certificate.
std::optional<std::string> readingUnitProblem(const FitPairs& pairs, const CertificateOptions& options,
                                              const FitResult* fit) {
  const ReadingQuantity needed = neededQuantity(fit);
  const RowUnits row = ClassifyRowUnits(pairs.details.rowUnits);
  // A unit recorded in the run comes first: it must agree with --reading-unit when that is given,
  // and with what the fit needs.
  if (row.given) {
    if (options.readingUnit && row.quantity != options.readingUnit)
      return "the run recorded the unit's readings in \"" + row.text + "\" but --reading-unit says " +
             std::string(QuantityWords(*options.readingUnit));
    if (row.quantity != needed) return "the run recorded the unit's readings in \"" + row.text + "\": " + needText(needed, fit);
    return std::nullopt;
  }
  // With no recorded unit, --reading-unit alone must match the need.
  if (options.readingUnit) {
    if (*options.readingUnit != needed)
      return "the unit's readings are in " + std::string(QuantityWords(*options.readingUnit)) + ": " + needText(needed, fit);
    return std::nullopt;
  }
  // A converting fit has checked already that the readings are its ohms or millivolts.
  if (needed != ReadingQuantity::Celsius) return std::nullopt;
  // Only when nothing states the quantity and no fit converts it are the values themselves checked
  // for being plausible as °C.
  if (auto why = NotPlausiblyCelsius(pairs))
    return "the file does not say what the unit's readings are, and they are not plausible as °C (" + *why +
           "); give --reading-unit C, ohm or mV";
  return std::nullopt;
}

// Decimals of an uncertainty's text: "0.018" 3, "1.3" 1, "12" 0.
int decimalsOfText(const std::string& text) {
  const std::size_t dot = text.find('.');
  // Counts the characters after the first dot; a text with no dot has 0.
  return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

double roundedTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Rounds half away from zero at the given decimals: roundedTo(0.03436, 3) is 0.034.
  return std::round(value * scale) / scale;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  // Infinite or NaN values print as -.
  if (!std::isfinite(value)) return "-";
  char buffer[64];
  // Fixed-point text of a huge value (a damaged record's) would not fit: it gets an exponent.
  if (std::fabs(value) >= 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
  }
  // Precision is clamped to 0..12.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 12), value);
  std::string text = buffer;
  // A negative that rounds to all zeros loses its sign: -0.0004 at 3 decimals prints 0.000, not
  // -0.000.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string UncertaintyText(double value) {
  if (!std::isfinite(value)) return "-";
  if (value == 0) return "0";
  // The exponent of the leading digit sets the decimals. 0.018 has exponent -2, so 3 decimals give
  // 0.018; 12.3 has exponent 1 and prints as 12.
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  int decimals = std::max(0, 1 - exponent);
  // Rounding may carry into the next digit (0.0996 -> "0.10"): still two significant digits.
  const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
  // For 0.0996 the rounded 0.1 has exponent -1, above -2, so the decimals drop from 3 to 2 and the
  // text is 0.10.
  if (rounded != 0 && static_cast<int>(std::floor(std::log10(std::fabs(rounded)))) > exponent && decimals > 0) --decimals;
  return FixedText(value, decimals);
}

std::string BudgetValueText(double value) {
  if (!std::isfinite(value)) return "-";
  if (value == 0) return "0";
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // Exponents from -6 to 6 print in fixed point with 2 - exponent decimals, so 0.001234 gives
  // 0.00123 and 1.234 gives 1.23. Anything else uses %.2e, e.g. 1.234e-7 gives 1.23e-07.
  if (exponent < -6 || exponent > 6) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2e", value);
    return buffer;
  }
  return FixedText(value, std::max(0, 2 - exponent));
}

std::string DofText(double dof) {
  // Infinite degrees of freedom print as ∞; finite ones are floored, so 12.7 prints 12.
  if (!std::isfinite(dof)) return "∞";
  return std::to_string(static_cast<long long>(std::floor(dof)));
}

ConformityCells ConformityHeadings() { return {"point", "error (°C)", "U (°C)", "limit (±°C)", "conformity"}; }

// The column order matches each row's cells in BuildCertificate: index 3 is the unit reading, 4
// the error, 5 U, 6 k and 7 the tolerances.
CertificateCells CertificateHeadings(const std::string& unitReadingUnit) {
  return {"point",        "set-point (°C)", "reference (°C)", "unit reading (" + unitReadingUnit + ")",
          "error (°C)",   "U (°C)",         "k",              "tolerances"};
}

BudgetCells BudgetHeadings() {
  return {"component", "type", "distribution", "value", "u(x)", "c", "|c|·u(x) (°C)", "ν"};
}

std::size_t CertificateReport::resultCount() const {
  // Counts the rows marked as results, which are the used points and not the skipped ones.
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const CertificateRow& r) { return r.result; }));
}

CertificateReport BuildCertificate(const CtdFile& file, const CertificateOptions& options) {
  const FitPairs pairs = ReadFitPairs(file);
  std::vector<std::optional<ChannelRecord>> records;
  // Only the first kMaxCertificatePlots points get their channel record. records stays aligned
  // with pairs.points by index, which the row loop relies on.
  const std::size_t plotted = std::min(pairs.points.size(), kMaxCertificatePlots);
  records.reserve(plotted);
  for (std::size_t i = 0; i < plotted; ++i) records.push_back(file.record(pairs.points[i].record));
  CertificateReport report = BuildCertificate(pairs, records, options);
  // When some points were left unplotted, a note says how many were shown out of how many.
  if (pairs.points.size() > plotted)
    report.notes.push_back("Plots are shown for the first " + std::to_string(plotted) + " of " +
                           std::to_string(pairs.points.size()) + " test points.");
  return report;
}

CertificateReport BuildCertificate(const FitPairs& pairs, const std::vector<std::optional<ChannelRecord>>& records,
                                   const CertificateOptions& options) {
  CertificateReport report;
  report.fileName = pairs.fileName;
  report.readable = pairs.readable;
  report.details = pairs.details;
  if (!pairs.problem.empty()) report.notes.push_back(pairs.problem);
  // An unreadable file gives a report with notes and °C headings, but no sections or rows.
  if (!pairs.readable) {
    if (pairs.problem.empty()) report.notes.push_back(pairs.fileName + ": no test point could be read");
    report.headings = CertificateHeadings("°C");
    return report;
  }

  const CalibrationDetails& d = pairs.details;
  const CertificateIssue& issue = options.issue;
  report.issue = issue;
  report.draft = issue.draft;
  report.number = issue.number;
  if (issue.laboratory) {
    const Laboratory& lab = *issue.laboratory;
    report.laboratory = {{"Laboratory", lab.name}, {"Address", lab.address}, {"Country", lab.country}, {"E-mail", lab.email}};
    if (!lab.phone.empty()) report.laboratory.emplace_back("Phone", lab.phone);
    if (!lab.accreditation.empty()) report.laboratory.emplace_back("Accreditation", lab.accreditation);
  }
  report.customer = {{"Customer", issue.customer.name}, {"Address", issue.customer.address}};
  if (!issue.customer.email.empty()) report.customer.emplace_back("E-mail", issue.customer.email);
  // Calibrated shows the first ten characters of the first stamp. It adds the last stamp's first
  // ten characters only when they differ.
  report.dates = {{"Received", issue.received.empty() ? std::string("(not stated)") : issue.received},
                  {"Calibrated", stampText(d.timeStamp).substr(0, 10) +
                                     (stampText(d.lastTimeStamp).substr(0, 10) != stampText(d.timeStamp).substr(0, 10)
                                          ? " to " + stampText(d.lastTimeStamp).substr(0, 10)
                                          : std::string())},
                  {"Issued", issue.issued}};
  const auto [signer, role] = Authorisation(issue);
  report.authorisation = {{"Authorised by", signer}, {"Role", role}};
  // Only the issue's own missing items are gathered here; budget and per-point items are added
  // further down.
  for (const std::string& item : MissingIssueItems(issue)) report.missing.push_back(item);

  report.unit = {{"Maker", issue.maker.empty() ? std::string("(not stated)") : issue.maker},
                 {"Serial number", orNone(utf8(d.unitSerial))},
                 {"Model", orNone(utf8(d.model))},
                 {"Job reference", orNone(utf8(d.jobReference))},
                 {"Device type", orNone(utf8(d.deviceTypeName))},
                 {"Channel", orNone(utf8(d.channelLabel))}};
  std::string coefficients;
  const char* const names[] = {"A", "B", "C", "D"};
  // Empty coefficients are skipped and the rest are joined with commas, each named by its
  // position: A for the first, D for the fourth.
  for (std::size_t i = 0; i < d.referenceCoeffs.size(); ++i)
    if (!d.referenceCoeffs[i].empty())
      coefficients += (coefficients.empty() ? "" : ", ") + std::string(names[i]) + " = " + utf8(d.referenceCoeffs[i]);
  report.reference = {{"Serial number", orNone(utf8(d.referenceSerial))},
                      {"Coefficients used", coefficients.empty() ? std::string("(none recorded)") : coefficients}};
  std::string date = stampText(d.timeStamp);
  if (d.lastTimeStamp != d.timeStamp) date += " to " + stampText(d.lastTimeStamp);
  report.test = {{"Date", date},
                 {"Spread tolerance", orNone(utf8(d.spreadTolerance)) + (d.spreadTolerance.empty() ? "" : " °C")},
                 {"Offset limit", orNone(utf8(d.offsetLimit)) + (d.offsetLimit.empty() ? "" : " °C")}};
  // Readings per mean comes from the first point with a positive count.
  for (const FitPoint& p : pairs.points)
    if (p.meanCount > 0) {
      report.test.emplace_back("Readings per mean", std::to_string(p.meanCount));
      break;
    }
  if (!d.testMemo.empty()) report.test.emplace_back("Test memo", utf8(d.testMemo));
  report.test.emplace_back("Data file", pairs.fileName);

  // The fits; the first that succeeds enters the budgets.
  const FitResult* budgetFit = nullptr;
  // Each requested fit is described first. budgetFit then points at the first successful fit
  // inside report.fits, so that vector must not grow or be reordered afterwards.
  for (const FitOptions& o : options.fits) report.fits.push_back(describeFit(pairs, o));
  for (const CertificateFit& f : report.fits) {
    if (!f.fit.ok) {
      // A failed fit becomes a note and is passed over for the budgets.
      report.notes.push_back("The " + f.title + " fit was not made: " + f.fit.message);
    } else if (!budgetFit) {
      budgetFit = &f.fit;
    }
  }
  report.unitReadingUnit = ReadingUnit(budgetFit);
  report.headings = CertificateHeadings(report.unitReadingUnit);
  // A unit reading in anything but °C means the error is worked out through the budget fit's
  // temperature for that reading.
  const bool convertedError = report.unitReadingUnit != "°C";
  if (budgetFit && convertedError)
    report.notes.push_back("The unit reads in " + report.unitReadingUnit + ": its error is the temperature the " +
                           std::string(FitModelName(budgetFit->model)) + " fit gives for its reading, less the reference.");
  // Reading-unit problems are refusals, not notes.
  if (auto why = readingUnitProblem(pairs, options, budgetFit)) report.refusals.push_back(*why);
  // ImplausibleValue gets a quantity only when a fit succeeded, --reading-unit was given or the
  // recorded row units classify to one; otherwise it gets none.
  const std::optional<ReadingQuantity> quantity =
      budgetFit || options.readingUnit || ClassifyRowUnits(pairs.details.rowUnits).quantity
          ? std::optional<ReadingQuantity>(neededQuantity(budgetFit))
          : std::nullopt;
  if (auto why = ImplausibleValue(pairs, quantity)) report.refusals.push_back(*why);

  // How the points were taken, and what the source contributed.
  std::vector<std::string> setpoints;
  for (const FitPoint& p : pairs.points)
    if (p.used()) setpoints.push_back(setpointText(p));
  std::string list;
  for (std::size_t i = 0; i < setpoints.size(); ++i) list += (i ? ", " : "") + setpoints[i];
  int readings = 0;
  // The Result line quotes the largest meanCount among all points.
  for (const FitPoint& p : pairs.points) readings = std::max(readings, p.meanCount);
  report.method = {{"Method", "Comparison with the reference standard in a temperature source, stepped through the "
                              "set-points " + list + " °C"},
                   {"Stability", "the reference within " + orNone(utf8(d.spreadTolerance)) +
                                     " °C of its mean, and its mean within " + orNone(utf8(d.offsetLimit)) +
                                     " °C of the set-point"},
                   {"Result", "the mean of " + std::to_string(readings) + " readings taken once the reference was stable"}};
  for (const CertificateFit& f : report.fits)
    if (f.fit.ok) report.method.emplace_back("Fit", f.title + ", by least squares");
  if (options.budget) {
    // Source stability and uniformity show as ± their value with their distribution, or as (not
    // stated) when the budget lacks them.
    const auto halfWidth = [](const std::optional<BudgetEntry>& e) {
      return e ? "±" + BudgetValueText(e->value) + " °C (" + std::string(DistributionName(e->distribution)) + ")"
               : std::string("(not stated)");
    };
    report.conditions = {{"Source stability", halfWidth(options.budget->stability)},
                         {"Source uniformity", halfWidth(options.budget->uniformity)}};
    const std::string certificate = options.budget->referenceCertificate;
    report.referenceCertificate = certificate;
    report.traceability = {{"Reference standard", orNone(utf8(d.referenceSerial))},
                           {"Its certificate", certificate.empty() ? std::string("(not stated)") : certificate},
                           {"Traceability", "The results are traceable to the SI through the reference standard's "
                                            "calibration, stated in the certificate above."}};
    // An empty reference certificate keeps the traceability lines but adds the certificate to the
    // missing items.
    if (certificate.empty())
      report.missing.push_back("the reference standard's certificate (a \"certificate\" line in the budget file)");
  } else {
    // Without a budget no U can be stated, so the uncertainty counts as missing.
    report.missing.push_back("the expanded uncertainty (--budget)");
  }

  std::vector<PointBudget> budgets;
  if (options.budget) {
    budgets = UncertaintyBudgets(pairs, *options.budget, budgetFit);
    if (budgetFit)
      report.notes.push_back("Uncertainties include the residual of the " + std::string(FitModelName(budgetFit->model)) +
                             " fit.");
    bool storedDigits = false;
    // If any point's resolution came from stored digits, one note names which resolution lines the
    // budget file lacks.
    for (const PointBudget& b : budgets) storedDigits = storedDigits || b.resolutionFromStoredDigits;
    if (storedDigits)
      report.notes.push_back("The resolution was taken from the digits the readings were stored with: the budget file "
                             "gives no \"resolution\" line for " +
                             std::string(!options.budget->referenceResolution && !options.budget->unitResolution
                                             ? "the reference and the unit"
                                             : !options.budget->referenceResolution ? "the reference" : "the unit") +
                             ".");
  } else {
    report.notes.push_back("No budget file was given: the certificate states no uncertainty.");
  }
  // Linear search by point index. It returns null when the point has no budget, as when no budget
  // file was given.
  auto budgetOf = [&](std::size_t point) -> const PointBudget* {
    for (const PointBudget& b : budgets)
      if (b.point == point) return &b;
    return nullptr;
  };

  std::vector<PointBudget> stated;  // budgets whose U the table states
  for (std::size_t i = 0; i < pairs.points.size(); ++i) {
    const FitPoint& p = pairs.points[i];
    CertificateRow row;
    row.record = p.record;
    row.result = p.used();
    // Points beyond the plotted ones get no channel record.
    if (i < records.size()) row.channelRecord = records[i];
    CertificateCells& c = row.cells;
    c[0] = std::to_string(p.record + 1);
    c[1] = setpointText(p);
    // A skipped point keeps only its number, its set-point and, in the tolerances column, the
    // reason it was skipped.
    if (!p.used()) {
      c[7] = SkipReasonText(p.skip);
      report.rows.push_back(std::move(row));
      continue;
    }
    const int refDecimals = decimalsOrDefault(p.referenceReadings);
    const int unitDecimals = decimalsOrDefault(p.unitReadings);
    // With a converting fit, the error is the fitted temperature of the unit's reading less the
    // reference. Otherwise the reference is subtracted from the reading directly.
    const double error = convertedError ? FittedTemperature(*budgetFit, p.unit) - p.reference : p.unit - p.reference;
    c[2] = FixedText(p.reference, refDecimals);
    c[3] = FixedText(p.unit, unitDecimals);
    // A converted error uses the reference's decimals, and a direct one uses the larger decimals
    // of the two.
    c[4] = FixedText(error, convertedError ? refDecimals : std::max(refDecimals, unitDecimals));
    if (const PointBudget* b = budgetOf(i)) {
      if (b->problem.empty()) {
        c[5] = UncertaintyText(b->expanded);
        c[6] = FixedText(b->k, 2);
        stated.push_back(*b);
        // The error to U's last decimal place, and the reference with it; a reading in °C is
        // printed as their sum, so that the printed columns add up.
        const int d = decimalsOfText(c[5]);
        // For example, reference 30.01234, unit 30.0467 and a printed U of 0.018 give d = 3. The
        // reference then prints 30.012 and the error 0.034, so the unit reading prints 30.046,
        // while the raw reading alone would round to 30.047.
        const double reference = roundedTo(p.reference, d), roundedError = roundedTo(error, d);
        c[2] = FixedText(reference, d);
        c[4] = FixedText(roundedError, d);
        if (!convertedError) c[3] = FixedText(reference + roundedError, d);
      } else {
        // A budget with a problem leaves U and k empty and adds the point to the missing items.
        report.missing.push_back("the uncertainty of point " + c[0] + ": " + b->problem);
      }
    }
    // The tolerances are met only when both the offset and the spread conditions are met.
    c[7] = p.offsetMet && p.spreadMet ? "met" : "not met";
    if (options.limits) {
      // Judged on the error and U as computed; the cells print them as the table does.
      const LimitAt limit = AcceptanceLimit(*options.limits, p.reference);
      const PointBudget* b = budgetOf(i);
      ConformityCells line{c[0], c[4], c[5], "", "-"};
      // With no limit at that reference, the limit column carries the reason and the conformity
      // stays -.
      if (!limit.limit) line[3] = limit.reason;
      else line[3] = BudgetValueText(*limit.limit);
      // Without a problem-free budget for the point, the conformity stays - even when a limit
      // exists.
      if (limit.limit && b && b->problem.empty())
        line[4] = ConformityText(Decide(error, b->expanded, *limit.limit, options.rule));
      report.conformity.push_back(line);
    }
    report.rows.push_back(std::move(row));
  }
  // A draft says what keeps it from being final.
  if (report.draft)
    for (const std::string& item : report.missing) report.notes.push_back("DRAFT: it lacks " + item + ".");
  // The limit source, decision rule and rule are stored only when limits were given, and csvHeader
  // prints the first two only then.
  if (options.limits) {
    report.limitSource = LimitSourceTitle(*options.limits);
    report.decisionRule = DecisionRuleStatement(options.rule);
    report.rule = options.rule;
  }
  // Points left out of the results are listed as notes.
  for (const std::string& line : pairs.leftOutLines()) report.notes.push_back("Not a result: " + line + ".");
  // The budget shown in detail is the one with the largest U among those printed in the table.
  // There is none when no U was stated.
  if (const PointBudget* largest = LargestExpanded(stated)) report.largestBudget = describeBudget(pairs, *largest);
  // The budget file name goes last in the test section.
  if (options.budget && !options.budgetFileName.empty()) report.test.emplace_back("Budget file", options.budgetFileName);
  return report;
}

LabelledTexts CertificateReport::csvHeader() const {
  // A draft without a number prints DRAFT as its number.
  LabelledTexts lines{{"certificate number", draft && number.empty() ? std::string("DRAFT") : number}};
  if (!limitSource.empty()) {
    lines.emplace_back("acceptance limits", limitSource);
    lines.emplace_back("decision rule", decisionRule);
  }
  if (draft) lines.emplace_back("status", "DRAFT");
  // Sections follow in this order, each label and text on one line.
  for (const LabelledTexts* part : {&laboratory, &customer, &dates, &traceability, &authorisation})
    for (const auto& [label, text] : *part) lines.emplace_back(label, text);
  lines.emplace_back("unit serial number", unit.empty() ? std::string() : unit.front().second);
  // The coverage probability line is always 95.45 %.
  lines.emplace_back("coverage probability", "95.45 %");
  return lines;
}

void WriteCertificateCsv(const CertificateReport& report, std::ostream& out) {
  // The layout is label,text header lines, a blank line, the headings, then one line per row.
  for (const auto& [label, text] : report.csvHeader()) out << csvField(label) << ',' << csvField(text) << "\n";
  out << "\n";
  for (std::size_t i = 0; i < report.headings.size(); ++i) out << (i ? "," : "") << csvField(report.headings[i]);
  out << "\n";
  for (const CertificateRow& row : report.rows) {
    for (std::size_t i = 0; i < row.cells.size(); ++i) out << (i ? "," : "") << csvField(row.cells[i]);
    out << "\n";
  }
  // The conformity table follows only when limits produced lines.
  if (report.conformity.empty()) return;
  // The statement of conformity as a table of its own after an empty line.
  out << "\n";
  const ConformityCells headings = ConformityHeadings();
  for (std::size_t i = 0; i < headings.size(); ++i) out << (i ? "," : "") << csvField(headings[i]);
  out << "\n";
  for (const ConformityCells& line : report.conformity) {
    for (std::size_t i = 0; i < line.size(); ++i) out << (i ? "," : "") << csvField(line[i]);
    out << "\n";
  }
}

// Gives the same output as WriteCertificateCsv, collected into a string.
std::string CertificateCsv(const CertificateReport& report) {
  std::ostringstream out;
  WriteCertificateCsv(report, out);
  return out.str();
}

}  // namespace vantrel
