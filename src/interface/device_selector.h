#pragma once
// The device selector's logic: the port list, the connected-devices tree, drops, the creation and
// numbering of device windows, switchbox placement, node removal and the interface file. The
// window layer implements `SelectorHost` (windows, message boxes) and forwards tree events here,
// so that everything below is testable without widgets.
#include <string>
#include <string_view>
#include <vector>

#include "interface/catalogue.h"
#include "interface/device_tree.h"
#include "interface/drop_rules.h"
#include "interface/interface_record.h"
#include "interface/port_list.h"

namespace vantrel {

// What the F250 window shows: its measuring pages, or the page of one switchbox.
enum class F250View { Main, SwitchboxA, SwitchboxB };
enum class F250Channel { A, B };
enum class SwitchboxKind { PRT, TC };

struct DeviceWindowInfo {
  WindowId id = kNoWindow;
  int number = 0;            // device number
  std::string caption;       // catalogue name + " on " + port
  std::string windowClass;
};

struct WindowRequest {
  const CatalogueEntry* entry = nullptr;  // its windowClass and setUp say what to build
  int deviceNumber = 0;
  std::string caption;
  std::string portName;                   // the port panel text; the port the window opens
};

class SelectorHost {
 public:
  virtual ~SelectorHost() = default;
  // Serial port names as the system reports them.
  virtual std::vector<std::string> systemSerialPorts() = 0;
  // An information box with an OK button.
  virtual void showInformation(const std::string& text) = 0;
  // What a save wrote ("Interface saved to ..."), for the status line; no box to dismiss.
  virtual void showSaved(const std::string& text) {}
  // Child windows of the main window now (device selector, panel, datalogger ... included).
  virtual int childWindowCount() = 0;
  // Every device window, any order.
  virtual std::vector<DeviceWindowInfo> deviceWindows() = 0;
  // Creates the window, applies the entry's set-up, shows it (switchbox windows are then started
  // and tested). kNoWindow when the class cannot be built.
  virtual WindowId createDeviceWindow(const WindowRequest& request) = 0;
  virtual void showWindow(WindowId window) = 0;
  virtual void showF250View(WindowId window, F250View view) = 0;
  // A switchbox of `channels` (8 or 16) was attached to a channel: tick "16 Channel A/B" as
  // needed, move the configuration on (f250ConfigurationAfterAttach) and label the channel.
  virtual void attachF250Switchbox(WindowId window, F250Channel channel, int channels) = 0;
  // Closes every child window but the device selector and the "NoDevices" panel. Each device
  // window that closes reports it through DeviceSelector::windowClosed.
  virtual void clearAll() = 0;
  // Rebuilds the datalogger's channel table when the datalogger exists.
  virtual void refreshChannelTable() = 0;
  // The window's settings that the interface file keeps (names of field_layouts.h).
  virtual SettingsMap readSettings(WindowId window) = 0;
  // Restores settings into the window's controls and runs its change handlers for them, then
  // applies them as the settings page's "Apply" does. An empty map applies what the window has:
  // the loader uses it for devices whose settings the interface file does not keep.
  virtual void writeSettings(WindowId window, const SettingsMap& settings) = 0;
  // After a load: the thermometer re-applies its switchbox choices (the entries marked as
  // re-linking; see relinkWindowClasses()).
  virtual void relinkSwitchboxes(WindowId window, const std::string& windowClass) = 0;
};

struct LoadReport {
  bool read = false;                  // the file was read and the interface replaced
  int restored = 0;                   // devices placed
  std::vector<std::string> problems;  // records or settings that could not be restored
  std::string message;                // the text shown at the end
};

class DeviceSelector {
 public:
  // `byIdFolder` holds the stable links of USB serial adapters (tests pass a folder of their own).
  DeviceSelector(SelectorHost& host, std::string comportsTxtPath, std::string byIdFolder = kSerialByIdFolder);

  DeviceTree& tree() { return tree_; }
  const DeviceTree& tree() const { return tree_; }
  const std::vector<std::string>& ports() const { return ports_; }
  NodeId selected() const { return selected_; }

  // The entry being placed: set by the palette when a drag starts, by the loader and by
  // PlaceSwitchbox; cleared once an F250 switchbox has configured its F250.
  std::string DraggedDeviceName;

  // Rebuilds the port list and the tree (root and ports only). A port with a by-id link goes by
  // the link, with its kernel name as the node's hint.
  void BuildPortList();

  // A palette icon dropped on `target`: validates (showing the refusal), adds the nodes and
  // creates the window. Returns the verdict.
  DropVerdict drop(NodeId target);
  // A click on a node: selects it and runs CreateDeviceWindow.
  void select(NodeId node);
  // Shows the window of the selected node, or creates it.
  void CreateDeviceWindow();

  enum class PlaceResult { Placed, Occupied, NoSuchPort };
  PlaceResult PlaceSwitchbox(std::string_view port, SwitchboxKind kind);

  // A device window closed: its own node (and subtree) leaves the tree.
  void windowClosed(WindowId window);

  // Writes every port node with its device and settings; false (message 13 shown) on failure,
  // in which case an existing file is left as it was. Settings that have no slot in a record go
  // to the settings file beside it (sideSettingsPath); a stale one is removed.
  bool SaveInterface(const std::string& path);
  // Replaces the interface by the file's. The file is only read, and so is its settings file;
  // without one the settings that have no slot keep the windows' defaults.
  LoadReport LoadInterface(const std::string& path);

 private:
  NodeId addDeviceNode(NodeId parent, const std::string& name, NodeKind kind);
  void createWindowFor(NodeId node);
  WindowId windowOfNode(NodeId node) const;
  SettingsMap settingsForSave(NodeId device);
  // `side`: per port, the settings that have no slot in the record (field_layouts.h).
  void collectRecords(std::vector<InterfaceRecord>& records, std::vector<std::pair<std::string, SettingsMap>>& side);
  // `side`: what the settings file holds for the record's port (may be empty).
  void restoreRecord(std::size_t index, const InterfaceRecord& record, const SettingsMap& side, LoadReport& report);

  SelectorHost& host_;
  std::string comportsTxtPath_;
  std::string byIdFolder_;
  DeviceTree tree_;
  std::vector<std::string> ports_;
  std::vector<PortLink> portLinks_;  // as read by the last BuildPortList
  NodeId selected_ = kNoNode;
};

// Device number of a new window: the child count with the new window included, but never a
// number already in use (numbers are not reused while their windows live).
int nextDeviceNumber(int childCountWithNew, const std::vector<DeviceWindowInfo>& windows);
// Device windows in ascending device number.
std::vector<DeviceWindowInfo> byDeviceNumber(std::vector<DeviceWindowInfo> windows);
// Window classes that re-link their switchboxes after a load.
std::vector<std::string> relinkWindowClasses();

// The F250 configuration choice after a switchbox is attached to `channel`.
std::string f250ConfigurationAfterAttach(std::string_view current, F250Channel channel);
// The channel's switchbox label: "SB250-16" or "SB250-8".
std::string f250SwitchboxLabel(int channels);

// Default interface file of a program folder, and the texts of its two commands.
std::string defaultInterfacePath(const std::string& programFolder);
std::string cannotFindDefaultText(const std::string& fullPath);
std::string replaceDefaultQuestion(const std::string& fullPath);

}  // namespace vantrel
