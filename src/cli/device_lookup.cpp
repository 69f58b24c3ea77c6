/*
 * Turns a catalogue name into an instrument: every family is put in use first, then the entry's
 * factory builds the protocol object, or error gets a one-line reason.
 */
#include "cli/device_lookup.h"

#include "devices/families/all_instruments.h"
#include "interface/catalogue.h"

namespace vantrel::cli {

void useCatalogue() { useAllInstruments(); }

std::unique_ptr<Instrument> makeInstrumentByName(const std::string& catalogueName, std::string& error) {
  useCatalogue();
  const CatalogueEntry* entry = findCatalogueEntry(catalogueName);
  if (!entry) {
    error = "unknown device \"" + catalogueName + "\" (see vantrel-cli devices)";
    return nullptr;
  }
  // An entry can be in the catalogue with no factory; it is known by name but cannot be built.
  if (!entry->factory) {
    error = "\"" + catalogueName + "\" cannot be read yet (no device window for " + entry->windowClass + ")";
    return nullptr;
  }
  return entry->factory(catalogueName);
}

}  // namespace vantrel::cli
