#include "viewer/qt/test_point_plot_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "support/qt_test_app.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }

class PlotPainter : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    ChannelRecord r = testing_support::sampleRecord();
    r.referenceMeans[0] = "25.000";
    r.testSettings[8] = "0.010";
    r.testSettings[9] = "0.050";
    for (std::string& setpoint : r.setpoints) setpoint = "25.000";
    r.offsetFlags[1] = 0;
    r.referenceMeans[1] = "24.900";  // a mean outside the offset limit
    plot_ = layoutPaintedTestPointPlot(r, 1, kSavedPlotWidth, kSavedPlotHeight);
    ASSERT_FALSE(plot_.spreadBands.empty());
    ASSERT_FALSE(plot_.spreadFailures.empty());
    ASSERT_FALSE(plot_.offsetFailures.empty());
    ASSERT_TRUE(plot_.recordedBar);
  }
  QImage decoded() const { return QImage::fromData(testPointPlotPng(plot_), "PNG"); }

  TestPointPlot plot_;
  testing_support::TempFolder folder_{"vantrel-plot-png"};
};

// The primitives land in the picture in their order: the band under the readings, the dots over
// their segments, the rings around the dots.
TEST_F(PlotPainter, PaintsEveryKindOfPrimitive) {
  const QImage image = decoded();
  ASSERT_EQ(image.size(), QSize(kSavedPlotWidth, kSavedPlotHeight));
  const PlotRect& band = plot_.spreadBands.front();
  EXPECT_EQ(image.pixelColor(band.left + 1, band.top + 1), qcolour(band.fill));
  EXPECT_EQ(image.pixelColor(plot_.area.left + 3, plot_.area.top + 2), qcolour(plot_.area.fill));
  EXPECT_EQ(image.pixelColor(2, 2), qcolour(plot_.background));
  for (const PlotSeries& s : plot_.series)
    for (const PlotPoint& p : s.points) EXPECT_EQ(image.pixelColor(p.x, p.y), qcolour(s.colour)) << s.name;
  const PlotMarker& ring = plot_.spreadFailures.front();
  const QColor onRing = image.pixelColor(ring.x + 7, ring.y);  // right of the dot, smoothed at its edges
  EXPECT_GT(onRing.red(), 150);
  EXPECT_LT(onRing.green(), 80);
  const PlotMarker& cross = plot_.offsetFailures.front();
  const QColor onCross = image.pixelColor(cross.x + 4, cross.y + 4);
  EXPECT_GT(onCross.red(), 180);
  EXPECT_LT(onCross.blue(), 80);
  const PlotLine& bar = *plot_.recordedBar;
  EXPECT_EQ(image.pixelColor(bar.x1 + 1, bar.y1), qcolour(bar.colour));
  const PlotLine& frame = plot_.axes.front();
  EXPECT_EQ(image.pixelColor((frame.x1 + frame.x2) / 2, frame.y1), QColor(Qt::black));
}

// Measured in the painted font, no two texts of the titles or the legend share a pixel, and each
// stays in the picture: at the saved size, and at the plot's size in the viewer at 800 x 600,
// where a long channel label once ran into "Reference mean".
TEST_F(PlotPainter, PaintedTextsNeverOverlap) {
  ChannelRecord r = testing_support::sampleRecord();
  r.channelLabel = "Hart 1529 Chub channel 4 (PRT in the stirred bath)";
  r.testSettings[8] = "0.010";
  r.testSettings[9] = "0.050";
  for (const auto& [width, height] : {std::pair{kSavedPlotWidth, kSavedPlotHeight}, std::pair{380, 330}}) {
    const TestPointPlot plot = layoutPaintedTestPointPlot(r, 3, width, height);
    std::vector<QRect> boxes;
    auto box = [](const PlotText& t, int lead) {
      const int w = plotTextWidth(t.text, t.bold);
      const int left = t.anchor == PlotText::Anchor::Left ? t.x : t.anchor == PlotText::Anchor::Centre ? t.x - w / 2 : t.x - w;
      return QRect(QPoint(left - lead, t.y - 6), QPoint(left + w, t.y + 6));
    };
    for (const PlotText& t : plot.legendTexts) boxes.push_back(box(t, 30));
    for (const PlotText& t : plot.texts)
      if (t.y < plot.area.top) boxes.push_back(box(t, 0));
    ASSERT_GE(boxes.size(), 4u) << width;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(QRect(0, 0, width, height).contains(boxes[i])) << width << " box " << i;
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i].intersects(boxes[j])) << width << ": " << i << " and " << j;
    }
  }
}

TEST_F(PlotPainter, SavedFileIsThePngOrNothing) {
  const std::string file = folder_.file("plot.png");
  std::string error;
  ASSERT_TRUE(saveTestPointPlot(plot_, file, &error)) << error;
  EXPECT_EQ(QImage(QString::fromStdString(file), "PNG").size(), QSize(kSavedPlotWidth, kSavedPlotHeight));

  const std::string unwritable = folder_.file("missing/plot.png");
  EXPECT_FALSE(saveTestPointPlot(plot_, unwritable, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(folder_.file("missing")));
}

}  // namespace
}  // namespace vantrel
