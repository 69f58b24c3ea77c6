/*
 * Keeps the last kPoints values of every channel row and one shared list of their times, and turns
 * them into drawing primitives. setChannelLabels or resize sizes the rows. Each AppendTrendPoint
 * shifts every history and the time list one slot left, writes the newest values at the end and
 * steps tick_. draw is const: it lays out traces, grids, axes, ticks and labels leftwards from x0,
 * and uses tick_ to slide the time grid. clearHistories empties the data at Start and keeps
 * colours and labels.
 */
#include "datalogger/datalogger_trend.h"

#include <algorithm>
#include <cmath>

#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"

namespace vantrel {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kValueGridColour{173, 188, 188};

}  // namespace

// The fraction is measured from the floor, so it stays in [0, 1) for negatives too. std::fmod
// keeps the floor's sign, so an odd negative floor such as -3 gives -1, which is still nonzero,
// and a tie then rounds up to the even neighbour.
int RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  double result = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) result += 1.0;
  return static_cast<int>(result);
}

const std::vector<std::string>& TrendDecimalPatterns() { return GraphRange::decimals(); }

// ---------------------------------------------------------------------------------------------
// Rows.

void DataloggerTrend::setChannelLabels(const std::vector<std::string>& labels) {
  // The row count follows the label count: growing adds empty histories and palette colours, and
  // shrinking drops the last rows' data.
  resize(labels.size());
  labels_ = labels;
}

Rgb TracePaletteColour(std::size_t row) {
  // Channels told apart at a glance; the eighth is black, then the list starts again.
  static constexpr Rgb kPalette[] = {{200, 30, 30},  {30, 110, 200}, {20, 150, 60},   {230, 140, 0},
                                     {140, 60, 180}, {0, 160, 160},  {120, 120, 120}, {0, 0, 0}};
  return kPalette[row % std::size(kPalette)];
}

void DataloggerTrend::resize(std::size_t rows) {
  histories_.resize(rows, emptyHistory());
  // Starts at the old colour count, so only new rows get a palette colour and colours set by the
  // user survive; the resize below handles shrinking.
  for (std::size_t row = colours_.size(); row < rows; ++row) colours_.push_back(TracePaletteColour(row));
  colours_.resize(rows);
  // Labels are only cut, never padded; label() answers rows beyond them with an empty string.
  if (labels_.size() > rows) labels_.resize(rows);
}

const std::string& DataloggerTrend::label(std::size_t row) const {
  static const std::string none;
  return row < labels_.size() ? labels_[row] : none;
}

void DataloggerTrend::setColour(std::size_t row, Rgb colour) {
  if (row < colours_.size()) colours_[row] = colour;
}

void DataloggerTrend::clearHistories() {
  for (History& h : histories_) h.fill(kEmpty);
  times_.fill(kEmpty);
}

// ---------------------------------------------------------------------------------------------
// Points.

void DataloggerTrend::AppendTrendPoint(const std::vector<std::string>& lastScanValues, double timeOfDay) {
  for (std::size_t row = 0; row < histories_.size(); ++row) {
    History& h = histories_[row];
    // Shifts left by one and drops the oldest value at index 0; the same shift on times_ keeps
    // each time aligned with its column.
    std::copy(h.begin() + 1, h.end(), h.begin());
    // Rows past the end of lastScanValues are logged as kMissing, not left empty.
    const auto value = row < lastScanValues.size() ? parseUserFloat(lastScanValues[row]) : std::nullopt;
    h[kPoints - 1] = value ? *value : kMissing;
  }
  std::copy(times_.begin() + 1, times_.end(), times_.begin());
  times_[kPoints - 1] = timeOfDay;
  // Counts 1 to kTickPeriod, then wraps: 20 becomes 1.
  tick_ = tick_ >= kTickPeriod ? 1 : tick_ + 1;
}

// ---------------------------------------------------------------------------------------------
// Settings.

void DataloggerTrend::setPenWidth(int width) {
  if (width >= 1 && width <= 3) penWidth_ = width;
}

void DataloggerTrend::setDecimals(int decimals) {
  if (decimals >= 1 && decimals <= 5) decimals_ = decimals;
}

bool DataloggerTrend::applyRange(const std::string& maxText, const std::string& minText) {
  return range_.apply(maxText, minText);
}

// ---------------------------------------------------------------------------------------------
// Drawing.

