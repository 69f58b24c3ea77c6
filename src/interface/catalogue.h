#pragma once
// The catalogue of instruments the program can drive: the entries in use (every family's), in
// palette order (tab by tab, each icon in its place). The palette, the drop rules, the interface
// file and vantrel-cli all read it.
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

// An entry as its family wrote it.
using CatalogueEntry = InstrumentEntry;

struct PaletteTab {
  std::string caption;  // may be empty (one unnamed tab)
  bool shown = true;
};

// Built again whenever another list of entries was put in use since.
const std::vector<CatalogueEntry>& catalogue();
// Exact, case-sensitive lookup; nullptr for an unknown name.
const CatalogueEntry* findCatalogueEntry(std::string_view name);
// Palette tabs in display order.
const std::vector<PaletteTab>& paletteTabs();
// Entries of one tab, in palette order.
std::vector<const CatalogueEntry*> paletteEntries(std::string_view tab);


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
