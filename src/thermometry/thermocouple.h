#pragma once
// The thermocouple reference functions of ITS-90, forward E(t90) and inverse t90(E), by the
// published polynomials built into the program (reference_data.h), and the inversion of the
// forward function with a thermocouple's own calibration deviation. The datalogger corrects its
// reference row with them; a calibration fits a thermocouple's deviation against them.
#include <array>

namespace vantrel {

// Order of the "Type" list; the coefficient file stores the list index + 1.
enum class ThermocoupleType { B, E, J, K, N, R, S, T };
inline constexpr int kThermocoupleTypeCount = 8;

// ITS-90 inverse thermocouple polynomial: emf in mV (reference junctions at 0 °C) -> t90 in °C.
// The range is chosen by the emf; a boundary belongs to the upper range, overlapping ranges use
// the higher one and values beyond the published limits use the outermost range. Not clamped:
// a non-finite result is returned as it is.
double ThermocoupleInverse(ThermocoupleType type, double emfMv);

// E(t90) in mV of a thermocouple type (reference junctions at 0 °C), by the published forward
// polynomial of the range that holds t; NaN outside the published ranges.
double ThermocoupleForward(ThermocoupleType type, double t90);
// The type's published temperature span in °C.
struct TemperatureSpan {
  double low = 0, high = 0;
};
TemperatureSpan ThermocoupleForwardSpan(ThermocoupleType type);

// The temperature of an emf (mV) from a thermocouple whose calibration deviation is
// A·t + B·t² + C·t³ microvolts (`deviation` holds A, B, C): the t at which the published forward
// function plus the deviation gives the emf, found by Newton's method from the inverse polynomial's
// value. The inverse polynomials alone are off by up to some hundredths of a degree (their
// published fit error), and a deviation applied once at the uncorrected temperature adds its own:
// a thermocouple fitted and saved as a reference would not reproduce its calibration points.
// Beyond the forward function's span, where no inversion can be checked, the emf less the
// deviation at the inverse's temperature goes through the inverse polynomial. Not clamped: a
// non-finite result is returned as it is.
double ThermocoupleTemperatureWithDeviation(ThermocoupleType type, double emfMv, const std::array<double, 3>& deviation);

}  // namespace vantrel
