/*
 * Picks the camera the webcam windows use: ReadCameraSetting reads the setting file from the
 * program folder, and ParseCameraChoice turns its first line into a CameraChoice.
 */
#include "webcam/camera_setting.h"

#include <algorithm>
#include <cctype>

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {

CameraChoice ParseCameraChoice(const std::string& text) {
  // Only the first line counts; with no line break, npos keeps the whole text.
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
  line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
  std::string lower = line;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower == kSimulatedCamera) return CameraChoice{true, {}};
  // The name keeps its own case; only the keyword test ignores case.
  return CameraChoice{false, line};
}

CameraChoice ReadCameraSetting() {
  const auto text = readWholeFile(readPath(kCameraSettingFile), kSettingFileLimit);
  // With no text, the default choice stands: not simulated, and an empty name.
  return text ? ParseCameraChoice(*text) : CameraChoice{};
}

}  // namespace vantrel
