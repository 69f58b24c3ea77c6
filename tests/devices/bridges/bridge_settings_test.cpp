// The settings of the bridges and F-series as the settings page, "Apply", the interface loader and
// --setting meet them: which values each setting takes, what it shows afterwards, and when it is
// listed, enabled or only shown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/bridges/dravik.h"
#include "devices/bridges/f200.h"
#include "devices/bridges/f250.h"
#include "devices/bridges/olvex.h"
#include "devices/bridges/switchbox_bridges.h"
#include "devices/thermometers/scan_rig.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

using testing::ScanRig;
using Presets = std::vector<std::pair<std::string, std::string>>;

std::unique_ptr<Instrument> make(std::string_view kind) {
  if (kind == "Olvex") return std::make_unique<Olvex>();
  if (kind == "Olvex-SB") return std::make_unique<OlvexSB>();
  if (kind == "Dravik") return std::make_unique<Dravik>();
  if (kind == "Dravik-SB") return std::make_unique<DravikSB>();
  if (kind == "F200") return std::make_unique<F200>(2);
  if (kind == "F250") return std::make_unique<F250>();
  return nullptr;
}

std::optional<SettingDescriptor> listed(const Instrument& in, std::string_view name) {
  for (const SettingDescriptor& d : in.settings())
    if (d.name == name) return d;
  return std::nullopt;
}

// One instrument of `kind`, with `presets` set (each must be taken).
struct Subject {
  Subject(std::string_view kind, const Presets& presets) : rig(make(kind)) {
    for (const auto& [name, value] : presets) EXPECT_TRUE(instrument().setSetting(name, value)) << name << "=" << value;
  }
  Instrument& instrument() { return rig.engine.instrument(); }
  ScanRig rig;
};

