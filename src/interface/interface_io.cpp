// Saving and loading the interface file over the tree model.
#include <algorithm>
#include <exception>
#include <filesystem>

#include "base/text_tables.h"
#include "devices/framework/setting_table.h"
#include "interface/device_selector.h"
#include "interface/field_layouts.h"
#include "base/file_io.h"
#include "interface/interface_record.h"

namespace vantrel {

namespace {

// The F250 carries its switchboxes in the tree: a channel node renamed "Channel A"/"Channel B"
// holds the switchbox node.
SettingsMap f250SettingsFromTree(const DeviceTree& tree, const TreeNode& device) {
  SettingsMap s{{std::string(kF250SwitchboxA), "FALSE"}, {std::string(kF250ChannelsA), "0"},
                {std::string(kF250SwitchboxB), "FALSE"}, {std::string(kF250ChannelsB), "0"}};
  auto channel = [&](std::size_t index, std::string_view name, std::string_view flagKey, std::string_view countKey) {
    if (device.children.size() <= index) return;
    const TreeNode* ch = tree.node(device.children[index]);
    if (ch->name != name) return;
    s[std::string(flagKey)] = "TRUE";
    if (!ch->children.empty()) {
      const std::string& box = tree.node(ch->children.front())->name;
      s[std::string(countKey)] = box == kSB250_16 ? "16" : box == kSB250_8 ? "8" : "0";
    }
  };
  channel(0, "Channel A", kF250SwitchboxA, kF250ChannelsA);
  channel(1, "Channel B", kF250SwitchboxB, kF250ChannelsB);
  return s;
}

// Names from a damaged file may hold any byte: keep messages short and printable.
std::string printable(const std::string& text) {
  std::string out = text.substr(0, 64);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text.size() > 64 ? out + "..." : out;
}

std::string describe(std::size_t index, const InterfaceRecord& r) {
  return "Record " + std::to_string(index + 1) + " (" + printable(r.deviceName) + " on " +
         printable(r.portName) + ")";
}

std::string withDetails(MessageId message, const std::vector<std::string>& details) {
  std::string text = Message(message);
  for (const auto& d : details) text += "\r\n\r\n" + d;
  return text;
}

}  // namespace

SettingsMap DeviceSelector::settingsForSave(NodeId deviceId) {
  const TreeNode* device = tree_.node(deviceId);
  if (device->name == kF250) return f250SettingsFromTree(tree_, *device);
  // Settings read from a file stay unless the window reports its own value for them.
  SettingsMap settings = device->storedSettings;
  if (device->window != kNoWindow)
    for (auto& [name, value] : host_.readSettings(device->window)) settings[name] = value;
  return settings;
}

bool DeviceSelector::SaveInterface(const std::string& path) {
  std::vector<InterfaceRecord> records;
  SideSettingsByPort side;
  try {
    collectRecords(records, side);
  } catch (const std::exception& e) {
    host_.showInformation(withDetails(MessageId::FileSaveProblem, {e.what()}));
    return false;
  }
  for (const InterfaceRecord& r : records) {
    if (std::string field = oversizedField(r); !field.empty()) {
      host_.showInformation(withDetails(MessageId::FileSaveProblem, {printable(r.portName) + ": " + field + " is longer than " +
                                             std::to_string(InterfaceRecord::kMaxText) + " characters."}));
      return false;
    }
  }
  std::string error;
  if (!writeFileAtomically(path, *encodeInterfaceFile(records), &error)) {
    host_.showInformation(withDetails(MessageId::FileSaveProblem, {error}));
    return false;
  }
  // The settings file belongs to the interface file just written: replace it, or remove the one
  // an earlier interface left there so that its settings are not applied to this one.
  const std::string sidePath = sideSettingsPath(path);
  if (!side.empty()) {
    if (!writeFileAtomically(sidePath, encodeSideSettings(side), &error)) {
      host_.showInformation(withDetails(MessageId::FileSaveProblem, {"The settings file " + sidePath + ": " + error}));
      return false;
    }
  } else {
    std::error_code ec;
    if (std::filesystem::is_regular_file(sidePath, ec) && !std::filesystem::remove(sidePath, ec)) {
      host_.showInformation(withDetails(MessageId::FileSaveProblem, {"The old settings file " + sidePath + " could not be removed: " +
                                             ec.message()}));
      return false;
    }
  }
  std::string devices;
  int count = 0;
  for (const InterfaceRecord& r : records)
    if (!r.deviceName.empty()) {
      devices += (count++ ? ", " : "") + printable(r.deviceName) + " on " + printable(r.portName);
    }
  host_.showSaved("Interface saved to " + path + ": " + std::to_string(count) +
                  (count == 1 ? " device" : " devices") + (count ? " (" + devices + ")" : std::string()));
  return true;
}

void DeviceSelector::collectRecords(std::vector<InterfaceRecord>& records, SideSettingsByPort& side) {
  for (NodeId p : tree_.portNodes()) {
    InterfaceRecord r;
    r.portName = tree_.node(p)->name;
    NodeId device = tree_.firstDevice(p);
    if (device != kNoNode) {
      r.deviceName = tree_.node(device)->name;
      if (const DeviceLayout* layout = findDeviceLayout(r.deviceName)) {
        const SettingsMap settings = settingsForSave(device);
        storeSettings(*layout, settings, r);
        if (SettingsMap extra = sideSettingsOf(*layout, settings); !extra.empty())
          side.emplace_back(r.portName, std::move(extra));
      }
    }
    records.push_back(std::move(r));
  }
}

void DeviceSelector::restoreRecord(std::size_t index, const InterfaceRecord& r, const SettingsMap& side,
                                   LoadReport& report) {
  // A file saved before the adapter had a stable name names its kernel path.
  NodeId port = tree_.findPortIgnoringCase(StablePortName(r.portName, portLinks_));
  if (port == kNoNode) {
    if (!r.deviceName.empty())
      report.problems.push_back(describe(index, r) + ": the port does not exist on this computer.");
    return;
  }
  if (r.deviceName.empty()) return;
  const CatalogueEntry* entry = findCatalogueEntry(r.deviceName);
  if (!entry) {
    report.problems.push_back(describe(index, r) + ": unknown instrument.");
    return;
  }
  if (entry->placement == Placement::F250Channel) {
    report.problems.push_back(describe(index, r) + ": a switchbox belongs on an F250 channel.");
    return;
  }
  if (NodeId other = tree_.firstDevice(port); other != kNoNode) {
    report.problems.push_back(describe(index, r) + ": " +
                              occupiedText(tree_.node(port)->name, tree_.node(other)->name) + ".");
    return;
  }

  DraggedDeviceName = r.deviceName;
  NodeId device = addDeviceNode(port, r.deviceName, NodeKind::Device);
  CreateDeviceWindow();
  host_.refreshChannelTable();
  ++report.restored;

  const DeviceLayout* layout = findDeviceLayout(r.deviceName);
  std::vector<std::string> problems;
  // A device whose settings the file does not keep still gets them applied, with its own
  // defaults: a scanning instrument (the Prema 3040) has no channel rows until then, so it would
  // never read nor be logged.
  SettingsMap settings = layout ? restoreSettings(*layout, r, &problems) : SettingsMap{};
  if (layout) settings.merge(restoreSideSettings(*layout, side, &problems));
  for (auto& p : problems) report.problems.push_back(describe(index, r) + ": " + p);

  if (layout && entry->setUp.f250ChannelNodes) {
    // Its own settings (units, baud rate) go to its window first; the switchboxes placed below
    // then set the configuration the tree says.
    SettingsMap own;
    for (const SideSetting& kept : layout->side)
      if (auto it = settings.find(kept.setting); it != settings.end()) own.insert(*it);
    if (const TreeNode* d = tree_.node(device); d && d->window != kNoWindow && !own.empty())
      host_.writeSettings(d->window, own);
    struct Ch { std::string_view flag, count, free, named; };
    for (const Ch& ch : {Ch{kF250SwitchboxA, kF250ChannelsA, "A0", "Channel A"},
                         Ch{kF250SwitchboxB, kF250ChannelsB, "B0", "Channel B"}}) {
      if (!parseOnOff(settings[std::string(ch.flag)]).value_or(false)) continue;
      const TreeNode* d = tree_.node(device);
      if (!d) return;
      auto it = std::find_if(d->children.begin(), d->children.end(),
                             [&](NodeId c) { return tree_.node(c)->name == ch.free; });
      if (it == d->children.end()) continue;
      NodeId channel = *it;
      tree_.rename(channel, std::string(ch.named));
      DraggedDeviceName = std::string(settings[std::string(ch.count)] == "8" ? kSB250_8 : kSB250_16);
      addDeviceNode(channel, DraggedDeviceName, NodeKind::Switchbox);
      CreateDeviceWindow();
    }
    return;
  }
  if (TreeNode* d = tree_.node(device)) {
    d->storedSettings = settings;
    if (d->window != kNoWindow) host_.writeSettings(d->window, settings);
  }
}

LoadReport DeviceSelector::LoadInterface(const std::string& path) {
  LoadReport report;
  std::string error;
  auto bytes = readWholeFile(path, kMaxInterfaceFileSize, &error);
  if (!bytes) {
    report.message = withDetails(MessageId::FileOpenProblem, {error});
    host_.showInformation(report.message);
    return report;
  }
  InterfaceFileContents contents = decodeInterfaceFile(*bytes);
  if (contents.records.empty()) {
    // Nothing to restore: keep the interface the user has.
    report.message = withDetails(MessageId::FileOpenProblem, {bytes->empty() ? "The file is empty."
                                                      : "The file is not an interface file (" +
                                                            std::to_string(bytes->size()) + " bytes)."});
    host_.showInformation(report.message);
    return report;
  }

  // Settings without a slot in the records. A file saved without any has no settings file: those
  // settings keep the windows' defaults. One that cannot be read is reported; the records load.
  SideSettingsByPort side;
  const std::string sidePath = sideSettingsPath(path);
  std::error_code ec;
  if (std::filesystem::exists(sidePath, ec)) {
    std::vector<std::string> sideProblems;
    if (auto sideBytes = readWholeFile(sidePath, kMaxSideSettingsFileSize, &error))
      side = decodeSideSettings(*sideBytes, &sideProblems);
    else
      sideProblems.push_back(error);
    for (auto& p : sideProblems) report.problems.push_back("The settings file " + sidePath + ": " + p);
  }
  auto sideOf = [&side](const std::string& port) {
    static const SettingsMap kNone;
    for (const auto& [p, settings] : side)
      if (p == port) return settings;
    return kNone;
  };

  report.read = true;
  try {
    host_.clearAll();
    BuildPortList();
    for (std::size_t i = 0; i < contents.records.size(); ++i)
      restoreRecord(i, contents.records[i], sideOf(contents.records[i].portName), report);
  } catch (const std::exception& e) {
    report.problems.push_back(std::string("Restoring stopped: ") + e.what());
    report.message = withDetails(MessageId::FileOpenProblem, report.problems);
    host_.showInformation(report.message);
    return report;
  }
  if (contents.trailingBytes > 0)
    report.problems.push_back("The file ends with an incomplete record of " +
                              std::to_string(contents.trailingBytes) + " bytes.");

  // A switchbox may sit on a port loaded after its thermometer: re-link, last window first.
  auto windows = byDeviceNumber(host_.deviceWindows());
  const std::vector<std::string> relink = relinkWindowClasses();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (std::find(relink.begin(), relink.end(), it->windowClass) != relink.end())
      host_.relinkSwitchboxes(it->id, it->windowClass);

  report.message = report.problems.empty() ? Message(MessageId::InterfaceLoaded) : withDetails(MessageId::FileOpenProblem, report.problems);
  host_.showInformation(report.message);
  return report;
}

}  // namespace vantrel
