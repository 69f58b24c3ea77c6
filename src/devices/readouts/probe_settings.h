#pragma once
// The "Expansions" and "Channel Setting Data" pages of the two-input precision thermometers with
// optional four-channel expansion cards: which cards are fitted, the probe kind of each input and
// card, their PRT and thermocouple settings, and the configuration string each row is sent.
#include <array>
#include <string>
#include <vector>

#include "devices/framework/instrument.h"
#include "devices/precision/precision_rows.h"

namespace vantrel {

template <class Owner>
class SettingTable;

// Which rows' thermocouple strings carry "0" as reference-junction standard unless the mode is
// external.
enum class JunctionRule { AllRows, AExpansionOnly };

class ProbeSettings {
 public:
  static constexpr int kRowsPerCard = 4;
  static constexpr int kMaxRows = 10;

  // "A0", "A1".."A4" (A card), "B0", "B1".."B4" (B card): 2, 6 or 10 rows.
  std::vector<std::string> rowNames() const;
  // False for unknown row names.
  bool isThermocouple(const std::string& row) const;
  // The row's configuration string; empty for an unknown row.
  std::string configString(const std::string& row, JunctionRule rule) const;

  std::vector<SettingDescriptor> descriptors() const;
  bool set(const std::string& name, const std::string& value);

  bool aCardFitted() const { return cardFitted_[0]; }
  bool bCardFitted() const { return cardFitted_[1]; }

 private:
  // Setting groups: the A input, the B input, the A card, the B card.
  enum Group { kA0, kB0, kACard, kBCard, kGroups };
  struct GroupSettings {
    bool thermocouple = false;
    InputSettings input;  // the standard and thermocouple type are per row
  };
  // Every setting of the two pages, one row each.
  static const SettingTable<ProbeSettings>& table();
  // Group and type slot of a row name; false when the name is not a row of this page.
  static bool locate(const std::string& row, Group& group, int& slot);
  bool groupShown(Group g) const;

  std::array<bool, 2> cardFitted_{false, false};
  std::array<GroupSettings, kGroups> groups_{};
  std::array<std::string, kMaxRows> standards_ = filled("IEC751");
  std::array<std::string, kMaxRows> types_ = filled("J");

  static std::array<std::string, kMaxRows> filled(const char* text) {
    std::array<std::string, kMaxRows> a;
    a.fill(text);
    return a;
  }
};

}  // namespace vantrel
