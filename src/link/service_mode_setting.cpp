#include "link/service_mode_setting.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {

namespace {

// Only the first line counts, and "TRUE" and its line end are all it needs.
constexpr std::size_t kServiceModeReadLimit = 256;

}  // namespace

bool CalibrationServiceModeSetting(std::string* error) {
  const std::string path = readPath(kServiceModeFile);
  // No file is the usual case: the mode is off and there is nothing to say.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return false;
  // Read like every other settings file: a pipe or a device is refused without waiting on it.
  const auto bytes = ReadFileStart(path, kServiceModeReadLimit, nullptr, error);
  if (!bytes) return false;
  std::string line = bytes->substr(0, bytes->find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line == "TRUE";
}

}  // namespace vantrel
