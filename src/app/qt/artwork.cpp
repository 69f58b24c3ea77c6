/*
 * Paints the tool bar icons and the background tile into transparent pixmaps at run time. toolIcon
 * makes a 20-pixel pixmap and lets drawIcon paint the chosen picture in a 20 by 20 coordinate box,
 * using a dark blue ink. Where a picture needs a fill it takes the app state's panel colour.
 * backgroundTile draws a 24-pixel tile of translucent diagonals. Both read PanelColour on every
 * call, so a changed panel colour shows in artwork made after the change.
 */
#include "app/qt/artwork.h"

#include <QPainter>
#include <QPainterPath>

#include "base/app_state.h"

namespace vantrel {
namespace {

constexpr int kIconSize = 20;

QColor panelColour() { return QColor(PanelColour.r, PanelColour.g, PanelColour.b); }

void drawIcon(QPainter& p, ToolIcon which) {
  const QColor ink(40, 60, 110);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.6));
  // A value outside the six cases draws nothing and leaves the icon fully transparent.
  switch (which) {
    case ToolIcon::Interface:  // an instrument wired to a port
      p.setBrush(panelColour());
      p.drawRoundedRect(QRectF(1.5, 4.5, 9, 11), 1.5, 1.5);
      p.drawLine(QPointF(10.5, 10), QPointF(15, 10));
      p.setBrush(ink);
      p.drawRect(QRectF(15, 7, 4, 6));
      break;
    case ToolIcon::Datalogger: {  // a trace on a chart
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 2.5, 17, 15));
      QPainterPath trace;
      trace.moveTo(3, 14);
      trace.lineTo(7, 9);
      trace.lineTo(10, 12);
      trace.lineTo(13, 5);
      trace.lineTo(17, 8);
      p.setPen(QPen(QColor(200, 40, 40), 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawPath(trace);
      break;
    }
    case ToolIcon::Viewer:  // a magnifier over a page
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 1.5, 11, 15));
      p.setBrush(panelColour());
      p.drawEllipse(QPointF(11, 11), 4.5, 4.5);
      p.setPen(QPen(ink, 2.4));
      p.drawLine(QPointF(14.5, 14.5), QPointF(18.5, 18.5));
      break;
    case ToolIcon::ClearAll:  // a cross
      p.setPen(QPen(QColor(190, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 4), QPointF(16, 16));
      p.drawLine(QPointF(16, 4), QPointF(4, 16));
      break;
    case ToolIcon::OpenResultFile: {  // an open folder
      p.setBrush(QColor(240, 200, 90));
      QPainterPath folder;
      folder.moveTo(1.5, 5.5);
      folder.lineTo(7, 5.5);
      folder.lineTo(9, 7.5);
      folder.lineTo(17.5, 7.5);
      folder.lineTo(17.5, 16.5);
      folder.lineTo(1.5, 16.5);
      folder.closeSubpath();
      p.drawPath(folder);
      break;
    }
    case ToolIcon::ShowTips: {  // a speech balloon with an "i"
      p.setBrush(QColor(255, 255, 210));
      QPainterPath balloon;
      balloon.addRoundedRect(QRectF(1.5, 1.5, 17, 12), 3, 3);
      balloon.moveTo(5, 13.5);
      balloon.lineTo(4, 18.5);
      balloon.lineTo(9, 13.5);
      // simplified() merges the tail and the rounded rectangle into one outline, so no stroke is
      // drawn where they overlap.
      p.drawPath(balloon.simplified());
      p.setPen(QPen(ink, 2));
      p.drawLine(QPointF(10, 6.5), QPointF(10, 11));
      p.drawPoint(QPointF(10, 4));
      break;
    }
  }
}

}  // namespace

QIcon toolIcon(ToolIcon which) {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  drawIcon(p, which);
  // The painter must finish before the pixmap is copied into the icon.
  p.end();
  return QIcon(pixmap);
}

QPixmap backgroundTile() {
  // A faint diagonal weave in the panel colour, drawn on transparency so it tints what is below.
  QPixmap tile(24, 24);
  tile.fill(Qt::transparent);
  QPainter p(&tile);
  p.setRenderHint(QPainter::Antialiasing);
  QColor c = panelColour();
  // An alpha of 60 out of 255 keeps the lines faint over whatever lies beneath.
  c.setAlpha(60);
  p.setPen(QPen(c, 1));
  p.drawLine(0, 24, 24, 0);
  // The other two lines, on x+y=0 and x+y=48, lie outside the tile and reach only its top-left and
  // bottom-right corners. They complete the stripe's ends where repeated tiles meet.
  p.drawLine(-12, 12, 12, -12);
  p.drawLine(12, 36, 36, 12);
  return tile;
}

}  // namespace vantrel
