#pragma once
// Whether a dragged catalogue entry may be dropped on a node of the connected-devices tree.
// A pure decision: the caller shows the refusing text and changes the tree only on acceptance.
#include <string>
#include <string_view>

#include "interface/device_tree.h"

namespace vantrel {

struct DropVerdict {
  bool accepted = false;
  int message = -1;     // message table entry that explains a refusal, or -1
  std::string literal;  // the refusing text where no table entry exists
  // The text to show; empty for an accepted drop or a silent refusal.
  std::string text() const;

  static DropVerdict accept() { return {true, -1, {}}; }
  static DropVerdict refuse(int message) { return {false, message, {}}; }
  static DropVerdict refuse(std::string literal) { return {false, -1, std::move(literal)}; }
};

DropVerdict validateDrop(const DeviceTree& tree, NodeId target, std::string_view dragged);

// The text shown when a port already carries an instrument (also used by PlaceSwitchbox).
std::string occupiedText(std::string_view port, std::string_view device);

// A port node that stands for a serial port: every port but "Webcam Video" and "Ethernet".
bool isSerialPortNode(const TreeNode& node);

}  // namespace vantrel
