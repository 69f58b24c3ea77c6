/*
 * Fits calibration coefficients to a unit's paired readings and reference temperatures under one
 * of four models: a polynomial from reading to °C, the ITS-90 deviation function of a platinum
 * resistance thermometer, the Callendar-Van Dusen curve and a thermocouple's deviation from its
 * reference emf. FitCoefficients checks the degree and hands over to the model's fit. Each fit
 * first refuses readings that cannot be its quantity and points too few or too close together. It
 * then solves a least-squares design, refuses it when the covariance shows the curve undetermined
 * over the points' span, and keeps the coefficients with standard uncertainties taken from that
 * covariance. All models but Callendar-Van Dusen also build a ReferenceStandard page, so
 * FittedTemperature converts readings with the same correction that gets saved, and residuals come
 * from that conversion.
 */
#include "calibration/coefficient_fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "calibration/least_squares.h"
#include "calibration/reading_unit.h"
#include "datalogger/reference_coeffs_file.h"
#include "thermometry/reference_data.h"
#include "thermometry/reference_functions.h"
#include "thermometry/thermocouple.h"

namespace vantrel {

namespace {

// Device types of the record ("Type B" ... "Thermistor"; 100 none) that say what the unit is.
constexpr std::int32_t kNoDeviceType = 100;
// Only this value and kNoDeviceType let the ITS-90 and Callendar-Van Dusen fits go on (see
// isPlatinumOrUnknown); any other recorded device type refuses them.
constexpr std::int32_t kPt100 = 10;
// Record index of each thermocouple type of ThermocoupleType (B E J K N R S T) in the record's
// device type list ("Type B", "Type C", "Type D", "Type E", "Type J", ... "Type T").
constexpr std::int32_t kThermocoupleDeviceTypes[kThermocoupleTypeCount] = {0, 3, 4, 5, 6, 7, 8, 9};
// Indexed by ThermocoupleType's value, like kThermocoupleDeviceTypes, so the letter, the record's
// device type and ParseThermocoupleType's result stay in step only while the three orders agree.
constexpr std::string_view kTypeLetters = "BEJKNRST";

// How far a reading may put the unit from the reference before it is taken for something else
// than the model's quantity (a temperature read as ohms, volts read as millivolts ...): no
// thermometer worth calibrating is off by this much. An industrial platinum thermometer read
// through the SPRT reference function is some 15 °C off at 660 °C, and is still let through.
constexpr double kPlausibleErrorC = 25.0;
// The water triple point and the window around it in which a point gives R(TPW).
constexpr double kTpwC = 0.01;
// A point counts as at the triple point when |t − 0.01| ≤ 0.02, from −0.01 °C to 0.03 °C; this
// both picks the point that gives R(TPW) and marks the points that join both ITS-90 sides.
constexpr double kTpwWindowC = 0.02;
// Points may pass a subrange's ends by this much (a bath set to a fixed point's temperature).
constexpr double kSubrangeSlackC = 0.5;


// Only model and message are set; every other field keeps FitResult's defaults, and callers take
// the reason from message.
FitResult refuse(FitModel model, std::string message) {
  FitResult r;
  r.model = model;
  r.message = std::move(message);
  return r;
}

// For example, 1 point and 2 coefficients with what = " of a degree-1 polynomial" gives "1 usable
// test point for 2 coefficients of a degree-1 polynomial".
std::string tooFewPoints(std::size_t points, std::size_t coefficients, std::string_view what) {
  return std::to_string(points) + " usable test point" + (points == 1 ? "" : "s") + " for " +
         std::to_string(coefficients) + " coefficient" + (coefficients == 1 ? "" : "s") + std::string(what);
}

// The record's device type for the messages.
std::string deviceTypeText(const FitPairs& pairs) {
  // Prefers the record's name for the type in quotes; an empty name falls back to the number.
  return pairs.details.deviceTypeName.empty() ? "device type " + std::to_string(pairs.details.deviceType)
                                              : "\"" + pairs.details.deviceTypeName + "\"";
}

// An unknown device type gives the operator's choice of model the benefit of the doubt.
bool isPlatinumOrUnknown(std::int32_t type) { return type == kNoDeviceType || type == kPt100; }

// sqrt(Σr² / dof) of the residuals in °C; 0 without degrees of freedom.
double residualDeviation(const std::vector<PointResidual>& residuals, int dof) {
  // Without degrees of freedom, as with 3 points for a degree-2 polynomial, no scatter can be
  // estimated, and this also avoids dividing by zero.
  if (dof <= 0) return 0;
  double sum = 0;
  for (const PointResidual& r : residuals) sum += r.residual * r.residual;
  return std::sqrt(sum / dof);
}

// Fills fitted and residual of every point with the fit's own conversion.
bool fillResiduals(FitResult& fit, const std::vector<std::size_t>& used, const FitPairs& pairs) {
  // Walks the used points in file order, so residuals line up with the report's table rows.
  for (std::size_t i : used) {
    const FitPoint& p = pairs.points[i];
    PointResidual r;
    r.point = i;
    r.record = p.record;
    r.reference = p.reference;
    r.fitted = FittedTemperature(fit, p.unit);
    r.residual = r.fitted - p.reference;
    // Stops at the first point the coefficients cannot convert; residuals already pushed stay, but
    // every caller then refuses the fit.
    if (!std::isfinite(r.fitted)) {
      fit.message = "the fitted coefficients give no temperature for " + PointName(p) + " (reading " +
                    p.unitMeanText + ")";
      return false;
    }
    fit.residuals.push_back(r);
  }
  return true;
}

// Must run after fillResiduals, because the deviation is taken from fit.residuals.
void finish(FitResult& fit, int dof) {
  fit.degreesOfFreedom = dof;
  fit.standardDeviation = residualDeviation(fit.residuals, dof);
  fit.ok = true;
}

// Indices into pairs.points rather than copies, so residuals and messages can still name the
// original point.
std::vector<std::size_t> usedIndices(const FitPairs& pairs) {
  std::vector<std::size_t> used;
  for (std::size_t i = 0; i < pairs.points.size(); ++i)
    if (pairs.points[i].used()) used.push_back(i);
  return used;
}

NamedValue coefficientOf(std::string name, double value) {
  NamedValue v;
  v.name = std::move(name);
  v.value = value;
  return v;
}

std::vector<double> referencesOf(const FitPairs& pairs, const std::vector<std::size_t>& indices) {
  std::vector<double> out;
  for (std::size_t i : indices) out.push_back(pairs.points[i].reference);
  return out;
}

// Nothing when the points lie at enough distinct temperatures for `coefficients`, else why not.
std::optional<std::string> tooFewTemperatures(const std::vector<double>& temperatures, std::size_t coefficients,
                                              std::string_view what) {
  // How close two temperatures may be and still count apart is kDistinctTemperatureC, which the
  // message quotes.
  const int distinct = DistinctTemperatures(temperatures);
  // Repeats at one temperature add points but no information, so a fit with enough points can
  // still be refused here.
  if (distinct >= static_cast<int>(coefficients)) return std::nullopt;
  return "the points lie at " + std::to_string(distinct) + " distinct temperature" + (distinct == 1 ? "" : "s") +
         " for " + std::to_string(coefficients) + " coefficient" + (coefficients == 1 ? "" : "s") + std::string(what) +
         ": a fit needs a temperature for each coefficient, at least " + MessageNumber(kDistinctTemperatureC) +
         " °C apart (points closer together are repeats of one temperature)";
}

// Nothing when the fit is determined over [low, high] (in the design's variable), else why not;
// `row` gives the design row at a value of that variable, `span` names the span in the message.
std::optional<std::string> undetermined(const LeastSquaresResult& ls, const std::function<std::vector<double>(double)>& row,
                                        double low, double high, const std::string& span) {
  // 65 evenly spaced values from low to high inclusive, ends included, are checked for how much
  // the fitted curve's uncertainty exceeds the scatter.
  constexpr int kSamples = 64;
  double worst = 0;
  for (int i = 0; i <= kSamples; ++i) {
    const double inflation = ls.predictionInflation(row(low + (high - low) * i / kSamples));
    // A non-finite inflation means the covariance itself failed, which is reported apart from a
    // merely poor spread.
    if (!std::isfinite(inflation)) return "the coefficients' covariance cannot be computed: the fit is not determined";
    worst = std::max(worst, inflation);
  }
  // For example, two points close together at one end of a wide span make the curve at the other
  // end grow uncertain; that worst inflation is what is compared.
  if (worst <= kDeterminationLimit) return std::nullopt;
  return "the points do not determine the coefficients: over " + span + " the fitted curve is uncertain by up to " +
         MessageNumber(std::round(worst)) + " times the scatter of the points (at most " + MessageNumber(kDeterminationLimit) +
         "); spread the points over the range";
}

// The covariance is a row-major p × p matrix; the diagonal element is the variance of coefficient
// i, and a slightly negative value from rounding is clamped to 0 before the square root.
double fromCovariance(const std::vector<double>& covariance, std::size_t p, std::size_t i) {
  return std::sqrt(std::max(0.0, covariance[i * p + i]));
}

// The degree when none was asked for: the highest (at most 3) that leaves one degree of freedom,
// so that the fit has a standard deviation to report.
int degreeFor(std::optional<int> asked, std::size_t points, int constantTerms) {
  // An asked degree is returned unchecked; the callers and FitCoefficients refuse anything outside
  // 1 to 3.
  if (asked) return *asked;
  // Poly passes 1 for its constant term. For example, 5 points give 5 − 1 − 1 = 3 and 3 points
  // give degree 1; thermocouples pass 0, so 3 points give degree 2. Too few points clamp to 1, and
  // the point-count check then refuses the fit.
  const int fromPoints = static_cast<int>(points) - 1 - constantTerms;
  return std::clamp(fromPoints, 1, 3);
}

// ---------------------------------------------------------------------------------------------
// poly

FitResult fitPoly(const FitPairs& pairs, const FitOptions& o) {
  const std::vector<std::size_t> used = usedIndices(pairs);
  // The plausibility check below is made without a quantity, since a polynomial may map any
  // reading to °C.
  const int degree = degreeFor(o.degree, used.size(), 1);
  if (degree < 1 || degree > 3) return refuse(FitModel::Poly, "the degree must be 1, 2 or 3");
  const std::size_t p = static_cast<std::size_t>(degree) + 1;
  if (used.size() < p) return refuse(FitModel::Poly, tooFewPoints(used.size(), p, " of a degree-" + std::to_string(degree) + " polynomial"));
  if (auto why = ImplausibleValue(pairs, std::nullopt)) return refuse(FitModel::Poly, *why);
  if (auto why = tooFewTemperatures(referencesOf(pairs, used), p, " of a degree-" + std::to_string(degree) + " polynomial"))
    return refuse(FitModel::Poly, *why);
  // The design rows are 1, x, x², x³ in the reading x, cut to p columns, and the target is the
  // reference temperature, so the polynomial maps reading to °C.
  std::vector<double> design, y;
  for (std::size_t i : used) {
    double power = 1;
    for (std::size_t c = 0; c < p; ++c) {
      design.push_back(power);
      power *= pairs.points[i].unit;
    }
    y.push_back(pairs.points[i].reference);
  }
  const LeastSquaresResult ls = LeastSquares(design, p, y);
  if (!ls.solved)
    return refuse(FitModel::Poly, "the fit's matrix is singular: the unit's readings do not tell the coefficients apart "
                                  "(too few distinct readings for degree " + std::to_string(degree) + ")");
  // The span checked for determination is that of the readings, the design's variable, not of the
  // references.
  double low = pairs.points[used.front()].unit, high = low;
  for (std::size_t i : used) {
    low = std::min(low, pairs.points[i].unit);
    high = std::max(high, pairs.points[i].unit);
  }
  const auto row = [p](double x) {
    std::vector<double> r;
    double power = 1;
    for (std::size_t c = 0; c < p; ++c, power *= x) r.push_back(power);
    return r;
  };
  if (auto why = undetermined(ls, row, low, high, "the readings from " + MessageNumber(low) + " to " + MessageNumber(high)))
    return refuse(FitModel::Poly, *why);
  FitResult fit;
  fit.model = FitModel::Poly;
  std::array<double, 4> k{0, 0, 0, 0};  // A (x³), B, C, D (constant)
  // Least squares returns the constant first; reversing puts the x³ term in A and the constant in
  // D. Terms above the degree stay 0, so degree 1 fills only C and D.
  for (std::size_t c = 0; c < p; ++c) k[3 - c] = ls.coefficients[c];
  fit.coefficients = {coefficientOf("A", k[0]), coefficientOf("B", k[1]), coefficientOf("C", k[2]),
                      coefficientOf("D", k[3])};
  // Uncertainties go in the same reversed order; coefficients past the degree keep NamedValue's
  // default uncertainty.
  for (std::size_t c = 0; c < p; ++c) fit.coefficients[3 - c].uncertainty = fromCovariance(ls.covariance, p, c);
  fit.covariance = ls.covariance;
  fit.fittedCount = p;
  ReferenceStandard page;
  page.serialNumber = pairs.details.unitSerial;
  page.option = ReferenceOption::CurveFit;
  // The page holds the same four values as text and as numbers, so FittedTemperature and the saved
  // coefficients file use identical coefficients.
  for (std::size_t i = 0; i < 4; ++i) {
    page.curveFitCoeffs[i] = CoefficientText(k[i]);
    page.coeffs[i] = k[i];
    page.recordCoeffTexts[i] = page.curveFitCoeffs[i];
  }
  fit.referenceStandard = page;
  // Residuals go through the page, that is through ApplyReferenceCorrection, so they show what the
  // saved correction would give rather than the raw polynomial.
  if (!fillResiduals(fit, used, pairs)) return refuse(FitModel::Poly, fit.message);
  finish(fit, ls.degreesOfFreedom);
  return fit;
}

// ---------------------------------------------------------------------------------------------
// its90

struct FixedPoint {
  // NaN until the file gives a value, so a fixed point missing from the data makes the subrange's
  // bounds NaN rather than 0.
  double t90 = std::nan("");
  double wr = std::nan("");
};

// The FIXEDPOINT line of `name` in "its90_prt.txt".
FixedPoint fixedPoint(std::string_view name) {
  FixedPoint fp;
  // Expects lines "FIXEDPOINT <substance> KEY value KEY value ..." before any line starting
  // "SOURCES"; a matching line found later in the file overrides an earlier one.
  std::istringstream lines{std::string(ReferenceDataText("its90_prt.txt"))};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("SOURCES", 0) == 0) break;
    std::istringstream words(line);
    std::string kind, substance;
    if (!(words >> kind >> substance) || kind != "FIXEDPOINT" || substance != name) continue;
    std::string key, value;
    while (words >> key >> value) {
      double v = 0;
      auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // A value token must parse as a number to its end; anything else is skipped and leaves its
      // field NaN.
      if (ec != std::errc() || ptr != value.data() + value.size()) continue;
      if (key == "T90_C") fp.t90 = v;
      if (key == "WR") fp.wr = v;
    }
  }
  return fp;
}

