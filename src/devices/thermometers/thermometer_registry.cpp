#include "devices/thermometers/thermometer_registry.h"

#include "devices/framework/instrument_registry.h"
#include "devices/thermometers/dostmann_p600.h"

namespace vantrel {

void registerThermometers() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const P600Model* m : {&p600Model(), &rt40Model()})
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<DostmannP600>(*m); });
}

}  // namespace vantrel
