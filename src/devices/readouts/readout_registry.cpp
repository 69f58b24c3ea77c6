#include "devices/readouts/readout_registry.h"

#include "devices/framework/instrument_registry.h"
#include "devices/readouts/conf_scan_readout.h"
#include "devices/readouts/rt31.h"
#include "devices/readouts/two_input_thermometer.h"

namespace vantrel {

void registerReadouts() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const ConfScanModel* m : confScanModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<ConfScanReadout>(*m); });
  for (const TwoInputModel* m : twoInputModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<TwoInputThermometer>(*m); });
  r.add(RT31::kWindowClass, [](const std::string&) { return std::make_unique<RT31>(); });
}

}  // namespace vantrel
