#include "link/service_mode_setting.h"

#include <fstream>
#include <string>

#include "base/program_folder.h"

namespace vantrel {

bool CalibrationServiceModeSetting() {
  std::ifstream in(readPath(kServiceModeFile), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line == "TRUE";
}

}  // namespace vantrel
