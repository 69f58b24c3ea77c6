#include "devices/sources/source_registry.h"

#include "devices/framework/instrument_registry.h"
#include "devices/sources/hart_sources.h"
#include "devices/sources/julabo_bath.h"
#include "devices/sources/two_step_baths.h"

namespace vantrel {

void registerSources() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const HartSourceModel* m : hartSourceModels())
    r.add(m->windowClass, [m](const std::string& name) { return std::make_unique<HartSource>(*m, name); });
  r.add(JulaboBath::kWindowClass, [](const std::string&) { return std::make_unique<JulaboBath>(); });
  r.add(laudaModel().windowClass, [](const std::string&) { return std::make_unique<LaudaBath>(); });
  r.add(haakeModel().windowClass, [](const std::string&) { return std::make_unique<HaakeBath>(); });
}

}  // namespace vantrel
