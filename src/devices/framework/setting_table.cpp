/*
 * Reads on/off setting values and applies stored settings in the order the instrument lists them.
 */
#include "devices/framework/setting_table.h"

namespace vantrel {

std::optional<bool> parseOnOff(std::string_view text) {
  if (text == "TRUE" || text == "true" || text == "1") return true;
  if (text == "FALSE" || text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace vantrel

namespace vantrel {

void applyStoredSettings(Instrument& instrument, const std::map<std::string, std::string>& settings) {
  std::map<std::string, std::string> waiting = settings;
  // Two passes let a setting refused at first succeed once another has been set. Names still
  // waiting are then tried once more with their result ignored, and applySettings runs even if
  // some were refused.
  for (int pass = 0; pass < 2 && !waiting.empty(); ++pass) {
    for (const SettingDescriptor& d : instrument.settings()) {
      const auto it = waiting.find(d.name);
      if (it != waiting.end() && instrument.setSetting(it->first, it->second)) waiting.erase(it);
    }
  }
  for (const auto& [name, value] : waiting) instrument.setSetting(name, value);
  instrument.applySettings();
}

}  // namespace vantrel
