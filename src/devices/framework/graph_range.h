#pragma once
// The trend graph's y-range choices and the "Apply" check of typed limits.
#include <string>
#include <vector>

namespace vantrel {

class GraphRange {
 public:
  static const std::vector<std::string>& entries();   // "0 to 100" ... "Specify..."
  static const std::vector<std::string>& decimals();  // "0.0" ... "0.00000"
  static constexpr int kSpecify = 5;

  double maximum() const { return max_; }
  double minimum() const { return min_; }
  // Selects a list entry; "Specify..." keeps the current range. Returns false for "Specify...".
  bool choose(int index);
  // Takes typed limits; false (range unchanged) when either is not a number or max <= min.
  bool apply(const std::string& maxText, const std::string& minText);

 private:
  double max_ = 100.0, min_ = 0.0;
};

}  // namespace vantrel
