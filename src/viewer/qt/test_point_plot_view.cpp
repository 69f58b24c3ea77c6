/*
 * A widget that keeps its own copy of one record and test point, and lays the plot out again at
 * every paint for its current size. The same layout serves a save at another size through plot().
 * With nothing to show, it paints the window colour.
 */
#include "viewer/qt/test_point_plot_view.h"

#include <QPainter>

#include "viewer/qt/test_point_plot_painter.h"

namespace vantrel {

TestPointPlotView::TestPointPlotView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TestPointPlot"));
  setMinimumSize(300, 200);
}

void TestPointPlotView::showTestPoint(std::optional<ChannelRecord> record, int testPoint) {
  record_ = std::move(record);
  // testPoint() reads 0 whenever there is no record, so a caller never sees a stale point number.
  testPoint_ = record_ ? testPoint : 0;
  // update() only schedules a repaint; paintEvent does the layout.
  update();
}

std::optional<TestPointPlot> TestPointPlotView::plot(int width, int height) const {
  if (!record_) return std::nullopt;
  return layoutPaintedTestPointPlot(*record_, testPoint_, width, height);
}

void TestPointPlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Lays out at width() and height() each time, so resizing needs no extra bookkeeping.
  if (const auto shown = plot(width(), height()))
    paintTestPointPlot(painter, *shown);
  else
    painter.fillRect(rect(), palette().window());
}

}  // namespace vantrel
