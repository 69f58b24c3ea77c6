/*
 * Turns a raw reference reading into the value shown for the reference row, by the option chosen
 * on the page. The value is returned unchanged (None), put through a cubic in the loaded
 * coefficients (CurveFit), scaled to millivolts and converted as a thermocouple EMF, or converted
 * from an SPRT resistance by ITS-90 using the typed fields. Each path ends in a non-finite check,
 * so a failure surfaces as a fixed fault value rather than as NaN or infinity.
 */
#include "datalogger/reference_correction.h"

#include <cmath>

#include "base/text_tables.h"
#include "devices/framework/value_text.h"
#include "thermometry/reference_functions.h"

namespace vantrel {

namespace {

// Millivolts per unit of the "Output Units" list.
double millivoltsPer(EmfUnits units) {
  switch (units) {
    case EmfUnits::MilliVolts: return 1.0;
    case EmfUnits::Volts: return 1000.0;
    case EmfUnits::MicroVolts: return 0.001;
  }
  // A value outside the three listed units yields NaN, so the scaled reading passed on is not a
  // number.
  return std::nan("");
}

double faultIfNotFinite(double value, double fault) { return std::isfinite(value) ? value : fault; }

}  // namespace

double ThermocoupleTemperature(ThermocoupleType type, EmfUnits units, double reading,
                               const std::array<double, 4>& coeffs) {
  // D takes no part in the deviation.
  const double t = ThermocoupleTemperatureWithDeviation(type, reading * millivoltsPer(units), {coeffs[0], coeffs[1], coeffs[2]});
  return faultIfNotFinite(t, kReferenceFault);
}

double Its90Temperature(double resistance, const Its90Fields& fields) {
  const auto a = parseUserFloat(fields.aboveA), b = parseUserFloat(fields.aboveB),
             c = parseUserFloat(fields.aboveC), d = parseUserFloat(fields.aboveD),
             lowA = parseUserFloat(fields.belowA), lowB = parseUserFloat(fields.belowB),
             wAl = parseUserFloat(fields.wAl), rwtp = parseUserFloat(fields.rwtp);
  // Every field must parse, and an Rwtp of zero would divide by zero below.
  if (!a || !b || !c || !d || !lowA || !lowB || !wAl || !rwtp || *rwtp == 0 ||
      !std::isfinite(resistance))
    return kIts90Fault;
  // W is the resistance ratio: 27.5 ohm over an Rwtp of 25 gives W = 1.1.
  const double w = resistance / *rwtp;
  double t = 0;
  if (w >= 1.0) {
    const double x = w - 1.0;
    // With W = 1.1, x = 0.1, so deltaW = a·0.1 + b·0.01 + c·0.001; the d term joins only from W Al
    // upward.
    double deltaW = *a * x + *b * x * x + *c * x * x * x;
    if (w >= *wAl) deltaW += *d * (w - *wAl) * (w - *wAl);
    t = Its90TemperatureAboveTriplePoint(w - deltaW);
  } else {
    if (!(w > 0)) return kIts90Fault;  // the logarithm of the deviation function needs W > 0
    const double deltaW = *lowA * (w - 1.0) + *lowB * (w - 1.0) * std::log(w);
    t = Its90TemperatureBelowTriplePoint(w - deltaW);
  }
  return faultIfNotFinite(t, kIts90Fault);
}

double ApplyReferenceCorrection(double raw, const ReferenceStandard& standard) {
  // Checked before the switch, so even option None never passes on NaN or infinity.
  if (!std::isfinite(raw)) return kReferenceFault;
  const auto& k = standard.coeffs;
  switch (standard.option) {
    case ReferenceOption::None:
      return raw;
    case ReferenceOption::CurveFit:
      // Uses the loaded coeffs, not the typed texts; with the defaults {0, 0, 1, 0} the result is
      // raw itself.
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
  // An enum value past the letter table gives an empty name instead of reading past its end.
  if (i >= kThermocoupleTypeCount) return {};
  return std::string("Type ") + kLetters[i] + " " + Caption(41);
}

}  // namespace vantrel
