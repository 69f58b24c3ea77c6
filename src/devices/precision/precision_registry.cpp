#include "devices/precision/precision_registry.h"

#include "devices/framework/instrument_registry.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/precision/switchbox.h"

namespace vantrel {

void registerPrecision() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const PrecisionModel* m : precisionModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<PrecisionThermometer>(*m); });
  r.add(Switchbox::kPrtWindowClass, [](const std::string&) { return std::make_unique<Switchbox>(BoxKind::PRT); });
  r.add(Switchbox::kTcWindowClass, [](const std::string&) { return std::make_unique<Switchbox>(BoxKind::TC); });
}

}  // namespace vantrel
