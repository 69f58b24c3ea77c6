#include "cli/device_lookup.h"

#include "devices/calibrators/calibrator_registry.h"
#include "devices/bridges/bridge_registry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/readouts/readout_registry.h"
#include "devices/sources/source_registry.h"
#include "devices/modbus/modbus_registry.h"
#include "devices/precision/precision_registry.h"
#include "devices/thermometers/thermometer_registry.h"
#include "interface/catalogue.h"

namespace vantrel::cli {

std::unique_ptr<Instrument> makeInstrumentByName(const std::string& catalogueName, std::string& error) {
  static const bool registered = [] {
    registerThermometers();
    registerSources();
    registerCalibrators();
    registerModbus();
    registerBridges();
    registerPrecision();
    registerReadouts();
    return true;
  }();
  (void)registered;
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