TrendPicture DataloggerTrend::draw(int width, int height) const {
  TrendPicture pic;
  pic.width = width;
  pic.height = height;
  // The plot keeps 50 px clear on each side and 20 px at top and bottom, so a smaller area has no
  // room for it.
  if (width <= 100 || height <= 40) return pic;

  const double min = range_.minimum();
  const double max = range_.maximum();
  const double range = max - min;  // > 0: applyRange never takes anything else
  const int x0 = width - 50;
  const int top = 20;
  const double step = (width - 100) / 100.0;
  const double scale = (height - 40) / range;
  // This is height - 40 up to rounding; width 300 and height 240 give x0 250, step 2.0, left 50,
  // and a plot from y 20 to 220.
  const int fullHeight = RoundHalfEven(scale * range);
  const int bottom = top + fullHeight;
  const int left = x0 - RoundHalfEven(step * 100);
  auto y = [&](double v) { return top + fullHeight - RoundHalfEven(scale * (v - min)); };
  auto inRange = [&](double v) { return v >= min && v <= max; };  // false for an empty slot
  auto line = [](int x1, int y1, int x2, int y2, Rgb colour, int pen, TrendLine::Style style) {
    return TrendLine{x1, y1, x2, y2, colour, pen, style};
  };

  // Traces: a segment joins two neighbouring points that were both logged and lie in the range.
  for (std::size_t row = 0; row < histories_.size(); ++row) {
    const History& h = histories_[row];
    for (int j = 0; j < kPoints - 1; ++j) {
      if (!inRange(h[j]) || !inRange(h[j + 1])) continue;
      // Point j sits (99 - j) steps left of x0: j = 99 lies on the axis, and j = 98 lies at x 248
      // for width 300. kMissing is drawn only when the range reaches -1000.
      pic.traces.push_back(line(x0 - RoundHalfEven((99 - j) * step), y(h[j]), x0 - RoundHalfEven((98 - j) * step),
                                y(h[j + 1]), colours_[row], penWidth_, TrendLine::Style::Solid));
    }
  }

  // Time grid: it moves left with the data and comes back every kTickPeriod points.
  for (int i = 0; i <= 4; ++i) {
    // Each line shifts left by tick_ steps; at tick 20, line i sits where line i + 1 sat at tick
    // 0, so the grid scrolls with the data.
    const int x = x0 - RoundHalfEven(step * 20 * i) - RoundHalfEven(step * tick_);
    pic.timeGrid.push_back(line(x, top, x, bottom, kBlack, 1, TrendLine::Style::DashDotDot));
    // This is the history index under the line. With i = 4 and tick 20 it is -1, so that line gets
    // no label, nor does a line over a slot that was never logged.
    const int index = 99 - 20 * i - tick_;
    if (index >= 0 && holdsPoint(times_[index]))
      pic.timeLabels.push_back({x, bottom + 5, formatDateTime("hh:nn:ss", times_[index]), TrendText::Anchor::TopCentre});
  }

  pic.axes.push_back(line(x0, top, x0, bottom, kBlack, 1, TrendLine::Style::Solid));
  pic.axes.push_back(line(x0, bottom, left, bottom, kBlack, 1, TrendLine::Style::Solid));

  for (int i = 0; i <= 10; ++i) {
    // i = 0 is the top, labelled max; i = 10 is the bottom, labelled min.
    const int ly = top + RoundHalfEven(scale * range / 10 * i);
    pic.valueLabels.push_back({x0 + 10, ly - 5, formatFixed(max - i * range / 10, decimals_)});
    pic.valueTicks.push_back(line(x0 + 8, ly, x0, ly, kBlack, 1, TrendLine::Style::Solid));
    // The eleventh level lies on the bottom axis, so it gets no grid line.
    if (i < 10) pic.valueGrid.push_back(line(x0, ly, left, ly, kValueGridColour, 1, TrendLine::Style::DashDotDot));
  }

  for (int i = 1; i <= 20; ++i) {
    // Minor ticks every 5 points; the major loop below overdraws every fourth one, at 20-point
    // spacing from x0.
    const int x = x0 - RoundHalfEven(step * 5 * i);
    pic.timeTicks.push_back(line(x, bottom, x, bottom + 3, kBlack, 1, TrendLine::Style::Solid));
  }
  for (int i = 0; i <= 5; ++i) {
    const int x = x0 - RoundHalfEven(step * 20 * i);
    pic.timeTicks.push_back(line(x, bottom, x, bottom + 3, kBlack, 2, TrendLine::Style::Solid));
  }
  return pic;
}

}  // namespace vantrel
