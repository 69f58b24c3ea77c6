// A point that is no calibration result says so wherever the viewer shows or exports it: its tab,
// its row of results, its plot's title and the CSV lines of its readings.
#include <QFont>
#include <QLabel>
#include <filesystem>
#include <fstream>

#include "datalogger/viewer_reload.h"
#include "support/scratch_program_folder.h"
#include "viewer/qt/test_point_plot_view.h"
#include "viewer_form_fixture.h"

namespace vantrel {
namespace {

using testing_support::readBytes;

class ViewerSkippedPoint : public ViewerFormTest {
 protected:
  // Point 1 passed, point 2 was left before stability (every scanned entry marked skipped), point 3
  // failed on spread when it was left after stability.
  std::string writeRun() {
    const std::string file = folder_.file("run-1-PRT-1.ctd");
    ChannelRecord passed = testing_support::sampleRecord(0);
    passed.spreadFlags[0] = passed.offsetFlags[0] = 1;
    ChannelRecord skipped = testing_support::sampleRecord(1);
    for (std::int32_t& status : skipped.readingStatus)
      if (status != kStatusEmpty) status = kStatusSkipped;
    ChannelRecord failed = testing_support::sampleRecord(2);
    failed.spreadFlags[0] = 0;
    failed.offsetFlags[0] = 1;
    for (const ChannelRecord& r : {passed, skipped, failed}) EXPECT_EQ(appendChannelRecord(file, r), "");
    return file;
  }
  std::string lines(const std::string& text, const std::string& part) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      if (line.find(part) != std::string::npos) out += line + "\n";
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
  }
};

TEST_F(ViewerSkippedPoint, TabResultsRowPlotTitleAndCsvSaySkipped) {
  open(writeRun());
  EXPECT_EQ(tabCaptions(), (QStringList{"05.000", "15.000  (Skipped)", "25.000"}));

  // Results: the skipped point's means stay for the record, greyed, beside what it is.
  EXPECT_EQ(summaryCell(0, 4), "Result");
  EXPECT_EQ(summaryCell(1, 4), "Passed");
  EXPECT_EQ(summaryCell(2, 4), "Skipped: not a calibration result");
  EXPECT_EQ(summaryCell(3, 4), "Failed on spread");
  EXPECT_EQ(summaryCell(2, 2), "25.000");
  QTableWidgetItem* skippedMean = viewer_->summaryGrid()->item(2, 2);
  EXPECT_TRUE(skippedMean->font().italic());
  EXPECT_EQ(skippedMean->foreground().color(), QColor(128, 128, 128));
  EXPECT_FALSE(viewer_->summaryGrid()->item(3, 2)->font().italic());
  EXPECT_EQ(viewer_->summaryGrid()->item(3, 2)->foreground().color(), QColor(Qt::black));

  // The tab of the skipped point: its readings say "skipped", its plot's title says what it is.
  viewer_->recordTabs()->setCurrentIndex(1);
  EXPECT_EQ(readingCell(1, 8), "skipped");
  const auto plot = viewer_->plotView()->plot();
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->outcome, PointOutcome::Skipped);
  const bool titled = std::any_of(plot->texts.begin(), plot->texts.end(), [](const PlotText& t) {
    return t.text == "Skipped: left before the reference was stable; not a calibration result";
  });
  EXPECT_TRUE(titled);

  // Its CSV: every line of it says so, and no line of another point does.
  const std::string point = folder_.file("point 2.csv");
  saveChoices_.push_back(QString::fromStdString(point));
  ASSERT_TRUE(viewer_->ExportTestPoint());
  const std::string csv = readBytes(point);
  const std::string body = csv.substr(csv.find('\n') + 1);
  EXPECT_EQ(lines(body, "Skipped: not a calibration result"), body);
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 20);  // the sample fills every entry's texts

  const std::string all = folder_.file("all.csv");
  saveChoices_.push_back(QString::fromStdString(all));
  ASSERT_TRUE(viewer_->ExportCsv());
  const std::string whole = readBytes(all);
  EXPECT_EQ(lines(whole, "Skipped"), lines(whole, "2,Channel 1,UUT-1,"));
  EXPECT_FALSE(lines(whole, "2,Channel 1,UUT-1,").empty());
}

TEST_F(ViewerSkippedPoint, AReloadKeepsTheSkippedMarks) {
  const std::string file = writeRun();
  open(file);
  ASSERT_EQ(appendChannelRecord(file, testing_support::sampleRecord(3)), "");
  ReloadIfShowing(file);
  EXPECT_EQ(tabCaptions().size(), 4);
  EXPECT_EQ(tabCaptions()[1], "15.000  (Skipped)");
  EXPECT_EQ(summaryCell(4, 4), "Failed on offset");
  EXPECT_FALSE(viewer_->summaryGrid()->item(4, 2)->font().italic());
}

TEST_F(ViewerSkippedPoint, OpenDialogStartsInTheDataFolder) {
  testing_support::ScratchProgramFolder program("vantrel-viewer-open");
  open(folder_.file("none.ctd"));
  ASSERT_EQ(openFolders_.size(), 1u);
  EXPECT_EQ(openFolders_[0], QString::fromStdString(program.path().string() + "/"));  // none chosen yet

  // The folder last chosen in "Select Data Folder", as the datalogger remembers it.
  const std::string data = folder_.file("data");
  std::filesystem::create_directories(data);
  std::ofstream(program.path() / "savepath.txt", std::ios::binary) << data << "\r\n";
  open(folder_.file("none.ctd"));
  ASSERT_EQ(openFolders_.size(), 2u);
  EXPECT_EQ(openFolders_[1], QString::fromStdString(data + "/"));
}

}  // namespace
}  // namespace vantrel
