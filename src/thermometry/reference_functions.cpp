#include "thermometry/reference_functions.h"

#include <cmath>

#include "thermometry/power_series.h"
#include "thermometry/reference_data.h"

namespace vantrel {

namespace {

// c0 + c1·x + c2·x² + ..., by Horner's rule.
template <typename Coeffs>
double polynomial(const Coeffs& c, double x) {
  double sum = 0;
  for (auto it = c.rbegin(); it != c.rend(); ++it) sum = sum * x + *it;
  return sum;
}

constexpr double kTpwKelvin = 273.16;
constexpr double kZeroCelsius = 273.15;
// The reference functions' published limits, °C (e-H2 triple point to the Ag freezing point).
constexpr double kIts90LowC = -259.3467;
constexpr double kIts90HighC = 961.78;
// The triple point of water in °C: at and above it the reference function (10a) applies.
constexpr double kTpwCelsius = 0.01;
// Rounding of the range limits printed with four decimals.
constexpr double kLimitSlack = 1e-9;

}  // namespace

double Its90ReferenceW(double t90) {
  const Its90ForwardConstants& k = Its90Forward();
  if (!k.complete || !std::isfinite(t90) || t90 < kIts90LowC - kLimitSlack || t90 > kIts90HighC + kLimitSlack)
    return std::nan("");
  const double kelvin = t90 + kZeroCelsius;
  if (t90 >= kTpwCelsius) return polynomial(k.c, (kelvin - 754.15) / 481.0);
  return std::exp(polynomial(k.a, (std::log(kelvin / kTpwKelvin) + 1.5) / 1.5));
}

double Its90TemperatureAboveTriplePoint(double wr) {
  const Its90InverseConstants& k = Its90Inverse();
  if (!k.complete) return std::nan("");
  return powerSeries(k.d.data(), k.d.size(), (wr - 2.64) / 1.64);
}

double Its90TemperatureBelowTriplePoint(double wr) {
  const Its90InverseConstants& k = Its90Inverse();
  if (!k.complete || wr < 0) return std::nan("");
  const double ratio = powerSeries(k.b.data(), k.b.size(), (std::pow(wr, 1.0 / 6.0) - 0.65) / 0.35);
  return kTpwKelvin * ratio - kZeroCelsius;
}

double CvdResistance(const CvdCoefficients& k, double t) {
  double w = 1 + k.a * t + k.b * t * t;
  if (t < 0) w += k.c * (t - 100) * t * t * t;
  return k.r0 * w;
}

std::optional<double> CvdTemperature(const CvdCoefficients& k, double resistance) {
  if (!(k.r0 > 0) || !std::isfinite(resistance)) return std::nullopt;
  const double w = resistance / k.r0;
  // The root of the quadratic part nearest 0 °C, then Newton on the whole curve (the C term
  // below 0 °C moves it by a few hundredths of a degree at most).
  double t = 0;
  if (k.b != 0) {
    const double disc = k.a * k.a - 4 * k.b * (1 - w);
    if (disc < 0) return std::nullopt;
    t = (-k.a + std::sqrt(disc)) / (2 * k.b);
  } else if (k.a != 0) {
    t = (w - 1) / k.a;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < 50; ++i) {
    double slope = k.a + 2 * k.b * t;
    if (t < 0) slope += k.c * (4 * t * t * t - 300 * t * t);
    if (slope == 0 || !std::isfinite(slope)) return std::nullopt;
    const double step = (CvdResistance(k, t) / k.r0 - w) / slope;
    t -= step;
    if (std::fabs(step) < 1e-12) break;
  }
  if (!std::isfinite(t)) return std::nullopt;
  return t;
}

}  // namespace vantrel