TEST(BridgeSettings, EachSettingTakesItsOwnValuesAndKeepsItsStateOtherwise) {
  // `shown`: the setting's value afterwards; a refused value leaves the preset (or default) one.
  struct Case { const char* kind; Presets presets; const char* name; const char* value; bool taken; const char* shown; };
  const std::string kFrontPanel = "As set by user on front panel";
  const Case cases[] = {
      // Check settings read every stored on/off form and show the file's "TRUE"/"FALSE".
      {"Olvex", {}, "Front panel readings", "1", true, "TRUE"},
      {"Olvex", {}, "Front panel readings", "true", true, "TRUE"},
      {"Olvex", {{"Front panel readings", "TRUE"}}, "Front panel readings", "0", true, "FALSE"},
      {"Olvex", {{"Front panel readings", "1"}}, "Front panel readings", "false", true, "FALSE"},
      {"Olvex", {{"Front panel readings", "1"}}, "Front panel readings", "yes", false, "TRUE"},
      {"Olvex", {}, "Front panel readings", "True", false, "FALSE"},
      {"Olvex", {}, "Front panel readings", "", false, "FALSE"},
      {"Olvex", {}, "Chans 10-19 Convert Ratio", "1", true, "TRUE"},
      {"Olvex-SB", {}, "Channel 2 Convert Ratio", "true", true, "TRUE"},
      {"F250", {}, "16 Channel A", "1", true, "TRUE"},
      {"F250", {{"16 Channel B", "TRUE"}}, "16 Channel B", "FALSE", true, "FALSE"},
      {"F250", {}, "19200,n, 8, 2", "true", true, "TRUE"},
      {"F250", {{"19200,n, 8, 2", "1"}}, "19200,n, 8, 2", "on", false, "TRUE"},
      // Choices outside the list offered are refused.
      {"Olvex", {}, "Channel 2 Function", "Reference Resistor", false, "Ohms"},  // channel 3 only
      {"Olvex", {}, "Channel 3 Reference Resistor", "Channel 3", false, "25 Ohm"},  // not its own reference
      {"Olvex", {{"Channel 1 Current", "0.5"}}, "Channel 1 Current", "1", false, "0.5"},  // sent as 1, chosen as 1.0
      {"Olvex", {}, "Channel 3 Function Value", "99.98", true, "99.98"},
      {"Dravik", {{"Monitoring Time", "20"}}, "Monitoring Time", "105", false, "20"},
      {"F200", {}, "Channels", "4 Channel", false, "2 Channel"},
      {"F200", {}, "Units", "C", false, "CEL"},
      {"F200", {}, "Units", "K", true, "K"},
      {"F250", {{"Configuration", "F250 + SB250 in Channel B"}}, "Configuration", "F250 + SB250 in Channel C", false,
       "F250 + SB250 in Channel B"},
      {"F250", {}, "Units A", "Rankine", false, "Celsius"},
      {"F250", {}, "Units B", "Kelvin", true, "Kelvin"},
      // An empty choice ("none" in a file) keeps the value; a wrong one is refused.
      {"Dravik-SB", {{"Channel 1 Wires", "3-wire"}}, "Channel 1 Wires", "", true, "3-wire"},
      {"Dravik-SB", {}, "Channel 2 Range", "0-999", false, kFrontPanel.c_str()},
      {"Dravik-SB", {{"Channel 2 Function", "Volts"}}, "Channel 2 Function", "Ratio", false, "Volts"},
      {"Dravik-SB", {{"Channel 1 Master Switchbox Kind", "Thermocouple"}}, "Channel 1 Master Switchbox Kind", "", true,
       "Thermocouple"},
      {"Olvex-SB", {}, "Channel 1 Master Switchbox Kind", "RTD", false, "PRT"},
      // A box saved in a file may not be placed yet: its caption is taken, and offered.
      {"Olvex-SB", {}, "Channel 1 Switchbox", "Brenlow PRT Switch on COM7", true, "Brenlow PRT Switch on COM7"},
      // A slave needs a master box.
      {"Dravik-SB", {}, "Channel 2 Slave Switchbox", "Slave", true, "None"},
      {"Dravik-SB", {{"Channel 2 Switchbox", "Box on COM3"}}, "Channel 2 Slave Switchbox", "Slave", true, "Slave"},
      {"Dravik-SB", {{"Channel 2 Switchbox", "Box on COM3"}}, "Channel 2 Slave Switchbox", "Pt100", false, "None"},
      {"Dravik-SB", {{"Channel 1 Switchbox", "Box on COM3"}}, "Channel 2 Switchbox", "Box on COM3", false, "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.name + "=" + c.value);
    Subject s(c.kind, c.presets);
    EXPECT_EQ(s.instrument().setSetting(c.name, c.value), c.taken);
    const auto d = listed(s.instrument(), c.name);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->value, c.shown);
  }
}

TEST(BridgeSettings, ListingEnablingAndShownOnlyValues) {
  struct Case { const char* kind; Presets presets; const char* name; bool isListed, enabled, settable; };
  const Case cases[] = {
      {"Olvex", {}, "Channel 1 Convert Ratio", true, false, true},  // waits for the ratio function
      {"Olvex", {{"Channel 1 Function", "Ratio"}}, "Channel 1 Convert Ratio", true, true, true},
      {"Olvex", {}, "Channel 3 Convert Ratio", false, false, false},  // channel 3 is the reference
      {"Olvex", {}, "Channel 2 Range Text", true, false, false},     // derived from range and current
      {"Olvex-SB", {}, "Channel 1 Switchbox", true, true, true},
      {"Olvex-SB", {}, "Channel 2 Switchbox", false, false, false},  // boxes on channel 1 only
      {"Dravik-SB", {}, "Channel 2 Slave Switchbox", true, false, true},
      {"Dravik-SB", {{"Channel 2 Switchbox", "Box on COM3"}}, "Channel 2 Slave Switchbox", true, true, true},
      {"F250", {}, "16 Channel A", true, false, true},
      {"F250", {{"Configuration", "F250 + SB250 in Channel A"}}, "16 Channel A", true, true, true},
      {"F250", {{"Configuration", "F250 + SB250 in Channel A"}}, "16 Channel B", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.name);
    Subject s(c.kind, c.presets);
    const auto d = listed(s.instrument(), c.name);
    ASSERT_EQ(d.has_value(), c.isListed);
    if (d) {
      EXPECT_EQ(d->enabled, c.enabled);
      EXPECT_EQ(d->settable, c.settable);
    }
    // What is not listed, or only shown, cannot be set either: not even to the value it shows.
    if (!c.settable) {
      EXPECT_FALSE(s.instrument().setSetting(c.name, d ? d->value : "TRUE"));
    }
  }
}

