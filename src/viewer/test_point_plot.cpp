/*
 * Lays out, without drawing, the plot of one test point's record. layoutTestPointPlot fills a
 * TestPointPlot in pixel coordinates with titles, the reference and channel series, spread bands,
 * set-point and limit lines, failure markers, axes and a legend. Numbers pass through validNumber,
 * which drops the invalid-reading marks and oversized values. A single ValueAxis, built from every
 * value drawn, maps values to y, while x runs from the oldest scan on the left to entry 0 on the
 * right. Text widths come from the caller's PlotTextWidth, and titles and legend texts are wrapped
 * or cut with an ellipsis to fit.
 */
#include "viewer/test_point_plot.h"

#include <algorithm>
#include <cmath>

#include "devices/framework/value_text.h"
#include "viewer/record_text.h"

namespace vantrel {

namespace {

// kOutsideColour serves both the spread-failure rings and the outcome line of any failed point.
constexpr Rgb kReferenceColour{0, 128, 0};
constexpr Rgb kChannelColour{0, 0, 128};
constexpr Rgb kBandColour{198, 239, 206};
constexpr Rgb kSetpointColour{40, 90, 210};
constexpr Rgb kOutsideColour{200, 0, 0};
constexpr Rgb kWithoutMeanColour{150, 150, 150};
constexpr Rgb kOffsetColour{230, 120, 0};
constexpr Rgb kRecordedColour{214, 160, 0};
constexpr Rgb kGridColour{225, 225, 225};
constexpr Rgb kBackground{245, 245, 245};
constexpr Rgb kPassedColour{0, 120, 0};
constexpr Rgb kSkippedColour{170, 90, 0};
constexpr Rgb kBlack{0, 0, 0};

// The left margin leaves room for the value labels, which are right-aligned 8 pixels left of the
// frame.
constexpr int kMarginLeft = 80, kMarginRight = 24;
constexpr int kTextLeft = 12;     // titles and legend start here
constexpr int kInnerPad = 12;     // keeps the first and last dots off the frame
constexpr int kBelowArea = 46;    // reading numbers and the axis caption
constexpr int kSwatch = 24;       // a legend entry's line or marker, then its text
constexpr int kLegendGap = 18;    // between legend entries
// Test settings 8 and 9 hold the spread tolerance and the offset limit as typed.
constexpr int kSpreadToleranceSetting = 8;
constexpr int kOffsetLimitSetting = 9;

// Larger than any reading or setting of a calibration (ohms of a thermistor included): a damaged
// record's text, which would stretch the axis beyond what a double can divide.
constexpr double kLargestValue = 1e9;

// A number the test could use: the invalid-reading marks (-1000 for a missing reading or a mean
// without a full window, -2000 and -5000 for instrument faults) are no values to draw.
std::optional<double> validNumber(const std::string& text) {
  // A non-number is rejected. So is any magnitude of kLargestValue or more, NaN included because
  // the comparison is negated, and so is any of the three marks.
  const auto value = recordNumber(text);
  if (!value || !(std::fabs(*value) < kLargestValue) || *value == -1000.0 || *value == -2000.0 || *value == -5000.0)
    return std::nullopt;
  return value;
}

// 1, 2 or 5 times a power of ten, the smallest not below `rough`.
double niceStep(double rough) {
  // Rough must be positive; valueAxis ensures this. Example: a rough of 0.7 gives a power of 0.1,
  // then 0.1, 0.2 and 0.5 all fall short, so the result is 1. A rough of 0.3 gives 0.5. The
  // tolerance keeps a step that is already round, but carries rounding error, from moving up to
  // the next size.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * power >= rough * (1 - 1e-9)) return m * power;
  return 10 * power;
}

// Example: step 0.05 gives 2 decimals and step 5 gives 0. The 1e-9 keeps a step of 0.1, whose
// log10 may land just below -1, at 1 decimal instead of 2.
int decimalsFor(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

struct ValueAxis {
  double minimum, maximum, step;
  int top, bottom;
  // Linear map with minimum at bottom and maximum at top, since pixel y grows downward; valueAxis
  // makes maximum larger than minimum.
  int y(double v) const {
    return bottom - static_cast<int>(std::lround((v - minimum) / (maximum - minimum) * (bottom - top)));
  }
};

// A range with room around [lo, hi], on whole steps of a round size.
ValueAxis valueAxis(const std::vector<double>& values, int top, int bottom) {
  // With no values, the range starts as 0 to 1 before padding.
  double lo = 0, hi = 1;
  if (!values.empty()) {
    lo = *std::min_element(values.begin(), values.end());
    hi = *std::max_element(values.begin(), values.end());
  }
  // A flat range is widened by 0.01% of its size or by 0.001, whichever is larger, so the later
  // division never meets a zero span. Example: all values at 25 give 24.9975 to 25.0025.
  if (hi - lo < 1e-9) {
    const double pad = std::max(std::fabs(lo) * 1e-4, 0.001);
    lo -= pad;
    hi += pad;
  }
  // Example: values from 20 to 30 grow by 0.8 on each side to 19.2 to 30.8. That span divided by 6
  // is about 1.93, which gives a step of 2, so the axis runs from 18 to 32.
  const double room = (hi - lo) * 0.08;
  lo -= room;
  hi += room;
  const double step = niceStep((hi - lo) / 6);
  return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step, top, bottom};
}

// Collects one text column oldest first, from the highest entry down to entry 0, pairing each
// value with its reading number i + 1. Empty entries and invalid texts are left out, and they
// become gaps when the segments are joined.
PlotSeries series(std::string name, Rgb colour, const ChannelRecord::Texts& texts, const ChannelRecord& record) {
  PlotSeries s{std::move(name), colour, {}, {}, {}, {}};
  for (int i = ChannelRecord::kEntries - 1; i >= 0; --i) {
    if (record.readingStatus[i] == kStatusEmpty) continue;
    if (const auto value = validNumber(texts[i])) {
      s.readings.push_back(i + 1);
      s.values.push_back(*value);
    }
  }
  return s;
}

// The tolerance or limit is shown with a plus-minus sign in front of it.
std::string toleranceText(double tolerance) { return "\u00B1" + formatGeneral(tolerance); }
// Record texts are Latin-1 with the logging desktop's decimal separator, so they are converted
// before going into UTF-8 titles.
std::string recordText(const std::string& text) { return latin1ToUtf8(withDecimalPoint(text)); }

// Extends the last line when the new one continues it at the same height; scans with the same
// mean or set-point make one line, not a dash per scan.
void addHorizontal(std::vector<PlotLine>& lines, int left, int right, int y, Rgb colour, int width, bool dashed) {
  // Only a line that ends exactly where the new one starts, at the same y, is extended. Colour,
  // width and dash are not compared, so callers keep lines of different kinds in separate vectors.
  if (!lines.empty() && lines.back().y1 == y && lines.back().x2 == left) {
    lines.back().x2 = right;
    return;
  }
  lines.push_back({left, y, right, y, colour, width, dashed});
}

void addBand(std::vector<PlotRect>& bands, PlotRect band) {
  // Spread bands of equal top and bottom that touch end to start become one rectangle.
  if (!bands.empty() && bands.back().top == band.top && bands.back().bottom == band.bottom &&
      bands.back().right == band.left) {
    bands.back().right = band.right;
    return;
  }
  bands.push_back(band);
}

// UTF-8 code points of a text.
std::size_t codePoints(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx).
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The text cut at its end, with an ellipsis, until it fits `width`.
std::string fitted(std::string text, int width, bool bold, const PlotTextWidth& measure) {
  // A text that is too wide loses one code point at a time until the shortened text plus an
  // ellipsis fits. When nothing fits, an empty string is returned without the ellipsis.
  if (measure(text, bold) <= width) return text;
  while (!text.empty()) {
    // One code point off the end: its continuation bytes, then its first byte.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
    if (measure(text + "\u2026", bold) <= width) return text + "\u2026";
  }
  return text;
}

// Parts joined by `separator` while they fit `width`, then on the next line.
std::vector<std::string> wrapped(const std::vector<std::string>& parts, const std::string& separator, int width,
                                 bool bold, const PlotTextWidth& measure) {
  std::vector<std::string> lines;
  for (const std::string& part : parts) {
    // Empty parts are dropped. A part joins the current line only when the whole joined line fits;
    // otherwise it starts a new line, shortened by fitted when it is too wide on its own.
    if (part.empty()) continue;
    if (!lines.empty() && measure(lines.back() + separator + part, bold) <= width)
      lines.back() += separator + part;
    else
      lines.push_back(fitted(part, width, bold, measure));
  }
  return lines;
}

// NoReadings and NotCompleted fall to black; all three failures share the colour of the
// out-of-tolerance markers.
Rgb outcomeColour(PointOutcome outcome) {
  switch (outcome) {
    case PointOutcome::Passed: return kPassedColour;
    case PointOutcome::Skipped: return kSkippedColour;
    case PointOutcome::FailedSpread:
    case PointOutcome::FailedOffset:
    case PointOutcome::FailedSpreadAndOffset: return kOutsideColour;
    default: return kBlack;
  }
}

// The outcome with the numbers behind it, in parts that may go on separate lines.
std::vector<std::string> outcomeParts(const ChannelRecord& record, PointOutcome outcome, int recorded,
                                      std::optional<double> tolerance, std::optional<double> limit) {
  // Example: a recorded count of 6 gives "mean of readings 1 to 6 recorded", and a count of 1 uses
  // the singular.
  const std::string readings =
      recorded == 1 ? std::string("mean of reading 1 recorded")
                    : "mean of readings 1 to " + std::to_string(recorded) + " recorded";
  const auto reference = validNumber(record.referenceReadings[0]);
  const auto mean = validNumber(record.referenceMeans[0]);
  const auto setpoint = validNumber(record.setpoints[0]);
  std::vector<std::string> spread, offset;
  // The spread text gives the distance of the last reference reading from its mean, to four
  // decimals. When either number is invalid, the text says instead that there was no full mean.
  if (reference && mean) {
    spread.push_back("last reading " + formatFixed(std::fabs(*reference - *mean), 4) + " from its mean");
    if (tolerance) spread.push_back("(tolerance " + toleranceText(*tolerance) + ")");
  } else {
    spread.push_back("no full mean at the last reading");
  }
  // The offset text is only built when both the mean and the set-point are valid. Otherwise the
  // offset parts stay empty, and FailedOffset shows just its heading.
  if (mean && setpoint) {
    offset.push_back("mean " + formatFixed(std::fabs(*setpoint - *mean), 4) + " from the set-point");
    if (limit) offset.push_back("(limit " + toleranceText(*limit) + ")");
  }
  std::vector<std::string> parts;
  switch (outcome) {
    case PointOutcome::Skipped:
      parts.push_back("Skipped:");
      // A silent instrument is named before the plain left-before-stability reason. A higher skip
      // status without silent readings gets neither reason, only "not a calibration result".
      if (HasSilentReadings(record))
        parts.push_back(std::string(kSkipSilentText) + " (a reading is an invalid mark);");
      else if (record.readingStatus[0] == kStatusSkipped)
        parts.push_back(std::string(kSkipLeftText) + ";");
      parts.push_back("not a calibration result");
      break;
    case PointOutcome::Passed:
      parts = {"Passed:", "stable,", readings};
      break;
    case PointOutcome::NotCompleted:
      parts = {"Not completed:", "left after stability,", readings};
      break;
    case PointOutcome::FailedSpread:
      parts.push_back("Failed on spread:");
      parts.insert(parts.end(), spread.begin(), spread.end());
      break;
    case PointOutcome::FailedOffset:
      parts.push_back("Failed on offset:");
      parts.insert(parts.end(), offset.begin(), offset.end());
      break;
    case PointOutcome::FailedSpreadAndOffset:
      parts.push_back("Failed on spread and offset:");
      parts.insert(parts.end(), spread.begin(), spread.end());
      // The semicolon goes on the last spread part only when offset parts follow it.
      if (!offset.empty()) parts.back() += ";";
      parts.insert(parts.end(), offset.begin(), offset.end());
      break;
    case PointOutcome::NoReadings:
      parts.push_back("No readings recorded");
      break;
  }
  return parts;
}

// The kind picks the swatch drawn for a legend entry. The options are a line with a dot, a dashed
// line, a thick band line, the set-point with its limits, the recorded bar, or a marker of the
// given shape.
struct LegendEntry {
  enum class Kind { Series, Mean, Band, Setpoint, Recorded, Marker } kind;
  std::string text;
  Rgb colour;
  PlotMarker::Shape shape = PlotMarker::Shape::Ring;
};

}  // namespace

// Estimates eight pixels per code point, or nine when bold.
int estimatedTextWidth(const std::string& text, bool bold) {
  return static_cast<int>(codePoints(text)) * (bold ? 9 : 8);
}

TestPointPlot layoutTestPointPlot(const ChannelRecord& record, int testPoint, int width, int height,
                                  const PlotTextWidth& textWidth) {
  TestPointPlot plot;
  plot.width = width;
  plot.height = height;
  plot.background = kBackground;
  // A canvas that is too small gets only its size and background, with no outcome or content.
  if (width < 200 || height < 150) return plot;
  plot.outcome = pointOutcome(record);

  // What the test saw at each scan, oldest first.
  int slots = 0;
  // slots is one past the highest non-empty entry, so empty entries below it still take a slot on
  // the x axis.
  for (int i = 0; i < ChannelRecord::kEntries; ++i)
    if (record.readingStatus[i] != kStatusEmpty) slots = i + 1;
  std::optional<double> tolerance = recordNumber(record.testSettings[kSpreadToleranceSetting]);
  // A tolerance must be positive and a limit non-negative, and both must be below kLargestValue.
  // Anything else, NaN included, counts as not set.
  if (tolerance && !(*tolerance > 0 && *tolerance < kLargestValue)) tolerance.reset();
  std::optional<double> limit = recordNumber(record.testSettings[kOffsetLimitSetting]);
  if (limit && !(*limit >= 0 && *limit < kLargestValue)) limit.reset();
  const int recorded = recordedReadingCount(record);
  // Readings are listed from the oldest slot down to entry 0. Reading r is entry r - 1, and it
  // counts as recorded when it lies within the first recordedReadingCount entries.
  for (int i = slots - 1; i >= 0; --i) {
    if (record.readingStatus[i] == kStatusEmpty) continue;
    PlotReading r;
    r.reading = i + 1;
    r.status = record.readingStatus[i];
    r.spreadOk = record.spreadFlags[i] != 0;
    r.offsetOk = record.offsetFlags[i] != 0;
    r.recorded = i < recorded;
    r.reference = validNumber(record.referenceReadings[i]);
    r.mean = validNumber(record.referenceMeans[i]);
    r.setpoint = validNumber(record.setpoints[i]);
    plot.readings.push_back(r);
  }

  plot.series.push_back(series("Reference", kReferenceColour, record.referenceReadings, record));
  // A record without a channel label is titled and listed as "Channel".
  const std::string label = record.channelLabel.empty() ? "Channel" : latin1ToUtf8(record.channelLabel);
  plot.series.push_back(series(label, kChannelColour, record.channelValues, record));

  // values gathers everything that will be drawn: the series points, means, band edges and each
  // set-point plus or minus the limit. The axis therefore covers all of them.
  std::vector<double> values;
  for (const PlotSeries& s : plot.series) values.insert(values.end(), s.values.begin(), s.values.end());
  bool anyMean = false, anyBand = false, anySetpoint = false, anySpreadFailure = false, anyWithoutMean = false,
       anyOffsetFailure = false;
  for (const PlotReading& r : plot.readings) {
    if (r.mean) {
      anyMean = true;
      values.push_back(*r.mean);
      if (tolerance) {
        anyBand = true;
        values.push_back(*r.mean + *tolerance);
        values.push_back(*r.mean - *tolerance);
      }
      anyOffsetFailure |= r.setpoint && !r.offsetOk;
    }
    if (r.setpoint) {
      anySetpoint = true;
      // Without a limit, the set-point itself is pushed twice, which leaves the range as it is.
      values.push_back(*r.setpoint + limit.value_or(0));
      values.push_back(*r.setpoint - limit.value_or(0));
    }
    // A failed spread check counts as outside tolerance when the scan has a mean, and as judged
    // before a full mean when it has none. These flags decide which legend entries appear.
    if (r.reference && !r.spreadOk) (r.mean ? anySpreadFailure : anyWithoutMean) = true;
  }

  // Titles: which point, its outcome, the settings it was judged by.
  const int textRight = width - kTextLeft;
  std::vector<PlotText> titles;
  // Each title line sits one kPlotLineHeight below the one before it, starting at y 14.
  auto addTitleLines = [&](const std::vector<std::string>& lines, Rgb colour, bool bold) {
    for (const std::string& line : lines)
      titles.push_back({kTextLeft, 14 + static_cast<int>(titles.size()) * kPlotLineHeight, line,
                        PlotText::Anchor::Left, colour, bold});
  };
  std::vector<std::string> heading = {"Test point " + std::to_string(testPoint) + ": " + label};
  if (!record.setpoints[0].empty()) heading.push_back("Set-point " + recordText(record.setpoints[0]));
  heading.push_back(validNumber(record.referenceMeans[0]) ? "Reference mean " + recordText(record.referenceMeans[0])
                                                          : std::string("No reference mean (too few readings)"));
  // Heading parts are kept whole and joined by three spaces while the joined line fits.
  addTitleLines(wrapped(heading, "   ", textRight - kTextLeft, true, textWidth), kBlack, true);
  // The outcome wraps between words: it is the line that must be read whole.
  std::vector<std::string> words;
  // Each part is split at every single space into words, so the outcome can break between any two
  // words. A doubled space yields an empty word, which wrapped drops.
  for (const std::string& part : outcomeParts(record, plot.outcome, recorded, tolerance, limit)) {
    std::size_t start = 0;
    while (start <= part.size()) {
      const std::size_t space = std::min(part.find(' ', start), part.size());
      words.push_back(part.substr(start, space - start));
      start = space + 1;
    }
  }
  addTitleLines(wrapped(words, " ", textRight - kTextLeft, true, textWidth), outcomeColour(plot.outcome), true);

  // Legend entries for what is drawn, flowed into rows along the bottom.
  std::vector<LegendEntry> entries = {{LegendEntry::Kind::Series, "Reference", kReferenceColour},
                                      {LegendEntry::Kind::Series, label, kChannelColour}};
  if (anyMean) entries.push_back({LegendEntry::Kind::Mean, "Mean at each reading", kBlack});
  if (anyBand) entries.push_back({LegendEntry::Kind::Band, "Spread tolerance " + toleranceText(*tolerance), kBandColour});
  if (anySetpoint)
    entries.push_back({LegendEntry::Kind::Setpoint,
                       limit ? "Set-point, offset limit " + toleranceText(*limit) : std::string("Set-point"),
                       kSetpointColour});
  if (recorded > 0) entries.push_back({LegendEntry::Kind::Recorded, "Recorded readings", kRecordedColour});
  if (anySpreadFailure) entries.push_back({LegendEntry::Kind::Marker, "Outside spread tolerance", kOutsideColour});
  if (anyWithoutMean) entries.push_back({LegendEntry::Kind::Marker, "Judged before a full mean", kWithoutMeanColour});
  if (anyOffsetFailure)
    entries.push_back({LegendEntry::Kind::Marker, "Mean outside offset limit", kOffsetColour, PlotMarker::Shape::Cross});
  struct Placed {
    int x, row;
    std::string text;
  };
  std::vector<Placed> placed;
  int row = 0, lx = kTextLeft;
  // Entries flow left to right. An entry that would pass textRight starts a new row, unless it is
  // already first on its row; because its text was cut beforehand, a lone entry always fits.
  for (const LegendEntry& e : entries) {
    const std::string text = fitted(e.text, textRight - kTextLeft - kSwatch - 6, false, textWidth);
    const int entryWidth = kSwatch + 6 + textWidth(text, false);
    if (lx > kTextLeft && lx + entryWidth > textRight) {
      ++row;
      lx = kTextLeft;
    }
    placed.push_back({lx, row, text});
    lx += entryWidth + kLegendGap;
  }
  int legendRows = entries.empty() ? 0 : row + 1;
  // The plotting area starts under the titles and ends above the reading numbers, the caption and
  // the legend rows.
  const int areaTop = 8 + static_cast<int>(titles.size()) * kPlotLineHeight + 10;
  auto areaBottom = [&] { return height - 6 - legendRows * kPlotLineHeight - kBelowArea; };
  // Below 40 pixels of height, or 80 of width, the plot is returned before the titles are copied,
  // so it carries its outcome but no texts, readings or series.
  if (areaBottom() - areaTop < 60) legendRows = 0;  // the readings come first on a small plot
  if (areaBottom() - areaTop < 40 || width - kMarginRight - kMarginLeft < 80) {
    plot.readings.clear();
    plot.series.clear();
    return plot;
  }
  plot.area = {kMarginLeft, areaTop, width - kMarginRight, areaBottom()};
  const PlotRect& area = plot.area;
  plot.texts = titles;

  // Reading slots: entry 0 (reading 1, the last scan) at the right, the oldest scan at the left.
  const int xLeft = area.left + kInnerPad, xRight = area.right - kInnerPad;
  // Example: with 10 slots, xLeft 92 and xRight 500, reading 1 sits at 500 and reading 10 at 92. A
  // single slot sits midway.
  auto x = [&](int reading) {
    if (slots <= 1) return (xLeft + xRight) / 2;
    return xRight - static_cast<int>(std::lround(double(reading - 1) * (xRight - xLeft) / (slots - 1)));
  };
  const ValueAxis axis = valueAxis(values, area.top, area.bottom);
  plot.axisMinimum = axis.minimum;
  plot.axisMaximum = axis.maximum;

  // Each scan's judgement across its slot: the band around that scan's mean, the set-point and its
  // limits, and the marks of the checks it failed.
  int recordedLeft = 0, recordedRight = 0;
  std::vector<PlotLine> upperLimits, lowerLimits;  // apart, so that each line extends its own run
  for (PlotReading& r : plot.readings) {
    r.x = x(r.reading);
    // Each slot reaches halfway to its neighbours, and the outermost slots run to the frame. Bands
    // and lines of neighbouring scans therefore meet, and addBand and addHorizontal can join them.
    r.left = r.reading == slots ? area.left : (x(r.reading + 1) + r.x) / 2;
    r.right = r.reading == 1 ? area.right : (r.x + x(r.reading - 1)) / 2;
    if (r.mean && tolerance)
      addBand(plot.spreadBands, {r.left, axis.y(*r.mean + *tolerance), r.right, axis.y(*r.mean - *tolerance), kBandColour});
    if (r.setpoint) {
      addHorizontal(plot.setpointLines, r.left, r.right, axis.y(*r.setpoint), kSetpointColour, 2, false);
      if (limit) {
        addHorizontal(upperLimits, r.left, r.right, axis.y(*r.setpoint + *limit), kSetpointColour, 1, true);
        addHorizontal(lowerLimits, r.left, r.right, axis.y(*r.setpoint - *limit), kSetpointColour, 1, true);
      }
    }
    if (r.mean) addHorizontal(plot.meanLines, r.left, r.right, axis.y(*r.mean), kBlack, 1, true);
    // A spread failure is ringed at the reference reading, while an offset failure is crossed at
    // the mean.
    if (r.reference && !r.spreadOk)
      (r.mean ? plot.spreadFailures : plot.withoutMean)
          .push_back({r.x, axis.y(*r.reference), PlotMarker::Shape::Ring, r.mean ? kOutsideColour : kWithoutMeanColour});
    if (r.mean && r.setpoint && !r.offsetOk)
      plot.offsetFailures.push_back({r.x, axis.y(*r.mean), PlotMarker::Shape::Cross, kOffsetColour});
    if (r.recorded) {
      // Readings come oldest first, so recordedLeft is the first recorded x met, which is reading
      // recordedReadingCount. recordedRight ends at entry 0's x.
      if (recordedRight == 0) recordedLeft = r.x;
      recordedRight = r.x;
    }
  }
  plot.offsetLimits = upperLimits;
  plot.offsetLimits.insert(plot.offsetLimits.end(), lowerLimits.begin(), lowerLimits.end());
  // The recorded bar sits 5 pixels above the bottom of the frame and reaches 6 pixels past the
  // outermost recorded readings on each side.
  if (recorded > 0)
    plot.recordedBar = PlotLine{recordedLeft - 6, area.bottom - 5, recordedRight + 6, area.bottom - 5, kRecordedColour, 6};

  // Series were collected oldest first, so a point is joined to the previous one only when its
  // reading number is exactly one less.
  for (PlotSeries& s : plot.series) {
    for (std::size_t k = 0; k < s.readings.size(); ++k) {
      s.points.push_back({x(s.readings[k]), axis.y(s.values[k])});
      // Only readings of neighbouring scans are joined; a reading that is not a number leaves a gap.
      if (k > 0 && s.readings[k - 1] == s.readings[k] + 1)
        s.segments.push_back({s.points[k - 1].x, s.points[k - 1].y, s.points[k].x, s.points[k].y, s.colour, 2});
    }
  }

  // Frame, value ticks and labels, faint grid.
  plot.axes.push_back({area.left, area.top, area.right, area.top});
  plot.axes.push_back({area.right, area.top, area.right, area.bottom});
  plot.axes.push_back({area.right, area.bottom, area.left, area.bottom});
  plot.axes.push_back({area.left, area.bottom, area.left, area.top});
  const int decimals = decimalsFor(axis.step);
  // ticks counts the steps between the axis ends. For example, 18 to 32 by 2 gives 7 steps and so
  // 8 tick marks.
  const long ticks = std::lround((axis.maximum - axis.minimum) / axis.step);
  // Labels closer than a line of text apart are thinned out.
  const long labelEvery = std::max(1L, static_cast<long>(std::ceil(double(kPlotLineHeight) * ticks / std::max(1, area.bottom - area.top))));
  for (long k = 0; k <= ticks; ++k) {
    const double v = axis.minimum + double(k) * axis.step;
    const int y = axis.y(v);
    // Inner ticks get grid lines; the two end ticks lie on the frame.
    if (k > 0 && k < ticks) plot.grid.push_back({area.left, y, area.right, y, kGridColour});
    plot.axes.push_back({area.left - 5, y, area.left, y});
    if (k % labelEvery == 0) plot.texts.push_back({area.left - 8, y, formatFixed(v, decimals), PlotText::Anchor::Right});
  }
  // Reading ticks and numbers; fewer numbers when they would crowd.
  const int slotWidth = slots > 1 ? (xRight - xLeft) / (slots - 1) : xRight - xLeft;
  // Example: narrow slots label every fifth reading starting at 1, so readings 1, 6, 11 and so on
  // are labelled, while every reading still gets its tick.
  const int every = slotWidth >= 18 ? 1 : slotWidth >= 9 ? 2 : 5;
  for (int reading = 1; reading <= slots; ++reading) {
    const int rx = x(reading);
    plot.axes.push_back({rx, area.bottom, rx, area.bottom + 5});
    if ((reading - 1) % every == 0)
      plot.texts.push_back({rx, area.bottom + 14, std::to_string(reading), PlotText::Anchor::Centre});
  }
  const int middle = (area.left + area.right) / 2;
  // The caption carries the record's time stamp and is cut to the width of the area.
  plot.texts.push_back({middle, area.bottom + 34,
                        fitted("Reading (1 = last scan, " + stampText(record.timeStamp) + ")", area.right - area.left,
                               false, textWidth),
                        PlotText::Anchor::Centre});
  // With no scans at all, the empty area says so in its middle.
  if (slots == 0)
    plot.texts.push_back({middle, (area.top + area.bottom) / 2, "No readings recorded", PlotText::Anchor::Centre});

  // The legend rows under the axis caption.
  const int legendTop = area.bottom + kBelowArea;
  // The legend is left out entirely when legendRows was set to zero for a small plot. Each swatch
  // and its text are centred vertically on their row.
  for (std::size_t k = 0; legendRows > 0 && k < entries.size(); ++k) {
    const LegendEntry& e = entries[k];
    const int ex = placed[k].x, ey = legendTop + placed[k].row * kPlotLineHeight + kPlotLineHeight / 2;
    plot.legendTexts.push_back({ex + kSwatch + 6, ey, placed[k].text});
    switch (e.kind) {
      case LegendEntry::Kind::Series:
        plot.legendLines.push_back({ex, ey, ex + kSwatch, ey, e.colour, 2});
        plot.legendMarkers.push_back({ex + kSwatch / 2, ey, PlotMarker::Shape::Dot, e.colour});
        break;
      case LegendEntry::Kind::Mean: plot.legendLines.push_back({ex, ey, ex + kSwatch, ey, e.colour, 1, true}); break;
      case LegendEntry::Kind::Band: plot.legendLines.push_back({ex, ey, ex + kSwatch, ey, e.colour, 10}); break;
      case LegendEntry::Kind::Setpoint:
        plot.legendLines.push_back({ex, ey, ex + kSwatch, ey, e.colour, 2});
        if (limit) {
          plot.legendLines.push_back({ex, ey - 5, ex + kSwatch, ey - 5, e.colour, 1, true});
          plot.legendLines.push_back({ex, ey + 5, ex + kSwatch, ey + 5, e.colour, 1, true});
        }
        break;
      case LegendEntry::Kind::Recorded: plot.legendLines.push_back({ex, ey, ex + kSwatch, ey, e.colour, 6}); break;
      case LegendEntry::Kind::Marker: plot.legendMarkers.push_back({ex + kSwatch / 2, ey, e.shape, e.colour}); break;
    }
  }
  return plot;
}

}  // namespace vantrel
