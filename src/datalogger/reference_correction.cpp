#include "datalogger/reference_correction.h"

#include <cmath>

#include "base/text_tables.h"
#include "datalogger/reference_data.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

// d0 + d1·x + d2·x² + ..., each power the product of the previous one and x, so that a negative
// x keeps its sign in odd powers and 0 to any power is 0.
double powerSeries(const double* coeffs, std::size_t count, double x) {
  if (count == 0) return std::nan("");
  double sum = coeffs[0];
  double power = 1.0;
  for (std::size_t i = 1; i < count; ++i) {
    power *= x;
    sum += coeffs[i] * power;
  }
  return sum;
}

// Millivolts per unit of the "Output Units" list.
double millivoltsPer(EmfUnits units) {
  switch (units) {
    case EmfUnits::MilliVolts: return 1.0;
    case EmfUnits::Volts: return 1000.0;
    case EmfUnits::MicroVolts: return 0.001;
  }
  return std::nan("");
}

double faultIfNotFinite(double value, double fault) { return std::isfinite(value) ? value : fault; }

// ITS-90 inverse reference function above the water triple point (0 °C to 961.78 °C).
double aboveTriplePoint(double wr, const Its90InverseConstants& k) {
  return powerSeries(k.d.data(), k.d.size(), (wr - 2.64) / 1.64);
}

// ITS-90 inverse reference function below the water triple point, in °C.
double belowTriplePoint(double wr, const Its90InverseConstants& k) {
  if (wr < 0) return std::nan("");
  const double ratio = powerSeries(k.b.data(), k.b.size(), (std::pow(wr, 1.0 / 6.0) - 0.65) / 0.35);
  return 273.16 * ratio - 273.15;
}

}  // namespace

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

// The calibration deviation in microvolts at t; D takes no part.
double deviationMicrovolts(const std::array<double, 4>& coeffs, double t) {
  return coeffs[0] * t + coeffs[1] * t * t + coeffs[2] * t * t * t;
}

// Newton on E_ref(t) + deviation(t) / 1000 = emf from `start`; NaN when it leaves the forward
// function's span or does not settle.
double invertForward(ThermocoupleType type, double emf, const std::array<double, 4>& coeffs, double start) {
  constexpr double kStepC = 1e-3;        // for the slope, far below the polynomials' curvature
  constexpr double kSettledC = 1e-9;
  const auto emfAt = [&](double t) { return ThermocoupleForward(type, t) + deviationMicrovolts(coeffs, t) / 1000.0; };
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

double ThermocoupleTemperature(ThermocoupleType type, EmfUnits units, double reading,
                               const std::array<double, 4>& coeffs) {
  const double emf = reading * millivoltsPer(units);
  const double t1 = ThermocoupleInverse(type, emf);
  const TemperatureSpan span = ThermocoupleForwardSpan(type);
  // The slope needs a step on either side, so the span's ends stay with the direct form.
  if (std::isfinite(t1) && t1 > span.low + 0.01 && t1 < span.high - 0.01) {
    const double t = invertForward(type, emf, coeffs, t1);
    if (std::isfinite(t)) return t;
  }
  return faultIfNotFinite(ThermocoupleInverse(type, emf - deviationMicrovolts(coeffs, t1) / 1000.0), kReferenceFault);
}

double Its90Temperature(double resistance, const Its90Fields& fields) {
  const Its90InverseConstants& k = Its90Inverse();
  const auto a = parseUserFloat(fields.aboveA), b = parseUserFloat(fields.aboveB),
             c = parseUserFloat(fields.aboveC), d = parseUserFloat(fields.aboveD),
             lowA = parseUserFloat(fields.belowA), lowB = parseUserFloat(fields.belowB),
             wAl = parseUserFloat(fields.wAl), rwtp = parseUserFloat(fields.rwtp);
  if (!k.complete || !a || !b || !c || !d || !lowA || !lowB || !wAl || !rwtp || *rwtp == 0 ||
      !std::isfinite(resistance))
    return kIts90Fault;
  const double w = resistance / *rwtp;
  double t = 0;
  if (w >= 1.0) {
    const double x = w - 1.0;
    double deltaW = *a * x + *b * x * x + *c * x * x * x;
    if (w >= *wAl) deltaW += *d * (w - *wAl) * (w - *wAl);
    t = aboveTriplePoint(w - deltaW, k);
  } else {
    if (!(w > 0)) return kIts90Fault;  // the logarithm of the deviation function needs W > 0
    const double deltaW = *lowA * (w - 1.0) + *lowB * (w - 1.0) * std::log(w);
    t = belowTriplePoint(w - deltaW, k);
  }
  return faultIfNotFinite(t, kIts90Fault);
}

double ApplyReferenceCorrection(double raw, const ReferenceStandard& standard) {
  if (!std::isfinite(raw)) return kReferenceFault;
  const auto& k = standard.coeffs;
  switch (standard.option) {
    case ReferenceOption::None:
      return raw;
    case ReferenceOption::CurveFit:
      return faultIfNotFinite(k[0] * raw * raw * raw + k[1] * raw * raw + k[2] * raw + k[3], kReferenceFault);
    case ReferenceOption::Thermocouple:
      return ThermocoupleTemperature(standard.thermocoupleType, standard.outputUnits, raw, k);
    case ReferenceOption::Its90:
      return Its90Temperature(raw, standard.its90);
  }
  return kReferenceFault;
}

double ApplyReferenceCorrection(std::string_view rawText, const ReferenceStandard& standard) {
  const auto raw = parseUserFloat(rawText);
  return raw ? ApplyReferenceCorrection(*raw, standard) : kReferenceFault;
}

bool ReferenceCorrectionSetsCelsius(const ReferenceStandard& standard) {
  return standard.option == ReferenceOption::Its90;
}

std::string ThermocoupleTypeName(ThermocoupleType type) {
  static constexpr char kLetters[] = "BEJKNRST";
  const auto i = static_cast<std::size_t>(type);
  if (i >= kThermocoupleTypeCount) return {};
  return std::string("Type ") + kLetters[i] + " " + Caption(41);
}

}  // namespace vantrel
