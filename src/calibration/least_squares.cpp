#include "calibration/least_squares.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// A column whose pivot falls below this share of the largest (after every column was scaled to
// unit length) is a combination of the others: the matrix is taken as singular. Double
// arithmetic leaves about 1e-16 of noise, so a true combination sits far below this.
constexpr double kRankTolerance = 1e-11;

}  // namespace

double LeastSquaresResult::coefficientUncertainty(std::size_t i) const {
  const std::size_t p = coefficients.size();
  if (i >= p) return std::nan("");
  return std::sqrt(std::max(0.0, covariance[i * p + i]));
}

double LeastSquaresResult::correlation(std::size_t i, std::size_t j) const {
  const std::size_t p = coefficients.size();
  if (i >= p || j >= p) return std::nan("");
  const double d = coefficientUncertainty(i) * coefficientUncertainty(j);
  return d > 0 ? covariance[i * p + j] / d : std::nan("");
}

namespace {

double quadraticForm(const std::vector<double>& x, const std::vector<double>& matrix, std::size_t p) {
  if (x.size() != p || matrix.size() != p * p) return std::nan("");
  double variance = 0;
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < p; ++j) variance += x[i] * matrix[i * p + j] * x[j];
  return std::sqrt(std::max(0.0, variance));
}

}  // namespace

double LeastSquaresResult::predictionUncertainty(const std::vector<double>& x) const {
  return quadraticForm(x, covariance, coefficients.size());
}

double LeastSquaresResult::predictionInflation(const std::vector<double>& x) const {
  return quadraticForm(x, designCovariance, coefficients.size());
}

LeastSquaresResult LeastSquares(const std::vector<double>& design, std::size_t p, const std::vector<double>& y,
                                const std::vector<double>* weights) {
  LeastSquaresResult out;
  const std::size_t n = y.size();
  if (p == 0 || n < p || design.size() != n * p || (weights && weights->size() != n)) return out;
  for (double v : design)
    if (!std::isfinite(v)) return out;
  for (double v : y)
    if (!std::isfinite(v)) return out;
  std::vector<double> rootW(n, 1.0);
  if (weights)
    for (std::size_t r = 0; r < n; ++r) {
      if (!((*weights)[r] > 0) || !std::isfinite((*weights)[r])) return out;
      rootW[r] = std::sqrt((*weights)[r]);
    }

  // Weighted rows, columns scaled to unit length so that the pivots compare whatever the units
  // (a cubic in a resistance spans twelve orders of magnitude across its columns).
  std::vector<double> a(n * p), b(n), scale(p, 0.0);
  for (std::size_t r = 0; r < n; ++r) {
    b[r] = y[r] * rootW[r];
    for (std::size_t c = 0; c < p; ++c) a[r * p + c] = design[r * p + c] * rootW[r];
  }
  for (std::size_t c = 0; c < p; ++c) {
    double sum = 0;
    for (std::size_t r = 0; r < n; ++r) sum += a[r * p + c] * a[r * p + c];
    scale[c] = std::sqrt(sum);
    if (!(scale[c] > 0) || !std::isfinite(scale[c])) return out;  // a column of zeros
    for (std::size_t r = 0; r < n; ++r) a[r * p + c] /= scale[c];
  }

  // Householder QR: a becomes R in its upper triangle, b becomes Qᵀb.
  std::vector<double> diag(p);
  for (std::size_t k = 0; k < p; ++k) {
    double norm = 0;
    for (std::size_t r = k; r < n; ++r) norm += a[r * p + k] * a[r * p + k];
    norm = std::sqrt(norm);
    const double alpha = a[k * p + k] > 0 ? -norm : norm;
    std::vector<double> v(n, 0.0);
    for (std::size_t r = k; r < n; ++r) v[r] = a[r * p + k];
    v[k] -= alpha;
    double vv = 0;
    for (std::size_t r = k; r < n; ++r) vv += v[r] * v[r];
    if (vv > 0) {
      for (std::size_t c = k; c < p; ++c) {
        double dot = 0;
        for (std::size_t r = k; r < n; ++r) dot += v[r] * a[r * p + c];
        const double f = 2 * dot / vv;
        for (std::size_t r = k; r < n; ++r) a[r * p + c] -= f * v[r];
      }
      double dot = 0;
      for (std::size_t r = k; r < n; ++r) dot += v[r] * b[r];
      const double f = 2 * dot / vv;
      for (std::size_t r = k; r < n; ++r) b[r] -= f * v[r];
    }
    diag[k] = a[k * p + k];
  }
  double largest = 0;
  for (double d : diag) largest = std::max(largest, std::fabs(d));
  for (double d : diag)
    if (!(std::fabs(d) > kRankTolerance * largest)) return out;

  // R β' = Qᵀb, then R⁻¹ for the covariance (XᵀWX)⁻¹ = R⁻¹R⁻ᵀ in the scaled columns.
  std::vector<double> beta(p);
  for (std::size_t i = p; i-- > 0;) {
    double sum = b[i];
    for (std::size_t c = i + 1; c < p; ++c) sum -= a[i * p + c] * beta[c];
    beta[i] = sum / a[i * p + i];
  }
  std::vector<double> rInv(p * p, 0.0);
  for (std::size_t col = 0; col < p; ++col)
    for (std::size_t i = col + 1; i-- > 0;) {
      double sum = i == col ? 1.0 : 0.0;
      for (std::size_t c = i + 1; c <= col; ++c) sum -= a[i * p + c] * rInv[c * p + col];
      rInv[i * p + col] = sum / a[i * p + i];
    }

  out.coefficients.resize(p);
  for (std::size_t c = 0; c < p; ++c) out.coefficients[c] = beta[c] / scale[c];
  out.residuals.resize(n);
  double sumSquares = 0;
  for (std::size_t r = 0; r < n; ++r) {
    double fitted = 0;
    for (std::size_t c = 0; c < p; ++c) fitted += design[r * p + c] * out.coefficients[c];
    out.residuals[r] = y[r] - fitted;
    sumSquares += (weights ? (*weights)[r] : 1.0) * out.residuals[r] * out.residuals[r];
  }
  out.degreesOfFreedom = static_cast<int>(n - p);
  out.residualStandardDeviation = n > p ? std::sqrt(sumSquares / static_cast<double>(n - p)) : 0.0;
  const double variance = weights ? 1.0 : out.residualStandardDeviation * out.residualStandardDeviation;
  out.covariance.assign(p * p, 0.0);
  out.designCovariance.assign(p * p, 0.0);
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < p; ++j) {
      double sum = 0;
      for (std::size_t c = std::max(i, j); c < p; ++c) sum += rInv[i * p + c] * rInv[j * p + c];
      out.designCovariance[i * p + j] = sum / (scale[i] * scale[j]);
      out.covariance[i * p + j] = variance * out.designCovariance[i * p + j];
    }
  out.solved = true;
  return out;
}

}  // namespace vantrel
