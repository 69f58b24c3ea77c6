// The datalogger's trend graph: histories fed from the "Last Scan" values, the tick counter that
// moves the grid, the "Apply" check, and the drawing's geometry.
#include "datalogger/datalogger_trend.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "devices/framework/date_time.h"

namespace vantrel {
namespace {

// Compares colour fields one by one.
bool sameRgb(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  // Exact halves go to the even integer (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), and other
  // values go to the nearest.
  const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},  {-0.5, 0},
                                          {-1.5, -2}, {-2.5, -2}, {2.49, 2}, {2.51, 3}, {-2.6, -3}, {7.0, 7}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

// Relabelling keeps the histories and colours of rows that remain and adds empty rows. New rows
// take palette colours by row index, and the palette repeats after eight entries. Shrinking drops
// labels (label(1) becomes ""), setColour on an absent row is ignored, and clearHistories empties
// both values and times.
TEST(DataloggerTrendRows, FollowTheChannelTableKeepingRowsThatRemain) {
  DataloggerTrend trend;
  trend.setChannelLabels({"A", "B"});
  trend.AppendTrendPoint({"1.5", "2.5"}, 0.5);
  trend.setColour(1, {255, 0, 0});
  trend.setChannelLabels({"A", "B", "C"});
  ASSERT_EQ(trend.rows(), 3u);
  // Each history has 100 slots with the newest value at index 99.
  EXPECT_EQ(trend.history(1)[99], 2.5);
  EXPECT_TRUE(sameRgb(trend.colour(1), {255, 0, 0}));
  EXPECT_FALSE(DataloggerTrend::holdsPoint(trend.history(2)[99]));  // a new row holds nothing yet
  // New rows take the palette by row: red, blue, green, ... the same at every start.
  EXPECT_TRUE(sameRgb(trend.colour(0), {200, 30, 30}));
  EXPECT_TRUE(sameRgb(trend.colour(2), {20, 150, 60}));
  EXPECT_TRUE(sameRgb(TracePaletteColour(8), TracePaletteColour(0)));
  EXPECT_EQ(trend.label(2), "C");
  trend.setChannelLabels({"A"});
  EXPECT_EQ(trend.rows(), 1u);
  EXPECT_EQ(trend.label(1), "");
  trend.setColour(5, {1, 2, 3});  // no such row: ignored
  trend.clearHistories();
  EXPECT_FALSE(DataloggerTrend::holdsPoint(trend.history(0)[99]));
  EXPECT_FALSE(DataloggerTrend::holdsPoint(trend.times()[99]));
}

// Each append shifts every history one slot left and writes at 99. Text may have surrounding
// spaces (" 20.25 "); "x", "" and rows missing from a short list all become -1000. The time goes
// into the same slot of times.
TEST(DataloggerTrendPoints, ShiftInTheLastScanValuesWithMissingOnesAsMinus1000) {
  DataloggerTrend trend;
  trend.resize(5);
  trend.AppendTrendPoint({"10", "x", "", " 20.25 ", "3.0"}, 0.25);
  trend.AppendTrendPoint({"11", "12", "13"}, 0.5);  // rows 3 and 4 have no value this scan
  const double newest[] = {11, 12, 13, -1000, -1000};
  const double before[] = {10, -1000, -1000, 20.25, 3.0};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(trend.history(row)[99], newest[row]) << row;
    EXPECT_EQ(trend.history(row)[98], before[row]) << row;
    // Slot 97 was never written, so it is empty rather than -1000.
    EXPECT_FALSE(DataloggerTrend::holdsPoint(trend.history(row)[97])) << row;
  }
  EXPECT_EQ(trend.times()[99], 0.5);
  EXPECT_EQ(trend.times()[98], 0.25);
}

TEST(DataloggerTrendPoints, TickCounterRunsOneToTwentyAndStartsOver) {
  DataloggerTrend trend;
  EXPECT_EQ(trend.tickCounter(), 1);
  std::vector<int> seen;
  // The counter starts at 1 and each append adds one: 19 appends reach 20, and the 20th wraps back
  // to 1.
  for (int i = 0; i < 21; ++i) {
    trend.AppendTrendPoint({}, 0.0);
    seen.push_back(trend.tickCounter());
  }
  EXPECT_EQ(seen.front(), 2);
  EXPECT_EQ(seen[18], 20);
  EXPECT_EQ(seen[19], 1);
  EXPECT_EQ(seen[20], 2);
}

// A range is taken only if both texts parse to finite numbers (1e400 overflows and is refused) and
// the maximum exceeds the minimum. A refused range leaves the old one in place.
TEST(DataloggerTrendSettings, ApplyTakesOnlyNumbersWithMaximumAboveMinimum) {
  const struct {
    const char *max, *min;
    bool taken;
  } cases[] = {
      {"50", "-50", true}, {"10", "10", false}, {"5", "10", false}, {"abc", "0", false},
      {"100", "", false},  {"1e400", "0", false}, {"0.5", "0.25", true},
  };
  for (const auto& c : cases) {
    DataloggerTrend trend;
    // A known range first, so a refused call can be checked as leaving it unchanged.
    ASSERT_TRUE(trend.applyRange("200", "100"));
    EXPECT_EQ(trend.applyRange(c.max, c.min), c.taken) << c.max << " / " << c.min;
    if (!c.taken) {
      EXPECT_EQ(trend.axisMaximum(), 200.0);
      EXPECT_EQ(trend.axisMinimum(), 100.0);
    }
  }
}

TEST(DataloggerTrendSettings, PenWidthAndDecimalsStayWithinTheirLists) {
  DataloggerTrend trend;
  // Defaults are 2 and 1; 4 and 0 are refused, leaving the old values, while 3 and 5 are taken.
  EXPECT_EQ(trend.penWidth(), 2);
  EXPECT_EQ(trend.decimals(), 1);
  trend.setPenWidth(4);
  trend.setDecimals(0);
  EXPECT_EQ(trend.penWidth(), 2);
  EXPECT_EQ(trend.decimals(), 1);
  trend.setPenWidth(3);
  trend.setDecimals(5);
  EXPECT_EQ(trend.penWidth(), 3);
  EXPECT_EQ(trend.decimals(), 5);
}

// A 300 x 240 area: x0 = 250, step = 2 px per point, plot from y 20 to 220; with the preset range
// 0 ... 100 a value v lies at y = 220 - 2v.
class TrendDrawing : public ::testing::Test {
 protected:
  static constexpr int kW = 300, kH = 240, kX0 = 250, kBottom = 220;
  static std::tuple<int, int, int, int> ends(const TrendLine& l) { return {l.x1, l.y1, l.x2, l.y2}; }
  // Endpoints of every trace of trend_ at the standard 300 x 240 size.
  std::vector<std::tuple<int, int, int, int>> traces() const {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const TrendLine& l : trend_.draw(kW, kH).traces) out.push_back(ends(l));
    return out;
  }
  DataloggerTrend trend_;
};

