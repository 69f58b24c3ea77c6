#pragma once
// The catalogue of instruments the program can drive: one row per instrument type. The palette,
// the drop rules, the interface file, vantrel-cli and the simulator all read this one table.
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class DeviceKind { Thermometer, Source, Controller, Switchbox, Video };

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

struct CatalogueEntry {
  std::string name;         // catalogue name: exact, case-sensitive, unique
  std::string tab;          // palette tab caption
  std::string label;        // caption under the icon
  std::string hint;         // status-panel text while the mouse is over the icon
  bool shown = true;        // icon visible (and draggable) in the palette
  std::string windowClass;  // device window class; empty when the entry creates no window
  DeviceKind kind = DeviceKind::Thermometer;
  Placement placement = Placement::ComPort;
  WindowSetUp setUp;
};

struct PaletteTab {
  std::string caption;  // may be empty (one unnamed tab)
  bool shown = true;
};

const std::vector<CatalogueEntry>& catalogue();
// Exact, case-sensitive lookup; nullptr for an unknown name.
const CatalogueEntry* findCatalogueEntry(std::string_view name);
// Palette tabs in display order.
const std::vector<PaletteTab>& paletteTabs();
// Entries of one tab, in palette order.
std::vector<const CatalogueEntry*> paletteEntries(std::string_view tab);

std::string_view kindName(DeviceKind kind);          // "thermometer", "source", ...
std::string_view placementName(Placement placement); // "COM port", "any port", ...

// Fixed names of the interface vocabulary.
inline constexpr std::string_view kRootName = "My Computer";
inline constexpr std::string_view kWebcamPort = "Webcam Video";
inline constexpr std::string_view kEthernetPort = "Ethernet";
inline constexpr std::string_view kVideoLink = "Tevra Video Link";
inline constexpr std::string_view kAdvancedBlock = "Brenlow Advanced";
inline constexpr std::string_view kF250 = "ASL F250 Precision Thermometer";
inline constexpr std::string_view kSB250_8 = "ASL SB250 8 Chan Switchbox";
inline constexpr std::string_view kSB250_16 = "ASL SB250 16 Chan Switchbox";
inline constexpr std::string_view kPrtSwitch = "Brenlow PRT Switch";
inline constexpr std::string_view kTcSwitch = "Brenlow TC Switch";

}  // namespace vantrel
