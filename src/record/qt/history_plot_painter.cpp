/*
 * Draws a unit's history with a QPainter. It draws a frame, scales both axes to the date and error
 * ranges, then draws one coloured line with dots per set-point and a legend at the top right.
 * HistoryPlotImage paints into an RGB32 image with antialiasing, and SaveHistoryPlot writes that
 * image as an 800×500 PNG.
 */
#include "record/qt/history_plot_painter.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>

#include "record/history_table.h"

namespace vantrel {

namespace {

constexpr int kMargin = 60;

// Parses the ISO start time as UTC and returns days since the epoch as a double, the plot's x
// unit.
double daysOf(const std::string& started) {
  QDateTime time = QDateTime::fromString(QString::fromStdString(started), Qt::ISODate);
  time.setTimeSpec(Qt::UTC);
  return static_cast<double>(time.toSecsSinceEpoch()) / 86400.0;
}

}  // namespace

void PaintHistoryPlot(QPainter& painter, const QRect& area, const std::vector<HistoryPoint>& points) {
  painter.fillRect(area, Qt::white);
  // Leaves 60 px at the left and bottom for the labels and 30 px at the top and right.
  const QRect plot = area.adjusted(kMargin, kMargin / 2, -kMargin / 2, -kMargin);
  painter.setPen(Qt::black);
  painter.drawRect(plot);
  if (points.empty()) {
    painter.drawText(plot, Qt::AlignCenter, "No calibration of this unit in the record");
    return;
  }
  double t0 = daysOf(points.front().started), t1 = t0, e0 = points.front().error, e1 = e0;
  for (const HistoryPoint& p : points) {
    t0 = std::min(t0, daysOf(p.started));
    t1 = std::max(t1, daysOf(p.started));
    e0 = std::min(e0, p.error);
    e1 = std::max(e1, p.error);
  }
  // A span under one day is widened so the scale never divides by zero. For example, a single date
  // t0 = t1 = 19000 becomes 18999 to 19001.
  if (t1 - t0 < 1) t1 = t0 + 1, t0 -= 1;
  // An error span under 1e-4 °C gets 5e-5 added on each side. For example, errors all at 0.0100
  // give a range of 0.00995 to 0.01005.
  if (e1 - e0 < 1e-4) e1 += 5e-5, e0 -= 5e-5;
  // A margin inside the frame: no point on its edge, room for the legend above the highest.
  const double dt = (t1 - t0) * 0.05, de = (e1 - e0) * 0.08;
  // Adds 5 % to each side in time, 8 % below in error and 20 % above (2.5 × 8 %). For example,
  // errors from 0.00 to 0.10 give an axis from -0.008 to 0.12.
  t0 -= dt, t1 += dt, e0 -= de, e1 += 2.5 * de;
  const auto x = [&](double t) { return plot.left() + (t - t0) / (t1 - t0) * plot.width(); };
  // Screen y grows downwards, so the error is measured up from the plot's bottom.
  const auto y = [&](double e) { return plot.bottom() - (e - e0) / (e1 - e0) * plot.height(); };
  painter.drawText(QRect(area.left(), plot.top() - 20, kMargin * 4, 18), Qt::AlignLeft, "Error / °C");
  // The axis labels show the widened range ends, not the data's extremes.
  painter.drawText(QRect(area.left(), plot.top(), kMargin - 4, 16), Qt::AlignRight, QString::fromStdString(ErrorText(e1)));
  painter.drawText(QRect(area.left(), plot.bottom() - 16, kMargin - 4, 16), Qt::AlignRight,
                   QString::fromStdString(ErrorText(e0)));
  // The date labels come from the first and last point in the order given.
  painter.drawText(QRect(plot.left(), plot.bottom() + 4, 120, 16), Qt::AlignLeft,
                   QString::fromStdString(points.front().started.substr(0, 10)));
  painter.drawText(QRect(plot.right() - 120, plot.bottom() + 4, 120, 16), Qt::AlignRight,
                   QString::fromStdString(points.back().started.substr(0, 10)));
  std::map<long long, std::vector<const HistoryPoint*>> series;  // by set-point in millikelvin
  // Set-points are grouped after rounding to thousandths of a degree, so 20.0004 and 19.9996 both
  // fall under the key 20000. Each series keeps the points in their given order, and the map
  // orders the series by set-point.
  for (const HistoryPoint& p : points) series[std::llround(p.setpoint * 1000)].push_back(&p);
  const QColor colours[] = {Qt::blue, Qt::red, Qt::darkGreen, Qt::magenta, Qt::darkCyan, Qt::darkYellow, Qt::black};
  int k = 0, legend = plot.top() + 4;
  for (const auto& [key, list] : series) {
    // The seven colours repeat from the eighth series on.
    const QColor colour = colours[k++ % std::size(colours)];
    painter.setPen(QPen(colour, 2));
    QPainterPath path;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const QPointF at(x(daysOf(list[i]->started)), y(list[i]->error));
      // The first point starts the path and each later point is joined to the one before it.
      i ? path.lineTo(at) : path.moveTo(at);
      painter.drawEllipse(at, 3, 3);
    }
    painter.drawPath(path);
    // Legend entries stack downwards, 16 px per series, each labelled with the set-point of the
    // series' first point.
    painter.drawText(QPoint(plot.right() - 110, legend += 16), QString::fromStdString(SetpointText(list.front()->setpoint) + " °C"));
  }
}

QImage HistoryPlotImage(const std::vector<HistoryPoint>& points, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintHistoryPlot(painter, image.rect(), points);
  return image;
}

bool SaveHistoryPlot(const std::vector<HistoryPoint>& points, const std::string& path, std::string& error) {
  if (!HistoryPlotImage(points, 800, 500).save(QString::fromStdString(path), "PNG")) {
    error = "cannot write the plot " + path;
    return false;
  }
  return true;
}

}  // namespace vantrel
