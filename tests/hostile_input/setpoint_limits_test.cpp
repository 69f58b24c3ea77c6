// Every source in the catalogue refuses, before anything is sent, a set-point no source of its kind
// reaches (a slip of several digits) and one wider than its field, with a message naming the value;
// an ordinary one goes through.
#include <gtest/gtest.h>

#include "devices/bridges/bridge_registry.h"
#include "devices/calibrators/calibrator_registry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/modbus/modbus_registry.h"
#include "devices/sources/source_registry.h"
#include "devices/thermometers/protocol_rig.h"
#include "interface/catalogue.h"

namespace vantrel {
namespace {

// By name: the catalogue is built again as more families register.
std::vector<std::string> sources() {
  static const bool registered = (registerSources(), registerCalibrators(), registerModbus(), true);
  (void)registered;
  std::vector<std::string> found;
  for (const CatalogueEntry& entry : catalogue()) {
    const InstrumentFactory* factory = instrumentRegistry().find(entry.windowClass);
    if (factory && (*factory)(entry.name)->info().setpointProvider) found.push_back(entry.name);
  }
  return found;
}

class SourceLimits : public ::testing::TestWithParam<std::string> {};

TEST_P(SourceLimits, OutOfRangeAndTooWideAreRefusedBeforeSending) {
  ASSERT_NE(findCatalogueEntry(GetParam()), nullptr);
  const CatalogueEntry& entry = *findCatalogueEntry(GetParam());
  testing::ProtocolRig rig((*instrumentRegistry().find(entry.windowClass))(entry.name));
  rig.start();
  rig.run(200);
  // 99999999 took a bath there; 123456.78 came back from a nine-character field as "+123456.7".
  for (const char* slip : {"99999999", "123456.78", "-99999", "1e300"}) {
    rig.engine.setSetpointField(slip);
    const std::size_t before = rig.port.written.size();
    const std::string refusal = rig.engine.sendSetpoint();
    EXPECT_FALSE(refusal.empty()) << slip;
    rig.run(3000);
    EXPECT_EQ(rig.port.written.find(std::string(slip).substr(0, 5), before), std::string::npos) << slip;
  }
  // Something every source of the catalogue holds, in its own units: 25 degrees, 25 bar.
  rig.engine.setSetpointField("25");
  EXPECT_EQ(rig.engine.sendSetpoint(), "");
  rig.engine.close();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SourceLimits, ::testing::ValuesIn(sources()), [](const auto& info) {
  std::string s;
  for (char c : info.param) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s;
});

}  // namespace
}  // namespace vantrel
