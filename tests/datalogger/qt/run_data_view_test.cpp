// The "Run Data" page: one tab per channel, rows coloured by status, the reference and
// set-point channels' values in navy.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "datalogger/qt/run_data_view.h"
#include "support/qt_test_app.h"

namespace vantrel {
namespace {

// Slots 0 to 2 carry the three statuses, and slot 0 also has a value and a set spread flag; slot 3
// is left default, which the colour test expects to show as an empty grey row with no flags.
ChannelRecord recordWithStatuses() {
  ChannelRecord record;
  record.readingStatus[0] = kStatusPostStability;
  record.readingStatus[1] = kStatusPreStability;
  record.readingStatus[2] = kStatusUnstable;
  record.channelValues[0] = "25.01";
  record.spreadFlags[0] = 1;
  return record;
}

// Row 0 is the heading, with the channel label in column 1 and "Status" in column 8, and rows 1 to
// 20 are "Reading 1" to "Reading 20", hence 21 rows.
TEST(RunDataView, OneTabPerChannelWithTheLabelAboveItsValues) {
  testing_support::qtTestApp();
  RunDataView view;
  view.makeTabs({"1 Dost 600  Chan 1 COM1", "2 Block  Proc Var COM2"});
  ASSERT_EQ(view.count(), 2);
  EXPECT_EQ(view.tabText(1), "2 Block  Proc Var COM2");
  QTableWidget* table = view.table(1);
  EXPECT_EQ(table->rowCount(), 21);
  EXPECT_EQ(table->item(0, 1)->text(), "2 Block  Proc Var COM2");
  EXPECT_EQ(table->item(0, 8)->text(), "Status");
  EXPECT_EQ(table->item(20, 0)->text(), "Reading 20");
  // A second makeTabs call replaces the tabs instead of adding to them: 2 tabs become 1.
  view.makeTabs({"only"});
  EXPECT_EQ(view.count(), 1);
}

struct StatusRow {
  int row;
  QColor background;
  const char* status;
  const char* spread;
};

// Table row r shows record slot r-1: the status text in column 8, the spread flag as TRUE/FALSE in
// column 6, and the same background on columns 0 and 3.
TEST(RunDataView, RowsAreColouredAndLabelledByStatus) {
  testing_support::qtTestApp();
  RunDataView view;
  view.makeTabs({"a"});
  view.showRecords({recordWithStatuses()}, 0, 0);
  QTableWidget* table = view.table(0);
  const StatusRow rows[] = {
      {1, QColor(194, 244, 187), "post-stability", "TRUE"},
      {2, QColor(233, 249, 217), "pre-stability", "FALSE"},
      {3, QColor(Qt::white), "unstable", "FALSE"},
      {4, QColor(234, 234, 234), "", ""},  // an empty slot shows no flags
  };
  for (const StatusRow& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(table->item(r.row, 8)->text(), r.status);
    EXPECT_EQ(table->item(r.row, 6)->text(), r.spread);
    EXPECT_EQ(table->item(r.row, 3)->background().color(), r.background);
    EXPECT_EQ(table->item(r.row, 0)->background().color(), r.background);
  }
  EXPECT_EQ(table->item(1, 1)->text(), "25.01");
}

struct NavyCase {
  const char* name;
  int referenceRow, setpointRow;
  bool value, refMean, setpoint;  // columns 1, 4 and 5 in navy on the channel's tab
};

class RunDataNavy : public ::testing::TestWithParam<NavyCase> {};

// Tab 0 belongs to channel-table row 1 (tabs count from 0, rows from 1). Either choice turns the
// value column navy, but the reference-mean column does so only for the reference and the
// set-point column only for the set-point; in the third case another row's choice leaves tab 0
// uncoloured.
TEST_P(RunDataNavy, ReferenceAndSetpointChannelsDrawTheirValuesInNavy) {
  testing_support::qtTestApp();
  const NavyCase& c = GetParam();
  RunDataView view;
  view.makeTabs({"first", "second"});
  view.showRecords({recordWithStatuses(), recordWithStatuses()}, c.referenceRow, c.setpointRow);
  QTableWidget* table = view.table(0);  // channel-table row 1
  const QColor navy(0, 0, 128);
  EXPECT_EQ(table->item(1, 1)->foreground().color() == navy, c.value);
  EXPECT_EQ(table->item(1, 4)->foreground().color() == navy, c.refMean);
  EXPECT_EQ(table->item(1, 5)->foreground().color() == navy, c.setpoint);
}

INSTANTIATE_TEST_SUITE_P(Channels, RunDataNavy,
                         ::testing::Values(NavyCase{"Reference", 1, 0, true, true, false},
                                           NavyCase{"Setpoint", 0, 1, true, false, true},
                                           NavyCase{"AnotherChannelIsTheReference", 2, 0, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
