#pragma once
// The forward reference functions a fit compares a unit with: the ITS-90 reference function
// Wr(t90) of standard platinum resistance thermometers, the thermocouple reference functions
// E(t90) and the Callendar–Van Dusen curve of industrial platinum thermometers. Their
// coefficients are the published ones built into the program; nothing here is typed by hand.
#include <optional>

#include "datalogger/reference_correction.h"

namespace vantrel {

// Wr(t90) of ITS-90 for t in °C, -259.3467 °C to 961.78 °C (eq. 9a below 0.01 °C, 10a above);
// NaN outside the range or when the constants are missing.
double Its90ReferenceW(double t90);

// The thermocouple reference functions E(t90) are the datalogger's (ThermocoupleForward), which
// its correction inverts.

// Callendar–Van Dusen: R(t) = R0·(1 + A·t + B·t² + C·(t - 100)·t³), the C term below 0 °C only.
struct CvdCoefficients {
  double r0 = 0, a = 0, b = 0, c = 0;
};
double CvdResistance(const CvdCoefficients& k, double t);
// The temperature of a resistance (Newton from the quadratic's root); nullopt when none.
std::optional<double> CvdTemperature(const CvdCoefficients& k, double resistance);

}  // namespace vantrel
