#pragma once
// Paints a test-point plot's primitives, on screen or into an image, and saves it as PNG. Needs a
// QGuiApplication for its fonts; the command line uses the "offscreen" platform, so no display is
// needed.
#include <QByteArray>
#include <string>

#include "viewer/test_point_plot.h"

class QFont;
class QPainter;

namespace vantrel {

// The font plot texts are painted in, and the width of a text in it (plain or bold).
QFont plotFont();
int plotTextWidth(const std::string& text, bool bold);
// The plot laid out with the painter's own text widths, so that no two texts overlap once painted.
TestPointPlot layoutPaintedTestPointPlot(const ChannelRecord& record, int testPoint, int width, int height);

void paintTestPointPlot(QPainter& painter, const TestPointPlot& plot);

// The plot as PNG bytes, `plot.width` x `plot.height` pixels; empty when it cannot be encoded.
QByteArray testPointPlotPng(const TestPointPlot& plot);

// Writes the plot as a PNG file (replacing `fileName` only once the whole image is on disk).
// False, with the reason in `error`, when it cannot be written.
bool saveTestPointPlot(const TestPointPlot& plot, const std::string& fileName, std::string* error);

}  // namespace vantrel
