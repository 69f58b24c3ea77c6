#include "viewer/test_point_plot.h"

#include <algorithm>
#include <cmath>

#include "devices/framework/value_text.h"
#include "viewer/record_text.h"

namespace vantrel {

namespace {

constexpr Rgb kReferenceColour{0, 128, 0};
constexpr Rgb kChannelColour{0, 0, 128};
constexpr Rgb kBandColour{198, 239, 206};
constexpr Rgb kOutsideColour{200, 0, 0};
constexpr Rgb kGridColour{225, 225, 225};
constexpr Rgb kBackground{245, 245, 245};

constexpr int kMarginLeft = 80, kMarginRight = 24, kMarginTop = 56, kMarginBottom = 96;
constexpr int kInnerPad = 12;  // keeps the first and last dots off the frame
constexpr int kLegendEntryWidth = 150;  // a swatch and a text such as "Spread tolerance"
// Test setting 8 holds the spread tolerance as typed.
constexpr int kSpreadToleranceSetting = 8;
// The reference mean of a point with fewer readings than the mean needs.
constexpr double kNoMean = -1000.0;

// 1, 2 or 5 times a power of ten, the smallest not below `rough`.
double niceStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * power >= rough * (1 - 1e-9)) return m * power;
  return 10 * power;
}

int decimalsFor(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

struct ValueAxis {
  double minimum, maximum, step;
  int top, bottom;
  int y(double v) const {
    return bottom - static_cast<int>(std::lround((v - minimum) / (maximum - minimum) * (bottom - top)));
  }
};

// A range with room around [lo, hi], on whole steps of a round size.
ValueAxis valueAxis(std::vector<double> values, int top, int bottom) {
  double lo = 0, hi = 1;
  if (!values.empty()) {
    lo = *std::min_element(values.begin(), values.end());
    hi = *std::max_element(values.begin(), values.end());
  }
  if (hi - lo < 1e-9) {
    const double pad = std::max(std::fabs(lo) * 1e-4, 0.001);
    lo -= pad;
    hi += pad;
  }
  const double room = (hi - lo) * 0.08;
  lo -= room;
  hi += room;
  const double step = niceStep((hi - lo) / 6);
  return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step, top, bottom};
}

PlotSeries series(std::string name, Rgb colour, const ChannelRecord::Texts& texts, const ChannelRecord& record) {
  PlotSeries s{std::move(name), colour, {}, {}, {}, {}};
  for (int i = ChannelRecord::kEntries - 1; i >= 0; --i) {
    if (record.readingStatus[i] == kStatusEmpty) continue;
    if (const auto value = recordNumber(texts[i])) {
      s.readings.push_back(i + 1);
      s.values.push_back(*value);
    }
  }
  return s;
}

std::string toleranceText(double tolerance) { return "\u00B1" + formatGeneral(tolerance); }

}  // namespace

