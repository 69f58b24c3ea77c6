#pragma once
// The unit's coefficients fitted to the pairs of a temperature-data file, by least squares:
//   poly          t = A·x³ + B·x² + C·x + D (degree 1 to 3), the "Correct Standard Value" form;
//   its90         the ITS-90 deviation function of a platinum resistance thermometer read in ohms;
//   cvd           Callendar–Van Dusen R0, A, B (and C when a point is below 0 °C);
//   thermocouple  the emf deviation E - E_ref(t) in µV = A·t + B·t² + C·t³ of one type.
// The unit's readings are ohms for its90 and cvd, millivolts for thermocouple, and whatever the
// unit shows for poly.
// A fit that cannot be made is refused with the reason; nothing is guessed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/fit_pairs.h"
#include "datalogger/reference_correction.h"

namespace vantrel {

enum class FitModel { Poly, Its90, Cvd, Thermocouple };
// "poly", "its90", "cvd", "thermocouple".
std::string_view FitModelName(FitModel model);
std::optional<FitModel> ParseFitModel(std::string_view name);
// "B" ... "T" (one letter, either case) -> the type.
std::optional<ThermocoupleType> ParseThermocoupleType(std::string_view letter);

// The ITS-90 subranges of the deviation function, named by their lower end (and upper end above
// the water triple point): the coefficients each may use.
//   Below the water triple point: "4" (83.8058 K to 273.16 K, Ar..TPW: a, b) and "5" (234.3156 K
//   to 273.16 K, Hg..TPW: a).
//   Above: "6" (to Ag: a b c d), "7" (to Al: a b c), "8" (to Zn: a b), "9" (to Sn: a b),
//   "10" (to In: a), "11" (to Ga: a).
struct Its90Subrange {
  std::string name;          // "6" ... "11", "4", "5"
  bool belowTriplePoint = false;
  double lowC = 0, highC = 0;  // the span it covers, °C
  int coefficients = 0;       // a, b, c, d in that order (d only in "6")
};
const std::vector<Its90Subrange>& Its90Subranges();
std::optional<Its90Subrange> FindIts90Subrange(std::string_view name);

struct FitOptions {
  FitModel model = FitModel::Poly;
  // poly and thermocouple: 1 to 3; none: the highest (at most 3) that leaves the fit one degree
  // of freedom, so that it has a standard deviation.
  std::optional<int> degree;
  std::optional<std::string> subrange;              // its90: a name of Its90Subranges()
  std::optional<double> rwtp;                       // its90: R(TPW) in ohms
  std::optional<ThermocoupleType> thermocoupleType; // thermocouple: required
};

struct NamedValue {
  std::string name;
  double value = 0;
  // The standard uncertainty from the fit's covariance; none for a coefficient the fit does not
  // determine (one the model or the degree leaves at 0, W_Al, R(TPW)).
  std::optional<double> uncertainty;
};

struct PointResidual {
  std::size_t point = 0;     // index in FitPairs::points
  std::size_t record = 0;    // the record's place in the file, from 0 ("point k" is record + 1)
  double reference = 0;      // the reference temperature, °C
  double fitted = 0;         // what the fitted coefficients make of the unit's reading, °C
  double residual = 0;       // fitted - reference, °C
};

struct FitResult {
  bool ok = false;
  std::string message;       // why the fit was refused (ok == false)
  FitModel model = FitModel::Poly;
  std::string subrange;      // its90: the subrange used
  // In the order printed: poly A B C D; its90 a b c d W_Al Rwtp a_low b_low (names "a", "b", "c",
  // "d", "W_Al", "Rwtp", "a", "b" — the below-range pair after Rwtp); cvd R0 A B C;
  // thermocouple A B C.
  std::vector<NamedValue> coefficients;
  std::vector<PointResidual> residuals;  // one per used point, in file order
  double standardDeviation = 0;          // of the residuals in °C, sqrt(Σr² / dof)
  int degreesOfFreedom = 0;              // used points - fitted coefficients
  // Covariance of the fitted coefficients (row-major, fittedCount²), in the order fitted: poly
  // D, C, B, A (constant first, as far as the degree goes); its90 a, b, c, d above then a, b
  // below (block-diagonal); cvd R0, R0·A, R0·B (, R0·C); thermocouple A, B, C.
  std::vector<double> covariance;
  std::size_t fittedCount = 0;           // how many coefficients were fitted
  // The "Reference Standard" page that applies these coefficients (cvd has none).
  std::optional<ReferenceStandard> referenceStandard;
};

// The unit of the readings a made fit takes: ohms for its90 and cvd, mV for a thermocouple, °C
// for a correction polynomial and when no fit was made.
std::string ReadingUnit(const FitResult* fit);

// The fit of the used points of `pairs`. Refusals (ok false, message set): fewer distinct
// temperatures than coefficients (points closer than kDistinctTemperatureC are one
// temperature); values outside their quantity's physical range; readings that do not suit the
// model (the record's device type says otherwise, or the values cannot be ohms or emf of that
// kind); a fit the points do not determine (below); options out of range.
//
// Determined: over the span the coefficients serve (the points' span, reaching 0 °C for cvd and
// the thermocouple deviation and the water triple point for its90, where the model is tied down),
// the fitted curve's standard uncertainty from the coefficients' covariance stays within
// kDeterminationLimit times the points' own scatter. Points bunched at one end leave the rest of
// the span to the coefficients' correlation, which this catches.
inline constexpr double kDeterminationLimit = 10.0;
// Callendar-Van Dusen's C is fitted only when a point lies at or below this: an ice point read a
// few millikelvin below 0 °C tells nothing about C, whose term is 0 above 0 °C.
inline constexpr double kCvdCPointC = -10.0;
FitResult FitCoefficients(const FitPairs& pairs, const FitOptions& options);

// What the fitted coefficients make of a reading of the unit, in °C (NaN when they cannot).
double FittedTemperature(const FitResult& fit, double reading);
// d(fitted temperature)/d(reading): °C per unit of the reading (ohm, mV, °C).
double FitSensitivity(const FitResult& fit, double reading);

// The coefficient text as written to "ReferenceCoeffs.txt" and printed: the shortest text that
// reads back to the same double, "." as decimal point.
std::string CoefficientText(double value);

// Writes "ReferenceCoeffs.txt" at `path` with the fit's column and the unit's serial number.
// Returns an empty string when written and read back, otherwise why not (cvd has no column).
std::string WriteFitReferenceCoeffs(const std::string& path, const FitResult& fit, const FitPairs& pairs);

}  // namespace vantrel
