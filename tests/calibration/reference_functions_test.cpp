// The forward reference functions against the published values: ITS-90's Wr at its defining
// fixed points, the thermocouple tables' checkpoints, and the IEC 60751 curve.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration_fixtures.h"
#include "thermometry/reference_data.h"
#include "thermometry/reference_functions.h"

namespace vantrel {
namespace {

using calibration_test::dataLines;
using calibration_test::halfLastDigit;
using calibration_test::iec60751;

// Each FIXEDPOINT line of its90_prt.txt is read as a name followed by keyword/value pairs, and
// only T90_C and WR are taken from it; a line that lacks either leaves NaN, and EXPECT_NEAR
// against NaN fails, so a damaged line cannot pass unnoticed.
TEST(ReferenceFunctions, Its90WrAtEveryFixedPointIsThePublishedWr) {
  int checked = 0;
  for (const auto& w : dataLines(std::string(ReferenceDataText("its90_prt.txt")))) {
    if (w[0] != "FIXEDPOINT") continue;
    double t90 = NAN, wr = NAN;
    // The pairs start at index 2 because w[1] is the point's name, which is also streamed into the
    // failure message; the i + 1 < w.size() bound keeps a trailing keyword without a value from
    // being read past the end.
    for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
      if (w[i] == "T90_C") t90 = std::stod(w[i + 1]);
      if (w[i] == "WR") wr = std::stod(w[i + 1]);
    }
    // The published Wr carry 8 decimals; the file's own check finds the functions within 1e-8.
    EXPECT_NEAR(Its90ReferenceW(t90), wr, 2e-8) << w[1];
    ++checked;
  }
  // An exact count of 12 also catches a data file that lost or gained a fixed-point line, which
  // the per-line checks alone would not.
  EXPECT_EQ(checked, 12);
}

TEST(ReferenceFunctions, Its90WrIsUndefinedOutsideTheScale) {
  EXPECT_TRUE(std::isnan(Its90ReferenceW(-260)));
  EXPECT_TRUE(std::isnan(Its90ReferenceW(962)));
  EXPECT_TRUE(std::isnan(Its90ReferenceW(NAN)));
}

TEST(ReferenceFunctions, ThermocoupleForwardMatchesEveryTableCheckpoint) {
  constexpr std::string_view kLetters = "BEJKNRST";
  int checked = 0;
  for (const auto& w : dataLines(std::string(ReferenceDataText("tc_reference_points.txt")))) {
    // Headers and notes are skipped: only three-field lines whose first field is one letter from
    // kLetters count, and that letter's position in kLetters is cast to ThermocoupleType, so the
    // cast assumes the enum lists B, E, J, K, N, R, S, T in that order.
    if (w.size() != 3 || w[0].size() != 1 || kLetters.find(w[0][0]) == std::string_view::npos) continue;
    const auto type = static_cast<ThermocoupleType>(kLetters.find(w[0][0]));
    const double t = std::stod(w[1]);
    // The tables print the emf rounded to 0.001 mV.
    EXPECT_NEAR(ThermocoupleForward(type, t), std::stod(w[2]), halfLastDigit(w[2]) + 1e-12)
        << w[0] << " at " << w[1] << " °C";
    ++checked;
  }
  // A lower bound rather than an exact count lets checkpoints be added to the data file without
  // editing the test.
  EXPECT_GE(checked, 60);
}

TEST(ReferenceFunctions, ThermocoupleForwardIsUndefinedOutsideItsRanges) {
  EXPECT_TRUE(std::isnan(ThermocoupleForward(ThermocoupleType::T, 401)));
  EXPECT_TRUE(std::isnan(ThermocoupleForward(ThermocoupleType::K, -271)));
  EXPECT_TRUE(std::isnan(ThermocoupleForward(ThermocoupleType::B, -1)));
  // The span reports K's range as -270 to 1372 °C, which is why -271 above yields NaN.
  const TemperatureSpan k = ThermocoupleForwardSpan(ThermocoupleType::K);
  EXPECT_EQ(k.low, -270);
  EXPECT_EQ(k.high, 1372);
}

TEST(ReferenceFunctions, CallendarVanDusenCTermActsBelowZeroOnly) {
  const CvdCoefficients k = iec60751();
  ASSERT_GT(k.r0, 0);
  ASSERT_NE(k.c, 0);
  CvdCoefficients noC = k;
  noC.c = 0;
  EXPECT_EQ(CvdResistance(k, 0), k.r0);
  // With C zeroed the resistances are identical at and above 0 °C, so the C term contributes
  // nothing there; below 0 °C the curve with C is lower.
  for (double t : {0.0, 0.5, 100.0, 850.0}) EXPECT_EQ(CvdResistance(k, t), CvdResistance(noC, t)) << t;
  for (double t : {-0.5, -100.0, -200.0}) EXPECT_LT(CvdResistance(k, t), CvdResistance(noC, t)) << t;
  // Resistances rise with temperature all along the standard's range.
  for (double t = -200; t < 850; t += 1) EXPECT_LT(CvdResistance(k, t), CvdResistance(k, t + 1)) << t;
}

// Steps of 12.5 °C are exact in binary and 84 of them take -200 to exactly 850, so both ends of
// the range are inverted.
TEST(ReferenceFunctions, CallendarVanDusenTemperatureInvertsTheCurve) {
  const CvdCoefficients k = iec60751();
  for (double t = -200; t <= 850; t += 12.5) {
    const auto back = CvdTemperature(k, CvdResistance(k, t));
    ASSERT_TRUE(back) << t;
    EXPECT_NEAR(*back, t, 1e-9) << t;
  }
  EXPECT_FALSE(CvdTemperature(k, NAN));
  // Zero is put in the first field of the braced initializer (r0 in CvdCoefficients' field order);
  // with no scale to invert, no temperature comes back.
  EXPECT_FALSE(CvdTemperature({0, k.a, k.b, k.c}, 100));
}

}  // namespace
}  // namespace vantrel