// Slot i lies at x = 250 - 2(99 - i). A segment joins two adjacent slots only when both hold a
// point within the range. For example, "10", "0", "20" sit in slots 97 to 99 at x 246, 248, 250
// and y 200, 220, 180. A missing value is stored as -1000, which lies outside 0 to 100 and so
// leaves a gap. In the range 5 to 105, y = 220 - 2(v - 5), so 50 is at 130 and 60 at 110.
TEST_F(TrendDrawing, TraceSegmentsJoinLoggedPointsOnlyAndSkipGapsAndValuesOutOfRange) {
  using Segs = std::vector<std::tuple<int, int, int, int>>;
  const struct {
    const char* what;
    std::vector<std::string> values;  // appended one per scan to a fresh row
    std::optional<std::pair<const char*, const char*>> range;
    Segs segments;
  } cases[] = {
      {"fresh row: nothing logged, nothing drawn", {}, std::nullopt, {}},
      {"a first point has no ramp up from 0", {"50"}, std::nullopt, {}},
      {"an ice-point reading of 0 is a point like any other", {"10", "0", "20"}, std::nullopt,
       {{246, 200, 248, 220}, {248, 220, 250, 180}}},
      {"a missing value leaves a gap", {"10", "20", "", "30", "40"}, std::nullopt,
       {{242, 200, 244, 180}, {248, 160, 250, 140}}},
      {"a value above the range is left out", {"10", "20", "150", "30", "40"}, std::nullopt,
       {{242, 200, 244, 180}, {248, 160, 250, 140}}},
      {"the maximum itself is drawn", {"100", "100"}, std::nullopt, {{248, 20, 250, 20}}},
      {"two points in a range without 0", {"50", "60"}, std::pair{"105", "5"}, {{248, 130, 250, 110}}},
      {"a -1000 marker inside a wide range is still a point", {"-1000", "-1000"}, std::pair{"0", "-2000"},
       {{248, 120, 250, 120}}},
  };
  for (const auto& c : cases) {
    DataloggerTrend trend;
    trend.resize(1);
    if (c.range) {
      ASSERT_TRUE(trend.applyRange(c.range->first, c.range->second));
    }
    for (const std::string& v : c.values) trend.AppendTrendPoint({v}, 0.0);
    Segs got;
    for (const TrendLine& l : trend.draw(kW, kH).traces) got.push_back(ends(l));
    EXPECT_EQ(got, c.segments) << c.what;
  }
}