struct SubrangeDef {
  const char* name;
  const char* upper;  // fixed point at its upper end ("H2O" for the lower end of subrange 4)
  const char* lower;
  bool below;
  int coefficients;
};

// The subranges of the deviation function that the datalogger's correction applies: from the
// water triple point up to a fixed point, and from the argon triple point up to the water
// triple point. The temperatures are those of the fixed points in the published file.
constexpr SubrangeDef kSubrangeDefs[] = {
    {"11", "Ga", "H2O", false, 1}, {"10", "In", "H2O", false, 1}, {"9", "Sn", "H2O", false, 2},
    {"8", "Zn", "H2O", false, 2},  {"7", "Al", "H2O", false, 3},  {"6", "Ag", "H2O", false, 4},
    {"4", "H2O", "Ar", true, 2},
};

// Called once through the function-local static in Its90Subranges, so the reference text is
// scanned 14 times only on first use.
std::vector<Its90Subrange> buildSubranges() {
  std::vector<Its90Subrange> out;
  for (const SubrangeDef& d : kSubrangeDefs) {
    Its90Subrange s;
    s.name = d.name;
    s.belowTriplePoint = d.below;
    s.lowC = fixedPoint(d.lower).t90;
    s.highC = fixedPoint(d.upper).t90;
    s.coefficients = d.coefficients;
    out.push_back(s);
  }
  return out;
}

