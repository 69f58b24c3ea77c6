// The coefficient fits against published curves: coefficients made up for the test are turned
// into readings through the published reference functions and must come back from the fit; the
// IEC 60751 curve must come back from its own table; and the coefficients written to
// "ReferenceCoeffs.txt" must make the datalogger's own correction give back the reference
// temperatures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "calibration/coefficient_fit.h"
#include "calibration_fixtures.h"
#include "datalogger/reference_coeffs_file.h"
#include "support/temp_folder.h"
#include "thermometry/reference_functions.h"

namespace vantrel {
namespace {

using calibration_test::dataLines;
using calibration_test::halfLastDigit;
using calibration_test::pairsOf;
using calibration_test::referenceDataText;

constexpr std::int32_t kPt100 = 10, kTypeK = 5, kTypeS = 8;

double named(const FitResult& fit, const std::string& name, int occurrence = 0) {
  for (const NamedValue& v : fit.coefficients)
    if (v.name == name && occurrence-- == 0) return v.value;
  ADD_FAILURE() << "no coefficient " << name;
  return NAN;
}

// Every point through "ReferenceCoeffs.txt" and the datalogger's correction: the reference
// temperature within that point's residual.
void expectRoundTrip(const FitPairs& pairs, const FitResult& fit) {
  testing_support::TempFolder folder("calibration");
  const std::string path = folder.file("ReferenceCoeffs.txt");
  ASSERT_EQ(WriteFitReferenceCoeffs(path, fit, pairs), "");
  const ReferenceCoeffsLoad load = LoadReferenceCoeffs(path);
  ASSERT_FALSE(load.damaged);
  ASSERT_TRUE(load.messages.empty()) << load.messages.front();
  EXPECT_EQ(load.standard.serialNumber, pairs.details.unitSerial);
  ASSERT_EQ(fit.residuals.size(), pairs.usedCount());
  for (const PointResidual& r : fit.residuals) {
    const FitPoint& p = pairs.points[r.point];
    const double corrected = ApplyReferenceCorrection(p.unit, load.standard);
    EXPECT_NEAR(corrected, p.reference, std::fabs(r.residual) + 1e-9) << "point " << r.record + 1;
  }
}

// ---------------------------------------------------------------------------------------------

TEST(PolyFit, RecoversACubicAndLeavesUnusedCoefficientsZero) {
  // t = A·x³ + B·x² + C·x + D, made-up coefficients of a thermometer reading a little high.
  const double A = 2.0e-7, B = -3.0e-5, C = 0.9985, D = 0.042;
  std::vector<std::pair<double, double>> points;
  for (double x : {-40.0, -10.0, 0.0, 25.0, 60.0, 100.0, 150.0})
    points.emplace_back(A * x * x * x + B * x * x + C * x + D, x);
  const FitPairs pairs = pairsOf(points);
  FitOptions o;
  o.model = FitModel::Poly;
  o.degree = 3;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_NEAR(named(fit, "A"), A, 1e-15);
  EXPECT_NEAR(named(fit, "B"), B, 1e-13);
  EXPECT_NEAR(named(fit, "C"), C, 1e-11);
  EXPECT_NEAR(named(fit, "D"), D, 1e-10);
  EXPECT_EQ(fit.degreesOfFreedom, 3);
  EXPECT_LT(fit.standardDeviation, 1e-9);

  o.degree = 1;
  const FitResult line = FitCoefficients(pairsOf({{0.05, 0}, {100.2, 100}, {50.125, 50}}), o);
  ASSERT_TRUE(line.ok) << line.message;
  EXPECT_EQ(named(line, "A"), 0);
  EXPECT_EQ(named(line, "B"), 0);
  EXPECT_NEAR(named(line, "C"), 1.0015, 1e-12);
  EXPECT_NEAR(named(line, "D"), 0.05, 1e-12);
  EXPECT_EQ(line.degreesOfFreedom, 1);
  EXPECT_LT(line.standardDeviation, 1e-12);
}

TEST(PolyFit, ResidualsAreFittedMinusReferenceAndRoundTripThroughTheDatalogger) {
  // Readings of 0, 50 and 100 with reference temperatures 0.1, 50.0 and 100.3: no line passes
  // through all three.
  const FitPairs pairs = pairsOf({{0.1, 0}, {50.0, 50}, {100.3, 100}}, 100, "PT-7");
  FitOptions o;
  o.model = FitModel::Poly;
  o.degree = 1;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  // Least squares through x = 0, 50, 100: slope (100.3 - 0.1)/100 = 1.002, intercept the mean
  // 50.1333... minus 50·1.002 = 0.0333...; residuals (fitted - reference) +1/15, -2/15, +1/15.
  EXPECT_NEAR(named(fit, "C"), 1.002, 1e-12);
  EXPECT_NEAR(named(fit, "D"), 0.1 / 3, 1e-12);
  ASSERT_EQ(fit.residuals.size(), 3u);
  EXPECT_NEAR(fit.residuals[0].residual, -1.0 / 15, 1e-12);
  EXPECT_NEAR(fit.residuals[1].residual, 2.0 / 15, 1e-12);
  EXPECT_NEAR(fit.residuals[2].residual, -1.0 / 15, 1e-12);
  // s = sqrt((1 + 4 + 1)/225 / 1)
  EXPECT_NEAR(fit.standardDeviation, std::sqrt(6.0 / 225), 1e-12);
  expectRoundTrip(pairs, fit);
}

// ---------------------------------------------------------------------------------------------
// ITS-90: W of a thermometer with known deviation coefficients, W - ΔW(W) = Wr(t).

struct Deviation {
  double a = 0, b = 0, c = 0, d = 0;  // above the triple point
  double lowA = 0, lowB = 0;          // below
};

double deltaAbove(const Deviation& k, double w, double wAl) {
  const double x = w - 1;
  double dw = k.a * x + k.b * x * x + k.c * x * x * x;
  if (w >= wAl) dw += k.d * (w - wAl) * (w - wAl);
  return dw;
}

// The thermometer's own W at the aluminium point.
double wAlOf(const Deviation& k) {
  const double wrAl = Its90ReferenceW(660.323);
  double w = wrAl;
  for (int i = 0; i < 200; ++i) w = wrAl + deltaAbove({k.a, k.b, k.c, 0}, w, 1e9);
  return w;
}

double thermometerW(const Deviation& k, double t) {
  const double wr = Its90ReferenceW(t);
  const double wAl = wAlOf(k);
  double w = wr;
  for (int i = 0; i < 200; ++i)
    w = wr >= 1 ? wr + deltaAbove(k, w, wAl) : wr + k.lowA * (w - 1) + k.lowB * (w - 1) * std::log(w);
  return w;
}

constexpr double kRwtp = 25.54321;

FitPairs sprtPairs(const Deviation& k, const std::vector<double>& temperatures) {
  std::vector<std::pair<double, double>> points;
  for (double t : temperatures) points.emplace_back(t, kRwtp * thermometerW(k, t));
  return pairsOf(points, kPt100, "SPRT-1");
}

TEST(Its90Fit, RecoversDeviationCoefficientsOfEachSubrange) {
  struct Case {
    const char* subrange;
    Deviation k;
    std::vector<double> t;
  };
  const Case cases[] = {
      {"11", {-2.1e-4}, {0.01, 29.7646}},
      {"10", {-2.1e-4}, {0.01, 29.7646, 156.5985}},
      {"9", {-2.1e-4, 3.3e-5}, {0.01, 29.7646, 156.5985, 231.928}},
      {"8", {-2.1e-4, 3.3e-5}, {0.01, 156.5985, 231.928, 419.527}},
      {"7", {-2.1e-4, 3.3e-5, -1.2e-5}, {0.01, 156.5985, 231.928, 419.527, 660.323}},
      {"6", {-2.1e-4, 3.3e-5, -1.2e-5, 4.0e-4}, {0.01, 156.5985, 231.928, 419.527, 660.323, 800, 961.78}},
      {"4", {0, 0, 0, 0, -1.7e-4, 2.4e-5}, {-189.3442, -100, -38.8344, 0.01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subrange);
    const FitPairs pairs = sprtPairs(c.k, c.t);
    FitOptions o;
    o.model = FitModel::Its90;
    const FitResult fit = FitCoefficients(pairs, o);
    ASSERT_TRUE(fit.ok) << fit.message;
    // The subrange follows from the points' span.
    EXPECT_EQ(fit.subrange, c.subrange);
    // R(TPW) from the point at 0.01 °C.
    EXPECT_NEAR(named(fit, "Rwtp"), kRwtp, kRwtp * 1e-12);
    EXPECT_NEAR(named(fit, "a"), c.k.a, 1e-11);
    EXPECT_NEAR(named(fit, "b"), c.k.b, 1e-11);
    EXPECT_NEAR(named(fit, "c"), c.k.c, 1e-11);
    EXPECT_NEAR(named(fit, "d"), c.k.d, 1e-10);
    EXPECT_NEAR(named(fit, "a", 1), c.k.lowA, 1e-11);
    EXPECT_NEAR(named(fit, "b", 1), c.k.lowB, 1e-11);
    if (c.k.d != 0) {
      EXPECT_NEAR(named(fit, "W_Al"), wAlOf(c.k), 1e-12);
    }
    // The datalogger's inverse functions differ from the forward ones by 0.134 mK at most.
    for (const PointResidual& r : fit.residuals) EXPECT_LT(std::fabs(r.residual), 0.00015) << r.record;
    expectRoundTrip(pairs, fit);
  }
}

TEST(Its90Fit, PointsOnBothSidesOfTheTriplePointFitBothFunctionsAndRoundTrip) {
  const Deviation k{-2.1e-4, 3.3e-5, 0, 0, -1.7e-4, 2.4e-5};
  const FitPairs pairs = sprtPairs(k, {-189.3442, -38.8344, 0.01, 29.7646, 156.5985, 231.928});
  FitOptions o;
  o.model = FitModel::Its90;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_EQ(fit.subrange, "9+4");
  EXPECT_NEAR(named(fit, "a"), k.a, 1e-11);
  EXPECT_NEAR(named(fit, "b"), k.b, 1e-11);
  EXPECT_NEAR(named(fit, "a", 1), k.lowA, 1e-11);
  EXPECT_NEAR(named(fit, "b", 1), k.lowB, 1e-11);
  // R(TPW) from the point, a, b above and a, b below: 5 of 6 points.
  EXPECT_EQ(fit.degreesOfFreedom, 1);
  expectRoundTrip(pairs, fit);
}

TEST(Its90Fit, TakesRwtpGivenAndASubrangeAsked) {
  const Deviation k{-2.1e-4, 3.3e-5};
  const FitPairs pairs = sprtPairs(k, {29.7646, 100, 156.5985, 231.928});
  FitOptions o;
  o.model = FitModel::Its90;
  EXPECT_FALSE(FitCoefficients(pairs, o).ok) << "no point at the triple point and no --rwtp";
  o.rwtp = kRwtp;
  o.subrange = "8";
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_EQ(fit.subrange, "8");
  EXPECT_EQ(named(fit, "Rwtp"), kRwtp);
  EXPECT_NEAR(named(fit, "a"), k.a, 1e-11);
  EXPECT_NEAR(named(fit, "b"), k.b, 1e-11);
  EXPECT_EQ(fit.degreesOfFreedom, 2);
}

TEST(Its90Fit, RwtpFromAPointNearTheTriplePointIsBroughtToIt) {
  // A point at 0.025 °C reads R(0.025); R(TPW) is R(0.025) / Wr(0.025) of a thermometer whose
  // deviation is nil there.
  const FitPairs pairs = sprtPairs({}, {0.025, 29.7646, 156.5985});
  FitOptions o;
  o.model = FitModel::Its90;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_NEAR(named(fit, "Rwtp"), kRwtp, 1e-9);
}

TEST(Its90Fit, AnIndustrialThermometerIsFittedNotRefused) {
  // A thermometer of the IEC 60751 curve is 15 °C from the SPRT reference function at 660 °C;
  // its W still reads as a platinum thermometer's.
  const CvdCoefficients iec = calibration_test::iec60751();
  std::vector<std::pair<double, double>> points;
  for (double t : {0.01, 100.0, 231.928, 419.527, 660.323}) points.emplace_back(t, CvdResistance(iec, t));
  FitOptions o;
  o.model = FitModel::Its90;
  const FitResult fit = FitCoefficients(pairsOf(points, kPt100), o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_EQ(fit.subrange, "7");
  EXPECT_EQ(fit.degreesOfFreedom, 1);
  for (const PointResidual& r : fit.residuals) EXPECT_LT(std::fabs(r.residual), 0.5) << r.reference;
}

// ---------------------------------------------------------------------------------------------

TEST(CvdFit, RecoversTheIec60751CurveFromItsTableRoundedToHundredthsOfAnOhm) {
  CvdCoefficients iec;
  std::map<std::string, std::string> printed;
  double tMin = 0, tMax = 0;
  for (const auto& w : dataLines(referenceDataText("iec60751_pt100.txt"))) {
    printed[w[0]] = w[1];
    if (w[0] == "R0") iec.r0 = std::stod(w[1]);
    if (w[0] == "A") iec.a = std::stod(w[1]);
    if (w[0] == "B") iec.b = std::stod(w[1]);
    if (w[0] == "C") iec.c = std::stod(w[1]);
    if (w[0] == "T_MIN") tMin = std::stod(w[1]);
    if (w[0] == "T_MAX") tMax = std::stod(w[1]);
  }
  ASSERT_EQ(printed.size(), 6u);
  // The standard's table: a resistance every degree from -200 °C to 850 °C, printed to 0.01 Ω.
  std::vector<std::pair<double, double>> points;
  for (double t = tMin; t <= tMax; t += 1) points.emplace_back(t, std::round(CvdResistance(iec, t) * 100) / 100);
  const FitPairs pairs = pairsOf(points, kPt100);
  FitOptions o;
  o.model = FitModel::Cvd;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_NEAR(named(fit, "R0"), iec.r0, halfLastDigit(printed["R0"]));
  EXPECT_NEAR(named(fit, "A"), iec.a, halfLastDigit(printed["A"]));
  EXPECT_NEAR(named(fit, "B"), iec.b, halfLastDigit(printed["B"]));
  // C acts below 0 °C alone, where it moves R by 1 Ω at most: the table's rounding leaves it
  // known to about 0.1 %, as the fit's own covariance says. It must come back within three of
  // its standard uncertainties, and these must be below 0.5 % of C.
  const double uC = std::sqrt(fit.covariance[15]) / named(fit, "R0");
  EXPECT_NEAR(named(fit, "C"), iec.c, 3 * uC);
  EXPECT_LT(uC, 0.005 * std::fabs(iec.c));
  // Rounding to 0.01 Ω is at most 0.005 Ω: 0.017 °C where the curve is flattest (850 °C).
  EXPECT_EQ(fit.degreesOfFreedom, static_cast<int>(points.size()) - 4);
  for (const PointResidual& r : fit.residuals) EXPECT_LT(std::fabs(r.residual), 0.02) << r.reference;
}

TEST(CvdFit, AboveZeroOnlyFitsNoC) {
  CvdCoefficients k = calibration_test::iec60751();
  k.r0 = 100.02;
  k.c = 0;
  std::vector<std::pair<double, double>> points;
  for (double t : {0.0, 100.0, 200.0, 420.0}) points.emplace_back(t, CvdResistance(k, t));
  FitOptions o;
  o.model = FitModel::Cvd;
  const FitResult fit = FitCoefficients(pairsOf(points, kPt100), o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_NEAR(named(fit, "R0"), 100.02, 1e-10);
  EXPECT_NEAR(named(fit, "A"), k.a, 1e-14);
  EXPECT_NEAR(named(fit, "B"), k.b, 1e-16);
  EXPECT_EQ(named(fit, "C"), 0);
  EXPECT_EQ(fit.degreesOfFreedom, 1);
  EXPECT_FALSE(fit.referenceStandard) << "cvd has no column in ReferenceCoeffs.txt";
  testing_support::TempFolder folder("calibration");
  EXPECT_NE(WriteFitReferenceCoeffs(folder.file("ReferenceCoeffs.txt"), fit, pairsOf(points)), "");
  EXPECT_FALSE(std::filesystem::exists(folder.file("ReferenceCoeffs.txt")));
}

// ---------------------------------------------------------------------------------------------

TEST(ThermocoupleFit, RecoversTheEmfDeviationAndRoundTripsThroughTheDatalogger) {
  struct Case {
    ThermocoupleType type;
    std::int32_t deviceType;
    std::vector<double> t;
  };
  // Type K's upper range carries the exponential term; type S is a noble-metal couple.
  const Case cases[] = {
      {ThermocoupleType::K, kTypeK, {100, 200, 300, 400, 500, 600, 700}},
      {ThermocoupleType::S, kTypeS, {100, 232, 420, 660, 800, 962, 1064}},
  };
  // µV, made up for the test: 8 µV at 100 °C, 1 °C of a type S couple.
  const double A = 0.1, B = -2.2e-4, C = 1.2e-7;
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> points;
    for (double t : c.t) points.emplace_back(t, ThermocoupleForward(c.type, t) + (A * t + B * t * t + C * t * t * t) / 1000);
    const FitPairs pairs = pairsOf(points, c.deviceType, "TC-3");
    FitOptions o;
    o.model = FitModel::Thermocouple;
    o.thermocoupleType = c.type;
    const FitResult fit = FitCoefficients(pairs, o);
    ASSERT_TRUE(fit.ok) << fit.message;
    EXPECT_NEAR(named(fit, "A"), A, 1e-9);
    EXPECT_NEAR(named(fit, "B"), B, 1e-11);
    EXPECT_NEAR(named(fit, "C"), C, 1e-14);
    // The conversion inverts the forward function with the deviation: the unit reproduces its own
    // points far within 1 mK (the published inverse polynomials alone are off by up to 0.06 °C).
    for (const PointResidual& r : fit.residuals) EXPECT_LT(std::fabs(r.residual), 1e-6) << r.reference;
    expectRoundTrip(pairs, fit);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(FitRefusals, EachNamesItsReason) {
  const std::vector<double> sprtT{0.01, 29.7646, 156.5985, 231.928};
  const Deviation k{-2.1e-4, 3.3e-5};
  auto sprt = [&](std::int32_t deviceType) {
    FitPairs p = sprtPairs(k, sprtT);
    p.details.deviceType = deviceType;
    p.details.deviceTypeName = deviceType == kTypeK ? "Type K" : "";
    return p;
  };
  const CvdCoefficients iec = calibration_test::iec60751();
  std::vector<std::pair<double, double>> temperatures{{0.01, 0.02}, {100, 100.1}, {200, 200.3}, {300, 300.2}};
  std::vector<std::pair<double, double>> kEmf;
  for (double t : {100.0, 300.0, 500.0, 700.0}) kEmf.emplace_back(t, ThermocoupleForward(ThermocoupleType::K, t));
  std::vector<std::pair<double, double>> kVolts;
  for (const auto& [t, e] : kEmf) kVolts.emplace_back(t, e / 1000);
  auto options = [](FitModel m) {
    FitOptions o;
    o.model = m;
    return o;
  };
  auto withDegree = [](FitOptions o, int d) {
    o.degree = d;
    return o;
  };
  auto withType = [](FitOptions o, ThermocoupleType t) {
    o.thermocoupleType = t;
    return o;
  };
  auto withSubrange = [](FitOptions o, std::string s) {
    o.subrange = s;
    return o;
  };
  struct Case {
    const char* name;
    FitPairs pairs;
    FitOptions options;
    const char* reason;  // a phrase of the message
  };
  const Case cases[] = {
      {"fewer points than a cubic's coefficients", pairsOf({{0, 0}, {50, 50}, {100, 100}}),
       withDegree(options(FitModel::Poly), 3), "3 usable test points for 4 coefficients"},
      {"one reading twice", pairsOf({{10, 5}, {20, 5}}), withDegree(options(FitModel::Poly), 1), "singular"},
      {"no point at all", pairsOf({}), options(FitModel::Poly), "0 usable test points"},
      {"its90 on a thermocouple", sprt(kTypeK), options(FitModel::Its90), "\"Type K\""},
      {"its90 on temperatures", pairsOf(temperatures), options(FitModel::Its90), "not the resistance"},
      {"its90 without R(TPW)", pairsOf({{29.7646, 28.6}, {156.5985, 41.1}}, kPt100), options(FitModel::Its90),
       "--rwtp"},
      {"its90 point beyond the asked subrange", sprt(kPt100), withSubrange(options(FitModel::Its90), "11"),
       "outside ITS-90 subrange 11"},
      {"its90 too few points for the subrange", sprtPairs(k, {0.01, 29.7646}), withSubrange(options(FitModel::Its90), "9"),
       "1 usable test point for 2 coefficients"},
      {"cvd on temperatures", pairsOf(temperatures, kPt100), options(FitModel::Cvd), "platinum"},
      {"cvd on a thermocouple", pairsOf(kEmf, kTypeK), options(FitModel::Cvd), "not a platinum"},
      {"cvd with too few points below 0", pairsOf({{-50, CvdResistance(iec, -50)}, {0, iec.r0}, {100, CvdResistance(iec, 100)}}, kPt100),
       options(FitModel::Cvd), "3 usable test points for 4 coefficients"},
      {"thermocouple without its type", pairsOf(kEmf), options(FitModel::Thermocouple), "--type"},
      {"thermocouple read in volts", pairsOf(kVolts), withType(options(FitModel::Thermocouple), ThermocoupleType::K),
       "not the emf in mV"},
      {"thermocouple of another type", pairsOf(kEmf, kTypeS),
       withType(options(FitModel::Thermocouple), ThermocoupleType::K), "not a Type K thermocouple"},
      {"thermocouple on a platinum thermometer", pairsOf(kEmf, kPt100),
       withType(options(FitModel::Thermocouple), ThermocoupleType::K), "not a Type K"},
      {"thermocouple beyond its reference function", pairsOf({{100, ThermocoupleForward(ThermocoupleType::T, 100)}, {500, 26.0}}),
       withType(options(FitModel::Thermocouple), ThermocoupleType::T), "outside the Type T reference function"},
      {"thermocouple only at 0 °C", pairsOf({{0, 0}, {0, 0.001}}),
       withDegree(withType(options(FitModel::Thermocouple), ThermocoupleType::K), 1), "0 distinct temperatures"},
      {"degree out of range", pairsOf(temperatures), withDegree(options(FitModel::Poly), 4), "degree"},
  };
  for (const Case& c : cases) {
    const FitResult fit = FitCoefficients(c.pairs, c.options);
    EXPECT_FALSE(fit.ok) << c.name;
    EXPECT_NE(fit.message.find(c.reason), std::string::npos) << c.name << ": " << fit.message;
    EXPECT_TRUE(fit.coefficients.empty()) << c.name;
  }
}

FitOptions fitOf(FitModel model, std::optional<int> degree = std::nullopt,
                 std::optional<ThermocoupleType> type = std::nullopt) {
  FitOptions o;
  o.model = model;
  o.degree = degree;
  o.thermocoupleType = type;
  return o;
}

TEST(FitRefusals, PointsAtOneTemperatureAreNoFit) {
  // Readings a few millikelvin apart at one set-point: the solver finds coefficients that turn
  // 0 °C into 17.5 °C, a type K into -3.6e24 °C at 100 °C and a Pt100 into R0 = 112 kΩ.
  auto typeK = [](double t) { return ThermocoupleForward(ThermocoupleType::K, t); };
  const FitOptions poly = fitOf(FitModel::Poly, 1), quadratic = fitOf(FitModel::Poly, 2),
                   tc = fitOf(FitModel::Thermocouple, 3, ThermocoupleType::K), cvd = fitOf(FitModel::Cvd);
  FitOptions its90 = fitOf(FitModel::Its90);
  its90.subrange = "7";
  const CvdCoefficients iec = calibration_test::iec60751();
  struct Case {
    const char* name;
    FitPairs pairs;
    FitOptions options;
    const char* reason;
  };
  const Case cases[] = {
      {"a line from five points at 50 °C",
       pairsOf({{50.001, 49.998}, {49.999, 50.003}, {50.002, 50.001}, {50.000, 49.999}, {49.998, 50.002}}), poly,
       "1 distinct temperature for 2 coefficients"},
      {"a type K cubic from four points at 300 °C",
       pairsOf({{300.000, typeK(300.0) + 2e-4}, {300.004, typeK(300.004) - 1e-4}, {299.997, typeK(299.997) + 1e-4},
                {300.002, typeK(300.002)}},
               kTypeK),
       tc, "1 distinct temperature for 3 coefficients"},
      {"a Pt100 at 100 °C four times",
       pairsOf({{100.000, 138.506}, {100.003, 138.507}, {99.998, 138.505}, {100.001, 138.507}}, kPt100), cvd,
       "1 distinct temperature for 3 coefficients"},
      {"two set-points 0.4 °C apart are one",
       pairsOf({{20.0, 20.1}, {20.4, 20.5}, {40.0, 40.1}, {40.3, 40.4}}), quadratic,
       "2 distinct temperatures for 3 coefficients"},
      {"its90 subrange 7 with two temperatures above the triple point",
       sprtPairs({-2e-4, 3e-5, 0, 0}, {0.01, 231.928, 232.1, 419.527}), its90, "2 distinct temperatures for 3"},
      {"cvd with the ice point alone near 0 °C", pairsOf({{-0.013, iec.r0}, {0.2, CvdResistance(iec, 0.2)},
                                                          {0.3, CvdResistance(iec, 0.3)}}, kPt100),
       cvd, "1 distinct temperature"},
  };
  for (const Case& c : cases) {
    const FitResult fit = FitCoefficients(c.pairs, c.options);
    EXPECT_FALSE(fit.ok) << c.name;
    EXPECT_NE(fit.message.find(c.reason), std::string::npos) << c.name << ": " << fit.message;
  }
}

TEST(FitRefusals, CoefficientsThePointsDoNotDetermineAreRefused) {
  // Enough distinct temperatures, all at one end of the span the coefficients serve: a type K
  // cubic deviation from 300 ... 303 °C is tied to 0 at 0 °C and free in between; a Pt100's R0
  // from 100 ... 102 °C is a long extrapolation. The covariance shows it.
  std::vector<std::pair<double, double>> emf, ohms;
  const double noise[] = {2e-4, -1e-4, 1e-4, -2e-4};
  for (int i = 0; i < 4; ++i) emf.emplace_back(300 + i, ThermocoupleForward(ThermocoupleType::K, 300 + i) + noise[i]);
  const CvdCoefficients iec = calibration_test::iec60751();
  for (int i = 0; i < 3; ++i) ohms.emplace_back(100 + i, CvdResistance(iec, 100 + i) + noise[i]);
  FitOptions tc = fitOf(FitModel::Thermocouple, 3, ThermocoupleType::K);
  const FitOptions cvd = fitOf(FitModel::Cvd);
  for (const auto& [pairs, options] : {std::pair{pairsOf(emf, kTypeK), tc}, std::pair{pairsOf(ohms, kPt100), cvd}}) {
    const FitResult fit = FitCoefficients(pairs, options);
    EXPECT_FALSE(fit.ok) << FitModelName(options.model);
    EXPECT_NE(fit.message.find("do not determine the coefficients"), std::string::npos) << fit.message;
  }
  // The same models over their span are determined.
  tc.degree = 2;
  EXPECT_TRUE(FitCoefficients(pairsOf({{100, ThermocoupleForward(ThermocoupleType::K, 100)},
                                       {200, ThermocoupleForward(ThermocoupleType::K, 200) + 2e-3},
                                       {300, ThermocoupleForward(ThermocoupleType::K, 300) - 1e-3}},
                                      kTypeK),
                              tc)
                  .ok);
}

TEST(FitRefusals, SetPointsOneDegreeApartMakeAFit) {
  // A clinical thermometer from 35 °C to 42 °C in steps of 1 °C.
  std::vector<std::pair<double, double>> points;
  for (int t = 35; t <= 42; ++t) points.emplace_back(t + 0.003 * (t % 2), t + 0.02);
  FitOptions o;
  o.model = FitModel::Poly;
  o.degree = 2;
  const FitResult fit = FitCoefficients(pairsOf(points), o);
  EXPECT_TRUE(fit.ok) << fit.message;
}

TEST(FitRefusals, ValuesOutsideTheirQuantitysRangeAreRefused) {
  FitOptions poly;
  poly.model = FitModel::Poly;
  poly.degree = 1;
  FitOptions cvd;
  cvd.model = FitModel::Cvd;
  const CvdCoefficients iec = calibration_test::iec60751();
  struct Case {
    FitPairs pairs;
    FitOptions options;
    const char* reason;
  };
  const Case cases[] = {
      {pairsOf({{1e308, 20}, {50, 50}, {100, 100}}), poly, "point 1: the reference mean 1e+308 is not a temperature"},
      {pairsOf({{-300, -300}, {50, 50}, {100, 100}}), poly, "is not a temperature from -273.15 °C to 3000 °C"},
      {pairsOf({{0, 0}, {50, 1e308}, {100, 100}}), poly, "point 2: the unit's mean"},
      {pairsOf({{0, iec.r0}, {100, 1e9}, {200, CvdResistance(iec, 200)}}, kPt100), cvd, "not a resistance"},
  };
  for (const Case& c : cases) {
    const FitResult fit = FitCoefficients(c.pairs, c.options);
    EXPECT_FALSE(fit.ok) << c.reason;
    EXPECT_NE(fit.message.find(c.reason), std::string::npos) << fit.message;
  }
  // A single reading behind a mean is checked too.
  FitPairs pairs = pairsOf({{0, 0}, {50, 50}, {100, 100}});
  pairs.points[1].referenceReadings.values = {50, std::numeric_limits<double>::infinity()};
  const FitResult fit = FitCoefficients(pairs, poly);
  EXPECT_NE(fit.message.find("point 2: a reference reading inf"), std::string::npos) << fit.message;
}

TEST(CvdFit, AnIcePointReadJustBelowZeroFitsNoC) {
  // The bath's ice point read 13 mK low: points at -0.013, 50, 150 and 300 °C, the resistances
  // of the IEC curve at 0, 50, 150 and 300 °C. Least squares of R0 + R0·A·t + R0·B·t² over the four
  // points, worked independently: R0 = 100.00411808567, A = 3.9075925517907e-3,
  // B = -5.760906885634e-7, so R(-1 °C) = 99.613 Ω (the curve's own 99.609 Ω), where fitting C
  // gave C = +4.1e-3 and 141 Ω.
  const CvdCoefficients iec = calibration_test::iec60751();
  const FitPairs pairs = pairsOf({{-0.013, CvdResistance(iec, 0)}, {50, CvdResistance(iec, 50)},
                                  {150, CvdResistance(iec, 150)}, {300, CvdResistance(iec, 300)}},
                                 kPt100);
  FitOptions o;
  o.model = FitModel::Cvd;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_EQ(fit.fittedCount, 3u);
  EXPECT_EQ(named(fit, "C"), 0);
  EXPECT_NEAR(named(fit, "R0"), 100.00411808567127, 1e-9);
  EXPECT_NEAR(named(fit, "A"), 3.9075925517907067e-3, 1e-15);
  EXPECT_NEAR(named(fit, "B"), -5.7609068856335353e-7, 1e-17);
  const CvdCoefficients k{named(fit, "R0"), named(fit, "A"), named(fit, "B"), named(fit, "C")};
  EXPECT_NEAR(CvdResistance(k, -1), 99.61328512725006, 1e-9);
  // A point at -5 °C does not yet call for C; one at -10 °C does.
  std::vector<std::pair<double, double>> points;
  for (double t : {-5.0, 0.0, 100.0, 200.0}) points.emplace_back(t, CvdResistance(iec, t));
  EXPECT_EQ(FitCoefficients(pairsOf(points, kPt100), o).fittedCount, 3u);
  points[0] = {-10.0, CvdResistance(iec, -10)};
  points.emplace_back(-50.0, CvdResistance(iec, -50));
  EXPECT_EQ(FitCoefficients(pairsOf(points, kPt100), o).fittedCount, 4u);
}

TEST(FitUncertainties, AreTheCovariancesOfTheFittedCoefficients) {
  // A straight line by least squares, its uncertainties from the textbook formulas:
  // u(slope) = s/√Sxx, u(intercept) = s·√(1/n + x̄²/Sxx), s² = Σr²/(n - 2).
  const std::vector<double> x{0, 10, 20, 30}, e{0.01, -0.02, 0.015, -0.005};
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i < x.size(); ++i) points.emplace_back(x[i] + e[i], x[i]);
  const double n = 4, mean = 15, sxx = 500;
  double sxy = 0, ySum = 0;
  for (const auto& [t, reading] : points) {
    sxy += (reading - mean) * t;
    ySum += t;
  }
  const double slope = sxy / sxx, intercept = ySum / n - slope * mean;
  double ss = 0;
  for (const auto& [t, reading] : points) ss += std::pow(t - intercept - slope * reading, 2);
  const double s = std::sqrt(ss / (n - 2));
  FitOptions o;
  o.model = FitModel::Poly;
  o.degree = 1;
  const FitResult fit = FitCoefficients(pairsOf(points), o);
  ASSERT_TRUE(fit.ok) << fit.message;
  ASSERT_TRUE(fit.coefficients[2].uncertainty && fit.coefficients[3].uncertainty);
  EXPECT_NEAR(*fit.coefficients[2].uncertainty, s / std::sqrt(sxx), 1e-14);
  EXPECT_NEAR(*fit.coefficients[3].uncertainty, s * std::sqrt(1 / n + mean * mean / sxx), 1e-13);
  EXPECT_FALSE(fit.coefficients[0].uncertainty) << "A is not fitted at degree 1";
  EXPECT_FALSE(fit.coefficients[1].uncertainty);

  // A deviation through the origin, A·t µV: u(A) = s/√Σt², s² = Σr²/(n - 1).
  std::vector<std::pair<double, double>> emf;
  const double t[] = {100, 200, 300, 400}, d[] = {0.012, 0.018, 0.033, 0.039};  // mV off the reference function
  double st2 = 0, sty = 0;
  for (int i = 0; i < 4; ++i) {
    emf.emplace_back(t[i], ThermocoupleForward(ThermocoupleType::K, t[i]) + d[i]);
    st2 += t[i] * t[i];
    sty += t[i] * d[i] * 1000;
  }
  const double a = sty / st2;
  double rs = 0;
  for (int i = 0; i < 4; ++i) rs += std::pow(d[i] * 1000 - a * t[i], 2);
  FitOptions tc;
  tc.model = FitModel::Thermocouple;
  tc.thermocoupleType = ThermocoupleType::K;
  tc.degree = 1;
  const FitResult deviation = FitCoefficients(pairsOf(emf, kTypeK), tc);
  ASSERT_TRUE(deviation.ok) << deviation.message;
  EXPECT_NEAR(named(deviation, "A"), a, 1e-12);
  ASSERT_TRUE(deviation.coefficients[0].uncertainty);
  EXPECT_NEAR(*deviation.coefficients[0].uncertainty, std::sqrt(rs / 3) / std::sqrt(st2), 1e-12);
}

TEST(FitRefusals, PointsLeftOutTakeNoPart) {
  FitPairs pairs = pairsOf({{0.1, 0}, {999, 1}, {50.0, 50}, {100.3, 100}});
  pairs.points[1].skip = SkipReason::Skipped;
  FitOptions o;
  o.model = FitModel::Poly;
  o.degree = 1;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_NEAR(named(fit, "C"), 1.002, 1e-12);
  ASSERT_EQ(fit.residuals.size(), 3u);
  EXPECT_EQ(fit.residuals[1].record, 2u);
}

TEST(FitOptions, ParsesModelsTypesAndSubranges) {
  EXPECT_EQ(ParseFitModel("its90"), FitModel::Its90);
  EXPECT_EQ(ParseFitModel("thermocouple"), FitModel::Thermocouple);
  EXPECT_FALSE(ParseFitModel("Poly"));
  EXPECT_EQ(ParseThermocoupleType("k"), ThermocoupleType::K);
  EXPECT_EQ(ParseThermocoupleType("T"), ThermocoupleType::T);
  EXPECT_FALSE(ParseThermocoupleType("C"));
  EXPECT_FALSE(ParseThermocoupleType("KK"));
  // The subranges end at the published fixed points.
  const auto s9 = FindIts90Subrange("9");
  ASSERT_TRUE(s9);
  EXPECT_EQ(s9->highC, 231.928);
  EXPECT_EQ(s9->coefficients, 2);
  const auto s4 = FindIts90Subrange("4");
  ASSERT_TRUE(s4);
  EXPECT_TRUE(s4->belowTriplePoint);
  EXPECT_EQ(s4->lowC, -189.3442);
  EXPECT_FALSE(FindIts90Subrange("5"));
}

}  // namespace
}  // namespace vantrel
