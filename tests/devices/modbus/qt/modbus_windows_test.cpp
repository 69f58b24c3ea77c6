// The Modbus window classes as the device selector creates them: the rows their catalogue entry
// names, and the settings the page offers.
#include <gtest/gtest.h>

#include <memory>

#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "devices/modbus/modbus_members.h"
#include "devices/modbus/modbus_registry.h"
#include "interface/catalogue.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

TEST(ModbusWindows, EveryMemberHasTheRowsOfItsCatalogueEntry) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("modbus-windows");
  static const bool registered = (registerModbus(), true);
  (void)registered;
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
  static const bool registered = (registerModbus(), true);
  (void)registered;
  std::unique_ptr<DeviceWindow> window(
      createDeviceWindow("TEurotherm2000Window", "Eurotherm PID", "Eurotherm PID on COM1", "COM1", 4));
  ASSERT_NE(window, nullptr);
  std::vector<std::string> names;
  for (const auto& s : window->engine().instrument().settings()) names.push_back(s.name + "=" + s.value);
  EXPECT_EQ(names, (std::vector<std::string>{"35xx=FALSE", "Coeff A=0", "Coeff B=0", "Coeff C=1", "Coeff D=0"}));
}

}  // namespace
}  // namespace vantrel
