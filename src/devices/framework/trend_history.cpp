/*
 * Moves every row's series and the shared time series one slot older, then writes the newest
 * reading into slot 99.
 */
#include "devices/framework/trend_history.h"

#include <algorithm>

#include "devices/framework/value_text.h"

namespace vantrel {

void TrendHistory::shift(const std::vector<std::string>& valueTexts, double timeOfDay) {
  for (std::size_t r = 0; r < series_.size(); ++r) {
    Series& s = series_[r];
    std::copy(s.begin() + 1, s.end(), s.begin());
    const auto v = r < valueTexts.size() ? parseUserFloat(valueTexts[r]) : std::nullopt;
    s[kPoints - 1] = v ? *v : -1000.0;
  }
  std::copy(times_.begin() + 1, times_.end(), times_.begin());
  times_[kPoints - 1] = timeOfDay;
  // The counter counts 1..20 and then wraps to 1, which matches the graph's grid spacing of 20
  // points.
  counter_ = counter_ >= 20 ? 1 : counter_ + 1;
}

}  // namespace vantrel
