/*
 * Runs each family's registration function once, in the order thermometers, sources, precision,
 * calibrators, Modbus, readouts, bridges. A function-local static guards the calls, so repeated
 * calls do nothing. No webcam registration is called here, although allInstruments includes webcam
 * entries.
 */
#include "devices/families/every_family.h"

#include "devices/bridges/bridge_registry.h"
#include "devices/calibrators/calibrator_registry.h"
#include "devices/modbus/modbus_registry.h"
#include "devices/precision/precision_registry.h"
#include "devices/readouts/readout_registry.h"
#include "devices/sources/source_registry.h"
#include "devices/thermometers/thermometer_registry.h"

namespace vantrel {

void registerEveryFamily() {
  static const bool registered = [] {
    registerThermometers();
    registerSources();
    registerPrecision();
    registerCalibrators();
    registerModbus();
    registerReadouts();
    registerBridges();
    return true;
  }();
  (void)registered;
}

}  // namespace vantrel