struct Its90Side {
  std::vector<std::size_t> points;  // indices in pairs.points
  std::vector<double> w;            // their W
  std::optional<Its90Subrange> subrange;
};

// d of subrange 6 multiplies (W - W_Al)² above W_Al, the thermometer's own W at the aluminium
// point: W_Al - ΔW(W_Al) = Wr(Al) with the a, b, c part of ΔW (the d part is 0 there).
double solveWAl(double wrAl, double a, double b, double c) {
  // Fixed-point iteration of W = Wr(Al) + a(W−1) + b(W−1)² + c(W−1)³, starting at Wr(Al); it stops
  // when a step changes W by less than 1e-15 and otherwise returns the hundredth iterate.
  double w = wrAl;
  for (int i = 0; i < 100; ++i) {
    const double x = w - 1;
    const double next = wrAl + a * x + b * x * x + c * x * x * x;
    if (std::fabs(next - w) < 1e-15) return next;
    w = next;
  }
  return w;
}

struct SideFit {
  bool ok = false;
  std::string message;
  std::array<double, 4> k{0, 0, 0, 0};
  double wAl = 0;
  std::vector<double> covariance;
  std::size_t count = 0;
};

// Fits one side of the triple point: the target is W − Wr(t) for each point, and the columns are
// powers of W − 1 (above) or W − 1 and (W − 1)·ln W (below), so the deviation is 0 at W = 1.
SideFit fitIts90Side(const FitPairs& pairs, const Its90Side& side, const Its90Side& triplePoint, double wrAl) {
  SideFit out;
  const Its90Subrange& s = *side.subrange;
  const auto p = static_cast<std::size_t>(s.coefficients);
  out.count = p;
  if (side.points.size() < p) {
    out.message = tooFewPoints(side.points.size(), p, " of ITS-90 subrange " + s.name);
    return out;
  }
  // Only the side's own points are counted here; triple-point points are added to the fit after
  // this check because they carry no coefficient.
  if (auto why = tooFewTemperatures(referencesOf(pairs, side.points), p,
                                    " of ITS-90 subrange " + s.name + " away from the water triple point")) {
    out.message = *why;
    return out;
  }
  std::vector<std::size_t> points = side.points;
  std::vector<double> ws = side.w;
  points.insert(points.end(), triplePoint.points.begin(), triplePoint.points.end());
  ws.insert(ws.end(), triplePoint.w.begin(), triplePoint.w.end());
  double wAl = wrAl;
  // Captures wAl by reference, so each round of the loop below builds the d column with the latest
  // W_Al.
  const auto rowAt = [&](double w) {
    const double x = w - 1;
    if (s.belowTriplePoint) return p > 1 ? std::vector<double>{x, x * std::log(w)} : std::vector<double>{x};
    // For p below 4 the vector takes only the first p entries, so the d column exists only in
    // subrange 6.
    const double row[4] = {x, x * x, x * x * x, w >= wAl ? (w - wAl) * (w - wAl) : 0.0};
    return std::vector<double>(row, row + p);
  };
  // With d, the design depends on W_Al, which depends on a, b and c: the loop refits up to 50
  // times until W_Al moves by less than 1e-14; subranges without d need one round.
  for (int round = 0; round < (p == 4 ? 50 : 1); ++round) {
    std::vector<double> design, y;
    for (std::size_t j = 0; j < points.size(); ++j) {
      const std::vector<double> row = rowAt(ws[j]);
      design.insert(design.end(), row.begin(), row.end());
      y.push_back(ws[j] - Its90ReferenceW(pairs.points[points[j]].reference));
    }
    const LeastSquaresResult ls = LeastSquares(design, p, y);
    if (!ls.solved) {
      out.message = "the fit's matrix is singular: the points of ITS-90 subrange " + s.name +
                    " do not tell its coefficients apart (they need distinct temperatures away from the triple point"
                    + std::string(p == 4 ? ", and one above the aluminium point for d" : "") + ")";
      return out;
    }
    for (std::size_t c = 0; c < p; ++c) out.k[c] = ls.coefficients[c];
    out.covariance = ls.covariance;
    // From the water triple point (W = 1), where the deviation is tied to 0, to the farthest point.
    double farthest = 1;
    // Only the side's own W values are scanned, so the span runs from 1 to the W farthest from 1,
    // on whichever side of 1 it lies.
    for (double w : side.w) farthest = std::fabs(w - 1) > std::fabs(farthest - 1) ? w : farthest;
    if (auto why = undetermined(ls, rowAt, std::min(1.0, farthest), std::max(1.0, farthest),
                                "ITS-90 subrange " + s.name + " from the water triple point to the last point")) {
      out.message = *why;
      return out;
    }
    if (p < 4) break;
    const double next = solveWAl(wrAl, out.k[0], out.k[1], out.k[2]);
    const bool settled = std::fabs(next - wAl) < 1e-14;
    wAl = next;
    if (settled) break;
  }
  // W_Al is reported only where d exists; otherwise it is 0.
  out.wAl = p == 4 ? wAl : 0.0;
  out.ok = true;
  return out;
}

