#include "calibration/student_t.h"

#include <cmath>

namespace vantrel {

double StudentTCdf(double, double) { return std::nan(""); }
double StudentTTwoSidedQuantile(double, double) { return std::nan(""); }
double CoverageFactor(double) { return 2; }

}  // namespace vantrel
