#pragma once
// Choices about what the windows show that outlive the session, kept in "view.txt" (one
// "Name=0/1" line each) with the program's other small files. A missing or unreadable file gives
// the defaults; a line that is not understood is ignored.
#include <string>

namespace vantrel {

inline constexpr const char* kViewSettingsFile = "view.txt";

struct ViewSettings {
  // The palette offers every catalogue entry whose window exists, also those of the makers'
  // tabs the catalogue keeps out of sight.
  bool showEveryInstrument = false;
};

// The settings, read from the file on first use.
const ViewSettings& viewSettings();
// Reads the file again (a test's scratch folder, another copy of the program saved it).
void reloadViewSettings();
// Takes `settings` and saves them; false (reason in `error`) when the file cannot be written:
// the setting still holds for this session.
bool saveViewSettings(const ViewSettings& settings, std::string* error = nullptr);

// The file's text for `settings`, and the settings a text gives.
std::string viewSettingsText(const ViewSettings& settings);
ViewSettings parseViewSettings(const std::string& text);

}  // namespace vantrel
