#pragma once
// Reading and writing a device's settings in its interface-file record and in the settings file
// beside it, by the slots its family gave its catalogue entry.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/framework/setting_slots.h"
#include "interface/device_tree.h"
#include "interface/interface_record.h"

namespace vantrel {

struct DeviceLayout {
  std::vector<std::string> devices;  // catalogue names sharing the layout
  std::vector<FieldSpec> fields;
  std::vector<SideSetting> side;     // settings without a slot in the record
};

// One layout per entry in use that keeps settings; built again when another list was put in use.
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
// line "setting=value" per side setting ("=" and "%" in a setting's name written "%3D" and "%25").
// Only the devices with side settings appear.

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

}  // namespace vantrel
