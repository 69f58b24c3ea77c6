/*
 * Paints the device selector's pictures with QPainter at run time instead of loading image files.
 * paletteIcon fills a white pixmap, draws one of five sketches chosen by the entry's kind into a
 * 20-pixel-wide area on the left, then a panel-coloured band with the tab's first letter on the
 * right, the short name from shortName along the bottom, and a thin frame. treeIcon draws a 16 x
 * 16 icon on a transparent pixmap, picked by a small index.
 */
#include "interface/qt/palette_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include "base/app_state.h"
#include "interface/catalogue.h"

namespace vantrel {
namespace {

// The outline colour for every sketch, the scale marks, the short name and the tree icons' pens.
const QColor kInk(40, 60, 110);

// Reads PanelColour at each call instead of holding it in a constant like kInk, so icons drawn
// later pick up its current value.
QColor panelColour() { return QColor(PanelColour.r, PanelColour.g, PanelColour.b); }

// The instrument's short name: the label without its maker's name and filler words, so that the
// few letters that fit tell entries of one tab apart ("RT-40", "F200-8", "415").
QString shortName(const CatalogueEntry& entry) {
  // The tab name is dropped from the label as a whole word only, compared without regard to case.
  const QString tab = QString::fromLatin1(entry.tab.c_str());
  // simplified() collapses runs of white space, so the split yields only real words.
  QStringList words = QString::fromLatin1(entry.label.c_str()).simplified().split(' ', Qt::SkipEmptyParts);
  static const QStringList filler = {"Calibration", "Digital", "Precision", "Thermometer", "Series", "Dry", "Block",
                                     "Blocks", "Bath", "Controller", "Calibrator", "Reference", "Liquid", "Tecal"};
  QStringList kept;
  for (const QString& w : words)
    if (w.compare(tab, Qt::CaseInsensitive) != 0 && !filler.contains(w, Qt::CaseInsensitive)) kept.append(w);
  // If every word was the tab or filler, all the words are kept so the name is not left blank.
  if (kept.isEmpty()) kept = words;
  // Example: kept words "F200-8" and "Deluxe" join to "F200-8 Deluxe", 13 characters, more than 9,
  // so only "F200-8" is used; tab "Baths" with label "Baths Liquid Bath 415" keeps only "415".
  QString text = kept.mid(0, 2).join(' ');
  if (text.size() > 9) text = kept.front();
  // Also cuts a single first word longer than 9 characters.
  return text.left(9);
}

// A probe thermometer: a stem with a bulb and a scale.
void drawThermometer(QPainter& p, const QRectF& r) {
  // Coordinates are offsets into `r`; paletteIcon passes x 2 to 22, y 1 to 24, so the stem's
  // centre is at x 11.
  const qreal cx = r.left() + 9;
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(Qt::white);
  // The stem runs from y 3 to 16; the bulb, centred at y 19 with radius 4.5, overlaps its lower
  // end.
  p.drawRoundedRect(QRectF(cx - 3, r.top() + 2, 6, r.height() - 10), 3, 3);
  p.setBrush(QColor(200, 40, 40));
  p.drawEllipse(QPointF(cx, r.bottom() - 5), 4.5, 4.5);
  p.setPen(Qt::NoPen);
  // With no pen, the mercury column takes only the red brush still set for the bulb; it spans y 10
  // to 19, down into the bulb.
  p.drawRect(QRectF(cx - 1.2, r.top() + 9, 2.4, r.height() - 14));
  p.setPen(QPen(kInk, 1));
  for (int i = 0; i < 4; ++i) {
    // Ticks at y 7, 12, 17 and 22 on the art area, just right of the stem.
    const qreal y = r.top() + 6 + i * 5;
    p.drawLine(QPointF(cx + 4, y), QPointF(cx + 7, y));
  }
}

// A heated block or bath: a box with wells and a glow underneath.
void drawSource(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(235, 150, 60));
  // The box starts 8 below the top while the wells start at 4 and reach 14, so the wells stand
  // above the box's upper edge.
  p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 8, 16, r.height() - 10), 2, 2);
  p.setBrush(Qt::white);
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(r.left() + 3.5 + i * 4.5, r.top() + 4, 2.5, 10));
}

// A controller: a dial with a pointer.
void drawController(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(220, 230, 245));
  // The dial sits 2 pixels below the middle of the area; the pointer runs 5 right and 4 up,
  // towards the upper right.
  const QPointF c(r.left() + 9, r.center().y() + 2);
  p.drawEllipse(c, 8, 8);
  p.setPen(QPen(QColor(200, 40, 40), 2));
  p.drawLine(c, c + QPointF(5, -4));
}

