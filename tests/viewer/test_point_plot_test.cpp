#include "viewer/test_point_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "devices/framework/date_time.h"

namespace vantrel {
namespace {

constexpr int kWidth = 900, kHeight = 560;

// Five scans around 25 °C with a spread tolerance of 0.010: readings 4 and 5 (the two oldest)
// were judged outside it, as the test step flags them; the channel reads "OVER" at reading 3.
ChannelRecord knownTestPoint() {
  ChannelRecord r;
  const char* references[] = {"25.004", "24.998", "25.001", "25.012", "24.990"};
  const char* values[] = {"24.951", "24.953", "OVER", "24.955", "24.949"};
  const std::int32_t status[] = {kStatusPostStability, kStatusPostStability, kStatusPreStability, kStatusPreStability,
                                 kStatusUnstable};
  for (int i = 0; i < 5; ++i) {
    r.referenceReadings[i] = references[i];
    r.channelValues[i] = values[i];
    r.readingStatus[i] = status[i];
    r.spreadFlags[i] = i < 3 ? 1 : 0;
    r.referenceMeans[i] = "25.000";
    r.setpoints[i] = "25.00";
  }
  r.referenceReadings[7] = "99.999";  // a stale text in a slot without a scan is not a reading
  r.channelLabel = "PRT \xB0"
                   "C";
  r.testSettings[8] = "0.010";
  r.timeStamp = encodeDateTime(2024, 3, 7, 14, 5, 9);
  return r;
}

// The pixel row of a value on the plot's own axis.
int rowOf(const TestPointPlot& plot, double value) {
  const PlotRect& a = plot.area;
  return a.bottom -
         static_cast<int>(std::lround((value - plot.axisMinimum) / (plot.axisMaximum - plot.axisMinimum) * (a.bottom - a.top)));
}

bool hasText(const std::vector<PlotText>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(), [&](const PlotText& t) { return t.text.find(part) != std::string::npos; });
}

TEST(TestPointPlot, ReadingsMeanAndBandOfAKnownTestPoint) {
  const TestPointPlot plot = layoutTestPointPlot(knownTestPoint(), 3, kWidth, kHeight);
  const PlotRect& a = plot.area;
  ASSERT_LT(a.left, a.right);
  ASSERT_LT(a.top, a.bottom);
  // A round axis holding every reading and the band, with room to spare.
  EXPECT_NEAR(plot.axisMinimum, 24.94, 1e-9);
  EXPECT_NEAR(plot.axisMaximum, 25.02, 1e-9);

  ASSERT_EQ(plot.series.size(), 2u);
  const PlotSeries& reference = plot.series[0];
  EXPECT_EQ(reference.name, "Reference");
  EXPECT_EQ(reference.readings, (std::vector<int>{5, 4, 3, 2, 1}));  // oldest first
  const double referenceValues[] = {24.990, 25.012, 25.001, 24.998, 25.004};
  ASSERT_EQ(reference.points.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(reference.points[k].y, rowOf(plot, referenceValues[k])) << k;
    if (k > 0) {
      EXPECT_GT(reference.points[k].x, reference.points[k - 1].x) << "time runs to the right";
    }
  }
  // The scans are evenly spaced and fill the area's width.
  const int step = reference.points[1].x - reference.points[0].x;
  for (int k = 1; k < 5; ++k) EXPECT_NEAR(reference.points[k].x - reference.points[k - 1].x, step, 1);
  EXPECT_GT(reference.points.front().x, a.left);
  EXPECT_LT(reference.points.back().x, a.right);
  EXPECT_GT(reference.points.back().x - reference.points.front().x, (a.right - a.left) * 9 / 10);
  EXPECT_EQ(reference.segments.size(), 4u);

  // The channel's "OVER" leaves a gap: no point, and no segment across it.
  const PlotSeries& channel = plot.series[1];
  EXPECT_EQ(channel.name, "PRT \xC2\xB0"
                          "C");
  EXPECT_EQ(channel.readings, (std::vector<int>{5, 4, 2, 1}));
  ASSERT_EQ(channel.points.size(), 4u);
  EXPECT_EQ(channel.points[1].x, reference.points[1].x);
  EXPECT_EQ(channel.points[2].x, reference.points[3].x);
  EXPECT_EQ(channel.points[2].y, rowOf(plot, 24.953));
  ASSERT_EQ(channel.segments.size(), 2u);
  EXPECT_EQ(channel.segments[1].x1, channel.points[2].x);
  EXPECT_EQ(channel.segments[1].x2, channel.points[3].x);

  ASSERT_TRUE(plot.meanLine);
  EXPECT_EQ(plot.meanLine->y1, rowOf(plot, 25.000));
  EXPECT_EQ(plot.meanLine->y2, plot.meanLine->y1);
  EXPECT_EQ(plot.meanLine->x1, a.left);
  EXPECT_EQ(plot.meanLine->x2, a.right);

  ASSERT_TRUE(plot.band);
  EXPECT_EQ(plot.band->top, rowOf(plot, 25.010));
  EXPECT_EQ(plot.band->bottom, rowOf(plot, 24.990));
  EXPECT_EQ(plot.band->left, a.left);
  EXPECT_EQ(plot.band->right, a.right);

  // Rings on the readings the test judged outside the tolerance, and the count in the title.
  ASSERT_EQ(plot.outsideBand.size(), 2u);
  EXPECT_EQ(plot.outsideBand[0].x, reference.points[0].x);
  EXPECT_EQ(plot.outsideBand[0].y, reference.points[0].y);
  EXPECT_EQ(plot.outsideBand[1].x, reference.points[1].x);
  EXPECT_TRUE(hasText(plot.texts, "Test point 3: PRT \xC2\xB0"
                                  "C   Set-point 25.00"));
  EXPECT_TRUE(hasText(plot.texts, "2 of 5 reference readings outside the tolerance"));
  EXPECT_TRUE(hasText(plot.texts, "2024-03-07 14:05:09"));
  EXPECT_TRUE(hasText(plot.texts, "24.94"));
  EXPECT_TRUE(hasText(plot.texts, "25.02"));
}

TEST(TestPointPlot, MeanAndBandOnlyWhenTheRecordHasThem) {
  const struct {
    const char* what;
    const char* mean;
    const char* tolerance;
    bool meanLine, band;
    const char* says;
  } cases[] = {
      {"both", "25.000", "0.010", true, true, "Spread tolerance \xC2\xB1"
                                              "0.01"},
      {"tolerance logged with a decimal comma", "25,000", "0,010", true, true, "Reference mean 25.000"},
      {"fewer readings than the mean needs", "-1000", "0.010", false, false, "No reference mean"},
      {"no tolerance", "25.000", "", true, false, "Reference mean 25.000"},
      {"zero tolerance", "25.000", "0", true, false, "Reference mean 25.000"},
      {"tolerance not a number", "25.000", "tight", true, false, "Reference mean 25.000"},
  };
  for (const auto& c : cases) {
    ChannelRecord r = knownTestPoint();
    r.referenceMeans[0] = c.mean;
    r.testSettings[8] = c.tolerance;
    const TestPointPlot plot = layoutTestPointPlot(r, 1, kWidth, kHeight);
    EXPECT_EQ(plot.meanLine.has_value(), c.meanLine) << c.what;
    EXPECT_EQ(plot.band.has_value(), c.band) << c.what;
    EXPECT_EQ(plot.outsideBand.size(), c.band ? 2u : 0u) << c.what;
    EXPECT_TRUE(hasText(plot.texts, c.says)) << c.what;
    if (c.band) {
      EXPECT_EQ(plot.band->top, rowOf(plot, 25.010)) << c.what;
      EXPECT_EQ(plot.band->bottom, rowOf(plot, 24.990)) << c.what;
    }
  }
}

TEST(TestPointPlot, BandStaysOnTheAxisWhenItIsWiderThanTheReadings) {
  ChannelRecord r = knownTestPoint();
  r.testSettings[8] = "0.5";
  const TestPointPlot plot = layoutTestPointPlot(r, 1, kWidth, kHeight);
  ASSERT_TRUE(plot.band);
  EXPECT_LE(plot.axisMinimum, 24.5);
  EXPECT_GE(plot.axisMaximum, 25.5);
  EXPECT_GE(plot.band->top, plot.area.top);
  EXPECT_LE(plot.band->bottom, plot.area.bottom);
}

TEST(TestPointPlot, EmptyRecordAndTinyAreas) {
  const TestPointPlot empty = layoutTestPointPlot(ChannelRecord{}, 1, kWidth, kHeight);
  EXPECT_TRUE(empty.series[0].points.empty());
  EXPECT_TRUE(empty.series[1].points.empty());
  EXPECT_FALSE(empty.meanLine);
  EXPECT_TRUE(hasText(empty.texts, "No readings recorded"));

  ChannelRecord one = knownTestPoint();
  for (int i = 1; i < ChannelRecord::kEntries; ++i) one.readingStatus[i] = kStatusEmpty;
  const TestPointPlot single = layoutTestPointPlot(one, 1, kWidth, kHeight);
  ASSERT_EQ(single.series[0].points.size(), 1u);
  EXPECT_EQ(single.series[0].points[0].x, (single.area.left + single.area.right) / 2);

  const TestPointPlot tiny = layoutTestPointPlot(knownTestPoint(), 1, 150, 100);
  EXPECT_EQ(tiny.width, 150);
  EXPECT_TRUE(tiny.series.empty());
  EXPECT_TRUE(tiny.texts.empty());
  EXPECT_TRUE(tiny.axes.empty());
}

}  // namespace
}  // namespace vantrel
