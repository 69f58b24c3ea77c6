/*
 * Holds the probe setup of the two inputs and their optional four-row expansion cards, and offers
 * it both as a configuration string per row and as a named settings table. Each input's row 0, and
 * each card, forms a group that shares probe kind, wires, current, root 2 and junction settings.
 * PRT standard and thermocouple type are kept per row slot. locate maps a row name to its group
 * and slot, and every lookup by row goes through it.
 */
#include "devices/readouts/probe_settings.h"

#include "devices/framework/setting_table.h"
#include "devices/precision/switchbox.h"

namespace vantrel {

namespace {

// Group names as the settings (and the interface file) call them.
const char* const kGroupNames[] = {"A0", "B0", "A1-A4", "B1-B4"};
// Input A's rows sit in slots 0 to 4 and input B's in slots 5 to 9, matching the slot numbers that
// locate gives.
const char* const kRowNames[ProbeSettings::kMaxRows] = {"A0", "A1", "A2", "A3", "A4", "B0", "B1", "B2", "B3", "B4"};
const std::vector<std::string> kProbeKinds{"PRT", "Thermocouple"};

// The thermocouple string with the reference-junction standard's list position whatever the
// mode (the family's string says "0" unless the mode is external).
std::string tcConfigurationKeepingStandard(const std::string& type, const InputSettings& s) {
  // With a copy set to External the family's string carries the standard's position; ",EXT," is
  // then replaced to state the real mode.
  InputSettings external = s;
  external.rjMode = "External";
  std::string text = tcConfiguration(type, external);
  // Any mode other than External and Off is written as internal.
  if (s.rjMode != "External") text.replace(text.find(",EXT,"), 5, s.rjMode == "Off" ? ",OFF," : ",INT,");
  return text;
}

}  // namespace

std::vector<std::string> ProbeSettings::rowNames() const {
  std::vector<std::string> names;
  // Row 0 of each input is always listed and a fitted card adds its four rows; with only A's card
  // fitted the rows are A0 to A4 and B0.
  for (int input = 0; input < 2; ++input) {
    names.push_back(kRowNames[input * 5]);
    if (cardFitted_[input])
      for (int i = 1; i <= kRowsPerCard; ++i) names.push_back(kRowNames[input * 5 + i]);
  }
  return names;
}

bool ProbeSettings::locate(const std::string& row, Group& group, int& slot) {
  // Only the two-character names "A0" to "B4" are accepted; any other name fails and leaves group
  // and slot unchanged.
  if (row.size() != 2 || (row[0] != 'A' && row[0] != 'B') || row[1] < '0' || row[1] > '4') return false;
  const bool b = row[0] == 'B';
  const int n = row[1] - '0';
  // "B3" gives kBCard and slot 8; "A0" gives kA0 and slot 0.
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
  // An unknown row counts as PRT.
  return locate(row, g, slot) && groups_[g].thermocouple;
}

std::string ProbeSettings::configString(const std::string& row, JunctionRule rule) const {
  Group g;
  int slot;
  // An unknown row gets an empty configuration string.
  if (!locate(row, g, slot)) return {};
  const GroupSettings& s = groups_[g];
  // A PRT row combines its own standard with the group's shared input settings.
  if (!s.thermocouple) return prtConfiguration(standards_[slot], s.input);
  // Under any other rule only input A's card rows use the family's string as it is; A0, B0 and B's
  // card rows keep the standard's position.
  if (rule == JunctionRule::AllRows || g == kACard) return tcConfiguration(types_[slot], s.input);
  return tcConfigurationKeepingStandard(types_[slot], s.input);
}

const SettingTable<ProbeSettings>& ProbeSettings::table() {
  using K = SettingDescriptor::Kind;
  using P = ProbeSettings;
  using R = SettingRow<P>;
  // Built once, on first use; the rows capture group or slot indices rather than an instance, so
  // one table serves every ProbeSettings.
  static const SettingTable<P> table([] {
    std::vector<R> rows;
    for (int card = 0; card < 2; ++card) {
      const std::string name = std::string(card == 0 ? "A" : "B") + " Expansion Fitted";
      // Only the text "TRUE" marks a card as fitted; any other value removes it, and the setter
      // always reports success.
      rows.push_back(R{.name = name,
                       .kind = K::Check,
                       .get = [card](const P& p) { return onOffText(p.cardFitted_[card]); },
                       .set = [card](P& p, const std::string& v) { return p.cardFitted_[card] = v == "TRUE", true; }});
    }
    // A group's settings are shown enabled while its input or card is there.
    for (int g = 0; g < kGroups; ++g) {
      const std::string who = kGroupNames[g];
      auto shown = [g](const P& p) { return p.groupShown(static_cast<Group>(g)); };
      rows.push_back(R{.name = who + " Probe",
                       .kind = K::Choice,
                       .choices = kProbeKinds,
                       .get = [g](const P& p) { return kProbeKinds[p.groups_[g].thermocouple ? 1 : 0]; },
                       .set = [g](P& p, const std::string& v) { return p.groups_[g].thermocouple = v == kProbeKinds[1], true; },
                       .label = who + " probe",
                       .enabled = shown});
      struct Field {
        const char* name;
        const char* label;
        // A pointer to member lets one row template read and write each shared InputSettings
        // field.
        std::string InputSettings::*member;
        const std::vector<std::string>& choices;
      };
      const Field fields[] = {
          {"Wires", "wires", &InputSettings::wires, wiresChoices()},
          {"Current", "current", &InputSettings::current, currentChoices()},
          {"Root 2", "root 2", &InputSettings::root2, root2Choices()},
          {"Reference Junction Mode", "reference junction", &InputSettings::rjMode, rjModeChoices()},
          {"Reference Junction Standard", "reference-junction standard", &InputSettings::rjStandard,
           rjStandardChoices()}};
      for (const Field& f : fields) {
        // The member pointer is copied out so the lambdas hold no reference to the loop's Field.
        const auto member = f.member;
        rows.push_back(R{.name = who + " " + f.name,
                         .kind = K::Choice,
                         .choices = f.choices,
                         .get = [g, member](const P& p) { return p.groups_[g].input.*member; },
                         .set = [g, member](P& p, const std::string& v) { return p.groups_[g].input.*member = v, true; },
                         .label = who + " " + f.label,
                         .enabled = shown});
      }
    }
    // Each row's own PRT standard and thermocouple type; the card's rows share the rest.
    for (int slot = 0; slot < kMaxRows; ++slot) {
      const std::string row = kRowNames[slot];
      Group g;
      int unused;
      // Every name in kRowNames is valid, so locate succeeds here and only the group is used.
      locate(row, g, unused);
      // A row's own settings follow its group's visibility: A2's are enabled only while A's card
      // is fitted.
      auto shown = [g](const P& p) { return p.groupShown(g); };
      rows.push_back(R{.name = row + " PRT Standard",
                       .kind = K::Choice,
                       .choices = prtStandards(),
                       .get = [slot](const P& p) { return p.standards_[slot]; },
                       .set = [slot](P& p, const std::string& v) { return p.standards_[slot] = v, true; },
                       .label = row + " PRT standard",
                       .enabled = shown});
      rows.push_back(R{.name = row + " Thermocouple Type",
                       .kind = K::Choice,
                       .choices = thermocoupleTypes(),
                       .get = [slot](const P& p) { return p.types_[slot]; },
                       .set = [slot](P& p, const std::string& v) { return p.types_[slot] = v, true; },
                       .label = row + " thermocouple type",
                       .enabled = shown});
    }
    return rows;
  }());
  return table;
}

// Listing and setting both go through the one shared table, so names agree between them.
std::vector<SettingDescriptor> ProbeSettings::descriptors() const { return table().describe(*this); }

bool ProbeSettings::set(const std::string& name, const std::string& value) { return table().set(*this, name, value); }

}  // namespace vantrel
