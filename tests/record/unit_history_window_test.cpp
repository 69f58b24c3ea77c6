// The "Unit History..." window: the table and the drift of a unit with a known history, read from
// the record on SQLite or PostgreSQL, and its entry among the data viewer's commands.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "record/finished_test_recording.h"
#include "record/qt/unit_history_window.h"
#include "viewer/qt/viewer_file_actions.h"
#include "record_engine.h"
#include "hand_made_ctd.h"

namespace vantrel {
namespace {

TEST(UnitHistoryWindow, ShowsEveryPointAndTheDriftOfTheUnit) {
  testing_support::ScratchRecord scratch;
  {
    auto record = scratch.open();
    ASSERT_TRUE(record);
    std::vector<std::string> files;
    // 2021-01-01 and 2023-01-01 12:00 (two years of 365.25 days): +0.0200 to +0.0000 at 50 °C,
    // a drift of -0.0100 °C per year.
    for (const auto& [stamp, unitMean] : {std::pair{44197.0, "50.0200"}, std::pair{44927.5, "50.0000"}}) {
      files.push_back(scratch.folder().file("w" + std::to_string(files.size()) + ".ctd"));
      testing_support::writeHandFile(files.back(), "W-1", "M-1", "REF", stamp, {{"50.000", "50.0000", unitMean}});
    }
    ASSERT_TRUE(RecordFiles(*record, files, "").complete);
  }
  UnitHistoryWindow window(nullptr, scratch.location(), "W-1", "M-1");
  ASSERT_EQ(window.table()->rowCount(), 2);
  EXPECT_EQ(window.table()->item(0, 0)->text(), "2021-01-01");
  EXPECT_EQ(window.table()->item(1, 1)->text(), "50.000");
  EXPECT_EQ(window.table()->item(1, 2)->text(), "0.0000");
  EXPECT_EQ(window.table()->item(0, 2)->text(), "0.0200");
  EXPECT_TRUE(window.status().contains("50.000 °C: -0.0100 °C per year")) << window.status().toStdString();
  EXPECT_TRUE(window.windowTitle().contains(QString::fromStdString(scratch.location().displayName())));
}

TEST(UnitHistoryWindow, SaysWhyWhenTheRecordCannotBeRead) {
  testing_support::ScratchRecord scratch;
  RecordLocation gone;
  gone.path = scratch.folder().file("no-folder/record.sqlite");
  UnitHistoryWindow window(nullptr, gone, "W-1", "");
  EXPECT_EQ(window.table()->rowCount(), 0);
  EXPECT_TRUE(window.status().contains(QString::fromStdString(gone.path))) << window.status().toStdString();
}

TEST(UnitHistoryWindow, IsOfferedOnTheViewersOpenFile) {
  clearViewerFileCommands();
  registerUnitHistoryCommand();
  ASSERT_EQ(viewerFileCommands().size(), 1u);
  EXPECT_EQ(viewerFileCommands()[0].caption, "Unit History...");
  clearViewerFileCommands();
}

}  // namespace
}  // namespace vantrel
