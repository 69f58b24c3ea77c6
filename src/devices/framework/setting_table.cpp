#include "devices/framework/setting_table.h"

namespace vantrel {

std::optional<bool> parseOnOff(std::string_view text) {
  if (text == "TRUE" || text == "true" || text == "1") return true;
  if (text == "FALSE" || text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace vantrel
