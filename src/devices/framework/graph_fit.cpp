/*
 * Fits the trend graph's automatic range: it takes the spread of every stored reading in every
 * history row, widens and pads it, then picks a round step that ten grid steps from a floored
 * bottom can cover, with label decimals taken from that step.
 */
#include "devices/framework/graph_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel {

namespace {

// A reading equal to this value is an invalid-reading mark and is skipped, as are non-finite
// values and slots holding no reading.
constexpr double kInvalidMark = -1000.0;
constexpr int kGridSteps = 10;
constexpr int kMostDecimals = 5;

template <class Visit>
void forEachReading(const TrendHistory& history, Visit visit) {
  for (std::size_t row = 0; row < history.rows(); ++row)
    for (double v : history.series(row))
      if (TrendHistory::holdsReading(v) && std::isfinite(v) && v != kInvalidMark) visit(v);
}

// The smallest of 1, 2, 2.5, 5 times a power of ten that is at least `raw`.
double roundStepAtLeast(double raw) {
  static constexpr std::array<double, 5> kMantissas{1, 2, 2.5, 5, 10};
  // Example: raw 0.024 gives power 0.01, and the first mantissa reaching it is 2.5, so the step is
  // 0.025; the 1e-12 slack lets a raw value that is already round return itself.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : kMantissas)
    if (m * power >= raw * (1 - 1e-12)) return m * power;
  return 10 * power;
}

// The next round step above `step`.
double nextRoundStep(double step) { return roundStepAtLeast(step * 1.0001); }

int decimalsOf(double step) {
  for (int d = 0; d <= kMostDecimals; ++d) {
    const double scaled = step * std::pow(10.0, d);
    // The first power of ten that makes the step whole gives the decimals, never fewer than one:
    // 0.025 gives 3, 5 gives 1.
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return std::max(d, 1);
  }
  return kMostDecimals;
}

}  // namespace

std::optional<GraphScale> fitGraphScale(const TrendHistory& history) {
  double lo = INFINITY, hi = -INFINITY;
  forEachReading(history, [&](double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  });
  // Bounds still at their infinite start mean no reading was visited.
  if (lo > hi) return std::nullopt;

  const double middle = (lo + hi) / 2;
  // Wide enough for the readings' own digits: 1e-9 of a large value is below any display.
  const double narrowest = std::max(kNarrowestGraphRange, std::fabs(middle) * 1e-9);
  if (hi - lo < narrowest) {
    lo = middle - narrowest / 2;
    hi = middle + narrowest / 2;
  }
  const double margin = (hi - lo) * 0.1;
  lo -= margin;
  hi += margin;

  double step = roundStepAtLeast((hi - lo) / kGridSteps);
  double bottom = std::floor(lo / step + 1e-9) * step;
  // Flooring the bottom can leave ten steps short of hi, so the step grows until they reach it;
  // the 1e-9 keeps a lo that is an exact multiple from dropping a step.
  while (bottom + kGridSteps * step < hi) {
    step = nextRoundStep(step);
    bottom = std::floor(lo / step + 1e-9) * step;
  }
  GraphScale scale;
  scale.minimum = bottom;
  scale.maximum = bottom + kGridSteps * step;
  scale.decimals = decimalsOf(step);
  return scale;
}

bool readingsInside(const TrendHistory& history, const GraphScale& scale) {
  bool inside = true;
  forEachReading(history, [&](double v) { inside = inside && v >= scale.minimum && v <= scale.maximum; });
  return inside;
}

}  // namespace vantrel
