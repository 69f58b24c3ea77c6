/*
 * Keeps the connected-devices tree in a map from id to node, each node listing its children in
 * order. Ids come from a counter that only grows, so after a rebuild a stale NodeId resolves to
 * nothing instead of naming some new node. rebuild, addChild, rename and remove report to the
 * observer when one is set: treeReset after a rebuild, nodeAdded after an insert, and nodeRemoving
 * before anything is erased, so the view can still read the doomed subtree. Lookups by port name
 * or by window scan the nodes linearly.
 */
#include "interface/device_tree.h"

#include <algorithm>

#include "interface/catalogue.h"

namespace vantrel {

namespace {
// Only ASCII letters fold; every other byte, UTF-8 included, must match exactly.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// Slides a window of part's length along text. For "USB-COM3" and "com", i runs 0..5 and matches
// at i=4. An empty part matches any text.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (equalsIgnoringCase(text.substr(i, part.size()), part)) return true;
  return false;
}

DeviceTree::DeviceTree() { rebuild({}); }

void DeviceTree::rebuild(const std::vector<std::string>& ports, const std::vector<std::string>& hints) {
  nodes_.clear();
  // The ids carry on from earlier builds. The constructor's empty rebuild takes id 0 for the root;
  // a later rebuild with two ports gives root 1 and ports 2 and 3.
  root_ = nextId_++;
  nodes_[root_] = TreeNode{root_, kNoNode, NodeKind::Root, std::string(kRootName), {}, 0, {}, kNoWindow, {}};
  for (std::size_t i = 0; i < ports.size(); ++i) {
    NodeId id = nextId_++;
    // A port past the end of hints gets an empty hint.
    nodes_[id] = TreeNode{id, root_, NodeKind::Port, ports[i], i < hints.size() ? hints[i] : std::string(), 1,
                          {}, kNoWindow, {}};
    nodes_[root_].children.push_back(id);
  }
  if (observer_) observer_->treeReset();
}

const TreeNode* DeviceTree::node(NodeId id) const {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : &it->second;
}

TreeNode* DeviceTree::node(NodeId id) {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : &it->second;
}

NodeId DeviceTree::addChild(NodeId parent, std::string name, NodeKind kind) {
  TreeNode* p = node(parent);
  if (!p) return kNoNode;
  NodeId id = nextId_++;
  nodes_[id] = TreeNode{id, parent, kind, std::move(name), {}, kind == NodeKind::Port ? 1 : 2, {}, kNoWindow, {}};
  node(parent)->children.push_back(id);
  if (observer_) observer_->nodeAdded(id);
  return id;
}

void DeviceTree::rename(NodeId id, std::string name) {
  if (TreeNode* n = node(id)) {
    n->name = std::move(name);
    if (observer_) observer_->nodeRenamed(id);
  }
}

void DeviceTree::remove(NodeId id) {
  TreeNode* n = node(id);
  // The root is never removed; rebuild is what clears the tree.
  if (!n || id == root_) return;
  if (observer_) observer_->nodeRemoving(id);
  std::vector<NodeId> stack{id};
  std::vector<NodeId> doomed;
  while (!stack.empty()) {
    NodeId cur = stack.back();
    stack.pop_back();
    doomed.push_back(cur);
    // Gathers the whole subtree with an explicit stack, so deep trees need no recursion.
    for (NodeId c : node(cur)->children) stack.push_back(c);
  }
  // The node is unlinked from its parent before the erase, so the parent never lists an erased id.
  if (TreeNode* p = node(n->parent)) {
    auto& ch = p->children;
    ch.erase(std::remove(ch.begin(), ch.end(), id), ch.end());
  }
  for (NodeId d : doomed) nodes_.erase(d);
}

std::vector<NodeId> DeviceTree::treeOrder() const {
  std::vector<NodeId> out;
  std::vector<NodeId> stack{root_};
  while (!stack.empty()) {
    NodeId cur = stack.back();
    stack.pop_back();
    out.push_back(cur);
    const auto& ch = node(cur)->children;
    // Children are pushed in reverse, so the first child is popped first. Root with ports P1 and
    // P2, P1 holding device D, gives root, P1, D, P2.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

std::vector<NodeId> DeviceTree::portNodes() const { return node(root_)->children; }

NodeId DeviceTree::findPort(std::string_view name) const {
  for (NodeId p : portNodes())
    if (node(p)->name == name) return p;
  return kNoNode;
}

NodeId DeviceTree::findPortIgnoringCase(std::string_view name) const {
  for (NodeId p : portNodes())
    if (equalsIgnoringCase(node(p)->name, name)) return p;
  return kNoNode;
}

NodeId DeviceTree::nodeOfWindow(WindowId window) const {
  if (window == kNoWindow) return kNoNode;
  // kNoWindow is refused up front because every unlinked node holds it and would match.
  for (const auto& [id, n] : nodes_)
    if (n.window == window) return id;
  return kNoNode;
}

bool DeviceTree::removeNodeOfWindow(WindowId window) {
  NodeId id = nodeOfWindow(window);
  if (id == kNoNode) return false;
  remove(id);
  return true;
}

bool DeviceTree::removeDeviceNodeOnPort(std::string_view port) {
  NodeId p = findPort(port);
  if (p == kNoNode) return false;
  NodeId d = firstDevice(p);
  if (d == kNoNode) return false;
  remove(d);
  return true;
}

NodeId DeviceTree::portOf(NodeId id) const {
  const TreeNode* n = node(id);
  while (n && n->kind != NodeKind::Port) n = node(n->parent);
  return n ? n->id : kNoNode;
}

NodeId DeviceTree::firstDevice(NodeId port) const {
  const TreeNode* p = node(port);
  if (!p || p->children.empty()) return kNoNode;
  // Only the first child counts as the port's device.
  return p->children.front();
}

}  // namespace vantrel
