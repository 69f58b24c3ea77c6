#pragma once
// Linear least squares with the covariance matrix of the estimates: the one solver behind every
// coefficient fit and the straight-line calibration curve of a thermometer.
#include <cstddef>
#include <vector>

namespace vantrel {

struct LeastSquaresResult {
  bool solved = false;               // false: fewer observations than unknowns, or a singular matrix
  std::vector<double> coefficients;
  // Covariance of the coefficients, row-major p x p: s² (XᵀWX)⁻¹ for an unweighted fit (the
  // variance estimated from the residuals), (XᵀWX)⁻¹ when the weights are 1/u² (known variances).
  std::vector<double> covariance;
  // (XᵀWX)⁻¹ alone, row-major p x p: what the design makes of a unit variance. It tells how well
  // the points pin the coefficients whatever their scatter (an exact fit has no scatter to scale).
  std::vector<double> designCovariance;
  std::vector<double> residuals;     // y - fitted, per observation
  double residualStandardDeviation = 0;  // sqrt(Σ w r² / (n - p)); 0 when n == p
  int degreesOfFreedom = 0;          // n - p

  double coefficientUncertainty(std::size_t i) const;
  double correlation(std::size_t i, std::size_t j) const;
  // Standard uncertainty of Σ x_i·coefficient_i (a prediction from the fit at design row `x`).
  double predictionUncertainty(const std::vector<double>& x) const;
  // sqrt(xᵀ (XᵀWX)⁻¹ x): the standard uncertainty of a prediction at `x` per unit of the
  // observations' standard deviation.
  double predictionInflation(const std::vector<double>& x) const;
};

// Solves y ≈ X·β. `design` holds n rows of p values (row-major, size n·p). With `weights` (n
// values, each 1/u² of its observation) the covariance is taken as known; without them it is
// scaled by the residual variance.
LeastSquaresResult LeastSquares(const std::vector<double>& design, std::size_t columns, const std::vector<double>& y,
                                const std::vector<double>* weights = nullptr);

}  // namespace vantrel
