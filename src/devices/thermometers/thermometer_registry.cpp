#include "devices/thermometers/thermometer_registry.h"

#include "devices/framework/instrument_registry.h"
#include "devices/thermometers/anville.h"
#include "devices/thermometers/dostmann_atp4200.h"
#include "devices/thermometers/dostmann_p600.h"
#include "devices/thermometers/hart_readout.h"
#include "devices/thermometers/jofra_dti.h"
#include "devices/thermometers/php_601.h"
#include "devices/thermometers/prema_3040.h"
#include "devices/thermometers/scpi_readouts.h"

namespace vantrel {

void registerThermometers() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const P600Model* m : {&p600Model(), &rt40Model()})
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<DostmannP600>(*m); });
  for (const Atp4200Model* m : {&atp4200Model(), &ddm1000Model()})
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<DostmannAtp4200>(*m); });
  r.add("TAnville415Window", [](const std::string& name) { return std::make_unique<Anville>(anvilleModel(name)); });
  r.add(JofraDti::kWindowClass, [](const std::string&) { return std::make_unique<JofraDti>(); });
  r.add(Hart1502::kWindowClass, [](const std::string&) { return std::make_unique<Hart1502>(); });
  r.add(Hart1529::kWindowClass, [](const std::string&) { return std::make_unique<Hart1529>(); });
  r.add("TPrema3040Window", [](const std::string&) { return std::make_unique<Prema3040>(); });
  r.add("TPHP601Window", [](const std::string&) { return std::make_unique<PHP601>(); });
  for (const ScpiReadoutModel* m : scpiReadoutModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<ScpiReadout>(*m); });
}

}  // namespace vantrel