// Row 0 holds only -1000, which is outside 0 to 100, so the single trace drawn is row 1's.
TEST_F(TrendDrawing, TracesUseTheRowColourAndPenWidth) {
  trend_.resize(2);
  trend_.setColour(1, {0, 128, 255});
  trend_.setPenWidth(3);
  trend_.AppendTrendPoint({"", "40"}, 0.0);
  trend_.AppendTrendPoint({"", "45"}, 0.0);
  const TrendPicture pic = trend_.draw(kW, kH);
  ASSERT_EQ(pic.traces.size(), 1u);
  EXPECT_TRUE(sameRgb(pic.traces[0].colour, {0, 128, 255}));
  EXPECT_EQ(pic.traces[0].width, 3);
  EXPECT_EQ(pic.traces[0].style, TrendLine::Style::Solid);
}

TEST_F(TrendDrawing, HalfPixelPositionsRoundToEven) {
  // 350 px wide: step 2.5, x0 300. Points 98 and 96 lie 2.5 and 7.5 px left of the newest: 2 and 8.
  trend_.resize(1);
  for (const char* v : {"10", "20", "30", "40"}) trend_.AppendTrendPoint({v}, 0.0);
  const TrendPicture pic = trend_.draw(350, kH);
  // Four points make three segments, listed oldest first.
  ASSERT_EQ(pic.traces.size(), 3u);
  EXPECT_EQ(pic.traces[2].x1, 300 - 2);
  EXPECT_EQ(pic.traces[2].x2, 300);
  EXPECT_EQ(pic.traces[0].x1, 300 - 8);
  EXPECT_EQ(pic.traces[0].x2, 300 - 5);
}

TEST_F(TrendDrawing, GridLinesMoveWithTheDataAndAreBackAfterTwentyPoints) {
  auto gridX = [&] {
    std::vector<int> xs;
    for (const TrendLine& l : trend_.draw(kW, kH).timeGrid) xs.push_back(l.x1);
    return xs;
  };
  const std::vector<int> start = gridX();
  EXPECT_EQ(start, (std::vector<int>{248, 208, 168, 128, 88}));  // tick 1
  trend_.AppendTrendPoint({}, 0.0);
  EXPECT_EQ(gridX(), (std::vector<int>{246, 206, 166, 126, 86}));
  for (int i = 1; i < 20; ++i) trend_.AppendTrendPoint({}, 0.0);
  EXPECT_EQ(gridX(), start);
  for (const TrendLine& l : trend_.draw(kW, kH).timeGrid) {
    EXPECT_EQ(l.style, TrendLine::Style::DashDotDot);
    EXPECT_EQ(std::tie(l.y1, l.y2), std::make_tuple(20, kBottom));
  }
}

