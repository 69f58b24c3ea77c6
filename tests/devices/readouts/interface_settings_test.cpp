// The settings of the Cropico 3001 and Accu-Temp II are the fields the interface file stores for
// them: what the window reports survives a record and comes back accepted.
#include <gtest/gtest.h>

#include "devices/readouts/conf_scan_readout.h"
#include "interface/field_layouts.h"

namespace vantrel {
namespace {

TEST(ConfScanInterfaceSettings, RoundTripThroughTheInterfaceRecord) {
  for (const ConfScanModel* model : confScanModels()) {
    const DeviceLayout* layout = findDeviceLayout(model->catalogueName);
    ASSERT_NE(layout, nullptr) << model->catalogueName;
    ConfScanReadout written(*model);
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"A Expansion Fitted", "TRUE"}, {"B0 Probe", "Thermocouple"}, {"A1-A4 Probe", "Thermocouple"},
             {"A0 Wires", "3 wire"}, {"B1-B4 Current", "Average"}, {"A2 PRT Standard", "User Defined 20"},
             {"B0 Reference Junction Mode", "External"}, {"A1-A4 Reference Junction Standard", "US/JIS"},
             {"B4 Thermocouple Type", "N"}})
      ASSERT_TRUE(written.setSetting(k, v)) << k;
    SettingsMap settings;
    for (const SettingDescriptor& d : written.settings()) settings[d.name] = d.value;
    // Every field of the record is a setting of the window, and every setting has its field.
    ASSERT_EQ(settings.size(), layout->fields.size());
    for (const FieldSpec& f : layout->fields) EXPECT_TRUE(settings.count(f.setting)) << f.setting;

    InterfaceRecord record{};
    storeSettings(*layout, settings, record);
    std::vector<std::string> problems;
    const SettingsMap restored = restoreSettings(*layout, record, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(restored, settings);
    ConfScanReadout read(*model);
    for (const auto& [k, v] : restored) EXPECT_TRUE(read.setSetting(k, v)) << k << "=" << v;
  }
}

}  // namespace
}  // namespace vantrel
