#include "devices/bridges/bridge_registry.h"

#include "devices/bridges/dravik.h"
#include "devices/bridges/f150.h"
#include "devices/bridges/f200.h"
#include "devices/bridges/f250.h"
#include "devices/bridges/olvex.h"
#include "devices/bridges/switchbox_bridges.h"
#include "devices/framework/instrument_registry.h"

namespace vantrel {

void registerBridges() {
  InstrumentRegistry& r = instrumentRegistry();
  r.add("TOlvexWindow", [](const std::string&) { return std::make_unique<Olvex>(); });
  r.add("TDravikWindow", [](const std::string&) { return std::make_unique<Dravik>(); });
  r.add("TOlvexSBWindow", [](const std::string&) { return std::make_unique<OlvexSB>(); });
  r.add("TDravikSBWindow", [](const std::string&) { return std::make_unique<DravikSB>(); });
  r.add("TF250Window", [](const std::string&) { return std::make_unique<F250>(); });
  r.add("TF200Window", [](const std::string& name) {
    return std::make_unique<F200>(name.find("8-Chan") != std::string::npos ? 8 : 2);
  });
  r.add("TF150Window", [](const std::string&) { return std::make_unique<PHP601>(f150Model()); });
}

}  // namespace vantrel
