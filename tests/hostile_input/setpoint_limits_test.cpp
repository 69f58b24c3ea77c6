// Every source in the catalogue refuses, before anything is sent, a set-point no source of its kind
// reaches (a slip of several digits) and one wider than its field, with a message naming the value;
// an ordinary one goes through.
#include <gtest/gtest.h>

#include "devices/families/all_instruments.h"
#include "interface/catalogue.h"
#include "support/instantiated_cases.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

bool takesSetpoints(const InstrumentEntry& entry) {
  return entry.factory && entry.factory(entry.name)->info().setpointProvider;
}

// Read while the tests are listed, from the one list of every instrument.
std::vector<std::string> sources() {
  std::vector<std::string> found;
  for (const InstrumentEntry& entry : allInstruments())
    if (takesSetpoints(entry)) found.push_back(entry.name);
  return found;
}

class SourceLimits : public ::testing::TestWithParam<std::string> {};

TEST_P(SourceLimits, OutOfRangeAndTooWideAreRefusedBeforeSending) {
  ASSERT_NE(findCatalogueEntry(GetParam()), nullptr);
  const CatalogueEntry& entry = *findCatalogueEntry(GetParam());
  testing::ProtocolRig rig(entry.factory(entry.name));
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

// Every instrument in use that takes set-points is in the sweep, however many families add them.
TEST(SourceLimitsSweep, CoversEverySourceInUse) {
  std::size_t expected = 0;
  for (const InstrumentEntry* entry : registeredInstruments()) expected += takesSetpoints(*entry) ? 1 : 0;
  EXPECT_GT(expected, 0u);
  EXPECT_EQ(testing_support::instantiatedCases("Catalogue/SourceLimits", "OutOfRangeAndTooWideAreRefusedBeforeSending"),
            expected);
}

}  // namespace
}  // namespace vantrel
