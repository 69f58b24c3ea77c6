#pragma once
// Geometry of a device window's 100-point trend graph, as drawing primitives, so that the
// layout is testable without a toolkit and the widget only paints what it is given.
#include <string>
#include <vector>

#include "devices/framework/trend_history.h"

namespace vantrel {

struct GraphLine {
  enum class Style { Solid, DashDotDot };
  enum class Colour { Black, Navy };
  int x1, y1, x2, y2;
  Style style = Style::Solid;
  Colour colour = Colour::Black;
  int width = 1;
};

struct GraphText {
  int x, y;  // top-left of the text
  std::string text;
};

struct GraphPicture {
  int width = 0, height = 0;
  std::vector<GraphLine> traces;  // channel series
  std::vector<GraphLine> grid;    // scrolling vertical grid lines
  std::vector<GraphLine> axes;    // axes, y ticks and bottom ticks
  std::vector<GraphText> labels;  // y labels and time stamps
};

struct GraphScale {
  double maximum = 100.0;
  double minimum = 0.0;
  int decimals = 1;  // of the y labels ("0.0" .. "0.00000")
};

GraphPicture drawTrendGraph(int width, int height, const GraphScale& scale, const TrendHistory& history);

}  // namespace vantrel
