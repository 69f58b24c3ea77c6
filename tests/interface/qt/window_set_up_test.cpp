// The device windows that exist build the channel rows their catalogue set-up names, so the
// device selector creates them as they are and applies nothing on top.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "support/qt_test_app.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "devices/bridges/bridge_registry.h"
#include "devices/calibrators/calibrator_registry.h"
#include "devices/modbus/modbus_registry.h"
#include "devices/precision/precision_registry.h"
#include "devices/readouts/readout_registry.h"
#include "devices/sources/source_registry.h"
#include "devices/thermometers/thermometer_registry.h"
#include "interface/catalogue.h"

namespace vantrel {
namespace {

TEST(DeviceWindowSetUp, WindowsHaveTheRowsTheirCatalogueEntryNames) {
  testing_support::qtTestApp();
  static const bool registered = (registerThermometers(), registerPrecision(), registerSources(), registerCalibrators(),
                                  registerReadouts(), registerBridges(), registerModbus(), true);
  (void)registered;
  int checked = 0;
  // Entries of every family are checked; one that no family registers fails instead of being
  // passed over. The SB250 switchboxes configure their F250 and have no window of their own; the
  // video link's window is the webcam's, which polls no instrument.
  const std::set<std::string> noInstrumentWindow = {"ASL SB250 16 Chan Switchbox", "ASL SB250 8 Chan Switchbox",
                                                    "Tevra Video Link"};
  std::set<std::string> passedOver;
  for (const CatalogueEntry& entry : catalogue()) {
    if (entry.windowClass.empty() || !deviceWindowExists(entry.windowClass)) {
      passedOver.insert(entry.name);
      continue;
    }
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
  EXPECT_EQ(passedOver, noInstrumentWindow);
  EXPECT_GT(checked, 60);
}

}  // namespace
}  // namespace vantrel
