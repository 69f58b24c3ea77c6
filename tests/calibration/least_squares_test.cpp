// The solver against the GUM's worked example of a thermometer's linear calibration curve
// (Annex H.3): every result to the digits printed there.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "calibration/least_squares.h"
#include "calibration_fixtures.h"

namespace vantrel {
namespace {

using calibration_test::dataLines;
using calibration_test::halfLastDigit;
using calibration_test::referenceDataText;

struct GumH3 {
  double t0 = 0;
  std::vector<double> t, b;
  std::map<std::string, std::string> results;  // as printed
};

GumH3 readGumH3() {
  GumH3 g;
  for (const auto& w : dataLines(referenceDataText("gum_h3_thermometer.txt"))) {
    if (w[0] == "T0") g.t0 = std::stod(w[1]);
    if (w[0] == "POINT") {
      g.t.push_back(std::stod(w[1]));
      g.b.push_back(std::stod(w[2]));
    }
    if (w[0] == "RESULT") g.results[w[1]] = w[2];
  }
  return g;
}

#define EXPECT_AS_PRINTED(value, printed) EXPECT_NEAR(value, std::stod(printed), halfLastDigit(printed)) << printed

TEST(LeastSquares, ReproducesTheGumThermometerCalibrationToTheDigitsPrinted) {
  const GumH3 g = readGumH3();
  ASSERT_EQ(g.t.size(), 11u);
  ASSERT_EQ(g.results.size(), 9u);
  std::vector<double> design;
  for (double t : g.t) {
    design.push_back(1.0);
    design.push_back(t - g.t0);
  }
  const LeastSquaresResult fit = LeastSquares(design, 2, g.b);
  ASSERT_TRUE(fit.solved);
  EXPECT_AS_PRINTED(fit.coefficients[0], g.results.at("y1"));
  EXPECT_AS_PRINTED(fit.coefficientUncertainty(0), g.results.at("u_y1"));
  EXPECT_AS_PRINTED(fit.coefficients[1], g.results.at("y2"));
  EXPECT_AS_PRINTED(fit.coefficientUncertainty(1), g.results.at("u_y2"));
  EXPECT_AS_PRINTED(fit.correlation(0, 1), g.results.at("r_y1_y2"));
  EXPECT_AS_PRINTED(fit.residualStandardDeviation, g.results.at("s"));
  EXPECT_EQ(fit.degreesOfFreedom, std::stoi(g.results.at("dof")));
  // The correction predicted at 30 °C and its uncertainty, correlation included.
  const std::vector<double> at30{1.0, 30.0 - g.t0};
  EXPECT_AS_PRINTED(fit.coefficients[0] + fit.coefficients[1] * at30[1], g.results.at("b_at_30"));
  EXPECT_AS_PRINTED(fit.predictionUncertainty(at30), g.results.at("u_b_at_30"));
  // The residuals are what the fitted line leaves of each observation.
  for (std::size_t k = 0; k < g.t.size(); ++k)
    EXPECT_NEAR(fit.residuals[k], g.b[k] - fit.coefficients[0] - fit.coefficients[1] * (g.t[k] - g.t0), 1e-15);
}

TEST(LeastSquares, KnownVariancesGiveTheUnscaledCovariance) {
  // Three points on y = 2 + 3x with u = 0.1 each: Var(β) = u²·(XᵀX)⁻¹; for x = -1, 0, 1 that is
  // diag(u²/3, u²/2) and no correlation.
  const std::vector<double> design{1, -1, 1, 0, 1, 1};
  const std::vector<double> y{-1, 2, 5};
  const std::vector<double> w{100, 100, 100};
  const LeastSquaresResult fit = LeastSquares(design, 2, y, &w);
  ASSERT_TRUE(fit.solved);
  EXPECT_NEAR(fit.coefficients[0], 2, 1e-14);
  EXPECT_NEAR(fit.coefficients[1], 3, 1e-14);
  EXPECT_NEAR(fit.coefficientUncertainty(0), 0.1 / std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(fit.coefficientUncertainty(1), 0.1 / std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(fit.covariance[1], 0, 1e-18);
  EXPECT_EQ(fit.degreesOfFreedom, 1);
}

TEST(LeastSquares, RefusesWhatCannotBeSolved) {
  struct Case {
    const char* name;
    std::vector<double> design;
    std::size_t columns;
    std::vector<double> y;
  };
  const Case cases[] = {
      {"fewer observations than unknowns", {1, 1}, 2, {3}},
      {"two equal readings for a line", {1, 5, 1, 5}, 2, {1, 2}},
      {"a column that is twice another", {1, 2, 2, 4, 3, 6}, 2, {1, 2, 3}},
      {"a column of zeros", {0, 1, 0, 2, 0, 3}, 2, {1, 2, 3}},
      {"a value that is not finite", {1, NAN, 1, 2}, 2, {1, 2}},
      {"a design of the wrong size", {1, 2, 3}, 2, {1, 2}},
  };
  for (const Case& c : cases) EXPECT_FALSE(LeastSquares(c.design, c.columns, c.y).solved) << c.name;
}

TEST(LeastSquares, ACubicInResistancesIsSolvedToItsDigits) {
  // Readings of 18 to 390 ohms span twelve orders of magnitude from the constant to the cube
  // column; the exact coefficients must come back to near double precision.
  const double k[4] = {-245.5, 2.4, 1.1e-3, -2.5e-7};
  std::vector<double> design, y;
  for (double r = 18.5; r < 390; r += 37.1) {
    for (int i = 0; i < 4; ++i) design.push_back(std::pow(r, i));
    y.push_back(k[0] + k[1] * r + k[2] * r * r + k[3] * r * r * r);
  }
  const LeastSquaresResult fit = LeastSquares(design, 4, y);
  ASSERT_TRUE(fit.solved);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(fit.coefficients[i], k[i], std::fabs(k[i]) * 1e-9) << i;
}

}  // namespace
}  // namespace vantrel
