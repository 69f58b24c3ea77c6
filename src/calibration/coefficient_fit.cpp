#include "calibration/coefficient_fit.h"

#include <cmath>

namespace vantrel {

std::string_view FitModelName(FitModel) { return {}; }
std::optional<FitModel> ParseFitModel(std::string_view) { return std::nullopt; }
std::optional<ThermocoupleType> ParseThermocoupleType(std::string_view) { return std::nullopt; }
const std::vector<Its90Subrange>& Its90Subranges() {
  static const std::vector<Its90Subrange> none;
  return none;
}
std::optional<Its90Subrange> FindIts90Subrange(std::string_view) { return std::nullopt; }
FitResult FitCoefficients(const FitPairs&, const FitOptions&) { return {}; }
double FittedTemperature(const FitResult&, double) { return std::nan(""); }
double FitSensitivity(const FitResult&, double) { return std::nan(""); }
std::string CoefficientText(double) { return {}; }
std::string WriteFitReferenceCoeffs(const std::string&, const FitResult&, const FitPairs&) { return "not yet"; }

}  // namespace vantrel
