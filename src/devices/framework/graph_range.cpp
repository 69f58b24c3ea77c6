/*
 * Holds the trend graph's y-range, set from a fixed list entry or from typed limits; a refused
 * choice or check leaves the current range as it was.
 */
#include "devices/framework/graph_range.h"

#include "devices/framework/value_text.h"

namespace vantrel {

const std::vector<std::string>& GraphRange::entries() {
  static const std::vector<std::string> e{"0 to 100", "0 to 200", "0 to 500", "0 to 1000", "-50 to +50", "Specify..."};
  return e;
}

const std::vector<std::string>& GraphRange::decimals() {
  static const std::vector<std::string> d{"0.0", "0.00", "0.000", "0.0000", "0.00000"};
  return d;
}

bool GraphRange::choose(int index) {
  // Rows follow entries() order as {maximum, minimum}; kSpecify and any later index have no row
  // and are refused.
  static const double kLimits[][2] = {{100, 0}, {200, 0}, {500, 0}, {1000, 0}, {50, -50}};
  if (index < 0 || index >= kSpecify) return false;
  max_ = kLimits[index][0];
  min_ = kLimits[index][1];
  return true;
}

bool GraphRange::apply(const std::string& maxText, const std::string& minText) {
  const auto mx = parseUserFloat(maxText);
  const auto mn = parseUserFloat(minText);
  // Written as !(max > min) so NaN limits are refused too.
  if (!mx || !mn || !(*mx > *mn)) return false;
  max_ = *mx;
  min_ = *mn;
  return true;
}

}  // namespace vantrel
