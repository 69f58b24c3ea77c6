#pragma once
// The published reference data files, built into the program byte for byte
// (src/thermometry/reference_data/): "its90_prt.txt", "tc_inverse_coefficients.txt",
// "tc_forward_coefficients.txt", "tc_reference_points.txt" and "tolerance_classes.txt". Their
// headers name the sources and the format.
#include <array>
#include <string_view>
#include <vector>

#include "thermometry/thermocouple.h"

namespace vantrel {

// The text of one of the files, or an empty view for an unknown name.
std::string_view ReferenceDataText(std::string_view fileName);

// One published inverse thermocouple polynomial: t90 = d0 + d1·E + ... (E in mV, t90 in °C).
struct InversePolynomial {
  double emfMinMv = 0;  // published voltage range
  double emfMaxMv = 0;
  std::vector<double> d;
};

// The ranges of one type in ascending order of voltage, parsed from
// "tc_inverse_coefficients.txt".
const std::vector<InversePolynomial>& ThermocoupleInverseRanges(ThermocoupleType type);

// The ITS-90 inverse reference functions' constants from "its90_prt.txt":
// B0 ... B15 (13.8033 K to 273.16 K) and D0 ... D9 (0 °C to 961.78 °C).
struct Its90InverseConstants {
  std::array<double, 16> b{};
  std::array<double, 10> d{};
  bool complete = false;  // every B and D was found
};
const Its90InverseConstants& Its90Inverse();

// One published forward thermocouple polynomial: E = c0 + c1·t + ... (t in °C, E in mV), plus
// a0·exp(a1·(t - a2)²) where the range has that term (type K above 0 °C).
struct ForwardPolynomial {
  double tMinC = 0;  // published temperature range; a boundary belongs to the upper range
  double tMaxC = 0;
  std::vector<double> c;
  std::array<double, 3> a{};
  bool exponential = false;
};

// The ranges of one type in ascending order of temperature, parsed from
// "tc_forward_coefficients.txt".
const std::vector<ForwardPolynomial>& ThermocoupleForwardRanges(ThermocoupleType type);

// The ITS-90 forward reference functions' constants from "its90_prt.txt": A0 ... A12
// (13.8033 K to 273.16 K) and C0 ... C9 (0 °C to 961.78 °C).
struct Its90ForwardConstants {
  std::array<double, 13> a{};
  std::array<double, 10> c{};
  bool complete = false;  // every A and C was found
};
const Its90ForwardConstants& Its90Forward();

}  // namespace vantrel
