// The "Current Interface Data" page: rows from the device windows, choosing the reference and
// set-point rows with the mouse, clearing them, and the decimal places of a row.
#include <QTabWidget>

#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/units_under_test_page.h"
#include "datalogger_window_fixture.h"

namespace vantrel {
namespace {

constexpr int kRef = ChannelTableView::kRef;
constexpr int kSp = ChannelTableView::kSp;

TEST_F(DataloggerWindowTest, ReadingsOfTwoDeviceWindowsFillTheTableInDeviceNumberOrder) {
  // Created first but numbered 2: its rows come after those of device 1.
  TestDevice& second = addDevice("TDostmann600Window", "COM7", 2, {"Chan 1", "Chan 2"}, {});
  TestDevice& first = addDevice("THartWellWindow", "COM3", 1, {"Proc Var", "Setpoint"}, {}, true);
  TDataloggerWindow& w = makeWindow();
  second.publish({"21.000", "22.000"});
  first.publish({"24.900", "25.000"});

  // The readings alone rebuilt the table: the window listens to every device window.
  ASSERT_EQ(w.channelTable()->rowCount(), 5);
  EXPECT_EQ(label(1), "1 Block  Proc Var COM3");
  EXPECT_EQ(label(2), "2 Block  Setpoint COM3");
  EXPECT_EQ(label(3), "3 Dost 600  Chan 1 COM7");
  EXPECT_EQ(label(4), "4 Dost 600  Chan 2 COM7");
  EXPECT_EQ(w.channelTable()->cellText(3, ChannelTableView::kUnits), "C");
  // Eligibility as the datalogger decided it.
  EXPECT_EQ(w.channelTable()->cellText(1, kRef), "TRUE");
  EXPECT_EQ(w.channelTable()->cellText(2, kSp), "TRUE");
  EXPECT_EQ(w.channelTable()->cellText(3, kSp), "FALSE");
  // The units under test mirror the rows.
  ASSERT_EQ(w.unitsUnderTest()->dataRows(), 4);
  EXPECT_EQ(w.unitsUnderTest()->cell(4, UnitsUnderTestPage::kLabel), "4 Dost 600  Chan 2 COM7");
}

TEST_F(DataloggerWindowTest, ClosingADeviceWindowTakesItsRowsOut) {
  addThermometerAndWell();
  addDevice("TDostmann600Window", "COM5", 3, {"Chan 1"}, {"30.000"});
  TDataloggerWindow& w = makeWindowOverDevices();
  ASSERT_EQ(w.datalogger().dataRowCount(), 4);
  devices_[1]->window->close();
  EXPECT_EQ(label(2), "2 Dost 600  Chan 1 COM5");
  EXPECT_EQ(w.channelTable()->cellText(2, ChannelTableView::kValue).left(5), "30.00");
}

struct CellClick {
  const char* name;
  int row, column;
  int referenceRow, setpointRow;  // afterwards
};

class ChoosingRows : public DataloggerWindowTest, public ::testing::WithParamInterface<CellClick> {};

TEST_P(ChoosingRows, LeftClickOnATrueCellChoosesItsRow) {
  addThermometerAndWell();
  TDataloggerWindow& w = makeWindowOverDevices();  // rows: 1 thermometer, 2 "Proc Var", 3 "Setpoint"
  const CellClick& click = GetParam();
  w.releaseTableCell(click.row, click.column, Qt::LeftButton);
  EXPECT_EQ(w.datalogger().ReferenceRow(), click.referenceRow);
  EXPECT_EQ(w.datalogger().SetpointRow(), click.setpointRow);
  // The tick is drawn in exactly the chosen cells.
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(w.channelTable()->drawsTick(row, kRef), row == click.referenceRow) << row;
    EXPECT_EQ(w.channelTable()->drawsTick(row, kSp), row == click.setpointRow) << row;
  }
  // The banner follows the choice without waiting for the next reading.
  EXPECT_EQ(w.barText("Reference").startsWith("Reference = "), click.referenceRow > 0) << w.barText("Reference").toStdString();
  EXPECT_TRUE(boxes_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cells, ChoosingRows,
                         ::testing::Values(CellClick{"ThermometerAsReference", 1, kRef, 1, 0},
                                           CellClick{"ProcessValueAsReference", 2, kRef, 2, 0},
                                           CellClick{"SetpointRowAsSetpoint", 3, kSp, 0, 3},
                                           CellClick{"FalseSpCellOfThermometer", 1, kSp, 0, 0},
                                           CellClick{"FalseRefCellOfSetpointRow", 3, kRef, 0, 0},
                                           CellClick{"HeadingRow", 0, kRef, 0, 0},
                                           CellClick{"ValueColumn", 1, ChannelTableView::kValue, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataloggerWindowTest, RightClickAnsweredYesClearsBothChoices) {
  addThermometerAndWell();
  TDataloggerWindow& w = makeWindowOverDevices();
  w.releaseTableCell(1, kRef, Qt::LeftButton);
  w.releaseTableCell(3, kSp, Qt::LeftButton);
  boxes_.answers = {true};
  w.releaseTableCell(2, ChannelTableView::kValue, Qt::RightButton);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, Kind::Confirmation);
  EXPECT_EQ(boxes_.shown[0].text, "Clear All Setpoints and References ?");
  EXPECT_EQ(w.datalogger().ReferenceRow(), 0);
  EXPECT_EQ(w.datalogger().SetpointRow(), 0);
  EXPECT_FALSE(w.channelTable()->drawsTick(1, kRef));
  EXPECT_FALSE(w.channelTable()->drawsTick(3, kSp));
}

TEST_F(DataloggerWindowTest, RightClickAnsweredNoActsAsALeftClick) {
  addThermometerAndWell();
  TDataloggerWindow& w = makeWindowOverDevices();
  w.releaseTableCell(3, kSp, Qt::LeftButton);
  boxes_.answers = {false};
  w.releaseTableCell(2, kRef, Qt::RightButton);
  EXPECT_EQ(w.datalogger().ReferenceRow(), 2);
  EXPECT_EQ(w.datalogger().SetpointRow(), 3);
  EXPECT_TRUE(w.channelTable()->drawsTick(2, kRef));
}

TEST_F(DataloggerWindowTest, DecimalsCellAsksForTheRowFormatAndReformatsTheValue) {
  addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.123456"});
  TDataloggerWindow& w = makeWindowOverDevices();
  ASSERT_EQ(w.channelTable()->cellText(1, ChannelTableView::kDecimals), "0.000000");

  formatAnswer_ = "0.00";
  w.releaseTableCell(1, ChannelTableView::kDecimals, Qt::LeftButton);
  ASSERT_EQ(formatDialogs_.size(), 1u);
  EXPECT_EQ(formatDialogs_[0].preset, "0.000000");
  EXPECT_NE(formatDialogs_[0].text.find("Decimal places for"), std::string::npos);
  EXPECT_NE(formatDialogs_[0].text.find("1 Dost 600  Chan 1 COM1"), std::string::npos);
  EXPECT_EQ(formatDialogs_[0].items.back(), "0.00000000");
  EXPECT_EQ(w.channelTable()->cellText(1, ChannelTableView::kDecimals), "0.00");
  devices_[0]->publish({"25.123456"});
  EXPECT_EQ(w.channelTable()->cellText(1, ChannelTableView::kValue), "25.12");

  // Cancel keeps the format.
  formatAnswer_.reset();
  w.releaseTableCell(1, ChannelTableView::kDecimals, Qt::LeftButton);
  EXPECT_EQ(w.channelTable()->cellText(1, ChannelTableView::kDecimals), "0.00");
}

TEST_F(DataloggerWindowTest, ActiveChannelMarkerIsDrawnAsAPicture) {
  TestDevice& device = addDevice("TDostmann600Window", "COM1", 1, {"Chan 1", "Chan 2"}, {});
  TDataloggerWindow& w = makeWindow();
  device.window->engine().setActiveChannel(1);
  device.publish({"1.0", "2.0"});
  EXPECT_FALSE(w.channelTable()->drawsMarker(1));
  EXPECT_TRUE(w.channelTable()->drawsMarker(2));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

using testing_support::serveEventsUntil;

double shownValue(const TDataloggerWindow& w) { return w.channelTable()->cellText(1, ChannelTableView::kValue).toDouble(); }

// Many instruments reporting at once: the burst shares one rebuild at the end of the interval
// instead of one per reading, and a scan never misses the last readings.
TEST_F(DataloggerWindowTest, ABurstOfReadingsSharesOneRebuildAndTheScanTakesTheLatest) {
  rebuildIntervalMs_ = 60'000;  // nothing but the cycle or a direct rebuild takes the burst
  TestDevice& device = addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"20.000"});
  TDataloggerWindow& w = makeWindowOverDevices();
  EXPECT_EQ(shownValue(w), 20.000) << "a first reading shows at once";
  for (const char* v : {"20.100", "20.200", "20.300"}) device.publish({v});
  EXPECT_EQ(shownValue(w), 20.000) << "the burst waits";

  w.cycleTick();
  EXPECT_EQ(shownValue(w), 20.300);
}

TEST_F(DataloggerWindowTest, ABurstIsShownWithinTheInterval) {
  rebuildIntervalMs_ = 50;
  TestDevice& device = addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"20.000"});
  TDataloggerWindow& w = makeWindowOverDevices();
  for (const char* v : {"20.100", "20.200", "20.300"}) device.publish({v});
  EXPECT_TRUE(serveEventsUntil([&] { return shownValue(w) == 20.300; }));
}

// The table page is filled only while it is seen; it is up to date the moment it is shown.
TEST_F(DataloggerWindowTest, AHiddenTablePageIsFilledWhenItIsShown) {
  TestDevice& device = addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"20.000"});
  TDataloggerWindow& w = makeWindowOverDevices();
  w.show();
  w.pages()->setCurrentIndex(TDataloggerWindow::kTrendGraph);
  device.publish({"21.500"});
  EXPECT_EQ(shownValue(w), 20.000);

  w.pages()->setCurrentIndex(TDataloggerWindow::kCurrentData);
  EXPECT_TRUE(serveEventsUntil([&] { return shownValue(w) == 21.500; }));
}

}  // namespace
}  // namespace vantrel
