// Every source against its simulated instrument, in-process on a hand-driven clock: a set-point
// sent through the field and "Send" reaches the simulated bath, the set-point row shows it and
// the process value follows; without a set-point the process value stays put; a line that
// garbles, truncates, pads or falls silent never stops the cycle for good.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "devices/framework/value_text.h"
#include "devices/sources/hart_sources.h"
#include "devices/sources/julabo_bath.h"
#include "devices/sources/source_common.h"
#include "devices/sources/source_rig.h"
#include "devices/sources/two_step_baths.h"
#include "sim/core/sim_profile.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::SeparatorScope;

struct Member {
  const char* catalogueName;
  std::function<std::unique_ptr<Instrument>()> make;

  friend std::ostream& operator<<(std::ostream& os, const Member& m) { return os << m.catalogueName; }
};

std::vector<Member> members() {
  std::vector<Member> list;
  for (const HartSourceModel* m : hartSourceModels())
    for (const char* name : m->catalogueNames)
      list.push_back({name, [m, name] { return std::make_unique<HartSource>(*m, name); }});
  list.push_back({JulaboBath::kCatalogueName, [] { return std::make_unique<JulaboBath>(); }});
  list.push_back({laudaModel().catalogueName, [] { return std::make_unique<LaudaBath>(); }});
  list.push_back({haakeModel().catalogueName, [] { return std::make_unique<HaakeBath>(); }});
  return list;
}

// A source, its simulated bath (time constant 120 s, run 60 times faster) and the bridge.
struct SimulatedSource {
  testing::FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  std::unique_ptr<sim::Profile> bath;
  testing::SimBridge bridge;

  explicit SimulatedSource(const Member& m, sim::Fault fault = sim::Fault::None)
      : engine(m.make(), port, clock), bath(makeBath(m.catalogueName)), bridge(*bath, port, clock, fault) {
    engine.setPortName("COM1");
  }
  static std::unique_ptr<sim::Profile> makeBath(const std::string& name) {
    auto p = sim::makeProfile(name, {{"tau", "120"}});
    p->env.temperature = 25.0;
    p->env.noise = 0;
    p->env.timeScale = 60;
    return p;
  }
  void run(std::int64_t ms) { bridge.run(engine, ms); }
  std::optional<double> row(int r) const { return parseUserFloat(engine.rows().at(r).value); }
  bool reads(int r, double expected, double tolerance) const {
    const auto v = row(r);
    return v && std::abs(*v - expected) <= tolerance;
  }
};

class SourceAgainstSimulator : public ::testing::TestWithParam<Member> {};

TEST_P(SourceAgainstSimulator, SetpointReachesTheBathAndTheProcessValueFollows) {
  SeparatorScope scope(',');  // the user types a comma; the instrument must get a point
  SimulatedSource s(GetParam());
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(30000);
  ASSERT_TRUE(s.reads(kProcessRow, 25.0, 0.01)) << s.engine.rows()[kProcessRow].value;
  EXPECT_TRUE(s.reads(kSetpointRow, 25.0, 0.01)) << s.engine.rows()[kSetpointRow].value;

  s.engine.setSetpointField("40,5");
  ASSERT_EQ(s.engine.sendSetpoint(), "");
  s.run(10000);  // 10 simulated minutes: about five time constants
  EXPECT_TRUE(s.reads(kSetpointRow, 40.5, 0.001)) << s.engine.rows()[kSetpointRow].value;
  const auto halfway = s.row(kProcessRow);
  ASSERT_TRUE(halfway);
  EXPECT_GT(*halfway, 30.0);
  s.run(20000);
  EXPECT_TRUE(s.reads(kProcessRow, 40.5, 0.05)) << s.engine.rows()[kProcessRow].value;
}

TEST_P(SourceAgainstSimulator, WithoutASetpointTheProcessValueStaysPut) {
  SimulatedSource s(GetParam());
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(60000);
  EXPECT_TRUE(s.reads(kProcessRow, 25.0, 0.001)) << s.engine.rows()[kProcessRow].value;
}

TEST_P(SourceAgainstSimulator, ReadingsReturnAfterEveryKindOfLineFault) {
  for (sim::Fault fault : {sim::Fault::Garbage, sim::Fault::Truncate, sim::Fault::Overlong, sim::Fault::Silence,
                           sim::Fault::Split}) {
    SCOPED_TRACE(sim::faultName(fault));
    SimulatedSource s(GetParam(), fault);
    ASSERT_EQ(s.engine.pressStart(), OpenOk);
    s.engine.setSetpointField("30");
    s.engine.sendSetpoint();
    s.run(40000);
    s.bridge.setFault(sim::Fault::None);
    s.run(40000);
    EXPECT_TRUE(s.reads(kProcessRow, 30.0, 0.5)) << s.engine.rows()[kProcessRow].value;
    EXPECT_TRUE(s.reads(kSetpointRow, 30.0, 0.001)) << s.engine.rows()[kSetpointRow].value;
  }
}

INSTANTIATE_TEST_SUITE_P(Members, SourceAgainstSimulator, ::testing::ValuesIn(members()),
                         [](const auto& info) {
                           std::string n;
                           for (char c : std::string(info.param.catalogueName))
                             if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                           return n;
                         });

// Any bytes at all, in any chunks, with set-points sent in between: nothing crashes, every row
// keeps a text of bounded length, and the cycle keeps writing.
TEST(SourceHostileInput, RandomBytesNeverStopTheCycle) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255), chunk(1, 40), coin(0, 9);
  const char* setpoints[] = {"25", "-10,5", "1e3", "", "123456789012345678", "999.99", "abc"};
  for (const Member& m : members()) {
    SCOPED_TRACE(m.catalogueName);
    testing::SourceRig rig(m.make());
    rig.start();
    for (int round = 0; round < 300; ++round) {
      std::string bytes;
      const int n = chunk(rng);
      for (int i = 0; i < n; ++i) {
        const int b = byte(rng);
        // Terminators often enough that lines complete.
        bytes += static_cast<char>(coin(rng) == 0 ? (coin(rng) < 5 ? '\n' : '\r') : b);
      }
      rig.answer(bytes);
      if (coin(rng) == 0) rig.send(setpoints[round % std::size(setpoints)]);
      rig.run(150);
      for (const ChannelRow& r : rig.engine.rows()) EXPECT_LE(r.value.size(), 200u);
    }
    rig.written();
    rig.run(25000);  // with no replies, every member asks again
    EXPECT_FALSE(rig.written().empty());
  }
}

}  // namespace
}  // namespace vantrel
