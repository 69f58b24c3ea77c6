// Trend graph geometry and the graph range choices.
#include <gtest/gtest.h>

#include <set>

#include "devices/framework/graph_fit.h"
#include "devices/framework/graph_range.h"
#include "devices/framework/trend_graph.h"

namespace vantrel {
namespace {

TrendHistory historyOf(std::initializer_list<double> newest) {
  TrendHistory h;
  h.resize(1);
  for (double v : newest) h.shift({std::to_string(v)}, 0.5);
  return h;
}

TEST(TrendGraph, PlacesPointsByTheFormulaOfTheBox) {
  // W 300, H 240: X0 250, step 2, plot height 200; range 0..100 gives K 2.
  TrendHistory h = historyOf({10, 20});
  GraphPicture pic = drawTrendGraph(300, 240, {100, 0, 1}, h);
  ASSERT_EQ(pic.traces.size(), 1u);  // 10 -> 20; the empty slots before them are not drawn
  const GraphLine& l = pic.traces.back();
  EXPECT_EQ(l.x1, 248);
  EXPECT_EQ(l.x2, 250);
  EXPECT_EQ(l.y1, 20 + 200 - 20);
  EXPECT_EQ(l.y2, 20 + 200 - 40);
}

TEST(TrendGraph, ReadingsAreJoinedAndAValueOutOfRangeBreaksTheTrace) {
  struct Case {
    std::initializer_list<double> values;  // the only points of the history, newest last
    std::size_t segments;
  };
  const Case cases[] = {
      {{10, 0, 10}, 2},        // a reading of 0 (an ice point) is drawn like any other
      {{-50, 0.5, 50}, 2},     // both ends of "-50 to +50" are drawn
      {{10, 50.0001, 10}, 0},  // 50.0001 lies above the range
      {{10}, 0},               // one reading: no ramp from an empty slot
  };
  for (const auto& c : cases)
    EXPECT_EQ(drawTrendGraph(300, 240, {50, -50, 1}, historyOf(c.values)).traces.size(), c.segments);
}

TEST(TrendGraph, GridScrollsWithTheCounterAndYLabelsUseTheDecimals) {
  TrendHistory h = historyOf({1, 2, 3});
  GraphPicture pic = drawTrendGraph(300, 240, {100, 0, 2}, h);
  ASSERT_EQ(pic.grid.size(), 5u);
  EXPECT_EQ(pic.grid[0].x1, 250 - 2 * 3);  // counter 3, step 2
  bool found = false;
  for (const auto& t : pic.labels) found |= t.text == "100.00";
  EXPECT_TRUE(found);
}

// A half-filled history: the empty slots are neither drawn (no trace from or at 0) nor labelled,
// also in a row added after the others started.
TEST(TrendGraph, HalfFilledHistoryDrawsAndLabelsOnlyWhatWasRead) {
  TrendHistory h;
  h.resize(1);
  for (int i = 0; i < 50; ++i) h.shift({"25.0"}, 0.5 + i / 86400.0);
  h.resize(2);  // a second row from now on
  for (int i = 0; i < 10; ++i) h.shift({"25.0", "30.0"}, 0.6 + i / 86400.0);
  const GraphPicture pic = drawTrendGraph(300, 240, {100, 0, 1}, h);
  const int zeroY = 20 + 200;
  std::size_t rowOne = 0, rowTwo = 0;
  for (const GraphLine& l : pic.traces) {
    EXPECT_NE(l.y1, zeroY);
    EXPECT_NE(l.y2, zeroY);
    EXPECT_GE(l.x1, 250 - 2 * 59);  // nothing left of the oldest reading (slot 40)
    (l.y1 == 20 + 200 - 50 ? rowOne : rowTwo)++;
  }
  EXPECT_EQ(rowOne, 59u);
  EXPECT_EQ(rowTwo, 9u);
  // Counter 60 % 20 = 20: grid lines at slots 79, 59, 39, 19: only 79 and 59 hold a time.
  std::size_t timeLabels = 0;
  for (const GraphText& t : pic.labels) {
    EXPECT_NE(t.text, "00:00:00");
    if (t.text.size() == 8 && t.text[2] == ':') ++timeLabels;
  }
  EXPECT_EQ(timeLabels, 2u);
  EXPECT_FALSE(TrendHistory::holdsReading(h.series(1)[89]));
  EXPECT_TRUE(TrendHistory::holdsReading(h.series(1)[90]));
}

// The first range fits the readings, with grid labels that tell neighbouring lines apart.
TEST(GraphFit, FirstRangeFitsTheReadingsWithTheDecimalsItNeeds) {
  const struct {
    const char* what;
    std::vector<std::vector<std::string>> scans;  // value texts per scan (one per row)
    double minimum, maximum;
    int decimals;
  } cases[] = {
      {"a narrow pair", {{"25.05"}, {"24.95"}}, 24.94, 25.14, 2},
      {"steady readings", {{"25.000"}, {"25.000"}}, 24.94, 25.14, 2},
      {"a wide climb", {{"20"}, {"120"}, {"250"}}, -50, 450, 1},
      {"an invalid mark is no reading", {{"-1000"}, {"40.0"}, {"Open"}}, 39.94, 40.14, 2},
      {"below zero, two rows", {{"-30.5", "-28.25"}}, -31, -26, 1},
      {"grid steps of 2.5 hundredths", {{"0.1"}, {"0.3"}}, 0.075, 0.325, 3},
      {"one row never read", {{"", "600.0"}}, 599.94, 600.14, 2},
  };
  for (const auto& c : cases) {
    TrendHistory h;
    h.resize(c.scans.front().size());
    for (const auto& scan : c.scans) h.shift(scan, 0.5);
    const auto scale = fitGraphScale(h);
    ASSERT_TRUE(scale.has_value()) << c.what;
    EXPECT_NEAR(scale->minimum, c.minimum, 1e-9) << c.what;
    EXPECT_NEAR(scale->maximum, c.maximum, 1e-9) << c.what;
    EXPECT_EQ(scale->decimals, c.decimals) << c.what;
    EXPECT_TRUE(readingsInside(h, *scale)) << c.what;
    // Eleven labels, all different.
    const GraphPicture pic = drawTrendGraph(300, 240, *scale, h);
    std::set<std::string> values;
    for (const GraphText& t : pic.labels)
      if (t.x == 260) values.insert(t.text);
    EXPECT_EQ(values.size(), 11u) << c.what;
  }
  TrendHistory none;
  none.resize(2);
  EXPECT_FALSE(fitGraphScale(none).has_value());
  none.shift({"-1000", "x"}, 0.5);
  EXPECT_FALSE(fitGraphScale(none).has_value());
  EXPECT_TRUE(readingsInside(none, {1, 0, 1}));
}

TEST(GraphRange, ChoicesAndApplyRules) {
  GraphRange r;
  EXPECT_TRUE(r.choose(4));
  EXPECT_EQ(r.maximum(), 50);
  EXPECT_EQ(r.minimum(), -50);
  EXPECT_FALSE(r.choose(GraphRange::kSpecify));  // keeps the range
  EXPECT_EQ(r.maximum(), 50);

  struct Case {
    const char *max, *min;
    bool ok;
  };
  const Case cases[] = {{"10", "10", false}, {"abc", "0", false}, {"5", "10", false}, {"", "0", false},
                        {"250.5", "-20", true}};
  for (const auto& c : cases) {
    GraphRange g;
    EXPECT_EQ(g.apply(c.max, c.min), c.ok) << c.max << " " << c.min;
    if (!c.ok) EXPECT_EQ(g.maximum(), 100);  // unchanged
  }
}

}  // namespace
}  // namespace vantrel
