#pragma once
// Student's t distribution for the coverage factor of an expanded uncertainty: computed from the
// regularized incomplete beta function, for any real number of degrees of freedom.
#include <limits>

namespace vantrel {

// The coverage probability of the expanded uncertainty: that of k = 2 for a normal distribution.
inline constexpr double kCoverageProbability = 0.9545;

// P(T <= t) for Student's t with `dof` degrees of freedom (> 0; infinity: the normal).
double StudentTCdf(double t, double dof);
// The t with P(|T| <= t) = p (two-sided), p in (0, 1); NaN for dof <= 0.
double StudentTTwoSidedQuantile(double p, double dof);
// k for kCoverageProbability at `dof` effective degrees of freedom (infinity allowed).
double CoverageFactor(double dof);

}  // namespace vantrel
