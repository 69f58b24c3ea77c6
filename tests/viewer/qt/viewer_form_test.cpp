#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>

#include "base/qt/balloon_tips.h"
#include "datalogger/viewer_reload.h"
#include "viewer/qt/viewer_form.h"
#include "viewer_form_fixture.h"

namespace vantrel {
namespace {

TEST_F(ViewerFormTest, HeadingsComeFromTheCaptionTable) {
  const QStringList readings = {"", "Channel Value", "Channel Mean", "Reference", "Reference Mean", "Setpoint",
                                "Setpoint Tol", "Mean Tol", ""};
  for (int column = 0; column < readings.size(); ++column) EXPECT_EQ(readingCell(0, column), readings[column]);
  EXPECT_EQ(summaryCell(0, 1), "Channel");
  EXPECT_EQ(summaryCell(0, 2), "Reference");
  EXPECT_EQ(summaryCell(0, 3), "Setpoint");
}

TEST_F(ViewerFormTest, OpenShowsSummariesTabsAndTheFirstTestPoint) {
  const std::string file = writeFile("run-1-PRT-1.ctd", 3);
  open(file);
  EXPECT_EQ(viewer_->currentFileName(), QString::fromStdString(file));
  EXPECT_EQ(tabCaptions(), (QStringList{"05.000", "15.000", "25.000"}));
  EXPECT_EQ(viewer_->recordTabs()->currentIndex(), 0);
  EXPECT_EQ(summaryCell(2, 1), "24.950");
  EXPECT_EQ(summaryCell(2, 2), "25.000");
  EXPECT_EQ(summaryCell(2, 3), "15.000");
  EXPECT_EQ(summaryCell(4, 1), "");
  // Post- and pre-stability readings only, newest first (the sample has 8 of them).
  EXPECT_EQ(filledReadingRows(), 8);
  const QStringList row1 = {"", "24.90", "24.950", "25.010", "25.000", "05.000", "FALSE", "TRUE", "2"};
  for (int column = 0; column < row1.size(); ++column) EXPECT_EQ(readingCell(1, column), row1[column]) << column;
  EXPECT_TRUE(viewer_->readingsGrid()->item(1, 1)->font().bold());
  EXPECT_FALSE(viewer_->readingsGrid()->item(2, 1)->font().bold());
  EXPECT_TRUE(boxes_.shown.empty());

  viewer_->recordTabs()->setCurrentIndex(2);
  EXPECT_EQ(readingCell(1, 5), "25.000");
}

TEST_F(ViewerFormTest, CancelledDialogKeepsWhatIsShown) {
  open(writeFile("kept.ctd", 1));
  viewer_->OpenFile();  // no answer: cancelled
  EXPECT_EQ(tabCaptions(), QStringList{"05.000"});
}

TEST_F(ViewerFormTest, TestPointWithOnlyUnstableReadingsShowsAnEmptyGrid) {
  ChannelRecord r = testing_support::sampleRecord();
  r.readingStatus.fill(kStatusUnstable);
  const std::string file = folder_.file("unstable.ctd");
  ASSERT_EQ(appendChannelRecord(file, r), "");
  open(file);
  EXPECT_EQ(tabCaptions().size(), 1);
  EXPECT_EQ(filledReadingRows(), 0);
}

TEST_F(ViewerFormTest, MoreThanTwentyTestPointsAllGetTabs) {
  open(writeFile("long.ctd", 23));
  EXPECT_EQ(viewer_->recordTabs()->count(), 23);
  EXPECT_EQ(summaryCell(20, 3), "195.000");
  EXPECT_EQ(viewer_->summaryGrid()->rowCount(), TViewerForm::kRows);
  viewer_->recordTabs()->setCurrentIndex(22);
  EXPECT_EQ(readingCell(1, 5), "225.000");
}

TEST_F(ViewerFormTest, DatalogerAppendReloadsTheShownFileOnly) {
  const std::string file = writeFile("growing.ctd", 1);
  const std::string other = writeFile("other.ctd", 1);
  open(file);
  viewer_->recordTabs()->setCurrentIndex(0);

  ASSERT_EQ(appendChannelRecord(other, testing_support::sampleRecord(1)), "");
  ReloadIfShowing(other);
  EXPECT_EQ(tabCaptions(), QStringList{"05.000"});

  ASSERT_EQ(appendChannelRecord(file, testing_support::sampleRecord(1)), "");
  ReloadIfShowing(file);
  EXPECT_EQ(tabCaptions(), (QStringList{"05.000", "15.000"}));
  EXPECT_EQ(summaryCell(2, 3), "15.000");
  EXPECT_EQ(filledReadingRows(), 8);  // the chosen test point stays on show

  // The same file by another path is the shown file too.
  ASSERT_EQ(appendChannelRecord(file, testing_support::sampleRecord(2)), "");
  ReloadIfShowing(folder_.file("./growing.ctd"));
  EXPECT_EQ(viewer_->recordTabs()->count(), 3);

  viewer_.reset();
  ReloadIfShowing(file);  // a closed viewer no longer listens
}

struct DamagedCase {
  const char* what;
  std::function<std::string(const std::string& good)> bytes;
  int tabs;
  bool box;
};

TEST_F(ViewerFormTest, DamagedFilesShowWhatIsSoundAndSaySo) {
  const DamagedCase cases[] = {
      {"empty", [](const std::string&) { return std::string(); }, 0, false},
      {"torn last record", [](const std::string& good) { return good + good.substr(0, 777); }, 1, true},
      {"length bytes past their fields",
       [](const std::string& good) {
         std::string bytes = good;
         for (std::size_t offset : {3336, 3756, 4176}) bytes[offset] = '\xEE';  // the summary texts
         return bytes;
       },
       1, false},
      // Not a record the program writes: nothing of it is shown as if it were.
      {"a record of nothing but 0xEE", [](const std::string&) { return std::string(kChannelRecordSize, '\xEE'); }, 0,
       true},
      {"a few bytes", [](const std::string&) { return std::string(12, '\1'); }, 0, true},
  };
  const std::string good = encodeChannelRecord(testing_support::sampleRecord());
  for (const DamagedCase& c : cases) {
    boxes_.shown.clear();
    const std::string file = folder_.file("damaged.ctd");
    testing_support::writeBytes(file, c.bytes(good));
    open(file);
    EXPECT_EQ(viewer_->recordTabs()->count(), c.tabs) << c.what;
    ASSERT_EQ(boxes_.shown.size(), c.box ? 1u : 0u) << c.what;
    if (c.box) {
      EXPECT_TRUE(boxes_.shown[0].text.contains(QString::fromStdString(file))) << c.what;
      EXPECT_EQ(viewer_->problemText()->text(), boxes_.shown[0].text) << c.what;
    }
    // Showing and reloading the damaged file asks nothing more.
    ReloadIfShowing(file);
    EXPECT_EQ(boxes_.shown.size(), c.box ? 1u : 0u) << c.what;
  }
}

TEST_F(ViewerFormTest, UnreadableFileIsReportedAndLeavesTheGridsEmpty) {
  open(writeFile("first.ctd", 2));
  const std::string missing = folder_.file("missing.ctd");
  open(missing);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Warning);
  EXPECT_TRUE(boxes_.shown[0].text.contains("missing.ctd"));
  EXPECT_EQ(viewer_->recordTabs()->count(), 0);
  EXPECT_EQ(summaryCell(1, 1), "");
  EXPECT_EQ(filledReadingRows(), 0);
}

TEST_F(ViewerFormTest, AverageTakesTheLeftColumnOfTheSelectionAndCountsZero) {
  ChannelRecord r;
  const char* values[] = {"0.000", "0.000", "0.003", "abc"};
  for (int i = 0; i < 4; ++i) {
    r.readingStatus[i] = kStatusPostStability;
    r.channelValues[i] = values[i];
    r.channelMeans[i] = "99";
  }
  const std::string file = folder_.file("ice.ctd");
  ASSERT_EQ(appendChannelRecord(file, r), "");
  open(file);
  QTableWidget* grid = viewer_->readingsGrid();
  const struct {
    const char* what;
    QTableWidgetSelectionRange range;
    const char* topLeft;
    const char* bottomRight;
    const char* average;
  } cases[] = {
      {"ice point with zeros", {1, 1, 4, 2}, "( 1,  1 )", "( 1,  4 )", "0.001000"},
      {"flag column only", {1, 6, 3, 7}, "( 6,  1 )", "( 6,  3 )", "0.000"},
      {"empty rows", {6, 1, 9, 1}, "( 1,  6 )", "( 1,  9 )", "0.000"},
  };
  for (const auto& c : cases) {
    grid->clearSelection();
    grid->setRangeSelected(c.range, true);
    viewer_->updateSelectionAverage();
    EXPECT_EQ(viewer_->topLeftValue()->text(), c.topLeft) << c.what;
    EXPECT_EQ(viewer_->bottomRightValue()->text(), c.bottomRight) << c.what;
    EXPECT_EQ(viewer_->averageValue()->text(), c.average) << c.what;
  }
}

TEST_F(ViewerFormTest, TipsGoOnTheFiveControls) {
  viewer_->setTipsShown(true);
  ASSERT_NE(balloonTipsOf(viewer_.get()), nullptr);
  EXPECT_EQ(balloonTipsOf(viewer_.get())->tipCount(), 5);
  EXPECT_TRUE(viewer_->averageBox()->toolTip().contains("average value"));
  viewer_->setTipsShown(false);
  EXPECT_EQ(balloonTipsOf(viewer_.get()), nullptr);
}

}  // namespace
}  // namespace vantrel
