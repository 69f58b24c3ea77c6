/*
 * Tests restoreSettings, which turns the stored flags, integers and texts of an InterfaceRecord
 * into named settings through a device's field layout. Values the layout's controls cannot show
 * are left out and reported as problems. Other tests check which devices have layouts, and how the
 * per-port side settings file escapes setting names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "interface/field_layouts.h"

namespace vantrel {
namespace {

// Four stored values are out of range: integers 0, 9 and 1, and flags 2. integers[4] = 2 is valid.
TEST(FieldLayouts, OutOfRangeValuesAreLeftOutAndReported) {
  const DeviceLayout& olvex = *findDeviceLayout("Brenlow Olvex");
  InterfaceRecord r;
  r.integers[0] = 9;   // function has three buttons
  r.integers[9] = 6;   // channel 3 has only five reference resistors
  r.integers[1] = -1;  // radio groups have no -1
  r.flags[2] = 7;
  r.integers[4] = 2;
  std::vector<std::string> problems;
  SettingsMap s = restoreSettings(olvex, r, &problems);
  // Each bad value leaves its setting out of the map entirely; it does not store an empty value.
  EXPECT_EQ(s.count("Channel 1 Function"), 0u);
  EXPECT_EQ(s.count("Channel 3 Reference Resistor"), 0u);
  EXPECT_EQ(s.count("Channel 1 Reference Resistor"), 0u);
  EXPECT_EQ(s.count("Chans 10-19 Convert Ratio"), 0u);
  EXPECT_EQ(s["Channel 2 Function"], "Ohms");
  // A stored 0 in a radio group means no button is chosen, which gives an empty value rather than
  // a problem.
  EXPECT_EQ(s["Channel 2 Range"], "");  // 0: no button chosen
  ASSERT_EQ(problems.size(), 4u);
  // The first problem belongs to the first bad field and has the form "<setting>: stored value <n>
  // is out of range".
  EXPECT_EQ(problems[0], "Channel 1 Function: stored value 9 is out of range");

  const DeviceLayout& martel = *findDeviceLayout("Martel 3001");
  InterfaceRecord m;
  m.integers[2] = 3;  // three inputs: 0..2
  // Unlike the Olvex radio groups, the Martel's Resistance Input takes -1 as no choice and
  // restores it as empty.
  m.integers[0] = -1; // none
  m.flags[3] = m.flags[6] = 1;
  problems.clear();
  s = restoreSettings(martel, m, &problems);
  EXPECT_EQ(s["Resistance Input"], "");
  EXPECT_EQ(s.count("Voltage/Current Input"), 0u);
  EXPECT_EQ(s.count("Channel A Slave Switchbox"), 0u);
  // The two problems are integers[2] = 3 and the two flags set together, which leaves the
  // switchbox setting out.
  EXPECT_EQ(problems.size(), 2u);
}

TEST(FieldLayouts, RandomRecordsGiveOnlyValuesTheControlsCanShow) {
  // The fixed seed makes each run draw the same records. Flags are drawn from 0..2 and integers
  // from -5..34.
  std::mt19937 random(20261213);
  for (const DeviceLayout& layout : deviceLayouts()) {
    for (int round = 0; round < 50; ++round) {
      InterfaceRecord r;
      for (auto& f : r.flags) f = static_cast<std::uint8_t>(random() % 3);
      for (auto& i : r.integers) i = static_cast<std::int32_t>(random() % 40) - 5;
      std::vector<std::string> problems;
      const SettingsMap s = restoreSettings(layout, r, &problems);
      // Every field of the layout ends up either as a setting or as a problem, never both and
      // never neither.
      EXPECT_EQ(s.size() + problems.size(), layout.fields.size());
      for (const FieldSpec& f : layout.fields) {
        auto it = s.find(f.setting);
        if (it == s.end() || f.choices.empty()) continue;
        // A value restored for a choice field is either empty or one of that field's own choices.
        const bool known = it->second.empty() ||
                           std::find(f.choices.begin(), f.choices.end(), it->second) != f.choices.end();
        EXPECT_TRUE(known) << f.setting << " = " << it->second;
      }
    }
  }
}

TEST(FieldLayouts, DevicesWithoutSettingsHaveNoLayout) {
  // A device with no settings has no layout, so its lookup returns nullptr.
  EXPECT_EQ(findDeviceLayout("Dostmann 600"), nullptr);
  // The Cropico 3001 and the Accu-Temp ll share one layout.
  const auto& cropico = findDeviceLayout("Cropico 3001")->fields;
  const auto& accuTemp = findDeviceLayout("Techne Accu-Temp ll")->fields;
  ASSERT_EQ(cropico.size(), accuTemp.size());
  for (std::size_t i = 0; i < cropico.size(); ++i) {
    EXPECT_EQ(cropico[i].setting, accuTemp[i].setting);
    // The two devices' layouts match field by field, in setting name and in places.
    EXPECT_EQ(cropico[i].places, accuTemp[i].places) << cropico[i].setting;
  }
  const auto& rt52 = *findDeviceLayout("Brenlow RT-52");
  // The RT-52 layout has exactly 16 more fields than the RT-32 layout.
  EXPECT_EQ(rt52.fields.size(), findDeviceLayout("Brenlow RT-32")->fields.size() + 16);
}

// A setting's name may hold "=" ("Add = FF"): the settings file writes it so that the first "="
// of a line still ends the name.
TEST(SideSettingsFile, NamesWithEqualsSignsOrPercentSurvive) {
  const SideSettingsByPort byPort = {{"Ethernet", {{"Add = FF", "TRUE"}, {"100%", "a=b"}}}};
  const std::string bytes = encodeSideSettings(byPort);
  // "=" is written as %3D and "%" as %25, but only in names; the value "a=b" is kept as it is.
  // Settings come out ordered by name under a "[port]" header, with CRLF line endings.
  EXPECT_EQ(bytes, "[Ethernet]\r\n100%25=a=b\r\nAdd %3D FF=TRUE\r\n");
  std::vector<std::string> problems;
  // Decoding undoes the escapes, and the map compares equal to the input with no problems
  // reported.
  EXPECT_EQ(decodeSideSettings(bytes, &problems), byPort);
  EXPECT_TRUE(problems.empty());
  // Files written before names were escaped read as they did.
  EXPECT_EQ(decodeSideSettings("[COM1]\r\nSensor=Thermocouple\r\n", &problems),
            (SideSettingsByPort{{"COM1", {{"Sensor", "Thermocouple"}}}}));
}

}  // namespace
}  // namespace vantrel
