#pragma once
// Choice texts of the bridge and F-series settings tables: a choice is kept as its index in the
// list the page offers.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// The index of `value` in `choices`; false (target unchanged) when it is not one of them.
inline bool setChoice(int& target, const std::vector<std::string>& choices, const std::string& value) {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == value) {
      target = static_cast<int>(i);
      return true;
    }
  return false;
}

inline std::string choiceAt(const std::vector<std::string>& choices, int index) {
  return index >= 0 && index < static_cast<int>(choices.size()) ? choices[index] : std::string();
}

// The setter of a choice that an interface file may hold empty ("none"): the empty value is taken
// and keeps the setting as it was, any other value must be one of `choices`. Its row is an open
// choice, so that the empty value reaches this setter.
template <class Owner>
std::function<bool(Owner&, const std::string&)> keepingEmpty(std::vector<std::string> choices,
                                                             std::function<void(Owner&, const std::string&)> take) {
  return [choices = std::move(choices), take = std::move(take)](Owner& owner, const std::string& value) {
    if (value.empty()) return true;
    int index = 0;
    if (!setChoice(index, choices, value)) return false;
    take(owner, value);
    return true;
  };
}

}  // namespace vantrel
