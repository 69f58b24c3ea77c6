#pragma once
// The 100-point trend history of a device window: one series per channel row and one shared
// series of time-of-day stamps. Index 0 is the oldest point, 99 the newest. A slot that holds no
// reading yet (before the first readings, or in a row added later) is NaN, never a value: a
// graph must not draw, nor label, what never happened.
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantrel {

class TrendHistory {
 public:
  static constexpr int kPoints = 100;
  using Series = std::array<double, kPoints>;
  static constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
  static bool holdsReading(double slot) { return !std::isnan(slot); }
  static Series emptySeries() {
    Series s;
    s.fill(kEmpty);
    return s;
  }

  // Keeps the values of rows that remain; new rows start empty.
  void resize(std::size_t rows) { series_.resize(rows, emptySeries()); }
  std::size_t rows() const { return series_.size(); }

  // Shifts every series one point to the left and appends the newest values: each row's value
  // text as a float (-1000 when it does not parse) and the time of day.
  void shift(const std::vector<std::string>& valueTexts, double timeOfDay);

  const Series& series(std::size_t row) const { return series_.at(row); }
  const Series& times() const { return times_; }
  // 1, 2, ..., 20, 1, ...; 0 before the first reading.
  int gridShiftCounter() const { return counter_; }

 private:
  std::vector<Series> series_;
  Series times_ = emptySeries();
  int counter_ = 0;
};

}  // namespace vantrel
