#pragma once
// An instrument's settings declared once. Each row names a setting, its kind and choices, and how
// it reads and changes the instrument's state; the same rows give the settings page its list and
// "Apply", the interface loader and vantrel-cli --setting their setter. A setting therefore
// cannot be listed without being settable under the same name, nor settable without being listed.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

// On/off as settings carry it. Reads every form stored files and command lines hold today
// ("TRUE", "FALSE", "true", "false", "1", "0"); anything else is no on/off value.
std::optional<bool> parseOnOff(std::string_view text);
// The interface file's form of an on/off value.
inline std::string onOffText(bool on) { return on ? "TRUE" : "FALSE"; }

// Write each row as `SettingRow<Owner>{.name = ...}`: brace lists of bare rows break GCC 12.
template <class Owner>
struct SettingRow {
  using Kind = SettingDescriptor::Kind;
  std::string name;                      // the key: settings page, interface file, --setting
  Kind kind = Kind::Choice;
  std::vector<std::string> choices = std::vector<std::string>();  // Choice rows: the list offered (see choicesOf)
  // The value as shown: a choice's text, onOffText() for a check, or the text.
  std::function<std::string(const Owner&)> get = nullptr;
  // Takes a value the row accepts (a check row gets "TRUE" or "FALSE" whatever form came in);
  // false refuses it and leaves the state as it was. Empty: the row only shows a value derived
  // from others, and is neither settable nor saved.
  std::function<bool(Owner&, const std::string&)> set = nullptr;
  std::string label = "";                 // empty: the name
  std::function<bool(const Owner&)> enabled = nullptr;    // empty: always enabled
  std::function<bool(const Owner&)> listed = nullptr;     // empty: always on the page
  // Choices that depend on the state (a list of ports, a model's inputs); empty: `choices`.
  std::function<std::vector<std::string>(const Owner&)> choicesOf = nullptr;
  // A choice row that also takes a value outside its list (a port saved on another computer).
  bool openChoice = false;
  // A note that spans the page without a caption of its own.
  bool uncaptioned = false;
};

template <class Owner>
class SettingTable {
 public:
  using Row = SettingRow<Owner>;
  explicit SettingTable(std::vector<Row> rows) : rows_(std::move(rows)) {}

  std::vector<SettingDescriptor> describe(const Owner& owner) const {
    std::vector<SettingDescriptor> out;
    for (const Row& r : rows_) {
      if (r.listed && !r.listed(owner)) continue;
      SettingDescriptor d;
      d.name = r.name;
      d.label = r.uncaptioned ? "" : r.label.empty() ? r.name : r.label;
      d.kind = r.kind;
      d.choices = choicesFor(r, owner);
      d.value = r.get ? r.get(owner) : std::string();
      d.settable = static_cast<bool>(r.set);
      d.enabled = d.settable && (!r.enabled || r.enabled(owner));
      out.push_back(std::move(d));
    }
    return out;
  }

  // False when the name is not a listed, settable row or the value is not one it takes.
  bool set(Owner& owner, std::string_view name, const std::string& value) const {
    for (const Row& r : rows_) {
      if (r.name != name) continue;
      if (!r.set || (r.listed && !r.listed(owner))) return false;
      if (r.kind == SettingDescriptor::Kind::Check) {
        const std::optional<bool> on = parseOnOff(value);
        return on && r.set(owner, onOffText(*on));
      }
      if (r.kind == SettingDescriptor::Kind::Choice && !r.openChoice) {
        const std::vector<std::string> choices = choicesFor(r, owner);
        if (std::find(choices.begin(), choices.end(), value) == choices.end()) return false;
      }
      return r.set(owner, value);
    }
    return false;
  }

  const std::vector<Row>& rows() const { return rows_; }

 private:
  static std::vector<std::string> choicesFor(const Row& r, const Owner& owner) {
    return r.choicesOf ? r.choicesOf(owner) : r.choices;
  }
  std::vector<Row> rows_;
};

}  // namespace vantrel

namespace vantrel {

// Applies stored settings the way the settings page would: in the order the instrument lists
// them, once more for those it took only after others were set (an address shown only once the
// highest address is chosen), then "Apply". Names it never lists are tried as they come.
void applyStoredSettings(Instrument& instrument, const std::map<std::string, std::string>& settings);

}  // namespace vantrel
