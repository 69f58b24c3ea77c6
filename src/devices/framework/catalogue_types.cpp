/*
 * Resolves grid row names, builds the window set-ups most catalogue entries share, and gives
 * display names for catalogue kinds and placements.
 */
#include "devices/framework/catalogue_types.h"

#include "base/text_tables.h"

namespace vantrel {

std::string GridRowName::resolved() const {
  return propertyCaption >= 0 ? PropertyCaption(propertyCaption) : text;
}

namespace set_up {

WindowSetUp header() { return WindowSetUp{}; }

WindowSetUp setpointRows() {
  WindowSetUp s;
  s.gridRows = 3;
  // These two rows are named by property captions 32 and 31 rather than by text, so they follow
  // the translation.
  s.rowNames = {{32, ""}, {31, ""}};
  return s;
}

WindowSetUp rows(int gridRows, std::vector<std::string> names) {
  WindowSetUp s;
  s.gridRows = gridRows;
  // Literal names get -1, so resolved returns them as written; nothing checks them against
  // gridRows.
  for (auto& n : names) s.rowNames.push_back({-1, std::move(n)});
  return s;
}

}  // namespace set_up

std::string_view kindName(CatalogueKind kind) {
  switch (kind) {
    case CatalogueKind::Thermometer: return "thermometer";
    case CatalogueKind::Source: return "source";
    case CatalogueKind::Controller: return "controller";
    case CatalogueKind::Switchbox: return "switchbox";
    case CatalogueKind::Video: return "video";
  }
  // Reached only by a value outside the enumerators, such as an integer cast to the enum; every
  // enumerator has a case.
  return "";
}

std::string_view placementName(Placement placement) {
  switch (placement) {
    case Placement::ComPort: return "COM port";
    case Placement::AnyPort: return "any port";
    case Placement::Ethernet: return "Ethernet";
    case Placement::WebcamVideo: return "Webcam Video";
    case Placement::F250Channel: return "F250 channel";
  }
  return "";
}

}  // namespace vantrel