FitResult fitIts90(const FitPairs& pairs, const FitOptions& o) {
  const FitModel m = FitModel::Its90;
  // Checked before any arithmetic, so a thermocouple's millivolts are refused with the device type
  // rather than a numeric complaint.
  if (!isPlatinumOrUnknown(pairs.details.deviceType))
    return refuse(m, "the unit is recorded as " + deviceTypeText(pairs) +
                         ", not a platinum resistance thermometer: its readings are no resistances for ITS-90");
  const std::vector<std::size_t> used = usedIndices(pairs);
  if (used.empty()) return refuse(m, tooFewPoints(0, 1, " of the ITS-90 deviation function"));
  for (std::size_t i : used) {
    const FitPoint& p = pairs.points[i];
    if (!std::isfinite(Its90ReferenceW(p.reference)))
      return refuse(m, PointName(p) + " at " + p.referenceMeanText + " °C lies outside the ITS-90 reference function");
    if (!(p.unit > 0))
      return refuse(m, PointName(p) + ": the reading " + p.unitMeanText + " cannot be a resistance in ohms");
  }
  // Run only after every point has a finite Wr and a positive reading.
  if (auto why = ImplausibleValue(pairs, ReadingQuantity::Ohms)) return refuse(m, *why);

  // R(TPW): given, or from the point nearest the triple point (within 0.02 °C), brought to
  // exactly 0.01 °C through the reference function.
  double rwtp = 0;
  bool rwtpFromPoint = false;
  if (o.rwtp) {
    // Negative, zero, NaN and infinite values are refused; NaN fails the > 0 test.
    if (!(*o.rwtp > 0) || !std::isfinite(*o.rwtp)) return refuse(m, "--rwtp must be a resistance above 0 ohms");
    rwtp = *o.rwtp;
  } else {
    const FitPoint* nearest = nullptr;
    for (std::size_t i : used) {
      const FitPoint& p = pairs.points[i];
      // Ties keep the first point in file order, because only a strictly closer point replaces it.
      if (std::fabs(p.reference - kTpwC) <= kTpwWindowC &&
          (!nearest || std::fabs(p.reference - kTpwC) < std::fabs(nearest->reference - kTpwC)))
        nearest = &p;
    }
    if (!nearest)
      return refuse(m, "no test point lies within 0.02 °C of the water triple point (0.01 °C) to give R(TPW); "
                       "give it with --rwtp");
    // Divides by Wr at the point's own reference, so a point at 0.005 °C still gives the
    // resistance at exactly 0.01 °C.
    rwtp = nearest->unit / Its90ReferenceW(nearest->reference);
    rwtpFromPoint = true;
  }

  // Each point's W, checked against the reference function: a platinum thermometer's W differs
  // from Wr by far less than 25 °C worth.
  Its90Side above, below, triplePoint;
  for (std::size_t i : used) {
    const FitPoint& p = pairs.points[i];
    const double w = p.unit / rwtp;
    const double wr = Its90ReferenceW(p.reference);
    const double h = 0.01;
    // The slope dWr/dt by a central difference of ±0.01 °C, with each end clamped to −259.3467 and
    // 961.78 °C so Its90ReferenceW stays finite at the ends.
    const double slope = (Its90ReferenceW(std::min(p.reference + h, 961.78)) - Its90ReferenceW(std::max(p.reference - h, -259.3467))) /
                         (std::min(p.reference + h, 961.78) - std::max(p.reference - h, -259.3467));
    // W may differ from Wr by the W change that 25 °C causes at that temperature; the negated ≤
    // also refuses a NaN W.
    if (!(std::fabs(w - wr) <= kPlausibleErrorC * std::fabs(slope)))
      return refuse(m, PointName(p) + ": " + p.unitMeanText + " ohms gives W = " + MessageNumber(w) + " where Wr(" +
                           p.referenceMeanText + " °C) = " + MessageNumber(wr) +
                           ": the readings are not the resistance of a platinum thermometer with R(TPW) = " +
                           MessageNumber(rwtp) + " ohms");
    // A point at the triple point has W - 1 = 0 on either side: it tells no coefficient and
    // joins whichever side is fitted.
    if (std::fabs(p.reference - kTpwC) <= kTpwWindowC) {
      triplePoint.points.push_back(i);
      triplePoint.w.push_back(w);
      continue;
    }
    // Points just above the window go to the upper side and just below it to the lower side; the
    // split is at 0.01 °C itself.
    Its90Side& side = p.reference > kTpwC ? above : below;
    side.points.push_back(i);
    side.w.push_back(w);
  }
  if (above.points.empty() && below.points.empty())
    return refuse(m, "only points at the water triple point: they tell no deviation coefficient");

  // Subranges: the one asked for on its side, the others from the points' span.
  if (o.subrange) {
    const auto s = FindIts90Subrange(*o.subrange);
    if (!s)
      return refuse(m, "unknown ITS-90 subrange \"" + *o.subrange +
                           "\": use 6, 7, 8, 9, 10 or 11 above the water triple point, 4 below it");
    (s->belowTriplePoint ? below : above).subrange = s;
  }
  for (Its90Side* side : {&above, &below}) {
    if (side->points.empty()) {
      // Asking for a subrange on a side with no points is an error rather than being ignored.
      if (side->subrange)
        return refuse(m, "no test point lies in ITS-90 subrange " + side->subrange->name);
      continue;
    }
    double low = 1e9, high = -1e9;
    for (std::size_t i : side->points) {
      low = std::min(low, pairs.points[i].reference);
      high = std::max(high, pairs.points[i].reference);
    }
    if (!side->subrange) {
      for (const Its90Subrange& s : Its90Subranges()) {
        if (s.belowTriplePoint != (side == &below)) continue;
        // The first subrange in kSubrangeDefs order whose span, widened by 0.5 °C at each end,
        // covers all the side's points wins; the list runs from subrange 11 down to 6, so the
        // match found first is taken.
        if (low >= s.lowC - kSubrangeSlackC && high <= s.highC + kSubrangeSlackC) {
          side->subrange = s;
          break;
        }
      }
      if (!side->subrange)
        return refuse(m, "the points from " + MessageNumber(low) + " °C to " + MessageNumber(high) +
                             " °C lie in no ITS-90 subrange the correction applies (argon point to silver point)");
    }
    const Its90Subrange& s = *side->subrange;
    for (std::size_t i : side->points) {
      const FitPoint& p = pairs.points[i];
      // Repeated for an asked subrange as well, so asking cannot stretch a subrange over points
      // outside it.
      if (p.reference < s.lowC - kSubrangeSlackC || p.reference > s.highC + kSubrangeSlackC)
        return refuse(m, PointName(p) + " at " + p.referenceMeanText + " °C lies outside ITS-90 subrange " + s.name + " (" +
                             MessageNumber(s.lowC) + " °C to " + MessageNumber(s.highC) + " °C)");
    }
  }

  FitResult fit;
  fit.model = m;
  Its90Fields fields;
  fields.rwtp = CoefficientText(rwtp);
  std::array<double, 4> k{0, 0, 0, 0};
  double wAl = 0, lowA = 0, lowB = 0;
  // R(TPW) taken from a point counts as one fitted value here so that the degrees of freedom drop
  // by one.
  std::size_t fitted = rwtpFromPoint ? 1 : 0, aboveCount = 0, belowCount = 0;
  std::vector<std::string> names;
  if (above.subrange) {
    // The upper side gets Wr at the aluminium point for W_Al; the lower side has no d and is
    // passed 0.
    const SideFit f = fitIts90Side(pairs, above, triplePoint, Its90ReferenceW(fixedPoint("Al").t90));
    if (!f.ok) return refuse(m, f.message);
    k = f.k;
    wAl = f.wAl;
    fitted += f.count;
    aboveCount = f.count;
    fit.subrange = above.subrange->name;
    fit.covariance = f.covariance;
  }
  if (below.subrange) {
    const SideFit f = fitIts90Side(pairs, below, triplePoint, 0);
    if (!f.ok) return refuse(m, f.message);
    lowA = f.k[0];
    lowB = f.k[1];
    fitted += f.count;
    belowCount = f.count;
    fit.subrange += (fit.subrange.empty() ? "" : "+") + below.subrange->name;
    // The two sides are fitted apart: their covariance is block-diagonal, above first.
    const std::size_t n1 = fitted - f.count - (rwtpFromPoint ? 1 : 0), n2 = f.count, n = n1 + n2;
    std::vector<double> joint(n * n, 0.0);
    for (std::size_t i = 0; i < n1; ++i)
      for (std::size_t j = 0; j < n1; ++j) joint[i * n + j] = fit.covariance[i * n1 + j];
    for (std::size_t i = 0; i < n2; ++i)
      for (std::size_t j = 0; j < n2; ++j) joint[(n1 + i) * n + n1 + j] = f.covariance[i * n2 + j];
    fit.covariance = std::move(joint);
  }
  // R(TPW) taken from a point costs that point's degree of freedom but is no deviation coefficient.
  fit.fittedCount = fitted - (rwtpFromPoint ? 1 : 0);
  // A fixed layout of 8 entries whatever was fitted: the upper a, b, c, d, then W_Al and Rwtp,
  // then the lower a, b; unfitted entries stay 0.
  fit.coefficients = {coefficientOf("a", k[0]),    coefficientOf("b", k[1]),       coefficientOf("c", k[2]),
                      coefficientOf("d", k[3]),    coefficientOf("W_Al", wAl),     coefficientOf("Rwtp", rwtp),
                      coefficientOf("a", lowA),    coefficientOf("b", lowB)};
  // The covariance holds the side above first, then the side below.
  const std::size_t n = aboveCount + belowCount;
  // Rwtp and W_Al get no uncertainty from the covariance; the lower side's uncertainties go to
  // entries 6 and 7 from the matrix's lower block.
  for (std::size_t i = 0; i < aboveCount; ++i) fit.coefficients[i].uncertainty = fromCovariance(fit.covariance, n, i);
  for (std::size_t i = 0; i < belowCount; ++i)
    fit.coefficients[6 + i].uncertainty = fromCovariance(fit.covariance, n, aboveCount + i);
  fields.aboveA = CoefficientText(k[0]);
  fields.aboveB = CoefficientText(k[1]);
  fields.aboveC = CoefficientText(k[2]);
  fields.aboveD = CoefficientText(k[3]);
  fields.wAl = CoefficientText(wAl);
  fields.belowA = CoefficientText(lowA);
  fields.belowB = CoefficientText(lowB);
  ReferenceStandard page;
  page.serialNumber = pairs.details.unitSerial;
  page.option = ReferenceOption::Its90;
  page.its90 = fields;
  for (std::size_t i = 0; i < 4; ++i) {
    // Only the upper side's coefficients enter coeffs and recordCoeffTexts; the lower ones travel
    // in the its90 fields.
    page.coeffs[i] = k[i];
    page.recordCoeffTexts[i] = CoefficientText(k[i]);
  }
  fit.referenceStandard = page;
  if (!fillResiduals(fit, used, pairs)) return refuse(m, fit.message);
  // For example, 4 used points, subrange 7 (3 coefficients) and R(TPW) from a point give 4 − 4 = 0
  // degrees of freedom and a reported deviation of 0.
  finish(fit, static_cast<int>(used.size()) - static_cast<int>(fitted));
  return fit;
}

