#include "devices/thermometers/thermometer_registry.h"

#include "devices/framework/instrument_registry.h"
#include "devices/thermometers/dostmann_p600.h"
#include "devices/thermometers/php_601.h"
#include "devices/thermometers/prema_3040.h"
#include "devices/thermometers/scpi_readouts.h"

namespace vantrel {

void registerThermometers() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const P600Model* m : {&p600Model(), &rt40Model()})
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<DostmannP600>(*m); });
  r.add("TPrema3040Window", [](const std::string&) { return std::make_unique<Prema3040>(); });
  r.add("TPHP601Window", [](const std::string&) { return std::make_unique<PHP601>(); });
  for (const ScpiReadoutModel* m : scpiReadoutModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<ScpiReadout>(*m); });
}

}  // namespace vantrel
