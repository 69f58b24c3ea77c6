/*
 * Paints the window's small pictures with QPainter on transparent square pixmaps. The coordinates
 * are fractions of the side, so each picture scales with the size asked for. pageIcon draws at a
 * fixed 16 px instead.
 */
#include "datalogger/qt/datalogger_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace vantrel {
namespace {

QPixmap blank(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// Round caps and joins give the strokes rounded ends and corners.
QPen pen(const QColor& colour, qreal width) { return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

}  // namespace

QPixmap tickPicture(int size) {
  QPixmap pixmap = blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The stroke is a seventh of the side but at least 2 px: a side of 16 gives about 2.3, a side of
  // 10 gives 2.
  p.setPen(pen(QColor(0, 128, 0), std::max(2.0, size / 7.0)));
  const qreal s = size;
  QPainterPath path;
  // Two strokes: down to the low point at 42% across, then up to the top right.
  path.moveTo(0.18 * s, 0.55 * s);
  path.lineTo(0.42 * s, 0.78 * s);
  path.lineTo(0.84 * s, 0.22 * s);
  p.drawPath(path);
  return pixmap;
}

QPixmap markerPicture(int size) {
  QPixmap pixmap = blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Fill only, no outline.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 0, 0));
  const qreal s = size;
  // An arrow pointing right at the channel being read.
  QPolygonF arrow{{0.2 * s, 0.2 * s}, {0.8 * s, 0.5 * s}, {0.2 * s, 0.8 * s}};
  p.drawPolygon(arrow);
  return pixmap;
}

QPixmap dropDownPicture(int size) {
  QPixmap pixmap = blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(120, 120, 120));
  p.setBrush(QColor(230, 230, 230));
  // The half-pixel offset puts the 1 px outline on pixel centres, and size - 1 keeps it inside the
  // pixmap.
  p.drawRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const qreal s = size;
  // A downward triangle in the middle of the box.
  p.drawPolygon(QPolygonF{{0.25 * s, 0.4 * s}, {0.75 * s, 0.4 * s}, {0.5 * s, 0.68 * s}});
  return pixmap;
}

QIcon pageIcon(DataloggerPage page) {
  constexpr int s = 16;
  QPixmap pixmap = blank(s);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 70, 140);
  p.setPen(pen(ink, 1.2));
  switch (page) {
    case DataloggerPage::CurrentData:  // a small grid
      // Horizontal lines at y 2, 6, 10 and 14, crossed by three vertical ones.
      for (int i = 2; i <= 14; i += 4) p.drawLine(2, i, 14, i);
      p.drawLine(2, 2, 2, 14);
      p.drawLine(8, 2, 8, 14);
      p.drawLine(14, 2, 14, 14);
      break;
    case DataloggerPage::LastLogged:  // a page with lines
      p.drawRect(3, 1, 10, 14);
      // Text lines at y 4, 7 and 10, inside the page border.
      for (int y = 4; y <= 12; y += 3) p.drawLine(5, y, 11, y);
      break;
    case DataloggerPage::TrendGraph:  // axes and a trace
      p.drawLine(2, 2, 2, 14);
      p.drawLine(2, 14, 14, 14);
      p.setPen(pen(QColor(200, 40, 40), 1.5));
      p.drawPolyline(QPolygonF{{3, 11}, {6, 7}, {9, 9}, {13, 3}});
      break;
    case DataloggerPage::TestSetup:  // a slider
      p.drawLine(2, 5, 14, 5);
      p.drawLine(2, 11, 14, 11);
      p.setBrush(ink);
      p.drawRect(5, 3, 3, 4);
      p.drawRect(10, 9, 3, 4);
      break;
    case DataloggerPage::UnitsUnderTest:  // a probe
      p.drawLine(4, 12, 12, 4);
      p.setBrush(ink);
      p.drawEllipse(QPointF(4, 12), 2.5, 2.5);
      break;
  }
  return QIcon(pixmap);
}

}  // namespace vantrel
