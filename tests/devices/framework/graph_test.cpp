// Trend graph geometry and the graph range choices.
#include <gtest/gtest.h>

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
  ASSERT_EQ(pic.traces.size(), 2u);  // 0 -> 10 and 10 -> 20; nothing is drawn into a zero
  const GraphLine& l = pic.traces.back();
  EXPECT_EQ(l.x1, 248);
  EXPECT_EQ(l.x2, 250);
  EXPECT_EQ(l.y1, 20 + 200 - 20);
  EXPECT_EQ(l.y2, 20 + 200 - 40);
}

TEST(TrendGraph, AZeroEndsASegmentAndAValueOutOfRangeBreaksTheTrace) {
  struct Case {
    std::initializer_list<double> values;  // the newest three points
    std::size_t segments;
  };
  const Case cases[] = {
      {{10, 0, 10}, 2},        // 0->10, (10->0 suppressed), 0->10
      {{-50, 0.5, 50}, 3},     // both ends of "-50 to +50" are drawn
      {{10, 50.0001, 10}, 1},  // 50.0001 lies above the range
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
