// The reference conversions against the published reference data: the NIST thermocouple table
// checkpoints and the ITS-90 defining fixed points, read from the data files themselves.
#include "datalogger/reference_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "devices/framework/date_time.h"
#include "thermometry/reference_data.h"

namespace vantrel {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading the published data (independently of the program's own parser).

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

ThermocoupleType typeOf(char letter) {
  const std::string letters = "BEJKNRST";
  return static_cast<ThermocoupleType>(letters.find(letter));
}

struct Checkpoint {
  char type;
  double t90;         // °C, as the table prints it
  double emf;         // mV, as the table prints it
  double inverseAt;   // the published inverse at the printed emf (derived line, 1e-5 °C)
  double tolerance;   // inverse error band + rounding of the emf
};

// Data lines "<TYPE> <t90> <emf>" and, in the commentary, the derived line of each checkpoint
// "#   <TYPE> <t90> <emf>  seebeck=... range1(...): t_inv=... tol=...; range2(...): t_inv=...".
// Where an emf lies on a boundary or in an overlap, the last listed range is the higher one.
std::vector<Checkpoint> thermocoupleCheckpoints() {
  std::vector<Checkpoint> points;
  std::map<std::string, Checkpoint*> byKey;
  const auto lines = linesOf(ReferenceDataText("tc_reference_points.txt"));
  for (const std::string& line : lines) {
    if (line == "SOURCES") break;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    Checkpoint p{};
    std::string key;
    in >> p.type >> p.t90 >> p.emf;
    points.push_back(p);
  }
  for (Checkpoint& p : points) {
    std::ostringstream key;
    key << "#   " << p.type << ' ';
    for (const std::string& line : lines) {
      if (line.rfind(key.str(), 0) != 0) continue;
      std::istringstream in(line.substr(4));
      char type;
      double t, emf;
      in >> type >> t >> emf;
      if (t != p.t90 || emf != p.emf) continue;
      const auto inv = line.rfind("t_inv=");
      const auto tol = line.rfind("tol=");
      p.inverseAt = std::stod(line.substr(inv + 6));
      p.tolerance = std::stod(line.substr(tol + 4));
    }
  }
  return points;
}

struct FixedPoint {
  std::string name;
  double t90;  // °C
  double wr;
};

std::vector<FixedPoint> its90FixedPoints() {
  std::vector<FixedPoint> points;
  for (const std::string& line : linesOf(ReferenceDataText("its90_prt.txt"))) {
    if (line.rfind("FIXEDPOINT ", 0) != 0) continue;
    std::istringstream in(line);
    std::string word, name;
    FixedPoint p;
    in >> word >> p.name;
    while (in >> word) {
      if (word == "T90_C") in >> p.t90;
      if (word == "WR") in >> p.wr;
    }
    points.push_back(p);
  }
  return points;
}

// The data's own advice: the inverse functions return the fixed-point temperatures within
// 0.112 mK, tested at 0.15 mK.
constexpr double kIts90Tolerance = 0.15e-3;

class UserDecimalSeparator {
 public:
  explicit UserDecimalSeparator(char separator) : saved_(userFormats().decimalSeparator) {
    userFormats().decimalSeparator = separator;
  }
  ~UserDecimalSeparator() { userFormats().decimalSeparator = saved_; }

 private:
  char saved_;
};

// ---------------------------------------------------------------------------------------------

TEST(ReferenceData, BuiltInTextsAreWhole) {
  // Each file runs from its header to the end of its SOURCES section.
  for (const char* name : {"its90_prt.txt", "tc_inverse_coefficients.txt", "tc_reference_points.txt"}) {
    const std::string_view text = ReferenceDataText(name);
    ASSERT_GT(text.size(), 5000u) << name;
    EXPECT_TRUE(text.starts_with("# ")) << name;
    EXPECT_NE(text.find("\nSOURCES\n"), std::string_view::npos) << name;
    EXPECT_TRUE(text.ends_with("\n")) << name;
    EXPECT_EQ(text.find('\0'), std::string_view::npos) << name;
  }
  EXPECT_TRUE(ReferenceDataText("nothing.txt").empty());
}

TEST(ReferenceData, EveryPublishedRangeAndConstantIsLoaded) {
  // Ranges per type as the inverse tables publish them: B 2, E 2, J 3, K 3, N 3, R 4, S 4, T 2.
  const std::map<char, std::size_t> rangeCount{{'B', 2}, {'E', 2}, {'J', 3}, {'K', 3},
                                               {'N', 3}, {'R', 4}, {'S', 4}, {'T', 2}};
  for (const auto& [letter, count] : rangeCount) {
    const auto& ranges = ThermocoupleInverseRanges(typeOf(letter));
    ASSERT_EQ(ranges.size(), count) << letter;
    for (const auto& r : ranges) EXPECT_GE(r.d.size(), 5u) << letter;
  }
  EXPECT_TRUE(Its90Inverse().complete);
}

TEST(ThermocoupleInverse, ReproducesEveryPublishedTableCheckpoint) {
  const auto points = thermocoupleCheckpoints();
  ASSERT_GE(points.size(), 70u);
  for (const Checkpoint& p : points) {
    SCOPED_TRACE(std::string(1, p.type) + " " + std::to_string(p.t90) + " degC");
    ASSERT_GT(p.tolerance, 0) << "no derived line";
    const double t = ThermocoupleInverse(typeOf(p.type), p.emf);
    // The table prints whole degrees: the conversion lands on the printed temperature...
    EXPECT_EQ(std::round(t), p.t90);
    EXPECT_NEAR(t, p.t90, p.tolerance);
    // ...and equals the published polynomial of the right range to its printed 1e-5 °C.
    EXPECT_NEAR(t, p.inverseAt, 0.6e-5);
  }
}

TEST(ThermocoupleInverse, ValuesBeyondThePublishedLimitsAreNotClamped) {
  // Below the lowest and above the highest published voltage the outermost polynomials carry on.
  EXPECT_LT(ThermocoupleInverse(ThermocoupleType::K, -5.95), -200.0);
  EXPECT_GT(ThermocoupleInverse(ThermocoupleType::K, 55.5), 1372.0);
  EXPECT_GT(ThermocoupleInverse(ThermocoupleType::T, 21.5), 400.0);
  // Type B has no inverse below 250 °C; the 250 ... 700 °C polynomial is used all the same.
  EXPECT_LT(ThermocoupleInverse(ThermocoupleType::B, 0.2), 250.0);
}

TEST(ThermocoupleTemperature, OutputUnitsScaleTheReadingToMillivolts) {
  const std::array<double, 4> none{0, 0, 0, 0};
  const double tenMillivolts = ThermocoupleTemperature(ThermocoupleType::K, EmfUnits::MilliVolts, 10.0, none);
  EXPECT_NEAR(tenMillivolts, 246.2, 0.05);
  EXPECT_NEAR(ThermocoupleForward(ThermocoupleType::K, tenMillivolts), 10.0, 1e-9);
  struct Case {
    EmfUnits units;
    double reading;
  };
  for (const Case& c : {Case{EmfUnits::MilliVolts, 10.0}, Case{EmfUnits::Volts, 0.01},
                        Case{EmfUnits::MicroVolts, 10000.0}}) {
    EXPECT_NEAR(ThermocoupleTemperature(ThermocoupleType::K, c.units, c.reading, none), tenMillivolts, 1e-9)
        << static_cast<int>(c.units);
  }
}

TEST(ThermocoupleTemperature, IsTheTemperatureWhereReferenceFunctionAndDeviationGiveTheEmf) {
  // The emf of the unit is E_ref(t) + (A·t + B·t² + C·t³) / 1000 mV; the conversion finds that t.
  const double t1 = ThermocoupleInverse(ThermocoupleType::K, 10.0);
  const std::array<double, 4> cases[] = {
      {1, 0, 0, 0}, {0, 0.01, 0, 0}, {0, 0, 1e-5, 0}, {-2, 0, 0, 0}, {0.1, -2.2e-4, 1.2e-7, 0},
  };
  for (const std::array<double, 4>& k : cases) {
    const double t = ThermocoupleTemperature(ThermocoupleType::K, EmfUnits::MilliVolts, 10.0, k);
    const double deviation = k[0] * t + k[1] * t * t + k[2] * t * t * t;
    EXPECT_NEAR(ThermocoupleForward(ThermocoupleType::K, t) + deviation / 1000.0, 10.0, 1e-9) << k[0] << ' ' << k[1];
  }
  // D takes no part.
  EXPECT_EQ(ThermocoupleTemperature(ThermocoupleType::K, EmfUnits::MilliVolts, 10.0, {0, 0, 0, 1e6}),
            ThermocoupleTemperature(ThermocoupleType::K, EmfUnits::MilliVolts, 10.0, {0, 0, 0, 0}));
  // A deviation of +1 µV/°C at ~246 °C is 0.246 mV, about 6 °C lower with type K.
  EXPECT_NEAR(t1 - ThermocoupleTemperature(ThermocoupleType::K, EmfUnits::MilliVolts, 10.0, {1, 0, 0, 0}), 6.0, 0.3);
}

TEST(ThermocoupleTemperature, AThermocoupleReproducesItsOwnEmfWellWithinAMillikelvin) {
  // Round trip of every type over its forward span: the emf of t with a deviation of tens of µV,
  // converted back. The published inverse polynomials alone are off by up to 0.06 °C, and a
  // deviation applied once at their temperature adds to it.
  const std::array<double, 4> none{0, 0, 0, 0}, deviation{0.1, -2.2e-4, 1.2e-7, 0};
  for (char letter : std::string("BEJKNRST")) {
    const ThermocoupleType type = typeOf(letter);
    const TemperatureSpan span = ThermocoupleForwardSpan(type);
    double worst = 0;
    for (int i = 1; i < 40; ++i) {
      const double t = span.low + (span.high - span.low) * i / 40;
      // Type B below 250 °C has no inverse polynomial and its emf hardly changes: left out.
      if (type == ThermocoupleType::B && t < 250) continue;
      for (const auto& k : {none, deviation}) {
        const double emf = ThermocoupleForward(type, t) + (k[0] * t + k[1] * t * t + k[2] * t * t * t) / 1000.0;
        worst = std::max(worst, std::fabs(ThermocoupleTemperature(type, EmfUnits::MilliVolts, emf, k) - t));
      }
    }
    EXPECT_LT(worst, 1e-6) << "type " << letter;
  }
}

// ---------------------------------------------------------------------------------------------
// ITS-90

Its90Fields zeroDeviations(std::string rwtp = "25.5") {
  Its90Fields f;
  f.rwtp = std::move(rwtp);
  return f;
}

TEST(Its90Temperature, ReproducesEveryDefiningFixedPoint) {
  const auto points = its90FixedPoints();
  ASSERT_EQ(points.size(), 12u);
  for (const FixedPoint& p : points) {
    EXPECT_NEAR(Its90Temperature(p.wr * 25.5, zeroDeviations()), p.t90, kIts90Tolerance) << p.name;
  }
}

TEST(Its90Temperature, WaterTriplePointTakesTheUpperBranch) {
  EXPECT_NEAR(Its90Temperature(25.5, zeroDeviations()), 0.01, kIts90Tolerance);
  // Just below W = 1 the lower function gives the same temperature (the two meet at the triple point).
  EXPECT_NEAR(Its90Temperature(25.5 * (1 - 1e-12), zeroDeviations()), 0.01, kIts90Tolerance);
}

// The measured W whose deviation-corrected Wr is `wr`: W = Wr + ΔW(W), solved by repetition
// (ΔW changes little with W for deviation coefficients of this size).
double measuredW(double wr, const std::function<double(double)>& deltaW) {
  double w = wr;
  for (int i = 0; i < 200; ++i) w = wr + deltaW(w);
  return w;
}

TEST(Its90Temperature, DeviationFunctionsMapTheMeasuredRatioOntoTheReferenceFunction) {
  std::map<std::string, FixedPoint> fixed;
  for (const FixedPoint& p : its90FixedPoints()) fixed[p.name] = p;
  struct Case {
    const char* point;
    Its90Fields fields;
    std::function<double(double)> deltaW;
  };
  Its90Fields above;
  above.aboveA = "-2.5e-4";
  above.aboveB = "1.5e-5";
  above.aboveC = "-3e-6";
  above.rwtp = "1";
  Its90Fields aboveWithD = above;
  aboveWithD.aboveD = "2e-5";
  aboveWithD.wAl = "2.2";
  Its90Fields below;
  below.belowA = "-1.2e-4";
  below.belowB = "3.5e-5";
  below.rwtp = "1";
  const Case cases[] = {
      {"Ga", above, [](double w) { const double x = w - 1; return -2.5e-4 * x + 1.5e-5 * x * x - 3e-6 * x * x * x; }},
      {"Sn", above, [](double w) { const double x = w - 1; return -2.5e-4 * x + 1.5e-5 * x * x - 3e-6 * x * x * x; }},
      // Zinc's W lies above "W Al" = 2.2: the d-term counts; tin's lies below it: it does not.
      {"Zn", aboveWithD, [](double w) {
         const double x = w - 1;
         return -2.5e-4 * x + 1.5e-5 * x * x - 3e-6 * x * x * x + 2e-5 * (w - 2.2) * (w - 2.2);
       }},
      {"Sn", aboveWithD, [](double w) { const double x = w - 1; return -2.5e-4 * x + 1.5e-5 * x * x - 3e-6 * x * x * x; }},
      {"Hg", below, [](double w) { return -1.2e-4 * (w - 1) + 3.5e-5 * (w - 1) * std::log(w); }},
      {"Ar", below, [](double w) { return -1.2e-4 * (w - 1) + 3.5e-5 * (w - 1) * std::log(w); }},
      {"O2", below, [](double w) { return -1.2e-4 * (w - 1) + 3.5e-5 * (w - 1) * std::log(w); }},
  };
  for (const Case& c : cases) {
    const FixedPoint& p = fixed.at(c.point);
    const double w = measuredW(p.wr, c.deltaW);
    ASSERT_NE(w, p.wr) << c.point;
    EXPECT_NEAR(Its90Temperature(w, c.fields), p.t90, kIts90Tolerance) << c.point;
  }
}

TEST(Its90Temperature, WAlBoundaryAddsTheDTermOnlyAboveIt) {
  Its90Fields f;
  f.rwtp = "1";
  f.aboveD = "0.01";
  f.wAl = "1.5";
  Its90Fields plain;
  plain.rwtp = "1";
  // At W = W_Al the d-term is d·0² = 0.
  EXPECT_EQ(Its90Temperature(1.5, f), Its90Temperature(1.5, plain));
  // At W = 1.6 it lowers Wr by 0.01·0.1² = 1e-4.
  EXPECT_NEAR(Its90Temperature(1.6, f), Its90Temperature(1.6 - 1e-4, plain), 1e-9);
  EXPECT_LT(Its90Temperature(1.6, f), Its90Temperature(1.6, plain));
}

TEST(Its90Temperature, FaultsGiveMinus2000) {
  using Field = std::string Its90Fields::*;
  const Field fields[] = {&Its90Fields::aboveA, &Its90Fields::aboveB, &Its90Fields::aboveC, &Its90Fields::aboveD,
                          &Its90Fields::belowA, &Its90Fields::belowB, &Its90Fields::wAl,    &Its90Fields::rwtp};
  for (const Field field : fields) {
    for (const char* text : {"abc", "", "1.2.3", "1e999"}) {
      Its90Fields f = zeroDeviations();
      f.*field = text;
      EXPECT_EQ(Its90Temperature(25.5, f), kIts90Fault) << text;
      EXPECT_EQ(Its90Temperature(20.0, f), kIts90Fault) << text;
    }
  }
  EXPECT_EQ(Its90Temperature(25.5, zeroDeviations("0")), kIts90Fault);  // Rwtp = 0
  EXPECT_EQ(Its90Temperature(0.0, zeroDeviations()), kIts90Fault);     // W = 0 below the triple point
  EXPECT_EQ(Its90Temperature(-3.0, zeroDeviations()), kIts90Fault);    // W < 0
  EXPECT_EQ(Its90Temperature(std::nan(""), zeroDeviations()), kIts90Fault);
  // A huge deviation that drives Wr below zero has no sixth root.
  Its90Fields f = zeroDeviations();
  f.belowA = "-1000";
  EXPECT_EQ(Its90Temperature(20.0, f), kIts90Fault);
}

TEST(Its90Temperature, FieldsAcceptAPointWhateverTheSeparator) {
  {
    UserDecimalSeparator dot('.');
    EXPECT_EQ(Its90Temperature(25.5, zeroDeviations("25,5")), kIts90Fault);
  }
  UserDecimalSeparator comma(',');
  EXPECT_NEAR(Its90Temperature(25.5, zeroDeviations("25,5")), 0.01, kIts90Tolerance);
  EXPECT_NEAR(Its90Temperature(25.5, zeroDeviations("25.5")), 0.01, kIts90Tolerance);
}

// ---------------------------------------------------------------------------------------------
// ApplyReferenceCorrection: the chosen option and its loaded coefficients.

ReferenceStandard withOption(ReferenceOption option, std::array<double, 4> coeffs = {0, 0, 1, 0}) {
  ReferenceStandard s;
  s.option = option;
  s.coeffs = coeffs;
  return s;
}

TEST(ApplyReferenceCorrection, NoneAndIdentityCurveFitReturnTheRawValueExactly) {
  for (double raw : {0.0, 23.456789012345, -196.1234, 1e-300, 961.78, 12345678.9}) {
    EXPECT_EQ(ApplyReferenceCorrection(raw, withOption(ReferenceOption::None)), raw);
    EXPECT_EQ(ApplyReferenceCorrection(raw, withOption(ReferenceOption::CurveFit)), raw);
  }
}

TEST(ApplyReferenceCorrection, CurveFitIsTheCubicOfTheLoadedCoefficients) {
  struct Case {
    std::array<double, 4> coeffs;
    double raw, expected;
  };
  const Case cases[] = {
      {{0.001, 0.02, 1.1, -0.5}, 2.0, 0.008 + 0.08 + 2.2 - 0.5},
      {{0, 0, 1.0002, 0.013}, 100.0, 100.033},
      {{1, 0, 0, 0}, -3.0, -27.0},
      {{0, 1, 0, 0}, -3.0, 9.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ApplyReferenceCorrection(c.raw, withOption(ReferenceOption::CurveFit, c.coeffs)), c.expected, 1e-12);
}

TEST(ApplyReferenceCorrection, UsesLoadedCoefficientsNotTheTypedTexts) {
  ReferenceStandard s = withOption(ReferenceOption::CurveFit);
  s.curveFitCoeffs = {"1", "1", "5", "7"};
  s.thermocoupleCoeffs = {"9", "9", "9"};
  EXPECT_EQ(ApplyReferenceCorrection(42.0, s), 42.0);
  s.option = ReferenceOption::Thermocouple;
  s.thermocoupleType = ThermocoupleType::K;
  s.outputUnits = EmfUnits::MilliVolts;
  s.coeffs = {0, 0, 0, 0};
  EXPECT_NEAR(ThermocoupleForward(ThermocoupleType::K, ApplyReferenceCorrection(10.0, s)), 10.0, 1e-9);
}

TEST(ApplyReferenceCorrection, ThermocoupleAndIts90FollowThePageChoices) {
  const auto points = thermocoupleCheckpoints();
  ReferenceStandard s = withOption(ReferenceOption::Thermocouple, {0, 0, 0, 0});
  s.outputUnits = EmfUnits::Volts;
  for (const Checkpoint& p : points) {
    s.thermocoupleType = typeOf(p.type);
    EXPECT_NEAR(ApplyReferenceCorrection(p.emf / 1000.0, s), p.t90, p.tolerance) << p.type << ' ' << p.t90;
  }
  ReferenceStandard its = withOption(ReferenceOption::Its90);
  its.its90 = zeroDeviations();
  for (const FixedPoint& p : its90FixedPoints())
    EXPECT_NEAR(ApplyReferenceCorrection(p.wr * 25.5, its), p.t90, kIts90Tolerance) << p.name;
}

TEST(ApplyReferenceCorrection, FaultCodes) {
  ReferenceStandard tc = withOption(ReferenceOption::Thermocouple, {0, 0, 0, 0});
  tc.thermocoupleType = ThermocoupleType::R;
  ReferenceStandard its = withOption(ReferenceOption::Its90);
  its.its90 = zeroDeviations();
  struct Case {
    const char* what;
    ReferenceStandard standard;
    double raw, expected;
  };
  const Case cases[] = {
      {"curve-fit overflow", withOption(ReferenceOption::CurveFit, {1, 0, 0, 0}), 1e200, kReferenceFault},
      {"thermocouple overflow", tc, 1e200, kReferenceFault},
      {"not a number", withOption(ReferenceOption::None), std::nan(""), kReferenceFault},
      {"infinite", withOption(ReferenceOption::CurveFit), HUGE_VAL, kReferenceFault},
      {"ITS-90 zero resistance", its, 0.0, kIts90Fault},
      {"ITS-90 infinite", its, HUGE_VAL, kReferenceFault},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyReferenceCorrection(c.raw, c.standard), c.expected) << c.what;
}

TEST(ApplyReferenceCorrection, ReadingTextsConvertWithTheUserSeparator) {
  UserDecimalSeparator comma(',');
  ReferenceStandard its = withOption(ReferenceOption::Its90);
  its.its90 = zeroDeviations();
  EXPECT_NEAR(ApplyReferenceCorrection(std::string_view("25,5"), its), 0.01, kIts90Tolerance);
  EXPECT_NEAR(ApplyReferenceCorrection(std::string_view("25.5"), its), 0.01, kIts90Tolerance);
  for (const char* text : {"", "abc", "-1000x", "1e999"}) {
    EXPECT_EQ(ApplyReferenceCorrection(std::string_view(text), its), kReferenceFault) << text;
    EXPECT_EQ(ApplyReferenceCorrection(std::string_view(text), withOption(ReferenceOption::None)), kReferenceFault);
  }
  EXPECT_EQ(ApplyReferenceCorrection(std::string_view(" 12,5 "), withOption(ReferenceOption::None)), 12.5);
}

TEST(ReferenceCorrection, OnlyIts90SetsTheUnitsToCelsius) {
  const std::pair<ReferenceOption, bool> cases[] = {{ReferenceOption::None, false},
                                                     {ReferenceOption::Thermocouple, false},
                                                     {ReferenceOption::Its90, true},
                                                     {ReferenceOption::CurveFit, false}};
  for (const auto& [option, celsius] : cases)
    EXPECT_EQ(ReferenceCorrectionSetsCelsius(withOption(option)), celsius) << static_cast<int>(option);
  EXPECT_STREQ(kIts90Units, "Cel");
}

TEST(ReferenceCorrection, TypeListNamesEndWithTheThermocoupleCaption) {
  EXPECT_EQ(ThermocoupleTypeName(ThermocoupleType::B), "Type B Thermocouple");
  EXPECT_EQ(ThermocoupleTypeName(ThermocoupleType::T), "Type T Thermocouple");
}

}  // namespace
}  // namespace vantrel
