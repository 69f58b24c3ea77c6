#pragma once
// Application-wide state shared by every window. Kept in plain C++ so that the poll engines,
// which consult the closing flag, need no toolkit.
#include <string>

namespace vantrel {

struct Rgb {
  int r, g, b;
};

inline constexpr Rgb WindowColour{254, 255, 249};
inline constexpr Rgb PanelColour{128, 176, 236};

struct AppState {
  bool ClosingFlag = false;                  // set once the user has confirmed exit
  std::string MainTitle = "Brenlow Vantrel"; // main window caption, kept at start-up
  std::string BuilderName = "Vantrel Builder";
  bool ViewerOpened = false;
  bool TipsOn = false;                       // the "Show Tips" button reads "Hide Tips"
  bool CalibrationServiceMode = false;       // nothing switches it on
};

// The one application state. Tests may reset it with `appState() = AppState{}`.
AppState& appState();

}  // namespace vantrel
