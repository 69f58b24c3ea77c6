#include "cli/device_lookup.h"

#include "devices/framework/instrument_registry.h"
#include "devices/thermometers/thermometer_registry.h"

namespace vantrel::cli {

namespace {
// Until the catalogue lands: the instruments that exist, by catalogue name.
std::string windowClassOf(const std::string& name) {
  if (name == "Dostmann 600") return "TDostmann600Window";
  if (name == "Brenlow RT-40") return "TRT40Window";
  return {};
}
}  // namespace

std::unique_ptr<Instrument> makeInstrumentByName(const std::string& catalogueName, std::string& error) {
  static const bool registered = [] {
    registerThermometers();
    return true;
  }();
  (void)registered;
  const std::string windowClass = windowClassOf(catalogueName);
  if (windowClass.empty()) {
    error = "unknown device \"" + catalogueName + "\"";
    return nullptr;
  }
  const InstrumentFactory* factory = instrumentRegistry().find(windowClass);
  if (!factory) {
    error = "\"" + catalogueName + "\" cannot be read yet (no device window for " + windowClass + ")";
    return nullptr;
  }
  return (*factory)(catalogueName);
}

}  // namespace vantrel::cli
