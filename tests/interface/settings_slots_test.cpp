// The interface file's per-device settings: which flag, integer or text of a record carries which
// setting, and the number a choice is stored as. The table below is the one place that layout is
// checked against; it is written from the published record layout, not from the program's own
// layout table. An instrument that gains stored settings adds its rows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "fake_selector_host.h"
#include "interface/catalogue.h"
#include "interface/field_layouts.h"
#include "interface/interface_record.h"

namespace vantrel {
namespace {

// Which of a record's three arrays holds a setting; place() maps Flag to flags, Integer to
// integers and Text to texts.
enum class Slot { Flag, Integer, Text };

// One row of the table: a setting with the value its window shows, the array and index it
// occupies, and the number kept there. Each row is checked once for every device it lists, so a
// row naming two models claims that both keep the setting in the same slot.
struct SlotCase {
  std::vector<std::string> devices;  // catalogue names sharing the slot
  // The setting's name, used as the key passed to storeSettings and looked up in what
  // restoreSettings returns.
  std::string setting;
  std::string value;                 // as the window shows it
  Slot kind;
  // Index into the array chosen by kind; the same index in two different arrays is two different
  // slots.
  int slot;
  std::int32_t stored = 0;           // flag byte or integer; a text stores the value itself
};

// These names must match the catalogue and findDeviceLayout exactly; a name with no layout stops
// forEverySlot at its ASSERT_NE.
const std::vector<std::string> kOlvex{"Brenlow Olvex"};
const std::vector<std::string> kOlvexBoth{"Brenlow Olvex", "Brenlow Olvex-SB"};
const std::vector<std::string> kOlvexSB{"Brenlow Olvex-SB"};
const std::vector<std::string> kDravikSB{"Brenlow Dravik-SB"};
const std::vector<std::string> kEurotherm{"Eurotherm PID"};
const std::vector<std::string> kRT32{"Brenlow RT-32"};
const std::vector<std::string> kRT32And52{"Brenlow RT-32", "Brenlow RT-52"};
const std::vector<std::string> kRT52{"Brenlow RT-52"};
// One layout serves both catalogue names, so every Cropico row also checks the Accu-Temp ll.
const std::vector<std::string> kCropico{"Cropico 3001", "Techne Accu-Temp ll"};
const std::vector<std::string> kRT37{"Brenlow RT-37"};
const std::vector<std::string> kMartel{"Martel 3001"};
const std::vector<std::string> kF250{"ASL F250 Precision Thermometer"};

// Short aliases keep each table row on one line; describe() and place() compare against the same
// aliases.
constexpr Slot F = Slot::Flag, I = Slot::Integer, T = Slot::Text;

// Radio groups count their buttons from 1, lists their items from 0 (-1 for none).
std::vector<SlotCase> slotTable() {
  // Rows list devices, setting, value, kind, slot and then the stored number, with text rows
  // leaving it at 0. For example {kOlvexBoth, "Channel 1 Function", "Ratio", I, 0, 3} means both
  // Olvex models keep "Ratio" as 3 in integer 0. A slot may appear in several rows with different
  // values, as Channel 3 Function does in integer 8 with 4 and 3; each row is checked on its own
  // fresh record.
  std::vector<SlotCase> t = {
      // Olvex: channels 1, 2, 3 (shared with the Olvex-SB) and "Chans 10-19".
      {kOlvexBoth, "Channel 3 Function Value", "100", T, 0},
      {kOlvexBoth, "Channel 1 Function", "Ratio", I, 0, 3},
      {kOlvexBoth, "Channel 1 Reference Resistor", "Channel 3", I, 1, 6},
      {kOlvexBoth, "Channel 1 Current", "10.0", I, 2, 6},
      {kOlvexBoth, "Channel 1 Range", "High", I, 3, 3},
      {kOlvexBoth, "Channel 2 Function", "Ohms", I, 4, 2},
      {kOlvexBoth, "Channel 2 Reference Resistor", "25 Ohm", I, 5, 3},
      {kOlvexBoth, "Channel 2 Current", "0.5", I, 6, 2},
      {kOlvexBoth, "Channel 2 Range", "Med", I, 7, 2},
      {kOlvexBoth, "Channel 3 Function", "Reference Resistor", I, 8, 4},
      {kOlvexBoth, "Channel 3 Function", "Ratio", I, 8, 3},
      {kOlvexBoth, "Channel 3 Reference Resistor", "400 Ohm", I, 9, 5},
      {kOlvexBoth, "Channel 3 Current", "2.0", I, 10, 4},
      {kOlvexBoth, "Channel 3 Range", "Low", I, 11, 1},
      {kOlvexBoth, "Channel 1 Convert Ratio", "TRUE", F, 0, 1},
      {kOlvexBoth, "Channel 2 Convert Ratio", "TRUE", F, 1, 1},
      {kOlvex, "Chans 10-19 Function", "Volts", I, 12, 1},
      {kOlvex, "Chans 10-19 Reference Resistor", "10 Ohm", I, 13, 2},
      {kOlvex, "Chans 10-19 Current", "5.0", I, 14, 5},
      {kOlvex, "Chans 10-19 Range", "High", I, 15, 3},
      {kOlvex, "Chans 10-19 Convert Ratio", "TRUE", F, 2, 1},
      {kOlvexSB, "Channel 1 Master Switchbox Port", "COM5", T, 1},
      {kOlvexSB, "Channel 1 Switchbox", "Brenlow PRT Switch on COM5", T, 2},
      {kOlvexSB, "Channel 1 Master Switchbox Kind", "Thermocouple", I, 12, 2},
      {kOlvexSB, "Channel 1 Slave Switchbox", "None", I, 13, 2},

      // Dravik-SB: the switchbox texts of the two channels lie in reverse order.
      {kDravikSB, "Channel 1 Function", "Ohms", I, 0, 2},
      {kDravikSB, "Channel 1 Wires", "4-wire", I, 1, 2},
      {kDravikSB, "Channel 1 Current", "Root 2", I, 2, 2},
      {kDravikSB, "Channel 1 Range", "0-500", I, 3, 3},
      {kDravikSB, "Channel 2 Function", "Volts", I, 4, 1},
      {kDravikSB, "Channel 2 Wires", "3-wire", I, 5, 1},
      {kDravikSB, "Channel 2 Current", "Normal", I, 6, 1},
      {kDravikSB, "Channel 2 Range", "0-460", I, 7, 2},
      {kDravikSB, "Channel 1 Master Switchbox Port", "COM5", T, 1},
      {kDravikSB, "Channel 2 Master Switchbox Port", "COM6", T, 2},
      {kDravikSB, "Channel 1 Master Switchbox Kind", "Thermocouple", I, 12, 2},
      {kDravikSB, "Channel 1 Slave Switchbox", "None", I, 13, 2},
      {kDravikSB, "Channel 2 Master Switchbox Kind", "PRT", I, 14, 1},
      {kDravikSB, "Channel 2 Slave Switchbox", "Slave", I, 15, 1},
      {kDravikSB, "Channel 1 Switchbox", "Brenlow PRT Switch on COM5", T, 4},
      {kDravikSB, "Channel 2 Switchbox", "Brenlow TC Switch on COM6", T, 3},

      {kEurotherm, "35xx", "TRUE", F, 0, 1},

      // RT-32, and the RT-52 with it.
      {kRT32And52, "Channel B Master Switchbox Port", "COM7", T, 0},
      {kRT32And52, "Channel B Switchbox", "Brenlow PRT Switch on COM7", T, 1},
      {kRT32And52, "Channel B Slave Switchbox", "None", F, 0, 1},

      // Cropico 3001 and Accu-Temp ll.
      {kCropico, "A0 Probe", "PRT", F, 0, 1},
      {kCropico, "A1-A4 Probe", "PRT", F, 1, 1},
      {kCropico, "B0 Probe", "PRT", F, 2, 1},
      {kCropico, "B1-B4 Probe", "PRT", F, 3, 1},
      {kCropico, "A Expansion Fitted", "TRUE", F, 4, 1},
      {kCropico, "B Expansion Fitted", "TRUE", F, 5, 1},
      {kCropico, "A0 Wires", "4 wire", I, 0, 1},
      {kCropico, "A0 Current", "Average", I, 1, 2},
      {kCropico, "A0 Root 2", "On", I, 2, 1},
      {kCropico, "A0 PRT Standard", "EN60751", I, 3, 2},
      {kCropico, "A1-A4 Wires", "4 wire", I, 4, 1},
      {kCropico, "A1-A4 Current", "Negative", I, 5, 1},
      {kCropico, "A1-A4 Root 2", "On", I, 6, 1},
      {kCropico, "A1 PRT Standard", "US/JIS", I, 7, 1},
      {kCropico, "A2 PRT Standard", "User Defined 1", I, 8, 3},
      {kCropico, "A3 PRT Standard", "User Defined 20", I, 9, 22},
      {kCropico, "A4 PRT Standard", "EN60751", I, 10, 2},
      {kCropico, "B0 Wires", "4 wire", I, 11, 1},
      {kCropico, "B0 Current", "Average", I, 12, 2},
      {kCropico, "B0 Root 2", "On", I, 13, 1},
      {kCropico, "B0 PRT Standard", "User Defined 5", I, 14, 7},
      {kCropico, "B1-B4 Wires", "4 wire", I, 15, 1},
      {kCropico, "B1-B4 Current", "Negative", I, 16, 1},
      {kCropico, "B1-B4 Root 2", "On", I, 17, 1},
      {kCropico, "B1 PRT Standard", "EN60751", I, 18, 2},
      {kCropico, "B2 PRT Standard", "US/JIS", I, 19, 1},
      {kCropico, "B3 PRT Standard", "User Defined 2", I, 20, 4},
      {kCropico, "B4 PRT Standard", "User Defined 20", I, 21, 22},
      {kCropico, "A0 Reference Junction Mode", "External", I, 22, 2},
      {kCropico, "A0 Reference Junction Standard", "IEC751", I, 23, 1},
      {kCropico, "A0 Thermocouple Type", "K", I, 24, 5},
      {kCropico, "A0 Thermocouple Type", "", I, 24, -1},
      {kCropico, "A1-A4 Reference Junction Mode", "Internal", I, 25, 1},
      {kCropico, "A1-A4 Reference Junction Standard", "User Defined 20", I, 26, 23},
      {kCropico, "A1 Thermocouple Type", "C", I, 27, 1},
      {kCropico, "A2 Thermocouple Type", "T", I, 28, 9},
      {kCropico, "A3 Thermocouple Type", "N", I, 29, 6},
      {kCropico, "A4 Thermocouple Type", "S", I, 30, 8},
      {kCropico, "B0 Reference Junction Mode", "Internal", I, 31, 1},
      {kCropico, "B0 Reference Junction Standard", "EN60751", I, 32, 3},
      {kCropico, "B0 Thermocouple Type", "J", I, 33, 4},
      {kCropico, "B1-B4 Reference Junction Mode", "External", I, 34, 2},
      {kCropico, "B1-B4 Reference Junction Standard", "US/JIS", I, 35, 2},
      {kCropico, "B1 Thermocouple Type", "R", I, 36, 7},
      {kCropico, "B2 Thermocouple Type", "E", I, 37, 3},
      {kCropico, "B3 Thermocouple Type", "D", I, 38, 2},
      {kCropico, "B4 Thermocouple Type", "T", I, 39, 9},

      // RT-37: the channel-B slave switchbox keeps its reference junction before its wiring.
      {kRT37, "Channel A Master Switchbox Port", "COM5", T, 0},
      {kRT37, "Channel A Switchbox", "Brenlow PRT Switch on COM5", T, 1},
      {kRT37, "Channel B Master Switchbox Port", "COM6", T, 2},
      {kRT37, "Channel B Switchbox", "Brenlow TC Switch on COM6", T, 3},
      {kRT37, "Channel A Master Switchbox Kind", "PRT", F, 0, 1},
      {kRT37, "Channel B Master Switchbox Kind", "PRT", F, 1, 1},
      {kRT37, "Channel A Slave Switchbox", "None", F, 2, 1},
      {kRT37, "Channel A Slave Switchbox", "Thermocouple", F, 3, 1},
      {kRT37, "Channel A Slave Switchbox", "Pt100", F, 4, 1},
      {kRT37, "Channel B Slave Switchbox", "None", F, 5, 1},
      {kRT37, "Channel B Slave Switchbox", "Thermocouple", F, 6, 1},
      {kRT37, "Channel B Slave Switchbox", "Pt100", F, 7, 1},
      {kRT37, "Only Expansion Card Fitted", "TRUE", F, 8, 1},
      {kRT37, "Expansion plus Switchboxes", "TRUE", F, 9, 1},
      {kRT37, "Expansion", "TC Expansion", F, 10, 1},
      {kRT37, "Channel A Wires", "4 wire", I, 0, 1},
      {kRT37, "Channel A Current", "Average", I, 1, 2},
      {kRT37, "Channel A Root 2", "On", I, 2, 1},
      {kRT37, "Channel A Reference Junction Mode", "External", I, 3, 2},
      {kRT37, "Channel A Reference Junction Standard", "EN60751", I, 4, 3},
      {kRT37, "Channel A Slave Wires", "4 wire", I, 5, 1},
      {kRT37, "Channel A Slave Current", "Negative", I, 6, 1},
      {kRT37, "Channel A Slave Root 2", "On", I, 7, 1},
      {kRT37, "Channel A Slave Reference Junction Mode", "Internal", I, 8, 1},
      {kRT37, "Channel A Slave Reference Junction Standard", "User Defined 3", I, 9, 6},
      {kRT37, "Channel B Wires", "4 wire", I, 10, 1},
      {kRT37, "Channel B Current", "Average", I, 11, 2},
      {kRT37, "Channel B Root 2", "On", I, 12, 1},
      {kRT37, "Channel B Reference Junction Mode", "Internal", I, 13, 1},
      {kRT37, "Channel B Reference Junction Standard", "US/JIS", I, 14, 2},
      {kRT37, "Channel B Slave Reference Junction Mode", "External", I, 15, 2},
      {kRT37, "Channel B Slave Reference Junction Standard", "IEC751", I, 16, 1},
      {kRT37, "Channel B Slave Wires", "4 wire", I, 17, 1},
      {kRT37, "Channel B Slave Current", "Average", I, 18, 2},
      {kRT37, "Channel B Slave Root 2", "On", I, 19, 1},

      // Martel 3001.
      {kMartel, "Channel A Master Switchbox Port", "COM5", T, 0},
      {kMartel, "Channel A Switchbox", "Martel Switchbox on COM5", T, 1},
      {kMartel, "Channel B Master Switchbox Port", "COM6", T, 2},
      {kMartel, "Channel B Switchbox", "Martel Switchbox on COM6", T, 3},
      {kMartel, "Channel A Master Switchbox Kind", "PRT", F, 0, 1},
      {kMartel, "Channel A Master Switchbox Kind", "Thermocouple", F, 2, 1},
      {kMartel, "Channel A Master Switchbox Isolated", "TRUE", F, 1, 1},
      {kMartel, "Channel A Slave Switchbox", "None", F, 3, 1},
      {kMartel, "Channel A Slave Switchbox", "PRT", F, 4, 1},
      {kMartel, "Channel A Slave Switchbox", "Thermocouple", F, 6, 1},
      {kMartel, "Channel A Slave Switchbox Isolated", "TRUE", F, 5, 1},
      {kMartel, "External Cold Junction", "TRUE", F, 7, 1},
      {kMartel, "Resistance Input", "OHMS_LOW", I, 0, 10},
      {kMartel, "Resistance Input", "PT392_100", I, 0, 4},
      {kMartel, "Thermocouple Type", "Thermocouple mV", I, 1, 10},
      {kMartel, "Thermocouple Type", "K", I, 1, 5},
      {kMartel, "Voltage/Current Input", "DCI", I, 2, 2},

      // F250: its switchboxes, taken from the tree.
      {kF250, std::string(kF250SwitchboxA), "TRUE", F, 0, 1},
      {kF250, std::string(kF250ChannelsA), "16", I, 0, 16},
      {kF250, std::string(kF250SwitchboxB), "TRUE", F, 1, 1},
      {kF250, std::string(kF250ChannelsB), "8", I, 1, 8},
  };
  // RT-52: the third column of its "Config" grid, rows 1 to 16, in integers 1 to 16.
  for (int row = 1; row <= 16; ++row)
    t.push_back({kRT52, "Channel B" + std::to_string(row), std::to_string(100 + row), I, row, 100 + row});
  // Built anew on every call, so each test and each forEverySlot run gets its own copy; the RT-52
  // loop adds "Channel B3" = "103" in integer 3, which the save test reads back.
  return t;
}

// Gives a failure label such as `Brenlow Olvex: Channel 1 Function = "Ratio" in integer 0`, naming
// device, setting, value and slot together.
std::string describe(const SlotCase& c, const std::string& device) {
  const char* kind = c.kind == F ? "flag " : c.kind == I ? "integer " : "text ";
  return device + ": " + c.setting + " = \"" + c.value + "\" in " + kind + std::to_string(c.slot);
}

// Sets the case's slot of a record, as the published layout places it.
void place(const SlotCase& c, InterfaceRecord& r) {
  // Writes one slot and leaves the rest of the record at its defaults, which is what lets the
  // tests compare whole arrays. A flag keeps only the low byte of stored, and a text keeps the
  // shown value rather than a number.
  switch (c.kind) {
    case F: r.flags[c.slot] = static_cast<std::uint8_t>(c.stored); break;
    case I: r.integers[c.slot] = c.stored; break;
    case T: r.texts[c.slot] = c.value; break;
  }
}

// True when the device name is among the row's devices; the RT save test uses it to collect one
// model's rows.
bool holds(const SlotCase& c, const std::string& device) {
  return std::find(c.devices.begin(), c.devices.end(), device) != c.devices.end();
}

// Runs `check` for every (case, device) pair of the table, naming both in a failure.
template <typename Check>
void forEverySlot(Check check) {
  // An ASSERT_NE failure here returns from forEverySlot and skips all later pairs. A fatal
  // assertion inside check returns only from the lambda, so the loop moves on to the next pair.
  for (const SlotCase& c : slotTable())
    for (const std::string& device : c.devices) {
      SCOPED_TRACE(describe(c, device));
      const DeviceLayout* layout = findDeviceLayout(device);
      ASSERT_NE(layout, nullptr);
      check(c, *layout);
    }
}

// A single setting stored into an empty record must produce exactly the record place() builds. A
// setting written to its slot and also to any other slot therefore fails. For example, "Channel 2
// Range" = "Med" must give integers[7] == 2 with every other integer, flag and text left at its
// default.
TEST(SettingsSlots, EachSettingIsStoredInItsOwnSlotAndNowhereElse) {
  forEverySlot([](const SlotCase& c, const DeviceLayout& layout) {
    InterfaceRecord stored;
    storeSettings(layout, {{c.setting, c.value}}, stored);
    InterfaceRecord expected;
    place(c, expected);
    EXPECT_EQ(stored.flags, expected.flags);
    EXPECT_EQ(stored.integers, expected.integers);
    EXPECT_EQ(stored.texts, expected.texts);
  });
}

// The reverse direction: a record holding only this slot must restore the shown value with no
// problems reported. The restored map may hold other settings too; only this one is compared. The
// Cropico row with an empty thermocouple type checks that -1 in integer 24 restores as "".
TEST(SettingsSlots, EachSlotIsReadBackAsItsSetting) {
  forEverySlot([](const SlotCase& c, const DeviceLayout& layout) {
    InterfaceRecord record;
    place(c, record);
    std::vector<std::string> problems;
    const SettingsMap restored = restoreSettings(layout, record, &problems);
    EXPECT_TRUE(problems.empty());
    const auto it = restored.find(c.setting);
    ASSERT_NE(it, restored.end());
    EXPECT_EQ(it->second, c.value);
  });
}

// Every slot the program stores for a device is one the table checks, so a setting added without
// its row, or a device without rows, fails here.
TEST(SettingsSlots, TheTableCoversEverySlotOfEveryDeviceWithSettings) {
  // For each device, the (setting, (kind, slot)) triples the table checks. Using operator[] later
  // adds an empty set for a device with no rows, and every one of that device's slots then fails.
  std::map<std::string, std::set<std::pair<std::string, std::pair<Slot, int>>>> checked;
  for (const SlotCase& c : slotTable())
    for (const std::string& device : c.devices) checked[device].insert({c.setting, {c.kind, c.slot}});

  // Collected so the last loop can show that every device with table rows also has a layout in the
  // program.
  std::set<std::string> devicesWithLayouts;
  for (const DeviceLayout& layout : deviceLayouts()) {
    for (const std::string& device : layout.devices) {
      SCOPED_TRACE(device);
      devicesWithLayouts.insert(device);
      EXPECT_NE(findCatalogueEntry(device), nullptr);
      for (const FieldSpec& f : layout.fields) {
        // Text encodings map to T; Flag, FlagChoice and FlagGroup map to F; every other encoding
        // maps to I. A field with several places, such as a flag group spread over flags 2 to 4,
        // needs one row per place.
        const Slot kind = f.encoding == FieldEncoding::Text ? T
                          : (f.encoding == FieldEncoding::Flag || f.encoding == FieldEncoding::FlagChoice ||
                             f.encoding == FieldEncoding::FlagGroup)
                              ? F
                              : I;
        // Fails for every stored slot that no table row names, so a layout slot the table leaves
        // out cannot pass unnoticed.
        for (int slot : f.places)
          EXPECT_TRUE(checked[device].count({f.setting, {kind, slot}})) << f.setting << " slot " << slot;
      }
    }
  }
  // The converse check: a table row for a device the program keeps no layout for also fails.
  for (const auto& [device, slots] : checked) EXPECT_TRUE(devicesWithLayouts.count(device)) << device;
}

// An RT-32 and an RT-52 whose windows report the same switchbox choices and grid numbers: the
// RT-32's record carries no grid numbers, the RT-52's carries them.
TEST(SettingsSlots, AnRT32IsSavedWithoutGridNumbersAndAnRT52WithThem) {
  // Every RT-52 row goes into one reported map: the switchbox rows it shares with the RT-32 plus
  // its sixteen grid numbers. Both windows then report the same map, so the only difference in the
  // saved records comes from the layouts.
  testing::SelectorFixture lab;
  testing::TempDir dir;
  SettingsMap reported;
  for (const SlotCase& c : slotTable())
    if (holds(c, "Brenlow RT-52")) reported[c.setting] = c.value;
  ASSERT_TRUE(lab.drop("Brenlow RT-32", "COM1").accepted);
  ASSERT_TRUE(lab.drop("Brenlow RT-52", "COM2").accepted);
  // The window is found by its caption, the device name followed by " on " and the port.
  lab.host.byCaption("Brenlow RT-32 on COM1")->reported = reported;
  lab.host.byCaption("Brenlow RT-52 on COM2")->reported = reported;
  // Saves through the selector, so the records come out as the file format writes them rather than
  // from storeSettings alone.
  ASSERT_TRUE(lab.selector.SaveInterface(dir.file("rt.int")));

  // Records are keyed by device name; since each model was dropped once, each name appears once.
  const auto contents = decodeInterfaceFile(dir.read("rt.int"));
  std::map<std::string, InterfaceRecord> saved;
  for (const InterfaceRecord& r : contents.records) saved[r.deviceName] = r;
  for (const std::string device : {"Brenlow RT-32", "Brenlow RT-52"}) {
    SCOPED_TRACE(device);
    ASSERT_TRUE(saved.count(device));
    // Expected is a default record with the saved port copied over and each of the device's table
    // rows placed. The RT-32 rows carry no grid numbers, so equality shows the RT-32 dropped the
    // reported grid values.
    InterfaceRecord expected;
    expected.portName = saved[device].portName;
    expected.deviceName = device;
    for (const SlotCase& c : slotTable())
      if (holds(c, device)) place(c, expected);
    EXPECT_EQ(saved[device], expected);
  }
  // Grid row 3: the RT-32 keeps the default 0, while the RT-52 keeps 100 + 3.
  EXPECT_EQ(saved["Brenlow RT-32"].integers[3], 0);
  EXPECT_EQ(saved["Brenlow RT-52"].integers[3], 103);
}

// Both settings go into one record; they use different integer slots, 7 and 2, so neither
// overwrites the other.
TEST(SettingsSlots, AChoiceTheListDoesNotHoldIsStoredAsNone) {
  InterfaceRecord r;
  storeSettings(*findDeviceLayout("Brenlow Olvex"), {{"Channel 2 Range", "no such range"}}, r);
  storeSettings(*findDeviceLayout("Martel 3001"), {{"Voltage/Current Input", "DC1000V"}}, r);
  // Olvex Channel 2 Range is a radio group in integer 7, so an unknown choice leaves no button
  // chosen.
  EXPECT_EQ(r.integers[7], 0);   // radio group: no button
  // The Martel input is a list in integer 2, so an unknown item gives the no-item value.
  EXPECT_EQ(r.integers[2], -1);  // list: no item
}

}  // namespace
}  // namespace vantrel
