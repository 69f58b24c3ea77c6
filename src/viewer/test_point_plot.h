#pragma once
// The plot of one test point without a toolkit: the reference readings and the channel's values
// against the reading number (the newest at the right), the final reference mean and the band of
// the spread tolerance around it, and rings on the readings the test judged outside the band. The
// drawing is a list of primitives so that its geometry can be checked without a screen; the
// viewer paints it and `vantrel-cli ctd --plot` renders it to a PNG.
#include <optional>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "datalogger/channel_record.h"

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
  enum class Shape { Dot, Ring };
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

// Painted in member order over `background`.
struct TestPointPlot {
  int width = 0, height = 0;
  Rgb background{255, 255, 255};
  PlotRect area{0, 0, 0, 0};       // the plotting area (white)
  double axisMinimum = 0, axisMaximum = 1;
  std::optional<PlotRect> band;    // reference mean ± spread tolerance
  std::vector<PlotLine> grid;      // a faint line at every value tick
  std::optional<PlotLine> meanLine;
  std::vector<PlotSeries> series;  // 0: the reference, 1: the channel
  std::vector<PlotMarker> outsideBand;  // rings on reference readings judged outside the tolerance
  std::vector<PlotLine> axes;      // frame of the area, value ticks, reading ticks
  std::vector<PlotText> texts;     // titles, value labels, reading numbers, axis captions
  std::vector<PlotLine> legendLines;
  std::vector<PlotMarker> legendMarkers;
  std::vector<PlotText> legendTexts;
};

// The size the plot is saved at, in the viewer and from the command line alike.
inline constexpr int kSavedPlotWidth = 900;
inline constexpr int kSavedPlotHeight = 560;

// The plot of `record`, test point `testPoint` (from 1, for the title), for an area of width x
// height pixels. Readings are the entries with a status (a scan was taken); the band needs a
// reference mean and a positive spread tolerance (test setting 8). An area too small for a plot
// (under 200 x 150) gives the background only.
TestPointPlot layoutTestPointPlot(const ChannelRecord& record, int testPoint, int width, int height);

}  // namespace vantrel
