#include "calibration/least_squares.h"

namespace vantrel {

double LeastSquaresResult::coefficientUncertainty(std::size_t) const { return 0; }
double LeastSquaresResult::correlation(std::size_t, std::size_t) const { return 0; }
double LeastSquaresResult::predictionUncertainty(const std::vector<double>&) const { return 0; }
LeastSquaresResult LeastSquares(const std::vector<double>&, std::size_t, const std::vector<double>&,
                                const std::vector<double>*) {
  return {};
}

}  // namespace vantrel
