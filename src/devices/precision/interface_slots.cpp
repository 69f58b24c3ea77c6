/*
 * Maps the settings of the RT-32, RT-52, RT-37 and Martel 3001 onto numbered places in the
 * interface record, as lists of FieldSpec built with the slot helpers. The input choice lists are
 * built once, as function-local statics, and handed out by reference, so every caller shares one
 * copy. Each helper numbers its own places, which is why a text slot and a flag can both sit at 0
 * in the same model. The RT-52 list extends the RT-32 list, and the RT-37 adds its per-channel
 * input settings through one local helper. The Martel also names side settings that the record has
 * no place for.
 */
#include "devices/precision/interface_slots.h"

#include <string>

namespace vantrel {

namespace input_choices {

// Built on first call and kept for the rest of the program, so the returned reference never
// dangles.
const slot::Choices& wires() {
  static const slot::Choices c = {"3 wire", "4 wire"};
  return c;
}
const slot::Choices& current() {
  static const slot::Choices c = {"Positive", "Negative", "Average"};
  return c;
}
const slot::Choices& root2() {
  static const slot::Choices c = {"Off", "On"};
  return c;
}
const slot::Choices& junctionMode() {
  static const slot::Choices c = {"Off", "Internal", "External"};
  return c;
}
// Three named standards, then "User Defined 1" to "User Defined 20", for 23 entries in all.
const slot::Choices& prtStandards() {
  static const slot::Choices c = [] {
    slot::Choices list = {"IEC751", "US/JIS", "EN60751"};
    for (int i = 1; i <= 20; ++i) list.push_back("User Defined " + std::to_string(i));
    return list;
  }();
  return c;
}
// "Off" comes first, so each PRT standard's index here is one higher than in prtStandards(). For
// example, "IEC751" is 0 there and 1 here, and the list has 24 entries.
const slot::Choices& junctionStandards() {
  static const slot::Choices c = [] {
    slot::Choices list = {"Off"};
    for (const auto& s : prtStandards()) list.push_back(s);
    return list;
  }();
  return c;
}

}  // namespace input_choices

namespace {

using slot::Choices;
using namespace input_choices;

// Wires, current, root 2, then reference-junction mode and standard, at the given integers.
void rt37Inputs(std::vector<FieldSpec>& f, const std::string& who, int first, int rjMode) {
  // Wires, current and root 2 take first, first + 1 and first + 2. The two junction lists take
  // rjMode and rjMode + 1, so the caller places the two groups independently.
  f.push_back(slot::list(who + " Wires", first, wires()));
  f.push_back(slot::list(who + " Current", first + 1, current()));
  f.push_back(slot::list(who + " Root 2", first + 2, root2()));
  f.push_back(slot::list(who + " Reference Junction Mode", rjMode, junctionMode()));
  f.push_back(slot::list(who + " Reference Junction Standard", rjMode + 1, junctionStandards()));
}

}  // namespace

// Two text slots, 0 and 1, and flag 0, which reads as "Pt100" or "None".
std::vector<FieldSpec> rt32Slots() {
  return {slot::text("Channel B Master Switchbox Port", 0), slot::text("Channel B Switchbox", 1),
          slot::flagChoice("Channel B Slave Switchbox", 0, "Pt100", "None")};
}

// The RT-32's three fields plus "Channel B1" to "Channel B16" at number places 1 to 16, since no
// space is added before the row number. That makes 19 fields, and each number may be stored empty.
std::vector<FieldSpec> rt52Slots() {
  auto f = rt32Slots();
  for (int row = 1; row <= 16; ++row)
    f.push_back(slot::number("Channel B" + std::to_string(row), row, FieldEncoding::NumberOrEmpty));
  return f;
}

std::vector<FieldSpec> rt37Slots() {
  std::vector<FieldSpec> f;
  const Choices slave = {"None", "Thermocouple", "Pt100"};
  f.push_back(slot::text("Channel A Master Switchbox Port", 0));
  f.push_back(slot::text("Channel A Switchbox", 1));
  f.push_back(slot::text("Channel B Master Switchbox Port", 2));
  f.push_back(slot::text("Channel B Switchbox", 3));
  // Flags 0 and 1 each pick between two box kinds. Flags 2 to 4 and 5 to 7 below pair three flags
  // with the three slave choices.
  f.push_back(slot::flagChoice("Channel A Master Switchbox Kind", 0, "Thermocouple", "PRT"));
  f.push_back(slot::flagChoice("Channel B Master Switchbox Kind", 1, "Thermocouple", "PRT"));
  f.push_back(slot::flagGroup("Channel A Slave Switchbox", {2, 3, 4}, slave));
  f.push_back(slot::flagGroup("Channel B Slave Switchbox", {5, 6, 7}, slave));
  f.push_back(slot::flag("Only Expansion Card Fitted", 8));
  f.push_back(slot::flag("Expansion plus Switchboxes", 9));
  f.push_back(slot::flagChoice("Expansion", 10, "PRT Expansion", "TC Expansion"));
  // Traced list places: Channel A uses 0–2 with junction 3–4, and A Slave uses 5–7 with 8–9.
  // Channel B uses 10–12 with 13–14, and B Slave uses 17–19 with junction 15–16.
  rt37Inputs(f, "Channel A", 0, 3);
  rt37Inputs(f, "Channel A Slave", 5, 8);
  rt37Inputs(f, "Channel B", 10, 13);
  rt37Inputs(f, "Channel B Slave", 17, 15);
  return f;
}

// Master kind uses flags 0 and 2, with the isolated flag 1 between them. Slave uses flags 3, 4 and
// 6, with isolated flag 5. The three list choices use the same strings, in the same order, as the
// Martel dialect's own lists.
std::vector<FieldSpec> martelSlots() {
  return {
      slot::text("Channel A Master Switchbox Port", 0),
      slot::text("Channel A Switchbox", 1),
      slot::text("Channel B Master Switchbox Port", 2),
      slot::text("Channel B Switchbox", 3),
      slot::flagGroup("Channel A Master Switchbox Kind", {0, 2}, {"PRT", "Thermocouple"}),
      slot::flag("Channel A Master Switchbox Isolated", 1),
      slot::flagGroup("Channel A Slave Switchbox", {3, 4, 6}, {"None", "PRT", "Thermocouple"}),
      slot::flag("Channel A Slave Switchbox Isolated", 5),
      slot::flag("External Cold Junction", 7),
      slot::list("Resistance Input", 0,
                 {"PT385_100", "PT385_200", "PT385_500", "PT385_1000", "PT392_100", "PTJIS_100", "CU10",
                  "NI120", "YSI_400", "OHMS_HIGH", "OHMS_LOW"}),
      slot::list("Thermocouple Type", 1, {"B", "C", "D", "E", "J", "K", "N", "R", "S", "T", "Thermocouple mV"}),
      slot::list("Voltage/Current Input", 2, {"DC10V", "DC100V", "DCI"}),
  };
}

// The record has no slot for the sensor (what the calibrator measures), for the reference
// temperature of an external cold junction, nor for channel B's box kind and slave; without them a
// thermocouple set-up came back as RTD.
std::vector<SideSetting> martelSideSettings() {
  // "Sensor" offers the same three values as the dialect's sensor setting. The other three carry
  // no choice list.
  return {{"Sensor", {"RTD", "Thermocouple", "Isolated"}},
          {"CJC Reference Temperature", {}},
          {"Channel B Master Switchbox Kind", {}},
          {"Channel B Slave Switchbox", {}}};
}

}  // namespace vantrel
