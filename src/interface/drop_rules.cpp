#include "interface/drop_rules.h"

#include "base/text_tables.h"
#include "interface/catalogue.h"

namespace vantrel {

std::string DropVerdict::text() const {
  if (message >= 0) return Message(message);
  return literal;
}

std::string occupiedText(std::string_view port, std::string_view device) {
  return std::string(port) + " is already occupied by " + std::string(device);
}

bool isSerialPortNode(const TreeNode& node) {
  return node.kind == NodeKind::Port && node.name != kWebcamPort && node.name != kEthernetPort;
}

DropVerdict validateDrop(const DeviceTree& tree, NodeId targetId, std::string_view dragged) {
  const TreeNode* target = tree.node(targetId);
  if (!target) return DropVerdict::refuse(std::string());  // nothing under the drop point

  const bool isWebcam = target->kind == NodeKind::Port && target->name == kWebcamPort;
  const bool isEthernet = target->kind == NodeKind::Port && target->name == kEthernetPort;

  if (target->kind == NodeKind::Root) return DropVerdict::refuse(5);
  if (isWebcam && dragged != kVideoLink) return DropVerdict::refuse(6);
  if (!isWebcam && dragged == kVideoLink) return DropVerdict::refuse(7);
  if (isEthernet && dragged != kAdvancedBlock)
    return DropVerdict::refuse("TCP enabled devices only on " + std::string(kEthernetPort));
  if (!isEthernet && dragged == kAdvancedBlock)
    return DropVerdict::refuse(std::string(kAdvancedBlock) + " only on " + std::string(kEthernetPort));

  const CatalogueEntry* entry = findCatalogueEntry(dragged);
  if (entry && entry->placement == Placement::F250Channel) {
    // A free channel is still named "A0"/"B0"; once it carries a switchbox it is
    // "Channel A"/"Channel B" and has a child, which is the second switchbox refusal.
    if (target->kind != NodeKind::Channel) return DropVerdict::refuse(9);
    if (!target->children.empty()) return DropVerdict::refuse(10);
    return DropVerdict::accept();
  }
  if (!entry) return DropVerdict::refuse("Unknown instrument: " + std::string(dragged));

  if (entry->placement == Placement::ComPort && !isSerialPortNode(*target))
    return DropVerdict::refuse(8);
  // Instruments go on ports only: a device, channel or switchbox node has no port of its own
  // that a window could open.
  if (target->kind != NodeKind::Port) return DropVerdict::refuse(5);
  // One instrument per port: two windows cannot share one serial line, and the interface file
  // keeps only the first device of a port.
  if (!target->children.empty())
    return DropVerdict::refuse(occupiedText(target->name, tree.node(target->children.front())->name));
  return DropVerdict::accept();
}

}  // namespace vantrel
