#include "cli/device_lookup.h"

#include "devices/families/every_family.h"
#include "devices/framework/instrument_registry.h"
#include "interface/catalogue.h"
#include "webcam/video_link_entry.h"

namespace vantrel::cli {

void registerCatalogue() {
  static const bool registered = (registerEveryFamily(), registerVideoLinkEntry(), true);
  (void)registered;
}

std::unique_ptr<Instrument> makeInstrumentByName(const std::string& catalogueName, std::string& error) {
  registerCatalogue();
  const CatalogueEntry* entry = findCatalogueEntry(catalogueName);
  if (!entry) {
    error = "unknown device \"" + catalogueName + "\" (see vantrel-cli devices)";
    return nullptr;
  }
  const std::string& windowClass = entry->windowClass;
  const InstrumentFactory* factory = instrumentRegistry().find(windowClass);
  if (!factory) {
    error = "\"" + catalogueName + "\" cannot be read yet (no device window for " + windowClass + ")";
    return nullptr;
  }
  return (*factory)(catalogueName);
}

}  // namespace vantrel::cli
