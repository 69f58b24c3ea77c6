// Student's t for the coverage factor: checked against the closed forms the distribution has for
// one and two degrees of freedom, the defining property of the quantile, and the normal limit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calibration/student_t.h"

namespace vantrel {
namespace {

TEST(StudentT, CdfEqualsTheClosedFormsForOneAndTwoDegreesOfFreedom) {
  for (double t : {-30.0, -3.0, -1.0, -0.2, 0.0, 0.5, 1.0, 2.0, 7.5, 100.0}) {
    // ν = 1 is the Cauchy distribution; ν = 2 has F(t) = 1/2 + t / (2·sqrt(t² + 2)).
    EXPECT_NEAR(StudentTCdf(t, 1), 0.5 + std::atan(t) / std::numbers::pi, 1e-14) << t;
    EXPECT_NEAR(StudentTCdf(t, 2), 0.5 + t / (2 * std::sqrt(t * t + 2)), 1e-14) << t;
  }
}

TEST(StudentT, QuantileEqualsTheClosedFormsForOneAndTwoDegreesOfFreedom) {
  const double p = kCoverageProbability;
  EXPECT_NEAR(StudentTTwoSidedQuantile(p, 1), std::tan(std::numbers::pi * p / 2), 1e-9);
  EXPECT_NEAR(StudentTTwoSidedQuantile(p, 2), p * std::sqrt(2 / (1 - p * p)), 1e-11);
}

TEST(StudentT, CoverageFactorHoldsItsProbabilityAtAnyDegreesOfFreedom) {
  double previous = INFINITY;
  for (double dof : {0.5, 1.0, 1.7, 2.0, 3.0, 4.5, 8.0, 10.0, 30.0, 61.3, 100.0, 1e4, 1e8}) {
    const double k = CoverageFactor(dof);
    // The defining property: P(-k <= T <= k) = 95.45 %.
    EXPECT_NEAR(StudentTCdf(k, dof) - StudentTCdf(-k, dof), kCoverageProbability, 1e-12) << dof;
    EXPECT_LT(k, previous) << "k falls as the degrees of freedom grow, at " << dof;
    previous = k;
  }
}

TEST(StudentT, CoverageFactorTendsToTwoAsTheDegreesOfFreedomGrow) {
  EXPECT_NEAR(CoverageFactor(INFINITY), 2.00, 0.005);
  EXPECT_NEAR(CoverageFactor(1e6), 2.00, 0.005);
  EXPECT_NEAR(CoverageFactor(INFINITY), CoverageFactor(1e9), 1e-6);
  // Infinity is the normal distribution: Φ(k) = (1 + p) / 2.
  const double k = CoverageFactor(INFINITY);
  EXPECT_NEAR(0.5 * std::erfc(-k / std::sqrt(2.0)), (1 + kCoverageProbability) / 2, 1e-14);
}

TEST(StudentT, RefusesWhatHasNoDistribution) {
  EXPECT_TRUE(std::isnan(StudentTCdf(1, 0)));
  EXPECT_TRUE(std::isnan(StudentTCdf(1, -2)));
  EXPECT_TRUE(std::isnan(StudentTCdf(NAN, 5)));
  EXPECT_TRUE(std::isnan(StudentTTwoSidedQuantile(1.0, 5)));
  EXPECT_TRUE(std::isnan(StudentTTwoSidedQuantile(0.95, 0)));
  EXPECT_TRUE(std::isnan(CoverageFactor(NAN)));
}

}  // namespace
}  // namespace vantrel
