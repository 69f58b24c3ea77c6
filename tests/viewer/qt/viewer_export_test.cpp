// What the data viewer writes for a lab to take away: the file as CSV, one test point as CSV, and
// the plot of a test point as PNG.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <sstream>

#include "viewer/ctd_text.h"
#include "viewer/qt/test_point_plot_view.h"
#include "viewer_form_fixture.h"

namespace vantrel {
namespace {

using testing_support::readBytes;

class ViewerExportTest : public ViewerFormTest {
 protected:
  std::string target(const std::string& name) {
    const std::string file = folder_.file(name);
    saveChoices_.push_back(QString::fromStdString(file));
    return file;
  }
};

TEST_F(ViewerExportTest, NothingToExportBeforeAFileIsOpen) {
  EXPECT_FALSE(viewer_->exportCsvButton()->isEnabled());
  EXPECT_FALSE(viewer_->exportTestPointButton()->isEnabled());
  EXPECT_FALSE(viewer_->savePlotButton()->isEnabled());
  EXPECT_FALSE(viewer_->ExportCsv());
  EXPECT_FALSE(viewer_->SavePlot());
  EXPECT_TRUE(saveAsked_.empty());
}

TEST_F(ViewerExportTest, CsvIsWhatTheCommandLinePrints) {
  const std::string ctd = writeFile("run-1-PRT-1.ctd", 3);
  open(ctd);
  EXPECT_TRUE(viewer_->exportCsvButton()->isEnabled());
  const std::string csv = target("all.csv");
  ASSERT_TRUE(viewer_->ExportCsv());
  ASSERT_EQ(saveAsked_.size(), 1u);
  EXPECT_EQ(saveAsked_[0].title, "Export CSV");
  EXPECT_EQ(saveAsked_[0].suggested, QString::fromStdString(folder_.file("run-1-PRT-1.csv")));

  std::ostringstream expected;
  writeCtdCsv(CtdFile::open(ctd), expected);
  EXPECT_EQ(readBytes(csv), expected.str());
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(viewer_->writtenNote()->text(), QString::fromStdString("Exported CSV to " + csv));
  EXPECT_FALSE(viewer_->writtenNote()->isHidden());
}

TEST_F(ViewerExportTest, TestPointIsTheChosenTab) {
  const std::string ctd = writeFile("run-1-PRT-1.ctd", 3);
  open(ctd);
  viewer_->recordTabs()->setCurrentIndex(2);
  const std::string csv = target("point.csv");
  ASSERT_TRUE(viewer_->ExportTestPoint());
  EXPECT_EQ(saveAsked_.back().suggested, QString::fromStdString(folder_.file("run-1-PRT-1 test point 3.csv")));

  std::ostringstream expected;
  writeTestPointCsv(CtdFile::open(ctd), 2, expected);
  const std::string written = readBytes(csv);
  EXPECT_EQ(written, expected.str());
  EXPECT_NE(written.find("\n3,Channel 2,"), std::string::npos) << written;
  EXPECT_EQ(written.find("\n1,"), std::string::npos) << written;
  EXPECT_EQ(viewer_->writtenNote()->text(), QString::fromStdString("Exported test point 3 to " + csv));
}

TEST_F(ViewerExportTest, PlotFollowsTheChosenTabAndIsSavedAtItsSize) {
  open(writeFile("run-1-PRT-1.ctd", 3));
  EXPECT_EQ(viewer_->plotView()->testPoint(), 1);
  viewer_->recordTabs()->setCurrentIndex(1);
  EXPECT_EQ(viewer_->plotView()->testPoint(), 2);
  const auto plot = viewer_->plotView()->plot();
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->series[0].readings.size(), 10u);  // the sample's scans, unstable ones included

  const std::string png = target("plot.png");
  ASSERT_TRUE(viewer_->SavePlot());
  EXPECT_EQ(saveAsked_.back().suggested, QString::fromStdString(folder_.file("run-1-PRT-1 test point 2.png")));
  const QImage image(QString::fromStdString(png), "PNG");
  EXPECT_EQ(image.width(), kSavedPlotWidth);
  EXPECT_EQ(image.height(), kSavedPlotHeight);
  EXPECT_EQ(viewer_->writtenNote()->text(), QString::fromStdString("Saved the plot of test point 2 to " + png));
}

TEST_F(ViewerExportTest, CancelWritesNothingAndAFailedWriteIsReported) {
  open(writeFile("run-1-PRT-1.ctd", 1));
  EXPECT_FALSE(viewer_->ExportCsv());  // no answer: cancelled
  EXPECT_FALSE(viewer_->SavePlot());
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(viewer_->writtenNote()->isHidden());  // nothing written, nothing said

  const struct {
    const char* what;
    bool (TViewerForm::*command)();
  } commands[] = {{"csv", &TViewerForm::ExportCsv},
                  {"test point", &TViewerForm::ExportTestPoint},
                  {"plot", &TViewerForm::SavePlot}};
  for (const auto& c : commands) {
    boxes_.shown.clear();
    const std::string file = target("no such folder/out");
    EXPECT_FALSE((viewer_.get()->*c.command)()) << c.what;
    ASSERT_EQ(boxes_.shown.size(), 1u) << c.what;
    EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Warning) << c.what;
    EXPECT_TRUE(boxes_.shown[0].text.contains("no such folder")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
    EXPECT_TRUE(viewer_->writtenNote()->isHidden()) << c.what;
  }
}

TEST_F(ViewerExportTest, ExportReplacesAnEarlierExportWhole) {
  open(writeFile("run-1-PRT-1.ctd", 1));
  const std::string csv = folder_.file("all.csv");
  testing_support::writeBytes(csv, std::string(100000, 'x'));
  saveChoices_.push_back(QString::fromStdString(csv));
  ASSERT_TRUE(viewer_->ExportCsv());
  EXPECT_EQ(readBytes(csv).find('x'), std::string::npos);
}

}  // namespace
}  // namespace vantrel
