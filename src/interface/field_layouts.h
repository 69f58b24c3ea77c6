#pragma once
// Which record slots carry which setting of a device, and how a setting's value text maps to the
// stored number. The table covers every device with settings in the interface file, including
// those whose windows other teams are still writing, so that their records round-trip.
#include <string>
#include <string_view>
#include <vector>

#include "interface/device_tree.h"
#include "interface/interface_record.h"

namespace vantrel {

enum class FieldEncoding {
  Flag,           // one flag: "TRUE" / "FALSE"
  FlagChoice,     // one flag naming one of two choices: choices[0] when false, choices[1] when true
  FlagGroup,      // one flag per choice (slots[i] for choices[i]); the true one is chosen, none: ""
  Text,           // one text
  ListIndex,      // integer: 0-based item of `choices`, -1 for none ("")
  Radio,          // integer: 1-based button of `choices`, 0 for none ("")
  Number,         // integer as decimal text
  NumberOrEmpty,  // integer as decimal text; 0 stands for an empty cell ("")
};

struct FieldSpec {
  std::string setting;  // key in the settings map
  FieldEncoding encoding = FieldEncoding::Flag;
  std::vector<int> slots;  // flag, integer or text numbers
  std::vector<std::string> choices;
};

struct DeviceLayout {
  std::vector<std::string> devices;  // catalogue names sharing the layout
  std::vector<FieldSpec> fields;
};

const std::vector<DeviceLayout>& deviceLayouts();
// nullptr for a device that stores only its port and name.
const DeviceLayout* findDeviceLayout(std::string_view catalogueName);

// Writes the settings into the record's slots. A setting that is missing leaves its slot zero;
// a value that is not one of the choices is stored as "none".
void storeSettings(const DeviceLayout& layout, const SettingsMap& settings, InterfaceRecord& record);

// Reads the settings from the record's slots. A stored value outside its range (a list index
// past the list, a radio number past the group, a flag byte other than 0 and 1, two choices of
// one group) is left out and described in `problems`.
SettingsMap restoreSettings(const DeviceLayout& layout, const InterfaceRecord& record,
                            std::vector<std::string>* problems);

// Settings names of the F250 layout, which the tree (not the window) supplies.
inline constexpr std::string_view kF250SwitchboxA = "Channel A Switchbox";
inline constexpr std::string_view kF250ChannelsA = "Channel A Switchbox Channels";
inline constexpr std::string_view kF250SwitchboxB = "Channel B Switchbox";
inline constexpr std::string_view kF250ChannelsB = "Channel B Switchbox Channels";

}  // namespace vantrel