// ---------------------------------------------------------------------------------------------
// cvd

FitResult fitCvd(const FitPairs& pairs, const FitOptions&) {
  const FitModel m = FitModel::Cvd;
  if (!isPlatinumOrUnknown(pairs.details.deviceType))
    return refuse(m, "the unit is recorded as " + deviceTypeText(pairs) +
                         ", not a platinum resistance thermometer: its readings are no resistances for Callendar-Van Dusen");
  const std::vector<std::size_t> used = usedIndices(pairs);
  bool belowZero = false;
  for (std::size_t i : used) {
    const FitPoint& p = pairs.points[i];
    if (!(p.unit > 0))
      return refuse(m, PointName(p) + ": the reading " + p.unitMeanText + " cannot be a resistance in ohms");
    // One point at or below kCvdCPointC is enough to add the C term and raise the count to 4.
    belowZero = belowZero || p.reference <= kCvdCPointC;
  }
  if (auto why = ImplausibleValue(pairs, ReadingQuantity::Ohms)) return refuse(m, *why);
  const std::size_t p = belowZero ? 4 : 3;
  const std::string curve = std::string(" of the Callendar-Van Dusen curve") +
                            (belowZero ? " with a point at or below " + MessageNumber(kCvdCPointC) + " °C" : "");
  if (used.size() < p) return refuse(m, tooFewPoints(used.size(), p, curve));
  if (auto why = tooFewTemperatures(referencesOf(pairs, used), p, curve)) return refuse(m, *why);
  // Every point's R over its platinum ratio Wr(t) estimates R0 alike; readings that are
  // temperatures, millivolts or a thermistor's ohms do not.
  std::vector<double> r0s;
  for (std::size_t i : used) {
    const double wr = Its90ReferenceW(pairs.points[i].reference);
    if (!std::isfinite(wr))
      return refuse(m, PointName(pairs.points[i]) + " at " + pairs.points[i].referenceMeanText +
                           " °C lies outside the platinum curve's range");
    // R / Wr(t) is the R0 each point implies if the unit follows the platinum ratio.
    r0s.push_back(pairs.points[i].unit / wr);
  }
  std::vector<double> sorted = r0s;
  std::sort(sorted.begin(), sorted.end());
  // With an even count this takes the upper of the two middle values.
  const double median = sorted[sorted.size() / 2];
  for (std::size_t j = 0; j < used.size(); ++j) {
    const FitPoint& pt = pairs.points[used[j]];
    const double wr = Its90ReferenceW(pt.reference);
    // About 0.39 % of R0 per degree.
    if (std::fabs(r0s[j] - median) * wr > kPlausibleErrorC * 0.0039 * median)
      return refuse(m, PointName(pt) + ": " + pt.unitMeanText + " ohms at " + pt.referenceMeanText +
                           " °C does not follow a platinum curve with the other points (R0 near " + MessageNumber(median) +
                           " ohms): the readings are not resistances of a platinum thermometer");
  }
  const auto rowAt = [p](double t) {
    std::vector<double> row{1, t, t * t};
    // The C column is (t − 100)·t³ only below 0 °C and 0 above, so C shapes only the curve below
    // zero.
    if (p == 4) row.push_back(t < 0 ? (t - 100) * t * t * t : 0.0);
    return row;
  };
  std::vector<double> design, y;
  // Starting at 0 makes the checked span include 0 °C even when every point lies above it.
  double low = 0, high = 0;  // R0 is the resistance at 0 °C: the span reaches it
  for (std::size_t i : used) {
    const double t = pairs.points[i].reference;
    const std::vector<double> row = rowAt(t);
    design.insert(design.end(), row.begin(), row.end());
    y.push_back(pairs.points[i].unit);
    low = std::min(low, t);
    high = std::max(high, t);
  }
  const LeastSquaresResult ls = LeastSquares(design, p, y);
  if (!ls.solved)
    return refuse(m, "the fit's matrix is singular: the points do not tell R0, A, B" + std::string(p == 4 ? " and C" : "") +
                         " apart (they need distinct temperatures)");
  if (auto why = undetermined(ls, rowAt, low, high, MessageNumber(low) + " °C to " + MessageNumber(high) + " °C"))
    return refuse(m, *why);
  FitResult fit;
  fit.model = m;
  const double r0 = ls.coefficients[0];
  if (!(r0 > 0)) return refuse(m, "the fitted R0 is not above 0 ohms: the readings are not resistances");
  // The design fits R = R0 + (R0·A)t + (R0·B)t² + (R0·C)(t − 100)t³, so dividing by R0 gives A, B
  // and C.
  const double a = ls.coefficients[1] / r0, b = ls.coefficients[2] / r0, c = p == 4 ? ls.coefficients[3] / r0 : 0.0;
  fit.coefficients = {coefficientOf("R0", r0), coefficientOf("A", a), coefficientOf("B", b), coefficientOf("C", c)};
  // A, B and C are the fitted R0·A, R0·B, R0·C over R0: their uncertainties by the first-order
  // propagation through that ratio, with the covariance of each with R0.
  fit.coefficients[0].uncertainty = fromCovariance(ls.covariance, p, 0);
  for (std::size_t i = 1; i < p; ++i) {
    const double gR0 = -ls.coefficients[i] / (r0 * r0), gK = 1 / r0;
    // covariance[i] is row 0, column i, the covariance of R0 with R0·K; with gR0 = −K/R0² and gK =
    // 1/R0 this is the first-order variance of K/R0.
    const double v = gR0 * gR0 * ls.covariance[0] + 2 * gR0 * gK * ls.covariance[i] + gK * gK * ls.covariance[i * p + i];
    fit.coefficients[i].uncertainty = std::sqrt(std::max(0.0, v));
  }
  fit.covariance = ls.covariance;  // of R0, R0·A, R0·B (, R0·C)
  fit.fittedCount = p;
  if (!fillResiduals(fit, used, pairs)) return refuse(m, fit.message);
  finish(fit, ls.degreesOfFreedom);
  return fit;
}

