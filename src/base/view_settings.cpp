/*
 * Keeps the view settings in a process-wide cache that is filled on demand. The first viewSettings
 * call reads the file, and reloadViewSettings reads it again. saveViewSettings replaces the cache
 * before writing, so a failed write still changes this session.
 */
#include "base/view_settings.h"

#include <sstream>

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {

namespace {

constexpr const char* kShowEveryInstrument = "ShowEveryInstrument";

// read stays false until the file has been consulted, so viewSettings knows it must read the file
// before returning settings.
struct Loaded {
  bool read = false;
  ViewSettings settings;
};

Loaded& loaded() {
  static Loaded state;
  return state;
}

}  // namespace

std::string viewSettingsText(const ViewSettings& settings) {
  return std::string(kShowEveryInstrument) + "=" + (settings.showEveryInstrument ? "1" : "0") + "\r\n";
}

// Only the exact values 0 and 1 are taken, so "ShowEveryInstrument=yes" keeps the default. When
// the name appears more than once, the last valid line wins.
ViewSettings parseViewSettings(const std::string& text) {
  ViewSettings settings;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == kShowEveryInstrument && (value == "0" || value == "1")) settings.showEveryInstrument = value == "1";
  }
  return settings;
}

void reloadViewSettings() {
  Loaded& state = loaded();
  const auto text = readWholeFile(readPath(kViewSettingsFile), kSettingFileLimit);
  state.settings = text ? parseViewSettings(*text) : ViewSettings{};
  state.read = true;
}

const ViewSettings& viewSettings() {
  if (!loaded().read) reloadViewSettings();
  return loaded().settings;
}

bool saveViewSettings(const ViewSettings& settings, std::string* error) {
  loaded().settings = settings;
  loaded().read = true;
  return writeFileAtomically(writePath(kViewSettingsFile), viewSettingsText(settings), error);
}

}  // namespace vantrel
