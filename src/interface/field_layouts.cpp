#include "interface/field_layouts.h"

#include <algorithm>
#include <charconv>

namespace vantrel {

namespace {

using E = FieldEncoding;
using Choices = std::vector<std::string>;

FieldSpec flag(std::string name, int slot) { return {std::move(name), E::Flag, {slot}, {}}; }
FieldSpec flagChoice(std::string name, int slot, std::string whenFalse, std::string whenTrue) {
  return {std::move(name), E::FlagChoice, {slot}, {std::move(whenFalse), std::move(whenTrue)}};
}
FieldSpec flagGroup(std::string name, std::vector<int> slots, Choices choices) {
  return {std::move(name), E::FlagGroup, std::move(slots), std::move(choices)};
}
FieldSpec text(std::string name, int slot) { return {std::move(name), E::Text, {slot}, {}}; }
FieldSpec list(std::string name, int slot, Choices choices) {
  return {std::move(name), E::ListIndex, {slot}, std::move(choices)};
}
FieldSpec radio(std::string name, int slot, Choices choices) {
  return {std::move(name), E::Radio, {slot}, std::move(choices)};
}
FieldSpec number(std::string name, int slot, E encoding = E::Number) { return {std::move(name), encoding, {slot}, {}}; }

// --- Olvex bridges -------------------------------------------------------------------------

const Choices kOlvexFunction = {"Volts", "Ohms", "Ratio"};
const Choices kOlvexReference = {"1 Ohm", "10 Ohm", "25 Ohm", "100 Ohm", "400 Ohm", "Channel 3"};
const Choices kOlvexCurrent = {"0.1", "0.5", "1.0", "2.0", "5.0", "10.0"};
const Choices kOlvexRange = {"Low", "Med", "High"};

// One Olvex channel group: function, reference resistor, current and range in four integers.
void olvexGroup(std::vector<FieldSpec>& f, const std::string& group, int first, bool channel3) {
  Choices function = kOlvexFunction;
  Choices reference = kOlvexReference;
  if (channel3) {
    function.push_back("Reference Resistor");
    reference.pop_back();
  }
  f.push_back(radio(group + " Function", first, function));
  f.push_back(radio(group + " Reference Resistor", first + 1, reference));
  f.push_back(radio(group + " Current", first + 2, kOlvexCurrent));
  f.push_back(radio(group + " Range", first + 3, kOlvexRange));
}

std::vector<FieldSpec> olvexChannels1to3() {
  std::vector<FieldSpec> f;
  f.push_back(text("Channel 3 Function Value", 0));
  olvexGroup(f, "Channel 1", 0, false);
  olvexGroup(f, "Channel 2", 4, false);
  olvexGroup(f, "Channel 3", 8, true);
  f.push_back(flag("Channel 1 Convert Ratio", 0));
  f.push_back(flag("Channel 2 Convert Ratio", 1));
  return f;
}

std::vector<FieldSpec> olvex() {
  auto f = olvexChannels1to3();
  olvexGroup(f, "Chans 10-19", 12, false);
  f.push_back(flag("Chans 10-19 Convert Ratio", 2));
  return f;
}

const Choices kMasterKind = {"PRT", "Thermocouple"};
const Choices kSlaveOrNone = {"Slave", "None"};

std::vector<FieldSpec> olvexSB() {
  auto f = olvexChannels1to3();
  f.push_back(text("Channel 1 Master Switchbox Port", 1));
  f.push_back(text("Channel 1 Switchbox", 2));
  f.push_back(radio("Channel 1 Master Switchbox Kind", 12, kMasterKind));
  f.push_back(radio("Channel 1 Slave Switchbox", 13, kSlaveOrNone));
  return f;
}

std::vector<FieldSpec> dravikSB() {
  std::vector<FieldSpec> f;
  struct Ch { std::string name; int first, port, kind, box; };
  for (const Ch& c : {Ch{"Channel 1", 0, 1, 12, 4}, Ch{"Channel 2", 4, 2, 14, 3}}) {
    f.push_back(radio(c.name + " Function", c.first, {"Volts", "Ohms"}));
    f.push_back(radio(c.name + " Wires", c.first + 1, {"3-wire", "4-wire"}));
    f.push_back(radio(c.name + " Current", c.first + 2, {"Normal", "Root 2"}));
    f.push_back(radio(c.name + " Range", c.first + 3, {"0-115", "0-460", "0-500"}));
    f.push_back(text(c.name + " Master Switchbox Port", c.port));
    f.push_back(radio(c.name + " Master Switchbox Kind", c.kind, kMasterKind));
    f.push_back(radio(c.name + " Slave Switchbox", c.kind + 1, kSlaveOrNone));
    f.push_back(text(c.name + " Switchbox", c.box));
  }
  return f;
}

// --- RT family and Cropico -----------------------------------------------------------------

const Choices kWires = {"3 wire", "4 wire"};
const Choices kCurrent = {"Positive", "Negative", "Average"};
const Choices kRoot2 = {"Off", "On"};
const Choices kTcType = {"B", "C", "D", "E", "J", "K", "N", "R", "S", "T"};
const Choices kRjMode = {"Off", "Internal", "External"};

Choices prtStandards() {
  Choices c = {"IEC751", "US/JIS", "EN60751"};
  for (int i = 1; i <= 20; ++i) c.push_back("User Defined " + std::to_string(i));
  return c;
}

Choices rjStandards() {
  Choices c = {"Off"};
  for (auto& s : prtStandards()) c.push_back(s);
  return c;
}

std::vector<FieldSpec> rt32() {
  return {text("Channel B Master Switchbox Port", 0), text("Channel B Switchbox", 1),
          flagChoice("Channel B Slave Switchbox", 0, "Pt100", "None")};
}

std::vector<FieldSpec> rt52() {
  auto f = rt32();
  for (int row = 1; row <= 16; ++row) f.push_back(number("Channel B" + std::to_string(row), row, E::NumberOrEmpty));
  return f;
}

std::vector<FieldSpec> cropico() {
  std::vector<FieldSpec> f;
  const Choices std = prtStandards();
  const Choices rjStd = rjStandards();
  struct In { std::string ch; int prtFlag, expFlag, fitted, base, tcBase; };
  for (const In& in : {In{"A", 0, 1, 4, 0, 22}, In{"B", 2, 3, 5, 11, 31}}) {
    const std::string zero = in.ch + "0";
    const std::string exp = in.ch + "1-" + in.ch + "4";
    f.push_back(flagChoice(zero + " Probe", in.prtFlag, "Thermocouple", "PRT"));
    f.push_back(flagChoice(exp + " Probe", in.expFlag, "Thermocouple", "PRT"));
    f.push_back(flag(in.ch + " Expansion Fitted", in.fitted));
    f.push_back(list(zero + " Wires", in.base, kWires));
    f.push_back(list(zero + " Current", in.base + 1, kCurrent));
    f.push_back(list(zero + " Root 2", in.base + 2, kRoot2));
    f.push_back(list(zero + " PRT Standard", in.base + 3, std));
    f.push_back(list(exp + " Wires", in.base + 4, kWires));
    f.push_back(list(exp + " Current", in.base + 5, kCurrent));
    f.push_back(list(exp + " Root 2", in.base + 6, kRoot2));
    for (int i = 1; i <= 4; ++i)
      f.push_back(list(in.ch + std::to_string(i) + " PRT Standard", in.base + 6 + i, std));
    f.push_back(list(zero + " Reference Junction Mode", in.tcBase, kRjMode));
    f.push_back(list(zero + " Reference Junction Standard", in.tcBase + 1, rjStd));
    f.push_back(list(zero + " Thermocouple Type", in.tcBase + 2, kTcType));
    f.push_back(list(exp + " Reference Junction Mode", in.tcBase + 3, kRjMode));
    f.push_back(list(exp + " Reference Junction Standard", in.tcBase + 4, rjStd));
    for (int i = 1; i <= 4; ++i)
      f.push_back(list(in.ch + std::to_string(i) + " Thermocouple Type", in.tcBase + 4 + i, kTcType));
  }
  return f;
}

// Wires, current, root 2, then reference-junction mode and standard, at the given integers.
void rt37Inputs(std::vector<FieldSpec>& f, const std::string& who, int wires, int rjMode) {
  f.push_back(list(who + " Wires", wires, kWires));
  f.push_back(list(who + " Current", wires + 1, kCurrent));
  f.push_back(list(who + " Root 2", wires + 2, kRoot2));
  f.push_back(list(who + " Reference Junction Mode", rjMode, kRjMode));
  f.push_back(list(who + " Reference Junction Standard", rjMode + 1, rjStandards()));
}

std::vector<FieldSpec> rt37() {
  std::vector<FieldSpec> f;
  const Choices slave = {"None", "Thermocouple", "Pt100"};
  f.push_back(text("Channel A Master Switchbox Port", 0));
  f.push_back(text("Channel A Switchbox", 1));
  f.push_back(text("Channel B Master Switchbox Port", 2));
  f.push_back(text("Channel B Switchbox", 3));
  f.push_back(flagChoice("Channel A Master Switchbox Kind", 0, "Thermocouple", "PRT"));
  f.push_back(flagChoice("Channel B Master Switchbox Kind", 1, "Thermocouple", "PRT"));
  f.push_back(flagGroup("Channel A Slave Switchbox", {2, 3, 4}, slave));
  f.push_back(flagGroup("Channel B Slave Switchbox", {5, 6, 7}, slave));
  f.push_back(flag("Only Expansion Card Fitted", 8));
  f.push_back(flag("Expansion plus Switchboxes", 9));
  f.push_back(flagChoice("Expansion", 10, "PRT Expansion", "TC Expansion"));
  rt37Inputs(f, "Channel A", 0, 3);
  rt37Inputs(f, "Channel A Slave", 5, 8);
  rt37Inputs(f, "Channel B", 10, 13);
  rt37Inputs(f, "Channel B Slave", 17, 15);
  return f;
}

std::vector<FieldSpec> martel() {
  return {
      text("Channel A Master Switchbox Port", 0),
      text("Channel A Switchbox", 1),
      text("Channel B Master Switchbox Port", 2),
      text("Channel B Switchbox", 3),
      flagGroup("Channel A Master Switchbox Kind", {0, 2}, {"PRT", "Thermocouple"}),
      flag("Channel A Master Switchbox Isolated", 1),
      flagGroup("Channel A Slave Switchbox", {3, 4, 6}, {"None", "PRT", "Thermocouple"}),
      flag("Channel A Slave Switchbox Isolated", 5),
      flag("External Cold Junction", 7),
      list("Resistance Input", 0,
           {"PT385_100", "PT385_200", "PT385_500", "PT385_1000", "PT392_100", "PTJIS_100", "CU10",
            "NI120", "YSI_400", "OHMS_HIGH", "OHMS_LOW"}),
      list("Thermocouple Type", 1, {"B", "C", "D", "E", "J", "K", "N", "R", "S", "T", "Thermocouple mV"}),
      list("Voltage/Current Input", 2, {"DC10V", "DC100V", "DCI"}),
  };
}

// The record has no slot for the sensor (what the calibrator measures) nor for the reference
// temperature of an external cold junction; without them a thermocouple set-up came back as RTD.
std::vector<SideSetting> martelSide() {
  return {{"Sensor", {"RTD", "Thermocouple", "Isolated"}}, {"CJC Reference Temperature", {}}};
}

std::vector<FieldSpec> f250() {
  return {flag(std::string(kF250SwitchboxA), 0), number(std::string(kF250ChannelsA), 0),
          flag(std::string(kF250SwitchboxB), 1), number(std::string(kF250ChannelsB), 1)};
}

std::vector<DeviceLayout> buildLayouts() {
  return {
      {{"Brenlow Olvex"}, olvex()},
      {{"Brenlow Olvex-SB"}, olvexSB()},
      {{"Brenlow Dravik-SB"}, dravikSB()},
      {{"Eurotherm PID"}, {flag("35xx", 0)}},
      {{"Brenlow RT-32"}, rt32()},
      {{"Brenlow RT-52"}, rt52()},
      {{"Cropico 3001", "Techne Accu-Temp ll"}, cropico()},
      {{"Brenlow RT-37"}, rt37()},
      {{"Martel 3001"}, martel(), martelSide()},
      {{"ASL F250 Precision Thermometer"}, f250()},
  };
}

bool isFlagField(E e) { return e == E::Flag || e == E::FlagChoice || e == E::FlagGroup; }

int indexOf(const Choices& choices, const std::string& value) {
  auto it = std::find(choices.begin(), choices.end(), value);
  return it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
}

std::int32_t parseInt(const std::string& s) {
  std::int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() ? v : 0;
}

std::string outOfRange(const FieldSpec& f, long long stored) {
  return f.setting + ": stored value " + std::to_string(stored) + " is out of range";
}

// A side value is one line of a text file and, like a record's text, at most 255 characters.
bool fitsOneLine(std::string_view v) {
  if (v.size() > 255) return false;
  return std::none_of(v.begin(), v.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// Names from a damaged file may hold any byte: keep messages short and printable.
std::string shown(std::string_view text) {
  std::string out(text.substr(0, 64));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text.size() > 64 ? out + "..." : out;
}

}  // namespace

const std::vector<DeviceLayout>& deviceLayouts() {
  static const std::vector<DeviceLayout> layouts = buildLayouts();
  return layouts;
}

const DeviceLayout* findDeviceLayout(std::string_view name) {
  for (const auto& l : deviceLayouts())
    for (const auto& d : l.devices)
      if (d == name) return &l;
  return nullptr;
}

void storeSettings(const DeviceLayout& layout, const SettingsMap& settings, InterfaceRecord& r) {
  for (const FieldSpec& f : layout.fields) {
    auto it = settings.find(f.setting);
    if (it == settings.end()) continue;
    const std::string& v = it->second;
    const int slot = f.slots.front();
    switch (f.encoding) {
      case E::Flag: r.flags[slot] = v == "TRUE" ? 1 : 0; break;
      case E::FlagChoice: r.flags[slot] = v == f.choices[1] ? 1 : 0; break;
      case E::FlagGroup: {
        int chosen = indexOf(f.choices, v);
        for (std::size_t i = 0; i < f.slots.size(); ++i) r.flags[f.slots[i]] = static_cast<int>(i) == chosen ? 1 : 0;
        break;
      }
      case E::Text: r.texts[slot] = v; break;
      case E::ListIndex: r.integers[slot] = indexOf(f.choices, v); break;
      case E::Radio: r.integers[slot] = indexOf(f.choices, v) + 1; break;
      case E::Number:
      case E::NumberOrEmpty: r.integers[slot] = parseInt(v); break;
    }
  }
}

SettingsMap restoreSettings(const DeviceLayout& layout, const InterfaceRecord& r,
                            std::vector<std::string>* problems) {
  SettingsMap out;
  auto problem = [problems](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  for (const FieldSpec& f : layout.fields) {
    const int slot = f.slots.front();
    if (isFlagField(f.encoding)) {
      bool bad = false;
      for (int s : f.slots)
        if (r.flags[s] > 1) {
          problem(outOfRange(f, r.flags[s]));
          bad = true;
          break;
        }
      if (bad) continue;
    }
    switch (f.encoding) {
      case E::Flag: out[f.setting] = r.flags[slot] ? "TRUE" : "FALSE"; break;
      case E::FlagChoice: out[f.setting] = f.choices[r.flags[slot]]; break;
      case E::FlagGroup: {
        int chosen = -1, count = 0;
        for (std::size_t i = 0; i < f.slots.size(); ++i)
          if (r.flags[f.slots[i]]) chosen = static_cast<int>(i), ++count;
        if (count > 1) {
          problem(f.setting + ": more than one choice is stored");
          break;
        }
        out[f.setting] = chosen < 0 ? "" : f.choices[chosen];
        break;
      }
      case E::Text: out[f.setting] = r.texts[slot]; break;
      case E::ListIndex: {
        std::int32_t v = r.integers[slot];
        if (v < -1 || v >= static_cast<std::int32_t>(f.choices.size())) problem(outOfRange(f, v));
        else out[f.setting] = v < 0 ? "" : f.choices[v];
        break;
      }
      case E::Radio: {
        std::int32_t v = r.integers[slot];
        if (v < 0 || v > static_cast<std::int32_t>(f.choices.size())) problem(outOfRange(f, v));
        else out[f.setting] = v == 0 ? "" : f.choices[v - 1];
        break;
      }
      case E::Number: out[f.setting] = std::to_string(r.integers[slot]); break;
      case E::NumberOrEmpty:
        out[f.setting] = r.integers[slot] == 0 ? "" : std::to_string(r.integers[slot]);
        break;
    }
  }
  return out;
}

std::string sideSettingsPath(const std::string& interfacePath) { return interfacePath + ".settings"; }

SettingsMap sideSettingsOf(const DeviceLayout& layout, const SettingsMap& settings) {
  SettingsMap out;
  for (const SideSetting& s : layout.side)
    if (auto it = settings.find(s.setting); it != settings.end() && fitsOneLine(it->second))
      out[s.setting] = it->second;
  return out;
}

std::string encodeSideSettings(const SideSettingsByPort& byPort) {
  std::string out;
  for (const auto& [port, settings] : byPort) {
    if (!fitsOneLine(port)) continue;
    out += "[" + port + "]\r\n";
    for (const auto& [name, value] : settings)
      if (fitsOneLine(name) && name.find('=') == std::string::npos && fitsOneLine(value))
        out += name + "=" + value + "\r\n";
  }
  return out;
}

SideSettingsByPort decodeSideSettings(std::string_view bytes, std::vector<std::string>* problems) {
  SideSettingsByPort out;
  auto problem = [problems](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  std::size_t lineNumber = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + " (" + shown(line) + ")";
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      out.emplace_back(std::string(line.substr(1, line.size() - 2)), SettingsMap{});
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      problem(where + " is not a setting");
      continue;
    }
    if (out.empty()) {
      problem(where + " names no port");
      continue;
    }
    out.back().second[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
  }
  return out;
}

SettingsMap restoreSideSettings(const DeviceLayout& layout, const SettingsMap& stored,
                                std::vector<std::string>* problems) {
  SettingsMap out;
  for (const SideSetting& s : layout.side) {
    auto it = stored.find(s.setting);
    if (it == stored.end()) continue;
    const std::string& v = it->second;
    const bool ok = fitsOneLine(v) && (s.choices.empty() || indexOf(s.choices, v) >= 0);
    if (ok) out[s.setting] = v;
    else if (problems) problems->push_back(s.setting + ": stored value \"" + shown(v) + "\" is not accepted");
  }
  return out;
}

}  // namespace vantrel
