#pragma once
// The connected-devices tree as plain data: the root "My Computer", one node per port, device
// nodes under ports, the F250's channel nodes and their switchbox nodes. Nodes are addressed by
// ids that stay valid until the node is removed; a device node may be linked to the window it
// created, so that closing that window removes exactly that node.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using NodeId = int;
inline constexpr NodeId kNoNode = -1;

// Opaque handle of a device window, given by the window layer; 0 is "no window".
using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

// A device's settings as the interface file carries them: setting name -> value text.
using SettingsMap = std::map<std::string, std::string>;

enum class NodeKind { Root, Port, Device, Channel, Switchbox };

struct TreeNode {
  NodeId id = kNoNode;
  NodeId parent = kNoNode;
  NodeKind kind = NodeKind::Root;
  std::string name;
  std::string hint;              // shown when the pointer rests on the node (a port's kernel name)
  int icon = 0;                  // 0 root, 1 port, 2 everything below
  std::vector<NodeId> children;  // in tree order
  WindowId window = kNoWindow;   // the window this node created, if any
  // Settings read from an interface file, kept so that a window that does not (yet) report
  // them still saves them back unchanged.
  SettingsMap storedSettings;
};

// Told of every change so that a view can follow the model.
struct TreeObserver {
  virtual ~TreeObserver() = default;
  virtual void treeReset() {}
  virtual void nodeAdded(NodeId node) {}
  virtual void nodeRemoving(NodeId node) {}
  virtual void nodeRenamed(NodeId node) {}
};

class DeviceTree {
 public:
  DeviceTree();

  // Root and one port node per name, in list order, each with its hint when `hints` has one;
  // every other node is dropped.
  void rebuild(const std::vector<std::string>& ports, const std::vector<std::string>& hints = {});

  NodeId root() const { return root_; }
  const TreeNode* node(NodeId id) const;
  TreeNode* node(NodeId id);
  bool contains(NodeId id) const { return node(id) != nullptr; }

  NodeId addChild(NodeId parent, std::string name, NodeKind kind);
  void rename(NodeId id, std::string name);
  // Removes the node and its subtree.
  void remove(NodeId id);

  // Every node in tree order (depth first, root first).
  std::vector<NodeId> treeOrder() const;
  std::vector<NodeId> portNodes() const;

  // First port node whose name equals `name` exactly / ignoring ASCII letter case.
  NodeId findPort(std::string_view name) const;
  NodeId findPortIgnoringCase(std::string_view name) const;

  // The node a window is linked to, or kNoNode.
  NodeId nodeOfWindow(WindowId window) const;
  // Removes the node linked to `window` (and its subtree); false when none is linked.
  bool removeNodeOfWindow(WindowId window);
  // Removes the first device node under the port node named exactly `port` (COM1 never
  // matches COM10); false when there is none.
  bool removeDeviceNodeOnPort(std::string_view port);

  // The port node above `id` (itself for a port node), or kNoNode for the root.
  NodeId portOf(NodeId id) const;
  // The first device node of a port node, or kNoNode.
  NodeId firstDevice(NodeId port) const;

  void setObserver(TreeObserver* observer) { observer_ = observer; }

 private:
  std::map<NodeId, TreeNode> nodes_;
  NodeId root_ = kNoNode;
  NodeId nextId_ = 0;
  TreeObserver* observer_ = nullptr;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool containsIgnoringCase(std::string_view text, std::string_view part);

}  // namespace vantrel
