/*
 * Turns a laid-out TestPointPlot, which is a list of pixel primitives, into Qt painting. The fills
 * go first (background, plot area, spread bands). Then come the reference lines, each series with
 * its dots, the markers, the axes, the texts and the legend, so each later group covers the
 * earlier ones. layoutPaintedTestPointPlot hands plotTextWidth to the layout, so the layout plans
 * with the same font that drawTexts later paints in. testPointPlotPng paints into an image and
 * encodes it, and saveTestPointPlot writes those bytes with writeFileAtomically.
 */
#include "viewer/qt/test_point_plot_painter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "base/file_io.h"

namespace vantrel {

namespace {

// QColor built from three channels is fully opaque, so every primitive is painted solid.
QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }

void drawLines(QPainter& p, const std::vector<PlotLine>& lines) {
  for (const PlotLine& l : lines) {
    QPen pen(qcolour(l.colour), l.width);
    pen.setStyle(l.dashed ? Qt::DashLine : Qt::SolidLine);
    // Qt's default square cap reaches half the pen width past each end, so a 2-pixel line would
    // spill one pixel beyond its coordinates.
    pen.setCapStyle(Qt::FlatCap);  // a line ends where its primitive says
    p.setPen(pen);
    p.drawLine(l.x1, l.y1, l.x2, l.y2);
  }
}

void drawMarkers(QPainter& p, const std::vector<PlotMarker>& markers) {
  for (const PlotMarker& m : markers) {
    // A Dot is a filled disc of radius 3 with no outline. A Cross is two 2-pixel diagonals over
    // the 10 by 10 square centred on the point. Any other shape is a hollow ring of radius 7, wide
    // enough to circle a dot at the same point.
    if (m.shape == PlotMarker::Shape::Dot) {
      p.setPen(Qt::NoPen);
      p.setBrush(qcolour(m.colour));
      p.drawEllipse(QPoint(m.x, m.y), 3, 3);
    } else if (m.shape == PlotMarker::Shape::Cross) {
      p.setPen(QPen(qcolour(m.colour), 2));
      p.drawLine(m.x - 5, m.y - 5, m.x + 5, m.y + 5);
      p.drawLine(m.x - 5, m.y + 5, m.x + 5, m.y - 5);
    } else {
      p.setPen(QPen(qcolour(m.colour), 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPoint(m.x, m.y), 7, 7);
    }
  }
}

void drawTexts(QPainter& p, const std::vector<PlotText>& texts, const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  for (const PlotText& t : texts) {
    p.setFont(t.bold ? bold : font);
    p.setPen(qcolour(t.colour));
    // Plot texts are UTF-8; the explicit length lets the conversion stop at the string's size
    // rather than at a NUL.
    const QString text = QString::fromUtf8(t.text.data(), static_cast<qsizetype>(t.text.size()));
    const QFontMetrics metrics(p.font());
    const int advance = metrics.horizontalAdvance(text);
    // With an advance of 40 and x = 100, Left starts at 100, Centre at 100 - 20 = 80, and the
    // remaining anchor at 60, so the text ends at x.
    const int left = t.anchor == PlotText::Anchor::Left ? t.x : t.anchor == PlotText::Anchor::Centre ? t.x - advance / 2
                                                                                                      : t.x - advance;
    // The baseline goes below t.y by half of ascent minus descent, which centres the glyphs on
    // t.y. For example, ascent 12 and descent 3 give a baseline at t.y + 4 (9 / 2 in integer
    // division).
    p.drawText(left, t.y + (metrics.ascent() - metrics.descent()) / 2, text);
  }
}

}  // namespace

// Every plot text is measured and painted from this 9-point default font, plain or bold.
QFont plotFont() {
  QFont font;
  font.setPointSize(9);
  return font;
}

int plotTextWidth(const std::string& text, bool bold) {
  QFont font = plotFont();
  font.setBold(bold);
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The layout receives plotTextWidth as its measure, so it spaces labels by the widths they will
// have when painted.
TestPointPlot layoutPaintedTestPointPlot(const ChannelRecord& record, int testPoint, int width, int height) {
  return layoutTestPointPlot(record, testPoint, width, height, plotTextWidth);
}

void paintTestPointPlot(QPainter& p, const TestPointPlot& plot) {
  p.save();
  // Only the plot's own width and height are filled, starting at the painter's origin, not the
  // whole device.
  p.fillRect(0, 0, plot.width, plot.height, qcolour(plot.background));
  const PlotRect& a = plot.area;
  // A QRect built from two corner points includes both corners, so the area's right and bottom
  // pixels are filled. An area whose right is not past its left is skipped.
  if (a.right > a.left) p.fillRect(QRect(QPoint(a.left, a.top), QPoint(a.right, a.bottom)), qcolour(a.fill));
  // Spread bands lie over the area fill and under every line drawn after them.
  for (const PlotRect& band : plot.spreadBands)
    p.fillRect(QRect(QPoint(band.left, band.top), QPoint(band.right, band.bottom)), qcolour(band.fill));
  drawLines(p, plot.grid);
  drawLines(p, plot.offsetLimits);
  drawLines(p, plot.setpointLines);
  drawLines(p, plot.meanLines);
  if (plot.recordedBar) drawLines(p, {*plot.recordedBar});
  // Series, dots and markers are smoothed. Axes are drawn with smoothing off, so straight lines at
  // whole coordinates cover whole pixels. Smoothing is turned on again for the legend.
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const PlotSeries& s : plot.series) {
    drawLines(p, s.segments);
    std::vector<PlotMarker> dots;
    // Each point becomes a Dot in its series' colour, drawn after that series' segments so the dot
    // sits on the line.
    for (const PlotPoint& point : s.points) dots.push_back({point.x, point.y, PlotMarker::Shape::Dot, s.colour});
    drawMarkers(p, dots);
  }
  // Markers come after all series so a failure stays visible over any line or dot.
  drawMarkers(p, plot.withoutMean);
  drawMarkers(p, plot.spreadFailures);
  drawMarkers(p, plot.offsetFailures);
  p.setRenderHint(QPainter::Antialiasing, false);
  drawLines(p, plot.axes);
  const QFont font = plotFont();
  drawTexts(p, plot.texts, font);
  p.setRenderHint(QPainter::Antialiasing, true);
  drawLines(p, plot.legendLines);
  drawMarkers(p, plot.legendMarkers);
  drawTexts(p, plot.legendTexts, font);
  // restore undoes the pen, brush, font and render hints set here, leaving the caller's painter as
  // it was handed in.
  p.restore();
}

QByteArray testPointPlotPng(const TestPointPlot& plot) {
  // RGB32 has no alpha, so the saved PNG is opaque. A zero or oversized size gives a null image,
  // and then an empty result.
  QImage image(plot.width, plot.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  {
    QPainter painter(&image);
    paintTestPointPlot(painter, plot);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer appends whatever the PNG writer produces to `bytes`.
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

// An empty PNG means the image could not be made or encoded. That case gets its own error naming
// the file, and every other outcome comes from writeFileAtomically.
bool saveTestPointPlot(const TestPointPlot& plot, const std::string& fileName, std::string* error) {
  const QByteArray png = testPointPlotPng(plot);
  if (png.isEmpty()) {
    if (error) *error = "cannot draw the plot for " + fileName;
    return false;
  }
  return writeFileAtomically(fileName, png.toStdString(), error);
}

}  // namespace vantrel