// ---------------------------------------------------------------------------------------------
// thermocouple

FitResult fitThermocouple(const FitPairs& pairs, const FitOptions& o) {
  const FitModel m = FitModel::Thermocouple;
  // A type is required; the recorded device type is not used to pick one.
  if (!o.thermocoupleType) return refuse(m, "the thermocouple fit needs its type: --type B, E, J, K, N, R, S or T");
  const ThermocoupleType type = *o.thermocoupleType;
  const auto ti = static_cast<std::size_t>(type);
  const std::string typeName = std::string("Type ") + kTypeLetters[ti];
  // An unknown device type lets any asked type through; a recorded type must match the asked one.
  if (pairs.details.deviceType != kNoDeviceType && pairs.details.deviceType != kThermocoupleDeviceTypes[ti])
    return refuse(m, "the unit is recorded as " + deviceTypeText(pairs) + ", not a " + typeName + " thermocouple");
  const std::vector<std::size_t> used = usedIndices(pairs);
  const int degree = degreeFor(o.degree, used.size(), 0);
  if (degree < 1 || degree > 3) return refuse(m, "the degree must be 1, 2 or 3");
  const auto p = static_cast<std::size_t>(degree);
  if (used.size() < p) return refuse(m, tooFewPoints(used.size(), p, " of the thermocouple deviation"));
  if (auto why = ImplausibleValue(pairs, ReadingQuantity::Millivolts)) return refuse(m, *why);
  // The deviation is 0 at 0 °C by its form: a point there tells no coefficient.
  std::vector<double> away;
  // Points within kDistinctTemperatureC of 0 °C are left out of the count but still join the fit,
  // where their columns are near 0.
  for (double t : referencesOf(pairs, used))
    if (std::fabs(t) >= kDistinctTemperatureC) away.push_back(t);
  if (auto why = tooFewTemperatures(away, p, " of the thermocouple deviation away from 0 °C")) return refuse(m, *why);
  const TemperatureSpan span = ThermocoupleForwardSpan(type);
  double low = 0, high = 0;  // the deviation is tied to 0 at 0 °C: the span reaches it
  std::vector<double> design, y;
  for (std::size_t i : used) {
    const FitPoint& pt = pairs.points[i];
    const double t = pt.reference;
    const double eRef = ThermocoupleForward(type, t);
    if (!std::isfinite(eRef))
      return refuse(m, PointName(pt) + " at " + pt.referenceMeanText + " °C lies outside the " + typeName +
                           " reference function (" + MessageNumber(span.low) + " °C to " + MessageNumber(span.high) + " °C)");
    // The emf 25 °C away on either side, at least 0.1 mV: a reading beyond is not this type's
    // emf in millivolts.
    const double lo = ThermocoupleForward(type, std::max(span.low, t - kPlausibleErrorC));
    const double hi = ThermocoupleForward(type, std::min(span.high, t + kPlausibleErrorC));
    const double allowed = std::max({std::fabs(hi - eRef), std::fabs(eRef - lo), 0.1});
    if (!std::isfinite(pt.unit) || std::fabs(pt.unit - eRef) > allowed)
      return refuse(m, PointName(pt) + ": the reading " + pt.unitMeanText + " is not the emf in mV of a " + typeName +
                           " thermocouple at " + pt.referenceMeanText + " °C (the reference function gives " +
                           MessageNumber(eRef) + " mV)");
    // The columns are t, t², t³ with no constant, so the deviation is tied to 0 at 0 °C; the
    // target is in µV while readings are in mV.
    double power = t;
    for (std::size_t c = 0; c < p; ++c) {
      design.push_back(power);
      power *= t;
    }
    y.push_back((pt.unit - eRef) * 1000.0);  // µV
    low = std::min(low, t);
    high = std::max(high, t);
  }
  const LeastSquaresResult ls = LeastSquares(design, p, y);
  if (!ls.solved)
    return refuse(m, "the fit's matrix is singular: the points do not tell the deviation's coefficients apart "
                     "(they need distinct temperatures other than 0 °C)");
  const auto rowAt = [p](double t) {
    std::vector<double> row;
    double power = t;
    for (std::size_t c = 0; c < p; ++c, power *= t) row.push_back(power);
    return row;
  };
  if (auto why = undetermined(ls, rowAt, low, high, MessageNumber(low) + " °C to " + MessageNumber(high) + " °C"))
    return refuse(m, *why);
  FitResult fit;
  fit.model = m;
  std::array<double, 3> k{0, 0, 0};
  for (std::size_t c = 0; c < p; ++c) k[c] = ls.coefficients[c];
  fit.coefficients = {coefficientOf("A", k[0]), coefficientOf("B", k[1]), coefficientOf("C", k[2])};
  for (std::size_t c = 0; c < p; ++c) fit.coefficients[c].uncertainty = fromCovariance(ls.covariance, p, c);
  fit.covariance = ls.covariance;
  fit.fittedCount = p;
  ReferenceStandard page;
  page.serialNumber = pairs.details.unitSerial;
  page.option = ReferenceOption::Thermocouple;
  page.thermocoupleType = type;
  page.outputUnits = EmfUnits::MilliVolts;
  // The page's fourth coefficient is set to 0 explicitly, since at most three are fitted.
  for (std::size_t i = 0; i < 3; ++i) {
    page.thermocoupleCoeffs[i] = CoefficientText(k[i]);
    page.coeffs[i] = k[i];
    page.recordCoeffTexts[i] = page.thermocoupleCoeffs[i];
  }
  page.coeffs[3] = 0;
  page.recordCoeffTexts[3] = "0";
  fit.referenceStandard = page;
  if (!fillResiduals(fit, used, pairs)) return refuse(m, fit.message);
  finish(fit, ls.degreesOfFreedom);
  return fit;
}

