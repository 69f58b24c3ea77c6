#include "thermometry/thermocouple.h"

#include <cmath>

#include "thermometry/power_series.h"
#include "thermometry/reference_data.h"

namespace vantrel {

double ThermocoupleInverse(ThermocoupleType type, double emfMv) {
  const std::vector<InversePolynomial>& ranges = ThermocoupleInverseRanges(type);
  if (ranges.empty() || !std::isfinite(emfMv)) return std::nan("");
  // The highest range whose lower limit the emf reaches: a boundary belongs to the upper range,
  // an overlap to the higher range, and anything below the first limit to the first range.
  const InversePolynomial* chosen = &ranges.front();
  for (const InversePolynomial& range : ranges)
    if (emfMv >= range.emfMinMv) chosen = &range;
  return powerSeries(chosen->d.data(), chosen->d.size(), emfMv);
}

double ThermocoupleForward(ThermocoupleType type, double t90) {
  const std::vector<ForwardPolynomial>& ranges = ThermocoupleForwardRanges(type);
  if (ranges.empty() || !std::isfinite(t90) || t90 < ranges.front().tMinC || t90 > ranges.back().tMaxC)
    return std::nan("");
  // The highest range whose lower limit t reaches: a boundary belongs to the upper range.
  const ForwardPolynomial* chosen = &ranges.front();
  for (const ForwardPolynomial& range : ranges)
    if (t90 >= range.tMinC) chosen = &range;
  double e = 0;
  for (auto it = chosen->c.rbegin(); it != chosen->c.rend(); ++it) e = e * t90 + *it;
  if (chosen->exponential) {
    const double d = t90 - chosen->a[2];
    e += chosen->a[0] * std::exp(chosen->a[1] * d * d);
  }
  return e;
}

TemperatureSpan ThermocoupleForwardSpan(ThermocoupleType type) {
  const std::vector<ForwardPolynomial>& ranges = ThermocoupleForwardRanges(type);
  if (ranges.empty()) return {};
  return {ranges.front().tMinC, ranges.back().tMaxC};
}

namespace {

// The calibration deviation in microvolts at t.
double deviationMicrovolts(const std::array<double, 3>& deviation, double t) {
  return deviation[0] * t + deviation[1] * t * t + deviation[2] * t * t * t;
}

// Newton on E_ref(t) + deviation(t) / 1000 = emf from `start`; NaN when it leaves the forward
// function's span or does not settle.
double invertForward(ThermocoupleType type, double emf, const std::array<double, 3>& deviation, double start) {
  constexpr double kStepC = 1e-3;        // for the slope, far below the polynomials' curvature
  constexpr double kSettledC = 1e-9;
  const auto emfAt = [&](double t) { return ThermocoupleForward(type, t) + deviationMicrovolts(deviation, t) / 1000.0; };
  double t = start;
  for (int i = 0; i < 60; ++i) {
    const double e = emfAt(t);
    const double slope = (emfAt(t + kStepC) - emfAt(t - kStepC)) / (2 * kStepC);
    if (!std::isfinite(e) || !std::isfinite(slope) || slope <= 0) return std::nan("");
    const double step = (e - emf) / slope;
    t -= step;
    if (std::fabs(step) < kSettledC) return std::isfinite(emfAt(t)) ? t : std::nan("");
  }
  return std::nan("");
}

}  // namespace

double ThermocoupleTemperatureWithDeviation(ThermocoupleType type, double emf, const std::array<double, 3>& deviation) {
  const double t1 = ThermocoupleInverse(type, emf);
  const TemperatureSpan span = ThermocoupleForwardSpan(type);
  // The slope needs a step on either side, so the span's ends stay with the direct form.
  if (std::isfinite(t1) && t1 > span.low + 0.01 && t1 < span.high - 0.01) {
    const double t = invertForward(type, emf, deviation, t1);
    if (std::isfinite(t)) return t;
  }
  return ThermocoupleInverse(type, emf - deviationMicrovolts(deviation, t1) / 1000.0);
}

}  // namespace vantrel
