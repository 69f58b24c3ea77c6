#pragma once
#include <cmath>
#include <cstddef>

namespace vantrel {

// d0 + d1·x + d2·x² + ..., each power the product of the previous one and x, so that a negative
// x keeps its sign in odd powers and 0 to any power is 0.
inline double powerSeries(const double* coeffs, std::size_t count, double x) {
  if (count == 0) return std::nan("");
  double sum = coeffs[0];
  double power = 1.0;
  for (std::size_t i = 1; i < count; ++i) {
    power *= x;
    sum += coeffs[i] * power;
  }
  return sum;
}

}  // namespace vantrel
