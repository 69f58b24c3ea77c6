#pragma once
// Conversion and correction of the reference thermometer's raw reading: a regression polynomial
// for a standard thermometer, the ITS-90 inverse thermocouple polynomials (with the
// thermocouple's own calibration deviation) or the ITS-90 SPRT reference functions (with the
// thermometer's deviation coefficients). The published coefficients are built into the program
// from the reference data files; nothing here is typed by hand.
//
// The result replaces the value of the reference row. A correction never throws: any fault gives
// kReferenceFault (-5000), a fault inside the ITS-90 conversion gives kIts90Fault (-2000).
#include <array>
#include <string>
#include <string_view>

#include "thermometry/thermocouple.h"

namespace vantrel {

inline constexpr double kReferenceFault = -5000.0;
inline constexpr double kIts90Fault = -2000.0;

// The units text the reference row shows while the ITS-90 conversion is chosen.
inline constexpr const char* kIts90Units = "Cel";

enum class ReferenceOption { None, Thermocouple, Its90, CurveFit };

// Order of the "Output Units" list (captions 44, 45, 46); the coefficient file stores the index.
enum class EmfUnits { MilliVolts, Volts, MicroVolts };

// The ITS-90 fields of the page, as typed. They are read at every conversion.
struct Its90Fields {
  std::string aboveA = "0", aboveB = "0", aboveC = "0", aboveD = "0";  // above the water TP
  std::string belowA = "0", belowB = "0";                              // below the water TP
  std::string wAl = "0";
  std::string rwtp = "0";
  bool operator==(const Its90Fields&) const = default;
};

// The "Reference Standard" page and the coefficients loaded from "ReferenceCoeffs.txt".
struct ReferenceStandard {
  std::string serialNumber;
  ReferenceOption option = ReferenceOption::None;
  ThermocoupleType thermocoupleType = ThermocoupleType::B;
  EmfUnits outputUnits = EmfUnits::Volts;
  std::array<std::string, 3> thermocoupleCoeffs{"0", "0", "0"};  // A, B, C as typed
  std::array<std::string, 4> curveFitCoeffs{"0", "0", "1", "0"};  // A, B, C, D as typed
  Its90Fields its90;
  // A, B, C, D loaded from lines 1 ... 4 of the coefficient file. The curve-fit and thermocouple
  // conversions use these, so edited coefficients act only once they have been saved.
  std::array<double, 4> coeffs{0, 0, 1, 0};
  // The texts of lines 1 ... 4 as read: the coefficient texts every channel record carries.
  std::array<std::string, 4> recordCoeffTexts{"0", "0", "1", "0"};
  bool operator==(const ReferenceStandard&) const = default;
};

// Raw reference reading -> corrected temperature (or the raw value with option None).
double ApplyReferenceCorrection(double raw, const ReferenceStandard& standard);
// Same for the reading as the channel grid shows it (user's decimal separator or "."); a text
// that is not a number gives kReferenceFault.
double ApplyReferenceCorrection(std::string_view rawText, const ReferenceStandard& standard);

// True when the reference row's units cell must read kIts90Units (the ITS-90 option).
bool ReferenceCorrectionSetsCelsius(const ReferenceStandard& standard);

// ---------------------------------------------------------------------------------------------
// The conversions on their own (the reference functions themselves are in src/thermometry/).

// Thermocouple conversion with the calibration deviation A·t + B·t² + C·t³ (microvolts) by
// ThermocoupleTemperatureWithDeviation; `reading` is in `units`, a fault gives kReferenceFault.
double ThermocoupleTemperature(ThermocoupleType type, EmfUnits units, double reading,
                               const std::array<double, 4>& coeffs);

// ITS-90 temperature (°C) of an SPRT resistance with the thermometer's deviation coefficients,
// or kIts90Fault when a field is not a number or the arithmetic fails.
double Its90Temperature(double resistance, const Its90Fields& fields);

// Display names of the "Type" list ("Type B Thermocouple" ...), with caption 41 as the last word.
std::string ThermocoupleTypeName(ThermocoupleType type);

}  // namespace vantrel
