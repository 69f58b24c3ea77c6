#pragma once
// Where the interface file keeps an instrument's settings: which flag, integer or text of its
// record carries which setting and how the value text maps to the stored number, and the settings
// the record has no slot for, kept in the settings file beside it.
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class FieldEncoding {
  Flag,           // one flag: "TRUE" / "FALSE"
  FlagChoice,     // one flag naming one of two choices: choices[0] when false, choices[1] when true
  FlagGroup,      // one flag per choice (places[i] for choices[i]); the true one is chosen, none: ""
  Text,           // one text
  ListIndex,      // integer: 0-based item of `choices`, -1 for none ("")
  Radio,          // integer: 1-based button of `choices`, 0 for none ("")
  Number,         // integer as decimal text
  NumberOrEmpty,  // integer as decimal text; 0 stands for an empty cell ("")
};

struct FieldSpec {
  std::string setting;  // key in the settings map
  FieldEncoding encoding = FieldEncoding::Flag;
  std::vector<int> places;  // flag, integer or text numbers (a Qt keyword forbids "slots")
  std::vector<std::string> choices;
};

// A setting the window saves that the record has no slot for. It is kept in the settings file
// beside the interface file, so that the record keeps its layout and size.
struct SideSetting {
  std::string setting;               // key in the settings map
  std::vector<std::string> choices;  // the values it may take; empty: any short text
};

// Field builders, so that a layout reads as the record's table.
namespace slot {
using Choices = std::vector<std::string>;
inline FieldSpec flag(std::string name, int slot) { return {std::move(name), FieldEncoding::Flag, {slot}, {}}; }
inline FieldSpec flagChoice(std::string name, int slot, std::string whenFalse, std::string whenTrue) {
  return {std::move(name), FieldEncoding::FlagChoice, {slot}, {std::move(whenFalse), std::move(whenTrue)}};
}
inline FieldSpec flagGroup(std::string name, std::vector<int> places, Choices choices) {
  return {std::move(name), FieldEncoding::FlagGroup, std::move(places), std::move(choices)};
}
inline FieldSpec text(std::string name, int slot) { return {std::move(name), FieldEncoding::Text, {slot}, {}}; }
inline FieldSpec list(std::string name, int slot, Choices choices) {
  return {std::move(name), FieldEncoding::ListIndex, {slot}, std::move(choices)};
}
inline FieldSpec radio(std::string name, int slot, Choices choices) {
  return {std::move(name), FieldEncoding::Radio, {slot}, std::move(choices)};
}
inline FieldSpec number(std::string name, int slot, FieldEncoding encoding = FieldEncoding::Number) {
  return {std::move(name), encoding, {slot}, {}};
}
// Settings the record has no slot for, kept in the settings file beside it. The instrument checks
// their values when they are applied, as it checks a value typed on its page.
inline std::vector<SideSetting> side(std::vector<std::string> names) {
  std::vector<SideSetting> out;
  for (std::string& name : names) out.push_back({std::move(name), {}});
  return out;
}
}  // namespace slot

// Settings names of the F250's slots, which the tree (not the window) supplies: whether a channel
// carries a switchbox, and the box's channel count.
inline constexpr std::string_view kF250SwitchboxA = "Channel A Switchbox";
inline constexpr std::string_view kF250ChannelsA = "Channel A Switchbox Channels";
inline constexpr std::string_view kF250SwitchboxB = "Channel B Switchbox";
inline constexpr std::string_view kF250ChannelsB = "Channel B Switchbox Channels";

}  // namespace vantrel
