#pragma once
// Setting texts of the bridge and F-series pages: check boxes and choice lists.
#include <string>
#include <vector>

namespace vantrel {

inline std::string boolText(bool on) { return on ? "TRUE" : "FALSE"; }

// Accepts "TRUE"/"FALSE" (and "true"/"1", "false"/"0"); false leaves `target` as it was.
inline bool setBool(bool& target, const std::string& value) {
  if (value == "TRUE" || value == "true" || value == "1") target = true;
  else if (value == "FALSE" || value == "false" || value == "0") target = false;
  else return false;
  return true;
}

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

}  // namespace vantrel
