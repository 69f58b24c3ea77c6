#include "devices/readouts/probe_settings.h"

namespace vantrel {

namespace {

const char* const kGroupNames[] = {"A0", "B0", "A Expansion", "B Expansion"};

bool parseCheck(const std::string& value, bool& out) {
  if (value == "TRUE" || value == "true" || value == "1") out = true;
  else if (value == "FALSE" || value == "false" || value == "0") out = false;
  else return false;
  return true;
}

std::vector<std::string> probeChoices(int group) {
  if (group < 2) {
    const std::string input = kGroupNames[group];
    return {input + " = PRT", input + " = Thermocouple"};
  }
  return {"PRT", "Thermocouple"};
}

// A choice setting: the value must be one of the list.
bool setChoice(const std::vector<std::string>& list, const std::string& value, int& out) {
  const int i = indexIn(list, value);
  if (i < 0) return false;
  out = i;
  return true;
}

}  // namespace

std::vector<std::string> ProbeSettings::rowNames() const {
  std::vector<std::string> names;
  for (int input = 0; input < 2; ++input) {
    const char letter = input == 0 ? 'A' : 'B';
    names.push_back(std::string(1, letter) + "0");
    if (cardFitted_[input])
      for (int i = 1; i <= kRowsPerCard; ++i) names.push_back(std::string(1, letter) + std::to_string(i));
  }
  return names;
}

bool ProbeSettings::locate(const std::string& row, Group& group, int& slot) {
  if (row.size() != 2 || (row[0] != 'A' && row[0] != 'B') || row[1] < '0' || row[1] > '4') return false;
  const bool b = row[0] == 'B';
  const int n = row[1] - '0';
  group = n == 0 ? (b ? kB0 : kA0) : (b ? kBCard : kACard);
  slot = (b ? 5 : 0) + n;
  return true;
}

bool ProbeSettings::groupShown(Group g) const {
  return g == kA0 || g == kB0 || cardFitted_[g == kACard ? 0 : 1];
}

bool ProbeSettings::isThermocouple(const std::string& row) const {
  Group g;
  int slot;
  return locate(row, g, slot) && groups_[g].thermocouple;
}

std::string ProbeSettings::configString(const std::string& row, JunctionRule rule) const {
  Group g;
  int slot;
  if (!locate(row, g, slot)) return {};
  const GroupSettings& s = groups_[g];
  if (!s.thermocouple) return prtConfigString(s.prt);
  TcConfig tc = s.tc;
  tc.type = types_[slot];
  return tcConfigString(tc, rule == JunctionRule::AllRows || g == kACard);
}

std::vector<SettingDescriptor> ProbeSettings::descriptors() const {
  using K = SettingDescriptor::Kind;
  std::vector<SettingDescriptor> list;
  list.push_back({"A Expansion Fitted", "A Expansion Fitted", K::Check, {}, cardFitted_[0] ? "TRUE" : "FALSE", true});
  list.push_back({"B Expansion Fitted", "B Expansion Fitted", K::Check, {}, cardFitted_[1] ? "TRUE" : "FALSE", true});
  for (int g = 0; g < kGroups; ++g) {
    const std::vector<std::string> kinds = probeChoices(g);
    const std::string prefix = kGroupNames[g];
    const bool shown = groupShown(static_cast<Group>(g));
    list.push_back({prefix + " Probe", prefix + " probe", K::Choice, kinds, kinds[groups_[g].thermocouple ? 1 : 0], shown});
  }
  for (int g = 0; g < kGroups; ++g) {
    const GroupSettings& s = groups_[g];
    const std::string p = kGroupNames[g];
    const bool shown = groupShown(static_cast<Group>(g));
    list.push_back({p + " Standard", p + " PRT standard", K::Choice, prtStandards(), prtStandards()[s.prt.standard], shown});
    list.push_back({p + " Wires", p + " wires", K::Choice, wireChoices(), wireChoices()[s.prt.wires], shown});
    list.push_back({p + " Current", p + " current", K::Choice, currentChoices(), currentChoices()[s.prt.current], shown});
    list.push_back({p + " Root 2", p + " root 2", K::Choice, rootTwoChoices(), rootTwoChoices()[s.prt.rootTwo], shown});
    list.push_back({p + " Junction", p + " reference junction", K::Choice, junctionModes(), junctionModes()[s.tc.mode], shown});
    list.push_back({p + " Junction Standard", p + " reference-junction standard", K::Choice, junctionStandards(),
                    junctionStandards()[s.tc.standard], shown});
  }
  for (const char* input : {"A", "B"})
    for (int n = 0; n <= kRowsPerCard; ++n) {
      const std::string row = input + std::to_string(n);
      Group g;
      int slot;
      locate(row, g, slot);
      list.push_back({row + " Type", row + " thermocouple type", K::Choice, thermocoupleTypes(),
                      thermocoupleTypes()[types_[slot]], groupShown(g)});
    }
  return list;
}

bool ProbeSettings::set(const std::string& name, const std::string& value) {
  if (name == "A Expansion Fitted") return parseCheck(value, cardFitted_[0]);
  if (name == "B Expansion Fitted") return parseCheck(value, cardFitted_[1]);
  for (int g = 0; g < kGroups; ++g) {
    const std::string p = std::string(kGroupNames[g]) + " ";
    if (!name.starts_with(p)) continue;
    const std::string key = name.substr(p.size());
    GroupSettings& s = groups_[g];
    if (key == "Probe") {
      const int i = indexIn(probeChoices(g), value);
      if (i < 0) return false;
      s.thermocouple = i == 1;
      return true;
    }
    if (key == "Standard") return setChoice(prtStandards(), value, s.prt.standard);
    if (key == "Wires") return setChoice(wireChoices(), value, s.prt.wires);
    if (key == "Current") return setChoice(currentChoices(), value, s.prt.current);
    if (key == "Root 2") return setChoice(rootTwoChoices(), value, s.prt.rootTwo);
    if (key == "Junction") return setChoice(junctionModes(), value, s.tc.mode);
    if (key == "Junction Standard") return setChoice(junctionStandards(), value, s.tc.standard);
    if (key != "Type") return false;
  }
  if (name.size() == 7 && name.ends_with(" Type")) {
    Group g;
    int slot;
    if (!locate(name.substr(0, 2), g, slot)) return false;
    return setChoice(thermocoupleTypes(), value, types_[slot]);
  }
  return false;
}

}  // namespace vantrel
