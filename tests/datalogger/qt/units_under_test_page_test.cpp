// The "Units Under Test" page: the device-type chooser over its cell, rows that follow the
// channel table and keep what was typed, alternating row colours.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "datalogger/qt/units_under_test_page.h"
#include "support/qt_test_app.h"
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Each test gets a fresh page holding three channel labels; the tests treat them as data rows 1 to
// 3.
class UnitsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    page.resize(800, 500);
    page.setLabels({"1 Dost 600  Chan 1 COM1", "2 Dost 600  Chan 2 COM1", "3 Block  Proc Var COM2"});
  }
  // The application must exist before the page is built.
  QApplication& app = testing_support::qtTestApp();
  // Members are built in the order they are declared, so the page must stay declared after app.
  UnitsUnderTestPage page;
};

// The third row's device-type cell is empty, yet the chooser opens on "Pt100". The chooser offers
// twelve items, from "Type B" to "Thermistor". OK writes the chosen text into the cell and hides
// the chooser.
TEST_F(UnitsPage, DeviceTypeCellOpensTheListPresetToPt100AndOkWritesIt) {
  page.clickCell(2, UnitsUnderTestPage::kDeviceType);
  ASSERT_TRUE(page.typeChooserShown());
  EXPECT_EQ(page.typeList()->currentText(), "Pt100");
  EXPECT_EQ(page.typeList()->count(), 12);
  EXPECT_EQ(page.typeList()->itemText(0), "Type B");
  EXPECT_EQ(page.typeList()->itemText(11), "Thermistor");
  page.typeList()->setCurrentText("Type K");
  page.pressTypeOk();
  EXPECT_EQ(page.cell(2, UnitsUnderTestPage::kDeviceType), "Type K");
  EXPECT_FALSE(page.typeChooserShown());
}

// Leaving for another column hides the chooser without writing, so the device-type cell stays
// empty.
TEST_F(UnitsPage, ClickInAnotherColumnHidesTheList) {
  page.clickCell(1, UnitsUnderTestPage::kDeviceType);
  page.clickCell(1, UnitsUnderTestPage::kModel);
  EXPECT_FALSE(page.typeChooserShown());
  EXPECT_TRUE(page.cell(1, UnitsUnderTestPage::kDeviceType).isEmpty());
}

// Device type changes only through the chooser and the label only through setLabels. Serial number
// and comments take typing.
TEST_F(UnitsPage, DeviceTypeCellsTakeNoTyping) {
  QTableWidget* table = page.table();
  EXPECT_FALSE(table->item(1, UnitsUnderTestPage::kDeviceType)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(table->item(1, UnitsUnderTestPage::kLabel)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(table->item(1, UnitsUnderTestPage::kSerialNumber)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(table->item(1, UnitsUnderTestPage::kComments)->flags() & Qt::ItemIsEditable);
}

// Shrinking to one label and growing again keeps row 1's "A1". The re-added row 2 takes the new
// label, and its other cells start empty.
TEST_F(UnitsPage, RowsFollowTheLabelsAndKeepTheirCells) {
  page.setCell(1, UnitsUnderTestPage::kSerialNumber, "A1");
  page.setLabels({"1 Dost 600  Chan 1 COM1"});
  EXPECT_EQ(page.dataRows(), 1);
  page.setLabels({"1 Dost 600  Chan 1 COM1", "2 Block  Proc Var COM2"});
  EXPECT_EQ(page.cell(1, UnitsUnderTestPage::kSerialNumber), "A1");
  EXPECT_EQ(page.cell(2, UnitsUnderTestPage::kLabel), "2 Block  Proc Var COM2");
  EXPECT_TRUE(page.cell(2, UnitsUnderTestPage::kSerialNumber).isEmpty());
}

// Column 3 is sampled: odd data rows are white, even ones grey 247,247,247.
TEST_F(UnitsPage, DataRowsAlternateWhiteAndLightGrey) {
  QTableWidget* table = page.table();
  EXPECT_EQ(table->item(1, 3)->background().color(), QColor(Qt::white));
  EXPECT_EQ(table->item(2, 3)->background().color(), QColor(247, 247, 247));
  EXPECT_EQ(table->item(3, 3)->background().color(), QColor(Qt::white));
}

TEST_F(UnitsPage, EditsAreReportedButShowingIsNot) {
  int edits = 0;
  // The lambda adds up row numbers, so a single edit of row 2 raises the sum to exactly 2. Filling
  // rows through showUnits must leave it at 0.
  QObject::connect(&page, &UnitsUnderTestPage::unitEdited, [&](int row) { edits += row; });
  UnitUnderTest first, second;
  first.serialNumber = "S1";
  second.serialNumber = "S2";
  second.deviceType = "Pt100";
  page.showUnits({"a", "b"}, {first, second});
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(page.unit(2).deviceType, "Pt100");
  page.table()->item(2, UnitsUnderTestPage::kModel)->setText("X");
  EXPECT_EQ(edits, 2);
}

}  // namespace
}  // namespace vantrel
