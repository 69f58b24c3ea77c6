/*
 * Keeps the tree of ports and placed devices and turns selection, drops and closed windows into
 * requests to a SelectorHost, which creates and shows the device windows. BuildPortList resets the
 * tree and selection; addDeviceNode, drop and PlaceSwitchbox add nodes and then CreateDeviceWindow
 * acts on the selected node; windowClosed removes nodes. DraggedDeviceName carries the device
 * being placed between drop, PlaceSwitchbox and CreateDeviceWindow, and the switchbox branch
 * clears it once used. Free helpers give device numbers, F250 configuration text and default-file
 * paths and messages.
 */
#include "interface/device_selector.h"

#include <algorithm>

#include "devices/framework/instrument_entry.h"
#include "interface/port_list.h"

namespace vantrel {

namespace {
bool isSB250(std::string_view name) { return name == kSB250_8 || name == kSB250_16; }
}  // namespace

// Takes the larger of the window count and one above the highest number in use: 3 with numbers {1,
// 5} gives 6; 3 with no windows gives 3.
int nextDeviceNumber(int childCountWithNew, const std::vector<DeviceWindowInfo>& windows) {
  int highest = 0;
  for (const auto& w : windows) highest = std::max(highest, w.number);
  return std::max(childCountWithNew, highest + 1);
}

std::vector<DeviceWindowInfo> byDeviceNumber(std::vector<DeviceWindowInfo> windows) {
  std::stable_sort(windows.begin(), windows.end(),
                   [](const DeviceWindowInfo& a, const DeviceWindowInfo& b) { return a.number < b.number; });
  return windows;
}

std::vector<std::string> relinkWindowClasses() {
  std::vector<std::string> classes;
  for (const InstrumentEntry* entry : registeredInstruments())
    if (entry->relinksSwitchboxes && std::find(classes.begin(), classes.end(), entry->windowClass) == classes.end())
      classes.push_back(entry->windowClass);
  return classes;
}

// From the single text, a channel-A attach gives the channel-A text; if the other channel already
// has a switchbox the result names both; any other current text, this channel's own included,
// comes back unchanged.
std::string f250ConfigurationAfterAttach(std::string_view current, F250Channel channel) {
  constexpr std::string_view single = "Single F250 - No Switchboxes";
  constexpr std::string_view inA = "F250 + SB250 in Channel A";
  constexpr std::string_view inB = "F250 + SB250 in Channel B";
  constexpr std::string_view both = "F250 + SB250 in Channels A and B";
  const std::string_view own = channel == F250Channel::A ? inA : inB;
  const std::string_view other = channel == F250Channel::A ? inB : inA;
  if (current == single) return std::string(own);
  if (current == other) return std::string(both);
  return std::string(current);
}

std::string f250SwitchboxLabel(int channels) { return channels == 16 ? "SB250-16" : "SB250-8"; }

std::string defaultInterfacePath(const std::string& programFolder) {
  if (programFolder.empty()) return "default.int";
  char last = programFolder.back();
  // Adds a slash only when the folder does not already end in one: "/opt/v" gives
  // "/opt/v/default.int", "C:\prog\" gives "C:\prog\default.int".
  return programFolder + (last == '/' || last == '\\' ? "" : "/") + "default.int";
}

std::string cannotFindDefaultText(const std::string& fullPath) {
  return "Cannot find default file: " + fullPath;
}

std::string replaceDefaultQuestion(const std::string& fullPath) {
  return "Default File: " + fullPath + " already exists, do you wish to replace it?";
}

DeviceSelector::DeviceSelector(SelectorHost& host, std::string comportsTxtPath, std::string byIdFolder)
    : host_(host), comportsTxtPath_(std::move(comportsTxtPath)), byIdFolder_(std::move(byIdFolder)) {}

void DeviceSelector::BuildPortList() {
  portLinks_ = ReadPortLinks(byIdFolder_);
  ports_ = vantrel::BuildPortList(host_.systemSerialPorts(), comportsTxtPath_, portLinks_);
  std::vector<std::string> hints;
  for (const std::string& port : ports_) hints.push_back(PortHint(port, portLinks_));
  tree_.rebuild(ports_, hints);
  // The rebuilt tree has new nodes, so the old selection is dropped.
  selected_ = kNoNode;
}

NodeId DeviceSelector::addDeviceNode(NodeId parent, const std::string& name, NodeKind kind) {
  NodeId id = tree_.addChild(parent, name, kind);
  const CatalogueEntry* entry = findCatalogueEntry(name);
  // Devices whose entry sets f250ChannelNodes get two channel placeholders, A0 and B0, that a
  // switchbox can later be dropped onto.
  if (kind == NodeKind::Device && entry && entry->setUp.f250ChannelNodes) {
    tree_.addChild(id, "A0", NodeKind::Channel);
    tree_.addChild(id, "B0", NodeKind::Channel);
  }
  selected_ = id;
  return id;
}

DropVerdict DeviceSelector::drop(NodeId target) {
  DropVerdict verdict = validateDrop(tree_, target, DraggedDeviceName);
  if (!verdict.accepted) {
    std::string text = verdict.text();
    // A rejection is shown only when it carries a message number or literal text; otherwise it is
    // dropped silently.
    if (verdict.message >= 0 || !verdict.literal.empty()) host_.showInformation(text);
    return verdict;
  }
  const TreeNode* t = tree_.node(target);
  if (t->kind == NodeKind::Channel) {
    addDeviceNode(target, DraggedDeviceName, NodeKind::Switchbox);
    // The placeholder is renamed after the switchbox is added; CreateDeviceWindow then reads
    // "Channel A" or "Channel B" to pick the view.
    if (t->name.find("A0") != std::string::npos) tree_.rename(target, "Channel A");
    else if (t->name.find("B0") != std::string::npos) tree_.rename(target, "Channel B");
  } else {
    addDeviceNode(target, DraggedDeviceName, NodeKind::Device);
  }
  CreateDeviceWindow();
  return verdict;
}

void DeviceSelector::select(NodeId node) {
  if (!tree_.contains(node)) return;
  selected_ = node;
  CreateDeviceWindow();
}

WindowId DeviceSelector::windowOfNode(NodeId node) const {
  const TreeNode* n = tree_.node(node);
  return n ? n->window : kNoWindow;
}

void DeviceSelector::CreateDeviceWindow() {
  const TreeNode* s = tree_.node(selected_);
  if (!s || s->kind == NodeKind::Root || s->kind == NodeKind::Port) return;
  const bool isF250 = [&] {
    const TreeNode* device = s;
    while (device && device->kind != NodeKind::Device) device = tree_.node(device->parent);
    return device && device->name == kF250;
  }();

  switch (s->kind) {
    case NodeKind::Device:
      if (s->window != kNoWindow) {
        if (isF250) host_.showF250View(s->window, F250View::Main);
        host_.showWindow(s->window);
        return;
      }
      createWindowFor(selected_);
      return;
    case NodeKind::Channel: {
      WindowId f250 = windowOfNode(s->parent);
      if (f250 == kNoWindow) return;
      F250View view = F250View::Main;
      if (s->name == "Channel A") view = F250View::SwitchboxA;
      else if (s->name == "Channel B") view = F250View::SwitchboxB;
      host_.showF250View(f250, view);
      host_.showWindow(f250);
      return;
    }
    case NodeKind::Switchbox: {
      const TreeNode* channel = tree_.node(s->parent);
      WindowId f250 = channel ? windowOfNode(channel->parent) : kNoWindow;
      if (f250 == kNoWindow) return;
      const F250Channel which = channel->name == "Channel B" ? F250Channel::B : F250Channel::A;
      // Runs only while the dragged name is still a switchbox name; once it is cleared, later
      // selections of this node just show the view.
      if (isSB250(DraggedDeviceName)) {
        // The switchbox has just been placed: it configures its F250 once.
        host_.attachF250Switchbox(f250, which, DraggedDeviceName == kSB250_16 ? 16 : 8);
        DraggedDeviceName.clear();
      }
      host_.showF250View(f250, which == F250Channel::A ? F250View::SwitchboxA : F250View::SwitchboxB);
      host_.showWindow(f250);
      return;
    }
    default:
      return;
  }
}

void DeviceSelector::createWindowFor(NodeId id) {
  TreeNode* n = tree_.node(id);
  const CatalogueEntry* entry = findCatalogueEntry(n->name);
  if (!entry || entry->windowClass.empty()) return;  // the node stays without a window
  const TreeNode* port = tree_.node(n->parent);
  WindowRequest request;
  request.entry = entry;
  // childWindowCount() + 1 counts the window about to be made.
  request.deviceNumber = nextDeviceNumber(host_.childWindowCount() + 1, host_.deviceWindows());
  request.caption = n->name + " on " + port->name;
  request.portName = port->name;
  const std::string name = n->name;
  WindowId window = host_.createDeviceWindow(request);
  // The host may have run the event loop; the node may be gone.
  if (TreeNode* again = tree_.node(id); again && again->name == name) again->window = window;
}

DeviceSelector::PlaceResult DeviceSelector::PlaceSwitchbox(std::string_view port, SwitchboxKind kind) {
  // The port text is mapped through the port links before a case-insensitive match against the
  // port nodes.
  const std::string name = StablePortName(std::string(port), portLinks_);
  for (NodeId p : tree_.portNodes()) {
    const TreeNode* node = tree_.node(p);
    if (!equalsIgnoringCase(node->name, name)) continue;
    // A port with any child counts as occupied; the message names its first child.
    if (!node->children.empty()) {
      host_.showInformation(occupiedText(port, tree_.node(node->children.front())->name));
      return PlaceResult::Occupied;
    }
    DraggedDeviceName = std::string(kind == SwitchboxKind::PRT ? kPrtSwitch : kTcSwitch);
    addDeviceNode(p, DraggedDeviceName, NodeKind::Device);
    CreateDeviceWindow();
    return PlaceResult::Placed;
  }
  return PlaceResult::NoSuchPort;
}

void DeviceSelector::windowClosed(WindowId window) {
  NodeId node = tree_.nodeOfWindow(window);
  if (node == kNoNode) return;
  bool selectedGoes = false;
  // Walks from the selection up to the root, so removing an ancestor of the selected node also
  // clears the selection.
  for (const TreeNode* s = tree_.node(selected_); s; s = tree_.node(s->parent))
    if (s->id == node) selectedGoes = true;
  tree_.remove(node);
  if (selectedGoes) selected_ = kNoNode;
}

}  // namespace vantrel
