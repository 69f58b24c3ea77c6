// The device windows that exist build the channel rows their catalogue set-up names, so the
// device selector creates them as they are and applies nothing on top.
#include <gtest/gtest.h>

#include <memory>

#include "support/qt_test_app.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "devices/precision/precision_registry.h"
#include "devices/thermometers/thermometer_registry.h"
#include "interface/catalogue.h"

namespace vantrel {
namespace {

TEST(DeviceWindowSetUp, WindowsHaveTheRowsTheirCatalogueEntryNames) {
  testing_support::qtTestApp();
  static const bool registered = (registerThermometers(), registerPrecision(), true);
  (void)registered;
  int checked = 0;
  for (const CatalogueEntry& entry : catalogue()) {
    if (entry.windowClass.empty() || !deviceWindowExists(entry.windowClass)) continue;
    SCOPED_TRACE(entry.name);
    std::unique_ptr<DeviceWindow> window(
        createDeviceWindow(entry.windowClass, entry.name, QString::fromLatin1(entry.name.c_str()) + " on COM1",
                           "COM1", 4));
    ASSERT_NE(window, nullptr);
    const auto& rows = window->channelRows();
    // The set-up counts the grid's header row.
    if (entry.setUp.gridRows > 0) {
      EXPECT_EQ(static_cast<int>(rows.size()), entry.setUp.gridRows - 1);
    }
    ASSERT_GE(rows.size(), entry.setUp.rowNames.size());
    for (std::size_t i = 0; i < entry.setUp.rowNames.size(); ++i)
      EXPECT_EQ(rows[i].name, entry.setUp.rowNames[i].resolved()) << "row " << i + 1;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vantrel