TestPointPlot layoutTestPointPlot(const ChannelRecord& record, int testPoint, int width, int height) {
  TestPointPlot plot;
  plot.width = width;
  plot.height = height;
  plot.background = kBackground;
  if (width < 200 || height < 150) return plot;
  plot.area = {kMarginLeft, kMarginTop, width - kMarginRight, height - kMarginBottom};
  const PlotRect& area = plot.area;

  // Reading slots: entry 0 (reading 1, the last scan) at the right, the oldest scan at the left.
  int slots = 0;
  for (int i = 0; i < ChannelRecord::kEntries; ++i)
    if (record.readingStatus[i] != kStatusEmpty) slots = i + 1;
  const int xLeft = area.left + kInnerPad, xRight = area.right - kInnerPad;
  auto x = [&](int reading) {
    if (slots <= 1) return (xLeft + xRight) / 2;
    return xRight - static_cast<int>(std::lround(double(reading - 1) * (xRight - xLeft) / (slots - 1)));
  };

  plot.series.push_back(series("Reference", kReferenceColour, record.referenceReadings, record));
  const std::string label = record.channelLabel.empty() ? "Channel" : latin1ToUtf8(record.channelLabel);
  plot.series.push_back(series(label, kChannelColour, record.channelValues, record));

  std::optional<double> mean = recordNumber(record.referenceMeans[0]);
  if (mean && *mean == kNoMean) mean.reset();
  std::optional<double> tolerance = recordNumber(record.testSettings[kSpreadToleranceSetting]);
  if (tolerance && *tolerance <= 0) tolerance.reset();

  std::vector<double> values;
  for (const PlotSeries& s : plot.series) values.insert(values.end(), s.values.begin(), s.values.end());
  if (mean) values.push_back(*mean);
  if (mean && tolerance) {
    values.push_back(*mean + *tolerance);
    values.push_back(*mean - *tolerance);
  }
  const ValueAxis axis = valueAxis(values, area.top, area.bottom);
  plot.axisMinimum = axis.minimum;
  plot.axisMaximum = axis.maximum;

  if (mean && tolerance) plot.band = PlotRect{area.left, axis.y(*mean + *tolerance), area.right, axis.y(*mean - *tolerance), kBandColour};
  if (mean) plot.meanLine = PlotLine{area.left, axis.y(*mean), area.right, axis.y(*mean), {0, 0, 0}, 1, true};

  for (PlotSeries& s : plot.series) {
    for (std::size_t k = 0; k < s.readings.size(); ++k) {
      s.points.push_back({x(s.readings[k]), axis.y(s.values[k])});
      // Only readings of neighbouring scans are joined; a reading that is not a number leaves a gap.
      if (k > 0 && s.readings[k - 1] == s.readings[k] + 1)
        s.segments.push_back({s.points[k - 1].x, s.points[k - 1].y, s.points[k].x, s.points[k].y, s.colour, 2});
    }
  }
  // Without a band to be outside of (no mean yet, no tolerance) the flags tell nothing to show.
  const PlotSeries& reference = plot.series[0];
  for (std::size_t k = 0; mean && tolerance && k < reference.readings.size(); ++k)
    if (!record.spreadFlags[reference.readings[k] - 1])
      plot.outsideBand.push_back({reference.points[k].x, reference.points[k].y, PlotMarker::Shape::Ring, kOutsideColour});

  // Frame, value ticks and labels, faint grid.
  plot.axes.push_back({area.left, area.top, area.right, area.top});
  plot.axes.push_back({area.right, area.top, area.right, area.bottom});
  plot.axes.push_back({area.right, area.bottom, area.left, area.bottom});
  plot.axes.push_back({area.left, area.bottom, area.left, area.top});
  const int decimals = decimalsFor(axis.step);
  const long ticks = std::lround((axis.maximum - axis.minimum) / axis.step);
  for (long k = 0; k <= ticks; ++k) {
    const double v = axis.minimum + double(k) * axis.step;
    const int y = axis.y(v);
    if (k > 0 && k < ticks) plot.grid.push_back({area.left, y, area.right, y, kGridColour});
    plot.axes.push_back({area.left - 5, y, area.left, y});
    plot.texts.push_back({area.left - 8, y, formatFixed(v, decimals), PlotText::Anchor::Right});
  }
  // Reading ticks and numbers; every other number when they would crowd.
  const int every = slots > 1 && (xRight - xLeft) / (slots - 1) < 18 ? 2 : 1;
  for (int reading = 1; reading <= slots; ++reading) {
    const int rx = x(reading);
    plot.axes.push_back({rx, area.bottom, rx, area.bottom + 5});
    if ((reading - 1) % every == 0)
      plot.texts.push_back({rx, area.bottom + 14, std::to_string(reading), PlotText::Anchor::Centre});
  }
  const int middle = (area.left + area.right) / 2;
  plot.texts.push_back({middle, area.bottom + 34, "Reading (1 = last scan, " + stampText(record.timeStamp) + ")",
                        PlotText::Anchor::Centre});
  if (slots == 0)
    plot.texts.push_back({middle, (area.top + area.bottom) / 2, "No readings recorded", PlotText::Anchor::Centre});

  // Titles: which point, and why it passed or failed.
  std::string title = "Test point " + std::to_string(testPoint) + ": " + label;
  if (!record.setpoints[0].empty()) title += "   Set-point " + latin1ToUtf8(withDecimalPoint(record.setpoints[0]));
  plot.texts.push_back({area.left, 16, title, PlotText::Anchor::Left, {0, 0, 0}, true});
  std::string verdict = mean ? "Reference mean " + latin1ToUtf8(withDecimalPoint(record.referenceMeans[0]))
                             : std::string("No reference mean (too few readings)");
  if (tolerance) verdict += "   Spread tolerance " + toleranceText(*tolerance);
  if (mean && tolerance && !reference.readings.empty()) {
    const std::size_t outside = plot.outsideBand.size();
    verdict += outside == 0 ? "   Every reference reading within the tolerance"
                            : "   " + std::to_string(outside) + " of " + std::to_string(reference.readings.size()) +
                                  " reference readings outside the tolerance";
  }
  plot.texts.push_back({area.left, 36, verdict, PlotText::Anchor::Left,
                        plot.outsideBand.empty() ? Rgb{0, 0, 0} : kOutsideColour});

  // Legend along the bottom: five entries in a row, or three and two when the area is narrow.
  const int perRow = (area.right - area.left) / 5 >= kLegendEntryWidth ? 5 : 3;
  const int slot = (area.right - area.left) / perRow;
  int legendY = 0;
  auto entry = [&](int j, const std::string& text) {
    const int lx = area.left + (j % perRow) * slot;
    legendY = perRow == 5 ? height - 22 : height - 38 + (j / perRow) * 20;
    plot.legendTexts.push_back({lx + 30, legendY, text});
    return lx;
  };
  int lx = entry(0, reference.name);
  plot.legendLines.push_back({lx, legendY, lx + 24, legendY, kReferenceColour, 2});
  plot.legendMarkers.push_back({lx + 12, legendY, PlotMarker::Shape::Dot, kReferenceColour});
  lx = entry(1, plot.series[1].name);
  plot.legendLines.push_back({lx, legendY, lx + 24, legendY, kChannelColour, 2});
  plot.legendMarkers.push_back({lx + 12, legendY, PlotMarker::Shape::Dot, kChannelColour});
  lx = entry(2, "Reference mean");
  plot.legendLines.push_back({lx, legendY, lx + 24, legendY, {0, 0, 0}, 1, true});
  lx = entry(3, "Spread tolerance");
  plot.legendLines.push_back({lx, legendY, lx + 24, legendY, kBandColour, 10});
  lx = entry(4, "Outside tolerance");
  plot.legendMarkers.push_back({lx + 12, legendY, PlotMarker::Shape::Ring, kOutsideColour});
  return plot;
}

}  // namespace vantrel
