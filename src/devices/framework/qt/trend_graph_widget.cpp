/*
 * Paints a trend graph for the history it refers to, which must outlive the widget. Until setScale
 * is called, the scale is refitted during painting and each new fit is announced through
 * scaleFitted. Lines are drawn as traces, then grid, then axes, so the axes lie on top, followed
 * by the labels.
 */
#include "devices/framework/qt/trend_graph_widget.h"

#include <QPainter>

#include "devices/framework/graph_fit.h"

namespace vantrel {

TrendGraphWidget::TrendGraphWidget(const TrendHistory& history, QWidget* parent)
    : QWidget(parent), history_(history) {
  setMinimumSize(200, 150);
}

void TrendGraphWidget::setScale(const GraphScale& scale) {
  scale_ = scale;
  // Turns fitting off for good; no shown call turns it back on.
  fitting_ = false;
  update();
}

void TrendGraphWidget::fitReadings() {
  // Refits only while fitting, and only when no fit exists yet or a reading lies outside the
  // current scale. A fit that yields nothing leaves the scale unchanged.
  if (!fitting_ || (fitted_ && readingsInside(history_, scale_))) return;
  const std::optional<GraphScale> fitted = fitGraphScale(history_);
  if (!fitted) return;
  scale_ = *fitted;
  fitted_ = true;
  emit scaleFitted(scale_);
}

void TrendGraphWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  try {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, width() - 1, height() - 1);
    QFont font("Arial");
    font.setPointSize(7);
    p.setFont(font);
    // The range is fitted as the graph is drawn, so a hidden graph costs nothing.
    fitReadings();
    const GraphPicture pic = drawTrendGraph(width(), height(), scale_, history_);
    auto draw = [&](const GraphLine& l) {
      QPen pen(l.colour == GraphLine::Colour::Navy ? QColor(0, 0, 128) : QColor(Qt::black), l.width);
      pen.setStyle(l.style == GraphLine::Style::DashDotDot ? Qt::DashDotDotLine : Qt::SolidLine);
      p.setPen(pen);
      p.drawLine(l.x1, l.y1, l.x2, l.y2);
    };
    for (const auto& l : pic.traces) draw(l);
    for (const auto& l : pic.grid) draw(l);
    for (const auto& l : pic.axes) draw(l);
    p.setPen(QColor(0, 0, 128));
    const int ascent = p.fontMetrics().ascent();
    // drawText takes a baseline, so the ascent is added to put the text's top at t.y.
    for (const auto& t : pic.labels) p.drawText(t.x, t.y + ascent, QString::fromLatin1(t.text.c_str()));
  } catch (...) {
    // A drawing fault must not stop the window.
  }
}

}  // namespace vantrel
