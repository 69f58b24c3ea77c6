#pragma once
// What the palette and the connected-devices tree know of an instrument: its kind, where it may be
// dropped, and what the creating code puts into its new window.
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class CatalogueKind { Thermometer, Source, Controller, Switchbox, Video };

// Where an entry may be dropped in the connected-devices tree.
enum class Placement {
  ComPort,      // a serial-port node
  AnyPort,      // any port node the general rules allow
  Ethernet,     // only the "Ethernet" node
  WebcamVideo,  // only the "Webcam Video" node
  F250Channel,  // a free channel node ("A0" / "B0") of an F250
};

// A row name of the channel grid: a property caption when `propertyCaption` >= 0 (so that a
// translation renames it), otherwise the literal text.
struct GridRowName {
  int propertyCaption = -1;
  std::string text;
  std::string resolved() const;
};

// What the creating code puts into a new device window before showing it.
struct WindowSetUp {
  bool header = true;                  // property captions 1-4 head grid columns 1-4
  int gridRows = 0;                    // rows including the header; 0: the window's own design
  std::vector<GridRowName> rowNames;   // names of rows 1.. (may be fewer than the rows)
  std::vector<std::string> selected;   // options selected or ticked, by their caption
  std::vector<std::string> shownControls;  // controls made visible ("probe group", "User Channels")
  std::string modelText;               // the model label of multi-model windows
  bool startAndTest = false;           // shown, then started and its "Test" run (switchboxes)
  bool f250ChannelNodes = false;       // the tree gets the channel nodes "A0" and "B0"
};

// The set-ups most entries use.
namespace set_up {
// Header row only; rows and names come from the window's own design.
WindowSetUp header();
// Set-point providers: "Setpoint" and "Proc Var" rows under the header.
WindowSetUp setpointRows();
// `gridRows` rows including the header, the first ones named literally.
WindowSetUp rows(int gridRows, std::vector<std::string> names = {});
}  // namespace set_up

std::string_view kindName(CatalogueKind kind);        // "thermometer", "source", ...
std::string_view placementName(Placement placement);  // "COM port", "any port", ...

}  // namespace vantrel
