/*
 * Lists, for each bridge, where its settings sit in the interface file's record: each FieldSpec
 * pairs a setting name with a position, numbered separately per kind, since text, radio and flag
 * positions reuse the same numbers. The Olvex layouts share channels 1 to 3 and differ in what
 * follows, while the Dravik layout places its two channels from a small table.
 */
#include "devices/bridges/interface_slots.h"

#include <string>

#include "devices/framework/setting_slots.h"

namespace vantrel {

namespace {

using slot::Choices;

// These lists repeat, in the same order, the choices olvex.cpp offers for the same settings.
const Choices kOlvexFunction = {"Volts", "Ohms", "Ratio"};
const Choices kOlvexReference = {"1 Ohm", "10 Ohm", "25 Ohm", "100 Ohm", "400 Ohm", "Channel 3"};
const Choices kOlvexCurrent = {"0.1", "0.5", "1.0", "2.0", "5.0", "10.0"};
const Choices kOlvexRange = {"Low", "Med", "High"};
const Choices kMasterKind = {"PRT", "Thermocouple"};
const Choices kSlaveOrNone = {"Slave", "None"};

// One Olvex channel group: function, reference resistor, current and range in four integers.
void olvexGroup(std::vector<FieldSpec>& f, const std::string& group, int first, bool channel3) {
  Choices function = kOlvexFunction;
  Choices reference = kOlvexReference;
  // Channel 3 gains a function choice and loses the last reference entry, "Channel 3", matching
  // functionChoices and referenceChoices in olvex.cpp.
  if (channel3) {
    function.push_back("Reference Resistor");
    reference.pop_back();
  }
  // Each group takes four consecutive radio positions from first: Channel 1 0-3, Channel 2 4-7,
  // Channel 3 8-11.
  f.push_back(slot::radio(group + " Function", first, function));
  f.push_back(slot::radio(group + " Reference Resistor", first + 1, reference));
  f.push_back(slot::radio(group + " Current", first + 2, kOlvexCurrent));
  f.push_back(slot::radio(group + " Range", first + 3, kOlvexRange));
}

std::vector<FieldSpec> olvexChannels1to3() {
  std::vector<FieldSpec> f;
  f.push_back(slot::text("Channel 3 Function Value", 0));
  olvexGroup(f, "Channel 1", 0, false);
  olvexGroup(f, "Channel 2", 4, false);
  olvexGroup(f, "Channel 3", 8, true);
  f.push_back(slot::flag("Channel 1 Convert Ratio", 0));
  f.push_back(slot::flag("Channel 2 Convert Ratio", 1));
  return f;
}

}  // namespace

std::vector<FieldSpec> olvexSlots() {
  auto f = olvexChannels1to3();
  // Radio positions 12-15 go to the channels 10-19 group here; the switchbox variant uses 12 and
  // 13 for the switchbox kind and slave instead.
  olvexGroup(f, "Chans 10-19", 12, false);
  f.push_back(slot::flag("Chans 10-19 Convert Ratio", 2));
  return f;
}

std::vector<FieldSpec> olvexSBSlots() {
  auto f = olvexChannels1to3();
  f.push_back(slot::text("Channel 1 Master Switchbox Port", 1));
  f.push_back(slot::text("Channel 1 Switchbox", 2));
  f.push_back(slot::radio("Channel 1 Master Switchbox Kind", 12, kMasterKind));
  f.push_back(slot::radio("Channel 1 Slave Switchbox", 13, kSlaveOrNone));
  return f;
}

std::vector<FieldSpec> dravikSBSlots() {
  std::vector<FieldSpec> f;
  struct Ch { std::string name; int first, port, kind, box; };
  // The switchbox texts of the two channels lie in reverse order.
  for (const Ch& c : {Ch{"Channel 1", 0, 1, 12, 4}, Ch{"Channel 2", 4, 2, 14, 3}}) {
    f.push_back(slot::radio(c.name + " Function", c.first, {"Volts", "Ohms"}));
    f.push_back(slot::radio(c.name + " Wires", c.first + 1, {"3-wire", "4-wire"}));
    f.push_back(slot::radio(c.name + " Current", c.first + 2, {"Normal", "Root 2"}));
    f.push_back(slot::radio(c.name + " Range", c.first + 3, {"0-115", "0-460", "0-500"}));
    f.push_back(slot::text(c.name + " Master Switchbox Port", c.port));
    f.push_back(slot::radio(c.name + " Master Switchbox Kind", c.kind, kMasterKind));
    f.push_back(slot::radio(c.name + " Slave Switchbox", c.kind + 1, kSlaveOrNone));
    f.push_back(slot::text(c.name + " Switchbox", c.box));
  }
  return f;
}

std::vector<FieldSpec> f250Slots() {
  // Flag and number positions 0 belong to input A, 1 to input B.
  return {slot::flag(std::string(kF250SwitchboxA), 0), slot::number(std::string(kF250ChannelsA), 0),
          slot::flag(std::string(kF250SwitchboxB), 1), slot::number(std::string(kF250ChannelsB), 1)};
}

}  // namespace vantrel
