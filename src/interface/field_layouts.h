#pragma once
// Which record slots carry which setting of a device, and how a setting's value text maps to the
// stored number. The table covers every device with settings in the interface file, including
// those whose windows other teams are still writing, so that their records round-trip.
#include <string>
#include <string_view>
#include <utility>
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

// A setting the window saves that the record has no slot for. It is kept in the settings file
// beside the interface file (see sideSettingsPath), so that the record keeps its layout and size.
struct SideSetting {
  std::string setting;               // key in the settings map
  std::vector<std::string> choices;  // the values it may take; empty: any short text
};

struct DeviceLayout {
  std::vector<std::string> devices;  // catalogue names sharing the layout
  std::vector<FieldSpec> fields;
  std::vector<SideSetting> side;     // settings without a slot in the record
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

// --- The settings file beside an interface file ---------------------------------------------
// Text, Latin-1, CR LF: a line "[port]" opens the settings of the device on that port, then one
// line "setting=value" per side setting. Only the devices with side settings appear.

// "lab.int" keeps its side settings in "lab.int.settings".
std::string sideSettingsPath(const std::string& interfacePath);

// The largest settings file read: a few short lines per port, far more ports than a computer has.
inline constexpr std::size_t kMaxSideSettingsFileSize = 256 * 1024;

// Port name -> the side settings of its device.
using SideSettingsByPort = std::vector<std::pair<std::string, SettingsMap>>;

// The layout's side settings out of `settings` (those present only).
SettingsMap sideSettingsOf(const DeviceLayout& layout, const SettingsMap& settings);

std::string encodeSideSettings(const SideSettingsByPort& byPort);

// Reads the file's sections. A line that is neither a section nor "setting=value", or a setting
// outside any section, is left out and described in `problems`.
SideSettingsByPort decodeSideSettings(std::string_view bytes, std::vector<std::string>* problems);

// The layout's side settings found in `stored`, checked against their choices; a value that is
// not one of them, or a text too long or with control characters, is left out and described in
// `problems`. Unknown names are left out silently: they belong to another instrument.
SettingsMap restoreSideSettings(const DeviceLayout& layout, const SettingsMap& stored,
                                std::vector<std::string>* problems);

// Settings names of the F250 layout, which the tree (not the window) supplies.
inline constexpr std::string_view kF250SwitchboxA = "Channel A Switchbox";
inline constexpr std::string_view kF250ChannelsA = "Channel A Switchbox Channels";
inline constexpr std::string_view kF250SwitchboxB = "Channel B Switchbox";
inline constexpr std::string_view kF250ChannelsB = "Channel B Switchbox Channels";

}  // namespace vantrel
