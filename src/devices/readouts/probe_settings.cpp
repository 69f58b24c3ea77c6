#include "devices/readouts/probe_settings.h"

#include <algorithm>

#include "devices/precision/switchbox.h"

namespace vantrel {

namespace {

// Group names as the settings (and the interface file) call them.
const char* const kGroupNames[] = {"A0", "B0", "A1-A4", "B1-B4"};
const char* const kRowNames[ProbeSettings::kMaxRows] = {"A0", "A1", "A2", "A3", "A4", "B0", "B1", "B2", "B3", "B4"};
const std::vector<std::string> kProbeKinds{"PRT", "Thermocouple"};

bool parseCheck(const std::string& value, bool& out) {
  if (value == "TRUE" || value == "true" || value == "1") out = true;
  else if (value == "FALSE" || value == "false" || value == "0") out = false;
  else return false;
  return true;
}

// A choice setting: the value must be one of the list.
bool setChoice(const std::vector<std::string>& list, const std::string& value, std::string& out) {
  if (std::find(list.begin(), list.end(), value) == list.end()) return false;
  out = value;
  return true;
}

// The thermocouple string with the reference-junction standard's list position whatever the
// mode (the family's string says "0" unless the mode is external).
std::string tcConfigurationKeepingStandard(const std::string& type, const InputSettings& s) {
  InputSettings external = s;
  external.rjMode = "External";
  std::string text = tcConfiguration(type, external);
  if (s.rjMode != "External") text.replace(text.find(",EXT,"), 5, s.rjMode == "Off" ? ",OFF," : ",INT,");
  return text;
}

}  // namespace

std::vector<std::string> ProbeSettings::rowNames() const {
  std::vector<std::string> names;
  for (int input = 0; input < 2; ++input) {
    names.push_back(kRowNames[input * 5]);
    if (cardFitted_[input])
      for (int i = 1; i <= kRowsPerCard; ++i) names.push_back(kRowNames[input * 5 + i]);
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
  if (!s.thermocouple) return prtConfiguration(standards_[slot], s.input);
  if (rule == JunctionRule::AllRows || g == kACard) return tcConfiguration(types_[slot], s.input);
  return tcConfigurationKeepingStandard(types_[slot], s.input);
}

std::vector<SettingDescriptor> ProbeSettings::descriptors() const {
  using K = SettingDescriptor::Kind;
  std::vector<SettingDescriptor> list;
  list.push_back({"A Expansion Fitted", "A Expansion Fitted", K::Check, {}, cardFitted_[0] ? "TRUE" : "FALSE", true});
  list.push_back({"B Expansion Fitted", "B Expansion Fitted", K::Check, {}, cardFitted_[1] ? "TRUE" : "FALSE", true});
  for (int g = 0; g < kGroups; ++g) {
    const GroupSettings& s = groups_[g];
    const std::string p = kGroupNames[g];
    const bool shown = groupShown(static_cast<Group>(g));
    list.push_back({p + " Probe", p + " probe", K::Choice, kProbeKinds, kProbeKinds[s.thermocouple ? 1 : 0], shown});
    list.push_back({p + " Wires", p + " wires", K::Choice, wiresChoices(), s.input.wires, shown});
    list.push_back({p + " Current", p + " current", K::Choice, currentChoices(), s.input.current, shown});
    list.push_back({p + " Root 2", p + " root 2", K::Choice, root2Choices(), s.input.root2, shown});
    list.push_back({p + " Reference Junction Mode", p + " reference junction", K::Choice, rjModeChoices(),
                    s.input.rjMode, shown});
    list.push_back({p + " Reference Junction Standard", p + " reference-junction standard", K::Choice,
                    rjStandardChoices(), s.input.rjStandard, shown});
  }
  for (int slot = 0; slot < kMaxRows; ++slot) {
    const std::string row = kRowNames[slot];
    Group g;
    int unused;
    locate(row, g, unused);
    list.push_back({row + " PRT Standard", row + " PRT standard", K::Choice, prtStandards(),
                    standards_[slot], groupShown(g)});
    list.push_back({row + " Thermocouple Type", row + " thermocouple type", K::Choice, thermocoupleTypes(),
                    types_[slot], groupShown(g)});
  }
  return list;
}

bool ProbeSettings::set(const std::string& name, const std::string& value) {
  if (name == "A Expansion Fitted") return parseCheck(value, cardFitted_[0]);
  if (name == "B Expansion Fitted") return parseCheck(value, cardFitted_[1]);
  const auto space = name.find(' ');
  if (space == std::string::npos) return false;
  const std::string who = name.substr(0, space);
  const std::string key = name.substr(space + 1);
  Group g;
  int slot;
  if (locate(who, g, slot)) {
    if (key == "PRT Standard") return setChoice(prtStandards(), value, standards_[slot]);
    if (key == "Thermocouple Type") return setChoice(thermocoupleTypes(), value, types_[slot]);
    if (slot % 5 != 0) return false;  // the card's rows share their group's other settings
  }
  for (int group = 0; group < kGroups; ++group) {
    if (who != kGroupNames[group]) continue;
    GroupSettings& s = groups_[group];
    if (key == "Probe") {
      if (value != kProbeKinds[0] && value != kProbeKinds[1]) return false;
      s.thermocouple = value == kProbeKinds[1];
      return true;
    }
    if (key == "Wires") return setChoice(wiresChoices(), value, s.input.wires);
    if (key == "Current") return setChoice(currentChoices(), value, s.input.current);
    if (key == "Root 2") return setChoice(root2Choices(), value, s.input.root2);
    if (key == "Reference Junction Mode") return setChoice(rjModeChoices(), value, s.input.rjMode);
    if (key == "Reference Junction Standard") return setChoice(rjStandardChoices(), value, s.input.rjStandard);
    return false;
  }
  return false;
}

}  // namespace vantrel