TEST(BridgeSettings, TheOhmsRangeFollowsItsOwnChannelsRangeAndCurrent) {
  // 2500 mV over 0.5 mA on channel 2; channel 1 keeps 500 mV over 1.0 mA.
  Subject s("Olvex", {{"Channel 2 Range", "High"}, {"Channel 2 Current", "0.5"}});
  EXPECT_EQ(listed(s.instrument(), "Channel 2 Range Text")->value, "0-5000ohm");
  EXPECT_EQ(listed(s.instrument(), "Channel 1 Range Text")->value, "0-500ohm");
}

TEST(BridgeSettings, EveryListedValueIsTakenBackAsItIsShown) {
  // What the interface file saves is loaded through the same setter: it must take it back.
  struct Case { const char* kind; Presets presets; };
  const Case cases[] = {
      {"Olvex", {{"Channel 1 Function", "Ratio"}, {"Channel 1 Convert Ratio", "1"}, {"Chans 10-19 Range", "Low"},
                 {"Channel 3 Function", "Reference Resistor"}, {"Front panel readings", "true"}}},
      {"Olvex-SB", {{"Channel 1 Switchbox", "Box on COM3"}, {"Channel 1 Slave Switchbox", "Slave"},
                    {"Channel 1 Master Switchbox Port", "COM4"}}},
      {"Dravik", {{"Monitoring Time", "35"}}},
      {"Dravik-SB", {{"Channel 2 Function", "Volts"}, {"Channel 1 Range", "0-460"},
                     {"Channel 2 Master Switchbox Kind", "Thermocouple"}}},
      {"F200", {{"Channels", "8 Channel"}, {"Units", "R"}}},
      {"F250", {{"Configuration", "F250 + SB250 in Channels A and B"}, {"16 Channel B", "1"}, {"Units A", "Ohms"}}},
  };
  for (const Case& c : cases) {
    Subject s(c.kind, c.presets);
    const std::vector<SettingDescriptor> before = s.instrument().settings();
    for (const SettingDescriptor& d : before) {
      if (d.settable) {
        EXPECT_TRUE(s.instrument().setSetting(d.name, d.value)) << c.kind << ": " << d.name << "=" << d.value;
      }
    }
    const std::vector<SettingDescriptor> after = s.instrument().settings();
    ASSERT_EQ(after.size(), before.size()) << c.kind;
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, before[i].value) << c.kind << ": " << after[i].name;
  }
}

TEST(F200UnitsSetting, ARunningWindowSendsTheUnitsWithTheNextMeasure) {
  testing::ProtocolRig rig(std::make_unique<F200>(2));
  Instrument& f200 = rig.engine.instrument();
  ASSERT_TRUE(f200.setSetting("Units", "FAR"));  // the unit it starts in
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(800);
  EXPECT_EQ(rig.port.takeWritten(), "SYSTEM:REMOTE\r\nUNIT:TEMP FAR \r\nMEASURE:CHANNEL? 1\r\n");
  ASSERT_TRUE(f200.setSetting("Units", "K"));
  EXPECT_FALSE(f200.setSetting("Units", "KEL"));
  EXPECT_EQ(rig.port.takeWritten(), "") << "never a measure command of its own";
  rig.answer("1,77.0, FAR\r\n");
  EXPECT_EQ(rig.port.takeWritten(), "UNIT:TEMP K \r\nMEASURE:CHANNEL? 2\r\n");
  EXPECT_EQ(listed(f200, "Units")->value, "K");
}

}  // namespace
}  // namespace vantrel
