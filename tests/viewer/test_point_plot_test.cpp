#include "viewer/test_point_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "devices/framework/date_time.h"

namespace vantrel {
namespace {

constexpr int kWidth = 900, kHeight = 560;

// One scan as the logging cycle stored it and the test step judged it. The flags are worked out by
// hand from the test's rules: spread OK when tolerance > |reading - mean| (strictly), offset OK
// when set-point - limit <= mean <= set-point + limit; a mean of -1000 (fewer readings than the
// mean needs) fails both.
struct Scan {
  const char* reference;
  const char* mean;
  std::int32_t status;
  bool spreadOk, offsetOk;
};

// Set-point 25.00, spread tolerance 0.010, offset limit 0.050, stability count 3, 2 readings
// after stability. Scans a to g, oldest first, are common to the three points below:
//   a 24.900  mean -1000                          fail, fail   status 0
//   b 24.950  mean -1000                          fail, fail   status 0
//   c 24.990  mean (a+b+c)/3 = 24.9467: spread 0.0433 fail, offset 0.0533 fail   0
//   d 25.000  mean (b+c+d)/3 = 24.9800: spread 0.0200 fail, offset 0.0200 ok     0
//   e 25.002  mean (c+d+e)/3 = 24.9973: spread 0.0047 ok,   offset 0.0027 ok     0 -> 1
//   f 25.001  mean (d+e+f)/3 = 25.0010: spread 0.0000 ok,   offset 0.0010 ok     1
//   g 24.999  mean (e+f+g)/3 = 25.0007: spread 0.0017 ok,   offset 0.0007 ok     1 -> 2 (stable)
// Reading d lies within the final mean's band (24.9995 +- 0.010) but was judged against its own
// mean, 24.9800: the plot must draw it outside its band, with its ring.
const Scan kA{"24.900", "-1000", kStatusUnstable, false, false};
const Scan kB{"24.950", "-1000", kStatusUnstable, false, false};
const Scan kC{"24.990", "24.9467", kStatusUnstable, false, false};
const Scan kD{"25.000", "24.9800", kStatusUnstable, false, true};
const Scan kE{"25.002", "24.9973", kStatusPreStability, true, true};
const Scan kF{"25.001", "25.0010", kStatusPreStability, true, true};
const Scan kG{"24.999", "25.0007", kStatusPostStability, true, true};

struct JudgedPoint {
  const char* what;
  std::vector<Scan> scans;  // newest first, as the record holds them
  const char* meanCount;
  PointOutcome outcome;
  const char* title;
  // Reading numbers (1 = the last scan), worked out from the flags above.
  std::set<int> spreadFailures, withoutMean, offsetFailures, recorded;
};

const JudgedPoint kJudgedPoints[] = {
    // h 25.000, mean over 2 (g+h)/2 = 24.9995: spread 0.0005 ok, offset 0.0005 ok; the newest 2
    // statuses are 2, so the point completes and entry 0 keeps status 2.
    {"passed",
     {{"25.000", "24.9995", kStatusPostStability, true, true}, kG, kF, kE, kD, kC, kB, kA},
     "2",
     PointOutcome::Passed,
     "Passed: stable, mean of readings 1 to 2 recorded",
     {5, 6},
     {7, 8},
     {6},
     {1, 2}},
    // h 25.020, mean (g+h)/2 = 25.0095: spread 0.0105 fail, offset 0.0095 ok. Forward was pressed
    // at h: the status is not updated (2 stays) and the point is written after stability.
    {"spread failure",
     {{"25.020", "25.0095", kStatusPostStability, false, true}, kG, kF, kE, kD, kC, kB, kA},
     "2",
     PointOutcome::FailedSpread,
     "Failed on spread: last reading 0.0105 from its mean (tolerance \xC2\xB1"
     "0.01)",
     {1, 5, 6},
     {7, 8},
     {6},
     {1, 2}},
    // After g the bath drifts up:
    //   h 25.060  mean (g+h)/2 = 25.0295: spread 0.0305 fail, offset 0.0295 ok   2 -> 1
    //   i 25.070  mean (g+h+i)/3 = 25.0430: spread 0.0270 fail, offset 0.0430 ok 1 (stable before)
    //   j 25.075  mean (h+i+j)/3 = 25.0683: spread 0.0067 ok, offset 0.0683 fail; Forward pressed,
    //             status 1 kept; its means were taken over 3 readings.
    {"offset failure",
     {{"25.075", "25.0683", kStatusPreStability, true, false},
      {"25.070", "25.0430", kStatusPreStability, false, true},
      {"25.060", "25.0295", kStatusPreStability, false, true},
      kG, kF, kE, kD, kC, kB, kA},
     "3",
     PointOutcome::FailedOffset,
     "Failed on offset: mean 0.0683 from the set-point (limit \xC2\xB1"
     "0.05)",
     {2, 3, 7, 8},
     {9, 10},
     {1, 8},
     {1, 2, 3}},
};

ChannelRecord recordOf(const std::vector<Scan>& scans, const char* meanCount) {
  ChannelRecord r;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    r.referenceReadings[i] = scans[i].reference;
    r.referenceMeans[i] = scans[i].mean;
    r.readingStatus[i] = scans[i].status;
    r.spreadFlags[i] = scans[i].spreadOk;
    r.offsetFlags[i] = scans[i].offsetOk;
    r.setpoints[i] = "25.00";
    r.channelValues[i] = "24.95" + std::to_string(i % 10);
  }
  r.meanCount = meanCount;
  r.channelLabel = "PRT 1";
  r.testSettings[8] = "0.010";
  r.testSettings[9] = "0.050";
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

// The reading drawn at x, or 0.
int readingAt(const TestPointPlot& plot, int x) {
  for (const PlotReading& r : plot.readings)
    if (r.x == x) return r.reading;
  return 0;
}

std::set<int> readingsOf(const TestPointPlot& plot, const std::vector<PlotMarker>& markers) {
  std::set<int> out;
  for (const PlotMarker& m : markers) out.insert(readingAt(plot, m.x));
  return out;
}

class JudgedPlot : public testing::TestWithParam<JudgedPoint> {};

TEST_P(JudgedPlot, DrawsWhatTheTestJudgedAtEachReading) {
  const JudgedPoint& c = GetParam();
  const TestPointPlot plot = layoutTestPointPlot(recordOf(c.scans, c.meanCount), 2, kWidth, kHeight);
  EXPECT_EQ(plot.outcome, c.outcome);
  EXPECT_TRUE(hasText(plot.texts, c.title)) << c.title;
  EXPECT_TRUE(hasText(plot.texts, "Test point 2: PRT 1   Set-point 25.00"));

  ASSERT_EQ(plot.readings.size(), c.scans.size());
  EXPECT_EQ(readingsOf(plot, plot.spreadFailures), c.spreadFailures);
  EXPECT_EQ(readingsOf(plot, plot.withoutMean), c.withoutMean);
  EXPECT_EQ(readingsOf(plot, plot.offsetFailures), c.offsetFailures);

  const double tolerance = 0.010;
  for (const PlotReading& r : plot.readings) {
    const Scan& scan = c.scans[static_cast<std::size_t>(r.reading - 1)];
    EXPECT_EQ(r.recorded, c.recorded.count(r.reading) == 1) << r.reading;
    ASSERT_TRUE(r.reference);
    const int y = rowOf(plot, std::stod(scan.reference));
    const double mean = std::stod(scan.mean);
    if (mean == -1000) {
      EXPECT_FALSE(r.mean) << r.reading;
      continue;
    }
    // The band of this reading is its own mean's, across its slot, and the reading is outside it
    // exactly when the test flagged it.
    const int top = rowOf(plot, mean + tolerance), bottom = rowOf(plot, mean - tolerance);
    const auto band = std::find_if(plot.spreadBands.begin(), plot.spreadBands.end(), [&](const PlotRect& b) {
      return b.left <= r.left && r.right <= b.right && b.top == top && b.bottom == bottom;
    });
    EXPECT_NE(band, plot.spreadBands.end()) << "no band around the mean of reading " << r.reading;
    EXPECT_EQ(y < top || y > bottom, !scan.spreadOk) << "reading " << r.reading;
    // The mean of the reading across its slot.
    const int meanRow = rowOf(plot, mean);
    EXPECT_TRUE(std::any_of(plot.meanLines.begin(), plot.meanLines.end(), [&](const PlotLine& l) {
      return l.y1 == meanRow && l.y2 == meanRow && l.x1 <= r.left && r.right <= l.x2;
    })) << r.reading;
  }

  // The set-point and its offset limits run across the whole area: one line each.
  ASSERT_EQ(plot.setpointLines.size(), 1u);
  EXPECT_EQ(plot.setpointLines[0].y1, rowOf(plot, 25.00));
  EXPECT_EQ(plot.setpointLines[0].x1, plot.area.left);
  EXPECT_EQ(plot.setpointLines[0].x2, plot.area.right);
  ASSERT_EQ(plot.offsetLimits.size(), 2u);
  EXPECT_EQ(plot.offsetLimits[0].y1, rowOf(plot, 25.05));
  EXPECT_EQ(plot.offsetLimits[1].y1, rowOf(plot, 24.95));

  // The bar under the recorded readings, from the oldest of them to the last scan.
  ASSERT_TRUE(plot.recordedBar);
  const int oldest = *c.recorded.rbegin();
  const PlotReading& first = plot.readings[plot.readings.size() - static_cast<std::size_t>(oldest)];
  EXPECT_EQ(first.reading, oldest);
  EXPECT_LT(plot.recordedBar->x1, first.x);
  EXPECT_GT(plot.recordedBar->x2, plot.readings.back().x);
  EXPECT_LT(plot.recordedBar->x2, plot.area.right);
  if (oldest < static_cast<int>(plot.readings.size())) {
    const PlotReading& notRecorded = plot.readings[plot.readings.size() - static_cast<std::size_t>(oldest) - 1];
    EXPECT_GT(plot.recordedBar->x1, notRecorded.x);
  }
}

INSTANTIATE_TEST_SUITE_P(PassedSpreadAndOffset, JudgedPlot, testing::ValuesIn(kJudgedPoints),
                         [](const testing::TestParamInfo<JudgedPoint>& info) {
                           std::string name = info.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(TestPointPlot, SkippedPointSaysSoAndRecordsNothing) {
  // Forward at scan e, before stability: every reading is marked skipped.
  std::vector<Scan> scans = {kE, kD, kC, kB, kA};
  for (Scan& s : scans) s.status = kStatusSkipped;
  const TestPointPlot plot = layoutTestPointPlot(recordOf(scans, "3"), 4, kWidth, kHeight);
  EXPECT_EQ(plot.outcome, PointOutcome::Skipped);
  EXPECT_TRUE(hasText(plot.texts, "Skipped: left before the reference was stable; not a calibration result"));
  EXPECT_FALSE(plot.recordedBar);
  EXPECT_EQ(std::count_if(plot.readings.begin(), plot.readings.end(), [](const PlotReading& r) { return r.recorded; }), 0);
  EXPECT_FALSE(hasText(plot.legendTexts, "Recorded readings"));
  // What the test judged is still drawn: why the point never became stable.
  EXPECT_EQ(readingsOf(plot, plot.spreadFailures), (std::set<int>{2, 3}));

  // A point an instrument fell silent in says that instead.
  std::vector<Scan> silent = {{"-1000", "24.9995", kStatusSkipped, false, true}, kG, kF};
  for (Scan& s : silent) s.status = kStatusSkipped;
  const TestPointPlot lost = layoutTestPointPlot(recordOf(silent, "2"), 5, kWidth, kHeight);
  EXPECT_TRUE(hasText(lost.texts, "Skipped: an instrument was silent (a reading is an invalid mark); not a calibration result"));
  EXPECT_FALSE(hasText(lost.texts, "left before"));
}

// A channel that reads "OVER" or an instrument that fell silent (-1000) leaves a gap, and no mark
// of an invalid reading stretches the axis.
TEST(TestPointPlot, InvalidReadingsLeaveGapsAndKeepTheAxis) {
  ChannelRecord r = recordOf({{"25.000", "24.9995", kStatusPostStability, true, true}, kG, kF, kE, kD}, "2");
  r.channelValues = {};
  const char* values[] = {"24.951", "-1000", "OVER", "24.955", "24.949"};
  for (int i = 0; i < 5; ++i) r.channelValues[i] = values[i];
  r.referenceReadings[7] = "99.999";  // a stale text in a slot without a scan is not a reading
  const TestPointPlot plot = layoutTestPointPlot(r, 1, kWidth, kHeight);
  ASSERT_EQ(plot.series.size(), 2u);
  EXPECT_EQ(plot.series[0].name, "Reference");
  EXPECT_EQ(plot.series[0].readings, (std::vector<int>{5, 4, 3, 2, 1}));  // oldest first
  EXPECT_EQ(plot.series[0].segments.size(), 4u);
  EXPECT_EQ(plot.series[1].readings, (std::vector<int>{5, 4, 1}));
  EXPECT_EQ(plot.series[1].segments.size(), 1u);
  EXPECT_GT(plot.axisMinimum, 24.9);
  EXPECT_LT(plot.axisMaximum, 25.1);
  for (int k = 1; k < 5; ++k) EXPECT_GT(plot.series[0].points[k].x, plot.series[0].points[k - 1].x) << "time runs right";
}

struct Box {
  int left, top, right, bottom;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

Box boxOf(const PlotText& t) {
  const int w = estimatedTextWidth(t.text, t.bold);
  const int left = t.anchor == PlotText::Anchor::Left ? t.x : t.anchor == PlotText::Anchor::Centre ? t.x - w / 2 : t.x - w;
  return {left, t.y - 7, left + w, t.y + 7};
}

// Titles and legend entries never overlap each other nor leave the picture, at the saved size and
// at the narrow size of the viewer at 800 x 600, with a long channel label.
TEST(TestPointPlot, TitlesAndLegendNeverOverlap) {
  ChannelRecord r = recordOf(kJudgedPoints[2].scans, "3");
  r.channelLabel = "Hart 1529 Chub channel 4 (PRT in the stirred bath)";
  for (const auto& [width, height] : {std::pair{kWidth, kHeight}, std::pair{480, 400}, std::pair{260, 600}}) {
    const TestPointPlot plot = layoutTestPointPlot(r, 12, width, height);
    ASSERT_FALSE(plot.legendTexts.empty()) << width;
    std::vector<Box> boxes;
    for (std::size_t k = 0; k < plot.legendTexts.size(); ++k) {
      const PlotText& t = plot.legendTexts[k];
      const Box text = boxOf(t);
      boxes.push_back({t.x - 30, text.top, text.right, text.bottom});  // with its swatch
    }
    for (const PlotText& t : plot.texts)
      if (t.y < plot.area.top) boxes.push_back(boxOf(t));  // the title lines
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GE(boxes[i].left, 0) << width << " box " << i;
      EXPECT_LE(boxes[i].right, width) << width << " box " << i;
      EXPECT_GT(boxes[i].top, plot.legendTexts.empty() ? 0 : -1) << width;
      EXPECT_LE(boxes[i].bottom, height) << width << " box " << i;
      for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << width << ": " << i << " and " << j;
    }
    // The legend lies below the axis caption, the titles above the area.
    for (const PlotText& t : plot.legendTexts) EXPECT_GT(t.y - 7, plot.area.bottom + 34 + 7) << width;
    EXPECT_TRUE(hasText(plot.texts, "Failed on offset")) << width;
  }
}

TEST(TestPointPlot, EmptyRecordAndTinyAreas) {
  const TestPointPlot empty = layoutTestPointPlot(ChannelRecord{}, 1, kWidth, kHeight);
  EXPECT_TRUE(empty.series[0].points.empty());
  EXPECT_TRUE(empty.meanLines.empty());
  EXPECT_EQ(empty.outcome, PointOutcome::NoReadings);
  EXPECT_TRUE(hasText(empty.texts, "No readings recorded"));

  std::vector<Scan> one = {{"25.000", "24.9995", kStatusPostStability, true, true}};
  const TestPointPlot single = layoutTestPointPlot(recordOf(one, "2"), 1, kWidth, kHeight);
  ASSERT_EQ(single.series[0].points.size(), 1u);
  EXPECT_EQ(single.series[0].points[0].x, (single.area.left + single.area.right) / 2);
  ASSERT_EQ(single.spreadBands.size(), 1u);
  EXPECT_EQ(single.spreadBands[0].left, single.area.left);
  EXPECT_EQ(single.spreadBands[0].right, single.area.right);

  const TestPointPlot tiny = layoutTestPointPlot(recordOf(kJudgedPoints[0].scans, "2"), 1, 150, 100);
  EXPECT_EQ(tiny.width, 150);
  EXPECT_TRUE(tiny.series.empty());
  EXPECT_TRUE(tiny.texts.empty());
  EXPECT_TRUE(tiny.axes.empty());
}

// Settings logged with a decimal comma, or missing, change what is drawn, not what was judged.
TEST(TestPointPlot, BandsOnlyWhereTheRecordHasTheirSettings) {
  const struct {
    const char* what;
    const char* tolerance;
    const char* limit;
    bool bands, limits;
    const char* legend;
  } cases[] = {
      {"both", "0.010", "0.050", true, true, "Spread tolerance \xC2\xB1"
                                             "0.01"},
      {"decimal comma", "0,010", "0,050", true, true, "Set-point, offset limit \xC2\xB1"
                                                      "0.05"},
      {"no settings", "", "", false, false, "Set-point"},
      {"zero tolerance", "0", "tight", false, false, "Mean at each reading"},
  };
  for (const auto& c : cases) {
    ChannelRecord r = recordOf(kJudgedPoints[0].scans, "2");
    r.testSettings[8] = c.tolerance;
    r.testSettings[9] = c.limit;
    const TestPointPlot plot = layoutTestPointPlot(r, 1, kWidth, kHeight);
    EXPECT_EQ(!plot.spreadBands.empty(), c.bands) << c.what;
    EXPECT_EQ(!plot.offsetLimits.empty(), c.limits) << c.what;
    EXPECT_EQ(plot.setpointLines.size(), 1u) << c.what;
    EXPECT_EQ(readingsOf(plot, plot.spreadFailures), (std::set<int>{5, 6})) << c.what;  // the flags still tell
    EXPECT_TRUE(hasText(plot.legendTexts, c.legend)) << c.what;
    EXPECT_EQ(hasText(plot.legendTexts, "Spread tolerance"), c.bands) << c.what;
    EXPECT_TRUE(hasText(plot.texts, "Passed")) << c.what;
    EXPECT_TRUE(hasText(plot.texts, "Reference mean 24.9995")) << c.what;
  }
}

}  // namespace
}  // namespace vantrel
