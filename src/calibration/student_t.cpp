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

// ln(Γ(a + ½) / Γ(a)). For large a the difference of two lgamma values of 1e8 and more would
// keep only seven digits, so the ratio's asymptotic series takes over there.
double logGammaRatioHalf(double a) {
  if (a < 1e4) return std::lgamma(a + 0.5) - std::lgamma(a);
  return 0.5 * std::log(a) - 1.0 / (8.0 * a) + 1.0 / (192.0 * a * a * a);
}

// P(|T| > |t|) = I_x(ν/2, ½) with x = ν / (ν + t²), the regularized incomplete beta function.
double twoSidedTail(double t, double dof) {
  const double a = dof / 2.0, b = 0.5;
  const double t2 = t * t;
  if (t2 == 0) return 1.0;
  const double x = dof / (dof + t2);
  // ln of x^a (1-x)^b Γ(a+b) / (Γ(a) Γ(b)), each logarithm in the form that keeps its digits.
  const double logFront = logGammaRatioHalf(a) - 0.5 * std::log(std::acos(-1.0)) - a * std::log1p(t2 / dof) +
                          b * std::log(t2 / (dof + t2));
  const double front = std::exp(logFront);
  if (x < (a + 1.0) / (a + b + 2.0)) return front * betaContinuedFraction(a, b, x) / a;
  return 1.0 - front * betaContinuedFraction(b, a, t2 / (dof + t2)) / b;
}

double normalCdf(double t) { return 0.5 * std::erfc(-t / std::sqrt(2.0)); }

}  // namespace

double StudentTCdf(double t, double dof) {
  if (std::isnan(t) || !(dof > 0)) return std::nan("");
  if (dof >= kNormalDof) return normalCdf(t);
  if (std::isinf(t)) return t > 0 ? 1.0 : 0.0;
  const double tail = twoSidedTail(t, dof);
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
