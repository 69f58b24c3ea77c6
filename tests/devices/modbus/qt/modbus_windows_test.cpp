// The Modbus window classes as the device selector creates them: the rows their catalogue entry
// names, and the settings the page offers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <memory>

#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "base/app_state.h"
#include "devices/modbus/advanced_block.h"
#include "devices/modbus/calibration_block.h"
#include "devices/modbus/qt/calibration_page.h"
#include "devices/modbus/modbus_members.h"
#include "devices/modbus/modbus_entries.h"
#include "interface/catalogue.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

TEST(ModbusWindows, EveryMemberHasTheRowsOfItsCatalogueEntry) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("modbus-windows");
  std::vector<std::string> classes{"TBrenlowAdvancedWindow"};
  for (const modbus::ModbusMember* m : modbus::modbusMembers()) classes.push_back(m->windowClass);
  for (const std::string& windowClass : classes) {
    const CatalogueEntry* entry = nullptr;
    for (const CatalogueEntry& e : catalogue())
      if (e.windowClass == windowClass) entry = &e;
    ASSERT_NE(entry, nullptr) << windowClass;
    SCOPED_TRACE(entry->name);
    std::unique_ptr<DeviceWindow> window(
        createDeviceWindow(windowClass, entry->name, QString::fromLatin1(entry->name.c_str()) + " on COM1", "COM1", 4));
    ASSERT_NE(window, nullptr);
    const auto& rows = window->channelRows();
    EXPECT_EQ(static_cast<int>(rows.size()), entry->setUp.gridRows - 1);
    for (std::size_t i = 0; i < entry->setUp.rowNames.size() && i < rows.size(); ++i)
      EXPECT_EQ(rows[i].name, entry->setUp.rowNames[i].resolved()) << "row " << i + 1;
    EXPECT_TRUE(window->engine().info().setpointProvider);
  }
}

TEST(ModbusWindows, EurothermSettingsOfferTheVariantAndTheCorrection) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("modbus-windows");
  std::unique_ptr<DeviceWindow> window(
      createDeviceWindow("TEurotherm2000Window", "Eurotherm PID", "Eurotherm PID on COM1", "COM1", 4));
  ASSERT_NE(window, nullptr);
  std::vector<std::string> names;
  for (const auto& s : window->engine().instrument().settings()) names.push_back(s.name + "=" + s.value);
  EXPECT_EQ(names, (std::vector<std::string>{"35xx=FALSE", "Coeff A=0", "Coeff B=0", "Coeff C=1", "Coeff D=0"}));
}

// While no address is saved the block is reached at the default address, and its empty address
// field says so; a saved address is the field's text and the one in use.
TEST(ModbusWindows, AdvancedBlocksAddressFieldShowsTheAddressInUse) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("modbus-windows");
  std::unique_ptr<DeviceWindow> window(createDeviceWindow(
      "TBrenlowAdvancedWindow", "Brenlow Advanced", "Brenlow Advanced on Ethernet", "Ethernet", 4));
  ASSERT_NE(window, nullptr);
  auto* field = window->findChild<QLineEdit*>(modbus::AdvancedBlock::kIpAddress);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->placeholderText(), "In use: 192.168.1.200:502 (default)");

  field->setText("127.0.0.1:1502");
  emit field->editingFinished();
  window->engine().notifyRowsChanged();  // the page follows the instrument
  EXPECT_EQ(field->text(), "127.0.0.1:1502");
  EXPECT_EQ(field->placeholderText(), "In use: 127.0.0.1:1502");
  EXPECT_EQ(window->engine().instrument().portAddress("Ethernet"), "127.0.0.1:1502");
}

// The "Cal" page exists only in calibration-service mode; its boxes set the block's request flags,
// and a flag the block has served clears its box again.
TEST(ModbusWindows, CalibrationPageSetsRequestsAndShowsWhatTheBlockServed) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("modbus-windows");
  const AppState saved = appState();
  struct Restore {
    AppState state;
    ~Restore() { appState() = state; }
  } restore{saved};

  appState().CalibrationServiceMode = false;
  std::unique_ptr<DeviceWindow> plain(
      createDeviceWindow("TBrenlowBathWindowS", "Brenlow N-Block", "Brenlow N-Block on COM1", "COM1", 4));
  ASSERT_NE(plain, nullptr);
  adoptCalibrationPage(plain.get());
  EXPECT_EQ(plain->findChild<CalibrationPage*>(), nullptr);

  appState().CalibrationServiceMode = true;
  std::unique_ptr<DeviceWindow> window(
      createDeviceWindow("TBrenlowBathWindowS", "Brenlow N-Block", "Brenlow N-Block on COM2", "COM2", 5));
  ASSERT_NE(window, nullptr);
  adoptCalibrationPage(window.get());
  auto* page = window->findChild<CalibrationPage*>();
  ASSERT_NE(page, nullptr);
  auto& block = dynamic_cast<modbus::CalibrationBlock&>(window->engine().instrument());

  // Ticking "UserCal" takes the point fields typed before it.
  const auto fields = page->findChildren<QLineEdit*>();
  ASSERT_EQ(fields.size(), 4);
  fields[2]->setText("3");
  fields[3]->setText("150.25");
  page->requestBox(4)->setChecked(true);
  EXPECT_TRUE(block.requests.userCal);
  EXPECT_EQ(block.pointNumber, "3");
  EXPECT_EQ(block.pointValue, "150.25");

  // The block served it: the box clears and the results show.
  block.requests.userCal = false;
  block.serialNumber = "12340078";
  block.adjustmentLog = {"Setting point 3"};
  block.coefficients[0][1] = "1.25";
  block.coefficientsShown = true;
  page->refresh();
  EXPECT_FALSE(page->requestBox(4)->isChecked());
  EXPECT_FALSE(block.requests.userCal);
  EXPECT_EQ(page->findChild<QLabel*>("SerialNumber")->text(), "12340078");
  EXPECT_EQ(page->findChild<QListWidget*>("AdjustmentLog")->count(), 1);
  EXPECT_EQ(page->findChild<QTableWidget*>("Coefficients")->item(1, 3)->text(), "1.25");
  EXPECT_TRUE(page->findChild<QLabel*>("WaitLabel")->isHidden());

  // The M-Block has no indicator to ask.
  std::unique_ptr<DeviceWindow> mBlock(
      createDeviceWindow("TBrenlowBathWindow", "Brenlow M-Block", "Brenlow M-Block on COM3", "COM3", 6));
  ASSERT_NE(mBlock, nullptr);
  adoptCalibrationPage(mBlock.get());
  auto* mPage = mBlock->findChild<CalibrationPage*>();
  ASSERT_NE(mPage, nullptr);
  EXPECT_FALSE(mPage->requestBox(1)->isEnabled());
  EXPECT_TRUE(mPage->requestBox(0)->isEnabled());
}

}  // namespace
}  // namespace vantrel
