#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "interface/catalogue.h"
#include "interface/field_layouts.h"

namespace vantrel {
namespace {

// A value for every field that differs from the all-zero record, so that a slot shared by two
// fields or a wrong slot shows up as a changed value after the round trip.
SettingsMap distinctValues(const DeviceLayout& layout, int variant) {
  SettingsMap s;
  for (const FieldSpec& f : layout.fields) {
    const std::size_t n = f.choices.size();
    switch (f.encoding) {
      case FieldEncoding::Flag: s[f.setting] = "TRUE"; break;
      case FieldEncoding::FlagChoice: s[f.setting] = f.choices[1]; break;
      case FieldEncoding::FlagGroup:
      case FieldEncoding::ListIndex:
      case FieldEncoding::Radio: s[f.setting] = f.choices[(n - 1 + variant) % n]; break;
      case FieldEncoding::Text: s[f.setting] = f.setting + " text"; break;
      case FieldEncoding::Number: s[f.setting] = "16"; break;
      case FieldEncoding::NumberOrEmpty: s[f.setting] = std::to_string(7 + variant); break;
    }
  }
  return s;
}

TEST(FieldLayouts, EveryLayoutRoundTripsThroughTheRecord) {
  for (const DeviceLayout& layout : deviceLayouts()) {
    for (int variant = 0; variant < 2; ++variant) {
      SCOPED_TRACE(layout.devices.front() + " variant " + std::to_string(variant));
      const SettingsMap settings = distinctValues(layout, variant);
      InterfaceRecord record;
      storeSettings(layout, settings, record);
      std::vector<std::string> problems;
      EXPECT_EQ(restoreSettings(layout, record, &problems), settings);
      EXPECT_TRUE(problems.empty());
    }
  }
}

TEST(FieldLayouts, SlotsAreUsedOnceAndIntegersFortyOnAreNeverUsed) {
  for (const DeviceLayout& layout : deviceLayouts()) {
    SCOPED_TRACE(layout.devices.front());
    std::set<std::pair<char, int>> used;
    std::set<std::string> names;
    for (const FieldSpec& f : layout.fields) {
      EXPECT_TRUE(names.insert(f.setting).second) << f.setting;
      char kind = f.encoding == FieldEncoding::Text ? 't'
                  : (f.encoding == FieldEncoding::Flag || f.encoding == FieldEncoding::FlagChoice ||
                     f.encoding == FieldEncoding::FlagGroup)
                      ? 'f'
                      : 'i';
      for (int slot : f.slots) {
        EXPECT_TRUE(used.insert({kind, slot}).second) << f.setting << " slot " << slot;
        EXPECT_LT(slot, kind == 'i' ? 40 : 11) << f.setting;
      }
    }
    for (const auto& d : layout.devices) EXPECT_NE(findCatalogueEntry(d), nullptr) << d;
  }
}

TEST(FieldLayouts, StoredNumbersFollowTheListAndRadioConventions) {
  InterfaceRecord r;
  storeSettings(*findDeviceLayout("Brenlow Olvex"),
                {{"Channel 3 Function", "Reference Resistor"}, {"Channel 1 Function", "Ratio"},
                 {"Chans 10-19 Current", "10.0"}, {"Channel 2 Range", "no such range"}},
                r);
  EXPECT_EQ(r.integers[8], 4);   // radio groups count from 1
  EXPECT_EQ(r.integers[0], 3);
  EXPECT_EQ(r.integers[14], 6);
  EXPECT_EQ(r.integers[7], 0);   // an unknown choice is stored as none

  InterfaceRecord c;
  storeSettings(*findDeviceLayout("Techne Accu-Temp ll"),
                {{"A0 Thermocouple Type", "K"}, {"B4 PRT Standard", "User Defined 20"}, {"B0 Wires", "3 wire"},
                 {"A0 Probe", "PRT"}, {"B Expansion Fitted", "TRUE"}},
                c);
  EXPECT_EQ(c.integers[24], 5);  // lists count from 0
  EXPECT_EQ(c.integers[21], 22);
  EXPECT_EQ(c.integers[11], 0);
  EXPECT_EQ(c.flags[0], 1);
  EXPECT_EQ(c.flags[5], 1);

  InterfaceRecord rt;
  storeSettings(*findDeviceLayout("Brenlow RT-37"), {{"Channel B Slave Switchbox", "Pt100"}}, rt);
  EXPECT_EQ((std::array<int, 3>{rt.flags[5], rt.flags[6], rt.flags[7]}), (std::array<int, 3>{0, 0, 1}));
}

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
  EXPECT_EQ(s.count("Channel 1 Function"), 0u);
  EXPECT_EQ(s.count("Channel 3 Reference Resistor"), 0u);
  EXPECT_EQ(s.count("Channel 1 Reference Resistor"), 0u);
  EXPECT_EQ(s.count("Chans 10-19 Convert Ratio"), 0u);
  EXPECT_EQ(s["Channel 2 Function"], "Ohms");
  EXPECT_EQ(s["Channel 2 Range"], "");  // 0: no button chosen
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "Channel 1 Function: stored value 9 is out of range");

  const DeviceLayout& martel = *findDeviceLayout("Martel 3001");
  InterfaceRecord m;
  m.integers[2] = 3;  // three inputs: 0..2
  m.integers[0] = -1; // none
  m.flags[3] = m.flags[6] = 1;
  problems.clear();
  s = restoreSettings(martel, m, &problems);
  EXPECT_EQ(s["Resistance Input"], "");
  EXPECT_EQ(s.count("Voltage/Current Input"), 0u);
  EXPECT_EQ(s.count("Channel A Slave Switchbox"), 0u);
  EXPECT_EQ(problems.size(), 2u);
}

TEST(FieldLayouts, RandomRecordsGiveOnlyValuesTheControlsCanShow) {
  std::mt19937 random(20261213);
  for (const DeviceLayout& layout : deviceLayouts()) {
    for (int round = 0; round < 50; ++round) {
      InterfaceRecord r;
      for (auto& f : r.flags) f = static_cast<std::uint8_t>(random() % 3);
      for (auto& i : r.integers) i = static_cast<std::int32_t>(random() % 40) - 5;
      std::vector<std::string> problems;
      const SettingsMap s = restoreSettings(layout, r, &problems);
      EXPECT_EQ(s.size() + problems.size(), layout.fields.size());
      for (const FieldSpec& f : layout.fields) {
        auto it = s.find(f.setting);
        if (it == s.end() || f.choices.empty()) continue;
        const bool known = it->second.empty() ||
                           std::find(f.choices.begin(), f.choices.end(), it->second) != f.choices.end();
        EXPECT_TRUE(known) << f.setting << " = " << it->second;
      }
    }
  }
}

TEST(FieldLayouts, DevicesWithoutSettingsHaveNoLayout) {
  EXPECT_EQ(findDeviceLayout("Dostmann 600"), nullptr);
  EXPECT_EQ(findDeviceLayout("Cropico 3001"), findDeviceLayout("Techne Accu-Temp ll"));
  const auto& rt52 = *findDeviceLayout("Brenlow RT-52");
  EXPECT_EQ(rt52.fields.size(), findDeviceLayout("Brenlow RT-32")->fields.size() + 16);
}

}  // namespace
}  // namespace vantrel
