#include "calibration/student_t.h"

#include <cmath>

namespace vantrel {

namespace {

// Beyond this many degrees of freedom the t distribution is the normal one to double precision
// in everything a coverage factor needs.
constexpr double kNormalDof = 1e12;

// The continued fraction of the regularized incomplete beta function (modified Lentz), valid
// for x < (a + 1) / (a + b + 2).
double betaContinuedFraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  constexpr double kEpsilon = 1e-16;
  double c = 1.0;
  double d = 1.0 - (a + b) * x / (a + 1.0);
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m <= 10000; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < kEpsilon) break;
  }
  return h;
}

// I_x(a, b), the regularized incomplete beta function.
double incompleteBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) +
                                b * std::log1p(-x));
  if (x < (a + 1.0) / (a + b + 2.0)) return front * betaContinuedFraction(a, b, x) / a;
  return 1.0 - front * betaContinuedFraction(b, a, 1.0 - x) / b;
}

double normalCdf(double t) { return 0.5 * std::erfc(-t / std::sqrt(2.0)); }

}  // namespace

double StudentTCdf(double t, double dof) {
  if (std::isnan(t) || !(dof > 0)) return std::nan("");
  if (dof >= kNormalDof) return normalCdf(t);
  if (std::isinf(t)) return t > 0 ? 1.0 : 0.0;
  // P(|T| > |t|) = I_{ν/(ν+t²)}(ν/2, 1/2).
  const double tail = incompleteBeta(dof / 2.0, 0.5, dof / (dof + t * t));
  return t >= 0 ? 1.0 - tail / 2.0 : tail / 2.0;
}

double StudentTTwoSidedQuantile(double p, double dof) {
  if (!(p > 0 && p < 1) || !(dof > 0)) return std::nan("");
  const double target = (1.0 + p) / 2.0;
  // Bracket, then bisect to the last bit: the CDF rises monotonically in t.
  double low = 0, high = 1;
  while (StudentTCdf(high, dof) < target) {
    low = high;
    high *= 2;
    if (!std::isfinite(high)) return high;
  }
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (low + high);
    if (mid <= low || mid >= high) break;
    (StudentTCdf(mid, dof) < target ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

double CoverageFactor(double dof) { return StudentTTwoSidedQuantile(kCoverageProbability, dof); }

}  // namespace vantrel