double coefficient(const FitResult& fit, std::size_t i) {
  // Past the stored coefficients it gives NaN, so a malformed fit yields a NaN temperature rather
  // than an out-of-range read.
  return i < fit.coefficients.size() ? fit.coefficients[i].value : std::nan("");
}

}  // namespace

std::string ReadingUnit(const FitResult* fit) {
  // A null or refused fit is taken to read in °C.
  if (!fit || !fit->ok) return "°C";
  switch (fit->model) {
    case FitModel::Its90:
    case FitModel::Cvd: return "Ω";
    case FitModel::Thermocouple: return "mV";
    case FitModel::Poly: break;
  }
  return "°C";
}

std::string_view FitModelName(FitModel model) {
  switch (model) {
    case FitModel::Poly: return "poly";
    case FitModel::Its90: return "its90";
    case FitModel::Cvd: return "cvd";
    case FitModel::Thermocouple: return "thermocouple";
  }
  // Only reached with a value outside the enumerators; the empty name then matches nothing in
  // ParseFitModel.
  return {};
}

std::optional<FitModel> ParseFitModel(std::string_view name) {
  for (FitModel m : {FitModel::Poly, FitModel::Its90, FitModel::Cvd, FitModel::Thermocouple})
    if (FitModelName(m) == name) return m;
  return std::nullopt;
}

