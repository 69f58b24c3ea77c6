#pragma once
// Which camera the webcam windows use, from the setting file "webcam.txt" of the program folder:
// its first line names a camera by its description, or says "simulated" for the drawn test
// picture (a demonstration without hardware); without the file (or with an empty line) the
// system's first camera is used.
#include <string>

namespace vantrel {

inline constexpr const char* kCameraSettingFile = "webcam.txt";
inline constexpr const char* kSimulatedCamera = "simulated";

struct CameraChoice {
  bool simulated = false;
  std::string name;  // empty: the first camera
};

// "simulated" (any case) or a camera name; surrounding blanks are dropped.
CameraChoice ParseCameraChoice(const std::string& text);
CameraChoice ReadCameraSetting();

}  // namespace vantrel
