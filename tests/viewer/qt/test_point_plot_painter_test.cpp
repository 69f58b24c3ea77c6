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
    plot_ = layoutTestPointPlot(r, 1, kSavedPlotWidth, kSavedPlotHeight);
    ASSERT_TRUE(plot_.band);
    ASSERT_FALSE(plot_.outsideBand.empty());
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
  EXPECT_EQ(image.pixelColor(plot_.band->left + 3, plot_.band->top + 2), qcolour(plot_.band->fill));
  EXPECT_EQ(image.pixelColor(plot_.area.left + 3, plot_.area.top + 2), qcolour(plot_.area.fill));
  EXPECT_EQ(image.pixelColor(2, 2), qcolour(plot_.background));
  for (const PlotSeries& s : plot_.series)
    for (const PlotPoint& p : s.points) EXPECT_EQ(image.pixelColor(p.x, p.y), qcolour(s.colour)) << s.name;
  const PlotMarker& ring = plot_.outsideBand.front();
  const QColor onRing = image.pixelColor(ring.x + 7, ring.y);  // right of the dot, smoothed at its edges
  EXPECT_GT(onRing.red(), 150);
  EXPECT_LT(onRing.green(), 80);
  const PlotLine& frame = plot_.axes.front();
  EXPECT_EQ(image.pixelColor((frame.x1 + frame.x2) / 2, frame.y1), QColor(Qt::black));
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