std::optional<ThermocoupleType> ParseThermocoupleType(std::string_view letter) {
  if (letter.size() != 1) return std::nullopt;
  // Accepts one letter in either case and folds lowercase ASCII to uppercase; anything longer or
  // not in "BEJKNRST" gives nothing.
  const char c = static_cast<char>(letter[0] >= 'a' && letter[0] <= 'z' ? letter[0] - 'a' + 'A' : letter[0]);
  const std::size_t i = kTypeLetters.find(c);
  if (i == std::string_view::npos) return std::nullopt;
  return static_cast<ThermocoupleType>(i);
}

const std::vector<Its90Subrange>& Its90Subranges() {
  // Built on first call and shared afterwards; FindIts90Subrange and the automatic choice in
  // fitIts90 both read this list.
  static const std::vector<Its90Subrange> subranges = buildSubranges();
  return subranges;
}

std::optional<Its90Subrange> FindIts90Subrange(std::string_view name) {
  for (const Its90Subrange& s : Its90Subranges())
    if (s.name == name) return s;
  return std::nullopt;
}

FitResult FitCoefficients(const FitPairs& pairs, const FitOptions& options) {
  // Checked for every model, so an out-of-range degree refuses even ITS-90 and Callendar-Van Dusen
  // fits, which use no degree.
  if (options.degree && (*options.degree < 1 || *options.degree > 3))
    return refuse(options.model, "the degree must be 1, 2 or 3");
  switch (options.model) {
    case FitModel::Poly: return fitPoly(pairs, options);
    case FitModel::Its90: return fitIts90(pairs, options);
    case FitModel::Cvd: return fitCvd(pairs, options);
    case FitModel::Thermocouple: return fitThermocouple(pairs, options);
  }
  return refuse(options.model, "unknown model");
}

double FittedTemperature(const FitResult& fit, double reading) {
  // Callendar-Van Dusen is inverted by CvdTemperature from its four coefficients; all other models
  // go through their page.
  if (fit.model == FitModel::Cvd) {
    const CvdCoefficients k{coefficient(fit, 0), coefficient(fit, 1), coefficient(fit, 2), coefficient(fit, 3)};
    const auto t = CvdTemperature(k, reading);
    return t ? *t : std::nan("");
  }
  if (!fit.referenceStandard) return std::nan("");
  const double t = ApplyReferenceCorrection(reading, *fit.referenceStandard);
  // Both fault values of the correction become NaN, which fillResiduals reports as no temperature
  // for the point.
  return t == kReferenceFault || t == kIts90Fault ? std::nan("") : t;
}

double FitSensitivity(const FitResult& fit, double reading) {
  // A central difference with a step relative to the reading, at least 1e-6: a reading of 100 Ω
  // uses h = 1e-4 Ω and gives °C per ohm.
  const double h = std::max(std::fabs(reading), 1.0) * 1e-6;
  return (FittedTemperature(fit, reading + h) - FittedTemperature(fit, reading - h)) / (2 * h);
}

std::string CoefficientText(double value) {
  char buf[64];
  // to_chars without a format gives the shortest text that reads back to the same double, so saved
  // coefficients keep full precision.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

std::string WriteFitReferenceCoeffs(const std::string& path, const FitResult& fit, const FitPairs& pairs) {
  // The empty string means the file was saved; any other return value is the reason it was not.
  if (!fit.ok) return "the fit was refused: " + fit.message;
  if (!fit.referenceStandard)
    return std::string("the ") + std::string(FitModelName(fit.model)) +
           " fit has no column in \"ReferenceCoeffs.txt\"; it is reported only";
  ReferenceStandard page = *fit.referenceStandard;
  // The serial is set again from pairs, so the page is saved under the unit these pairs came from.
  page.serialNumber = pairs.details.unitSerial;
  const ReferenceCoeffsSave save = SaveReferenceCoeffs(path, page);
  if (!save.saved) return save.message.value_or("\"" + path + "\" could not be written");
  return {};
}

}  // namespace vantrel
