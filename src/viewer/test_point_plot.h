#pragma once
// The plot of one test point without a toolkit, drawing what the calibration test judged: the
// reference readings and the channel's values against the reading number (the newest at the
// right); at each reading the reference mean of that scan with the band of the spread tolerance
// around it, and the set-point with its offset limits; the readings the test judged outside their
// band (red rings), judged before a full mean existed (grey rings) or whose mean was outside the
// offset limit (orange crosses); a bar under the readings the recorded means were taken over; and
// a title stating the point's outcome. The drawing is a list of primitives so that its geometry
// can be checked without a screen; the viewer paints it and `vantrel-cli ctd --plot` renders it
// to a PNG.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "datalogger/channel_record.h"
#include "viewer/test_point_outcome.h"

namespace vantrel {

struct PlotPoint {
  int x, y;
  bool operator==(const PlotPoint&) const = default;
};

struct PlotLine {
  int x1, y1, x2, y2;
  Rgb colour{0, 0, 0};
  int width = 1;
  bool dashed = false;
};

struct PlotRect {
  int left, top, right, bottom;
  Rgb fill{255, 255, 255};
};

struct PlotText {
  enum class Anchor { Left, Centre, Right };  // where x lies on the text; y is its vertical middle
  int x, y;
  std::string text;  // UTF-8
  Anchor anchor = Anchor::Left;
  Rgb colour{0, 0, 0};
  bool bold = false;
};

struct PlotMarker {
  enum class Shape { Dot, Ring, Cross };
  int x, y;
  Shape shape = Shape::Dot;
  Rgb colour{0, 0, 0};
};

// One recorded series: a dot per reading that is a number, a segment between neighbouring ones.
struct PlotSeries {
  std::string name;
  Rgb colour{0, 0, 0};
  std::vector<int> readings;       // reading numbers of the points (1 = the last scan), oldest first
  std::vector<double> values;      // their values
  std::vector<PlotPoint> points;   // their places
  std::vector<PlotLine> segments;  // between neighbouring readings
};

// One scan of the point as the test saw it.
struct PlotReading {
  int reading = 0;          // 1 = the last scan
  int x = 0;                // its place on the reading axis
  int left = 0, right = 0;  // its slot: the bands of this scan span it
  std::int32_t status = kStatusEmpty;
  bool spreadOk = false, offsetOk = false;  // the test's flags for this scan
  bool recorded = false;    // the recorded means were taken over it
  std::optional<double> reference, mean, setpoint;  // valid numbers only
};

// Painted in member order over `background`.
struct TestPointPlot {
  int width = 0, height = 0;
  Rgb background{255, 255, 255};
  PlotRect area{0, 0, 0, 0};  // the plotting area (white)
  double axisMinimum = 0, axisMaximum = 1;
  PointOutcome outcome = PointOutcome::NoReadings;
  std::vector<PlotReading> readings;   // oldest first
  std::vector<PlotRect> spreadBands;   // mean ± spread tolerance, per run of scans with the same mean
  std::vector<PlotLine> grid;          // a faint line at every value tick
  std::vector<PlotLine> offsetLimits;  // set-point ± offset limit (dashed)
  std::vector<PlotLine> setpointLines;
  std::vector<PlotLine> meanLines;     // the reference mean of each scan across its slot (dashed)
  std::optional<PlotLine> recordedBar; // under the recorded readings
  std::vector<PlotSeries> series;      // 0: the reference, 1: the channel
  std::vector<PlotMarker> spreadFailures;  // red rings: reference readings outside their band
  std::vector<PlotMarker> withoutMean;     // grey rings: readings judged before a full mean existed
  std::vector<PlotMarker> offsetFailures;  // orange crosses: means outside the offset limit
  std::vector<PlotLine> axes;          // frame of the area, value ticks, reading ticks
  std::vector<PlotText> texts;         // titles, value labels, reading numbers, axis captions
  std::vector<PlotLine> legendLines;
  std::vector<PlotMarker> legendMarkers;
  std::vector<PlotText> legendTexts;
};

// The width in pixels of a UTF-8 text as it will be painted, plain or bold. The painter passes
// its font's measure; the default estimates generously.
using PlotTextWidth = std::function<int(const std::string& text, bool bold)>;
int estimatedTextWidth(const std::string& text, bool bold);

// The height of a line of plot text.
inline constexpr int kPlotLineHeight = 18;

// The size the plot is saved at, in the viewer and from the command line alike.
inline constexpr int kSavedPlotWidth = 900;
inline constexpr int kSavedPlotHeight = 560;

// The plot of `record`, test point `testPoint` (from 1, for the title), for an area of width x
// height pixels. Readings are the entries with a status (a scan was taken); values of -1000,
// -2000 or -5000 mark invalid readings and leave gaps. The spread tolerance and offset limit are
// the record's test settings 8 and 9. Titles and legend are wrapped to the width so that no two
// texts overlap. An area too small for a plot (under 200 x 150) gives the background only.
TestPointPlot layoutTestPointPlot(const ChannelRecord& record, int testPoint, int width, int height,
                                  const PlotTextWidth& textWidth = estimatedTextWidth);

}  // namespace vantrel
