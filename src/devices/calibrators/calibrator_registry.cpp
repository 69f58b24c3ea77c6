#include "devices/calibrators/calibrator_registry.h"

#include "devices/calibrators/asl_block.h"
#include "devices/calibrators/druck_dbc.h"
#include "devices/calibrators/jofra_ctc.h"
#include "devices/calibrators/kestra.h"
#include "devices/calibrators/mensor_cpc3000.h"
#include "devices/calibrators/techne_block.h"
#include "devices/calibrators/tecal_700.h"
#include "devices/framework/instrument_registry.h"

namespace vantrel {

namespace {

template <typename I>
std::unique_ptr<Instrument> make(const std::string&) {
  return std::make_unique<I>();
}

}  // namespace

void registerCalibrators() {
  InstrumentRegistry& r = instrumentRegistry();
  r.add(TechneBlock::kWindowClass, [](const std::string& name) { return std::make_unique<TechneBlock>(name); });
  r.add(Tecal700::kWindowClass, make<Tecal700>);
  r.add(JofraCtc::kWindowClass, make<JofraCtc>);
  r.add(AslBlock::kWindowClass, make<AslBlock>);
  r.add(DruckDbc::kWindowClass, make<DruckDbc>);
  r.add(MensorCpc3000::kWindowClass, make<MensorCpc3000>);
  r.add(Kestra::kWindowClass, make<Kestra>);
}

}  // namespace vantrel
