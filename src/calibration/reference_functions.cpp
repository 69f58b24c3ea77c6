/*
 * Each of these reference functions returns NaN, an empty span or nullopt for every input,
 * whatever the type, coefficients or temperature.
 */
#include "calibration/reference_functions.h"

#include <cmath>

namespace vantrel {

double Its90ReferenceW(double) { return std::nan(""); }
double ThermocoupleForward(ThermocoupleType, double) { return std::nan(""); }
TemperatureSpan ThermocoupleForwardSpan(ThermocoupleType) { return {}; }
double CvdResistance(const CvdCoefficients&, double) { return std::nan(""); }
std::optional<double> CvdTemperature(const CvdCoefficients&, double) { return std::nullopt; }

}  // namespace vantrel