TEST_F(TrendDrawing, TimeLabelsShowTheTimesUnderTheGridLines) {
  // 39 appends leave the counter at 20 and fill only slots 61 to 99.
  for (int i = 0; i < 39; ++i) trend_.AppendTrendPoint({}, encodeDateTime(2024, 5, 1, 10, 0, i));
  ASSERT_EQ(trend_.tickCounter(), 20);
  const TrendPicture pic = trend_.draw(kW, kH);
  // Tick 20: the grid lines stand at history 79, 59, 39 and 19; only 61 ... 99 hold a point, so
  // only the first line is labelled (no "00:00:00" for a time that never was).
  ASSERT_EQ(pic.timeLabels.size(), 1u);
  EXPECT_EQ(pic.timeLabels[0].text, "10:00:18");  // history 99 is point 38, history 79 point 18
  EXPECT_EQ(pic.timeLabels[0].x, pic.timeGrid[0].x1);
  EXPECT_GT(pic.timeLabels[0].y, kBottom);
  for (int i = 0; i < 60; ++i) trend_.AppendTrendPoint({}, encodeDateTime(2024, 5, 1, 10, 1, i));
  EXPECT_EQ(trend_.draw(kW, kH).timeLabels.size(), 4u);  // full: every line that has an index
}

// The range 50 to -50 is cut into ten 10-unit steps, giving 11 labels from top to bottom at the
// chosen decimals, each 5 px above its line, and ticks 20 px apart (tick 3 at y 80). The value
// grid has ten lines, starting at the top, and runs across the plot to x 50.
TEST_F(TrendDrawing, ValueAxisLabelsTicksAndGrid) {
  trend_.setDecimals(3);
  ASSERT_TRUE(trend_.applyRange("50", "-50"));
  const TrendPicture pic = trend_.draw(kW, kH);
  ASSERT_EQ(pic.valueLabels.size(), 11u);
  EXPECT_EQ(pic.valueLabels[0].text, "50.000");
  EXPECT_EQ(pic.valueLabels[5].text, "0.000");
  EXPECT_EQ(pic.valueLabels[10].text, "-50.000");
  EXPECT_EQ(std::tie(pic.valueLabels[0].x, pic.valueLabels[0].y), std::make_tuple(kX0 + 10, 15));
  EXPECT_EQ(pic.valueLabels[10].y, kBottom - 5);
  ASSERT_EQ(pic.valueTicks.size(), 11u);
  EXPECT_EQ(ends(pic.valueTicks[3]), std::make_tuple(kX0 + 8, 80, kX0, 80));
  ASSERT_EQ(pic.valueGrid.size(), 10u);
  EXPECT_EQ(ends(pic.valueGrid[0]), std::make_tuple(kX0, 20, 50, 20));
  EXPECT_TRUE(sameRgb(pic.valueGrid[0].colour, {173, 188, 188}));
  EXPECT_EQ(pic.valueGrid[0].style, TrendLine::Style::DashDotDot);
}

// Each time tick hangs 3 px below the bottom axis. The test pins the first at x 240, the 21st at
// x0, and the last at the left edge x 50, twice as wide.
TEST_F(TrendDrawing, AxesAndTimeTicks) {
  const TrendPicture pic = trend_.draw(kW, kH);
  ASSERT_EQ(pic.axes.size(), 2u);
  EXPECT_EQ(ends(pic.axes[0]), std::make_tuple(kX0, 20, kX0, kBottom));
  EXPECT_EQ(ends(pic.axes[1]), std::make_tuple(kX0, kBottom, 50, kBottom));
  ASSERT_EQ(pic.timeTicks.size(), 26u);
  EXPECT_EQ(ends(pic.timeTicks[0]), std::make_tuple(240, kBottom, 240, kBottom + 3));
  EXPECT_EQ(pic.timeTicks[0].width, 1);
  EXPECT_EQ(ends(pic.timeTicks[20]), std::make_tuple(kX0, kBottom, kX0, kBottom + 3));
  EXPECT_EQ(pic.timeTicks[25].x1, 50);
  EXPECT_EQ(pic.timeTicks[25].width, 2);
}

// Too narrow, too low or zero: the picture has no traces, axes or value labels.
TEST_F(TrendDrawing, AnAreaTooSmallForThePlotIsOnlyFilled) {
  trend_.resize(1);
  trend_.AppendTrendPoint({"50"}, 0.0);
  for (auto [w, h] : {std::pair{100, 240}, std::pair{300, 40}, std::pair{0, 0}}) {
    const TrendPicture pic = trend_.draw(w, h);
    EXPECT_TRUE(pic.traces.empty() && pic.axes.empty() && pic.valueLabels.empty()) << w << "x" << h;
  }
}

}  // namespace
}  // namespace vantrel