// A switchbox: a box with rows of terminals.
void drawSwitchbox(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(r.left() + 1, r.top() + 5, 17, r.height() - 8));
  p.setBrush(QColor(230, 190, 60));
  // A 3 x 3 grid of terminals, 5 pixels apart across and 6 down, starting 10 below the top.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.drawEllipse(QPointF(r.left() + 5 + col * 5, r.top() + 10 + row * 6), 1.6, 1.6);
}

// A camera.
void drawVideo(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(90, 90, 90));
  // Unlike the other sketches, this one has a fixed height of 13 and ignores r.height().
  p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 9, 17, 13), 2, 2);
  p.setBrush(QColor(150, 200, 250));
  p.drawEllipse(QPointF(r.left() + 9.5, r.top() + 15.5), 4, 4);
}

}  // namespace

QPixmap paletteIcon(const CatalogueEntry& entry) {
  // Only the picture; the 49 x 41 framing panel is outside this pixmap.
  QPixmap pixmap(kPaletteIconWidth, kPaletteIconHeight);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The art is 23 pixels high (37 - 14), leaving the bottom 13 rows for the name.
  const QRectF art(2, 1, 20, kPaletteIconHeight - 14);
  // There is no default branch: a kind not listed gets no sketch but still gets the band and the
  // name.
  switch (entry.kind) {
    case CatalogueKind::Thermometer: drawThermometer(p, art); break;
    case CatalogueKind::Source: drawSource(p, art); break;
    case CatalogueKind::Controller: drawController(p, art); break;
    case CatalogueKind::Switchbox: drawSwitchbox(p, art); break;
    case CatalogueKind::Video: drawVideo(p, art); break;
  }
  // The maker's colour band on the right, the short name along the bottom.
  p.setPen(Qt::NoPen);
  p.setBrush(panelColour());
  // The band covers x 25 to 43 and y 2 to 23 (width 45 - 27 = 18, height 37 - 16 = 21).
  p.drawRect(QRectF(25, 2, kPaletteIconWidth - 27, kPaletteIconHeight - 16));
  p.setPen(Qt::white);
  QFont small = p.font();
  small.setPixelSize(9);
  small.setBold(true);
  p.setFont(small);
  const QString tab = QString::fromLatin1(entry.tab.c_str());
  // Only the tab's first letter fits in the band; an empty tab draws nothing there.
  p.drawText(QRectF(25, 2, kPaletteIconWidth - 27, kPaletteIconHeight - 16), Qt::AlignCenter, tab.left(1));
  p.setPen(kInk);
  small.setBold(false);
  small.setPixelSize(10);
  p.setFont(small);
  // The name row spans the full width, from y 24 down to 37.
  p.drawText(QRectF(0, kPaletteIconHeight - 13, kPaletteIconWidth, 13), Qt::AlignCenter, shortName(entry));
  p.setPen(QPen(QColor(160, 170, 190), 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the 1-pixel frame on pixel centres, so antialiasing keeps it sharp.
  p.drawRect(QRectF(0.5, 0.5, kPaletteIconWidth - 1, kPaletteIconHeight - 1));
  return pixmap;
}

QPixmap treeIcon(int icon) {
  QPixmap pixmap(16, 16);
  // Transparent so the tree's own background shows around the drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1.2));
  // Every index other than 0 and 1 draws the instrument picture.
  switch (icon) {
    case 0:  // a monitor on its stand
      p.setBrush(panelColour());
      p.drawRect(QRectF(1.5, 2.5, 13, 9));
      p.drawLine(QPointF(8, 11.5), QPointF(8, 14));
      p.drawLine(QPointF(4.5, 14.5), QPointF(11.5, 14.5));
      break;
    case 1:  // a nine-pin connector
      p.setBrush(QColor(210, 210, 210));
      p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 2.5, 2.5);
      p.setBrush(kInk);
      for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(4 + i * 2.7, 7), 0.7, 0.7);
      for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(5.3 + i * 2.7, 9.3), 0.7, 0.7);
      break;
    default:  // an instrument with a display
      p.setBrush(QColor(235, 235, 225));
      p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
      p.setBrush(QColor(120, 200, 120));
      p.drawRect(QRectF(3.5, 4.5, 9, 4));
      break;
  }
  return pixmap;
}

}  // namespace vantrel
