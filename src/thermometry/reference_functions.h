#pragma once
// The ITS-90 reference functions of standard platinum resistance thermometers, forward Wr(t90) and
// inverse t90(Wr), and the Callendar–Van Dusen curve of industrial platinum thermometers. Their
// coefficients are the published ones built into the program; nothing here is typed by hand. The
// thermocouple reference functions are in thermocouple.h.
#include <optional>

namespace vantrel {

// Wr(t90) of ITS-90 for t in °C, -259.3467 °C to 961.78 °C (eq. 9a below 0.01 °C, 10a above);
// NaN outside the range or when the constants are missing.
double Its90ReferenceW(double t90);

// t90 in °C of a Wr by the inverse reference functions: at and above the triple point of water
// (eq. 10b, 0 °C to 961.78 °C) and below it (eq. 9b, 13.8033 K to 273.16 K; NaN for a negative
// Wr). The caller chooses the side; NaN when the constants are missing.
double Its90TemperatureAboveTriplePoint(double wr);
double Its90TemperatureBelowTriplePoint(double wr);

// Callendar–Van Dusen: R(t) = R0·(1 + A·t + B·t² + C·(t - 100)·t³), the C term below 0 °C only.
struct CvdCoefficients {
  double r0 = 0, a = 0, b = 0, c = 0;
};
double CvdResistance(const CvdCoefficients& k, double t);
// The temperature of a resistance (Newton from the quadratic's root); nullopt when none.
std::optional<double> CvdTemperature(const CvdCoefficients& k, double resistance);

}  // namespace vantrel
