/*
 * Lays out the trend graph as plain lines and texts from a history and a y scale. The plot's right
 * edge is at width - 50 and its top at 20, and the 100 points sit (width - 100) / 100 pixels
 * apart. Traces, scrolling grid lines, axes with their ticks, and labels each go into their own
 * list. The grid lines move left by the history's shift counter, so they scroll with the data and
 * carry the time of the point beneath them.
 */
#include "devices/framework/trend_graph.h"

#include <cmath>

#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"

namespace vantrel {

GraphPicture drawTrendGraph(int width, int height, const GraphScale& scale, const TrendHistory& history) {
  GraphPicture pic;
  pic.width = width;
  pic.height = height;
  const int x0 = width - 50;
  const int top = 20;
  const double step = (width - 100) / 100.0;
  const double plotHeight = height - 40;
  const double range = scale.maximum - scale.minimum;
  // A non-positive range would make k divide by zero, and a window too small would leave no plot
  // area; either way the picture keeps only its size.
  if (range <= 0 || width <= 100 || height <= 40) return pic;
  const double k = plotHeight / range;
  const long full = std::lround(k * range);
  // The minimum maps to the bottom and the maximum to the top. For example, width 600 and height
  // 300 on a 0..100 scale give k = 2.6 and full = 260, so y(0) = 280 and y(100) = 20.
  auto y = [&](double v) { return static_cast<int>(top + full - std::lround(k * (v - scale.minimum))); };
  // With width 600, x0 = 550 and step = 5, so x(99) = 550 (the newest point) and x(0) = 55.
  auto x = [&](int i) { return static_cast<int>(x0 - std::lround((99 - i) * step)); };
  // An empty slot (NaN) is in no range.
  auto inRange = [&](double v) { return v >= scale.minimum && v <= scale.maximum; };
  const int bottom = static_cast<int>(top + full);

  for (std::size_t r = 0; r < history.rows(); ++r) {
    const auto& s = history.series(r);
    // A segment is drawn only when both of its ends are in range, so an empty slot or an off-scale
    // value breaks the line.
    for (int i = 0; i < TrendHistory::kPoints - 1; ++i) {
      if (inRange(s[i]) && inRange(s[i + 1]))
        pic.traces.push_back({x(i), y(s[i]), x(i + 1), y(s[i + 1])});
    }
  }

  const int counter = history.gridShiftCounter();
  for (int j = 0; j <= 4; ++j) {
    // With counter 3 and step 5, the grid line for j = 0 is at 535 and stands over point 96.
    const int gx = static_cast<int>(x0 - std::lround(20 * j * step) - std::lround(step * counter));
    pic.grid.push_back({gx, top, gx, bottom, GraphLine::Style::DashDotDot});
    const int index = 99 - 20 * j - counter;
    // When the counter is 20, j = 4 gives index -1, so that line gets no time label; a slot with
    // no time yet is not labelled either.
    if (index >= 0 && TrendHistory::holdsReading(history.times()[index]))
      pic.labels.push_back({gx, bottom + 3, formatDateTime("hh:nn:ss", history.times()[index])});
  }

  pic.axes.push_back({x0, top, x0, bottom});
  pic.axes.push_back({x0, bottom, static_cast<int>(x0 - std::lround(100 * step)), bottom});
  for (int j = 0; j <= 10; ++j) {
    // The eleven y labels run from the maximum at the top down to the minimum; with k = 2.6 on a
    // 0..100 scale they fall 26 pixels apart.
    const int ly = static_cast<int>(top + std::lround(k * range / 10 * j));
    pic.labels.push_back({x0 + 10, ly - 5, formatFixed(scale.maximum - j * range / 10, scale.decimals)});
    pic.axes.push_back({x0 + 8, ly, x0, ly});
  }
  for (int j = 1; j <= 20; ++j) {
    const int tx = static_cast<int>(x0 - std::lround(5 * j * step));
    pic.axes.push_back({tx, bottom, tx, bottom + 3, GraphLine::Style::Solid, GraphLine::Colour::Navy, 1});
  }
  for (int j = 0; j <= 5; ++j) {
    const int tx = static_cast<int>(x0 - std::lround(20 * j * step));
    pic.axes.push_back({tx, bottom, tx, bottom + 3, GraphLine::Style::Solid, GraphLine::Colour::Navy, 2});
  }
  return pic;
}

}  // namespace vantrel
