// Every calibrator against its simulated instrument, in-process on a hand-driven clock: a
// set-point of 37.5 sent through the field and "Send" reaches the instrument as its exact bytes,
// the set-point row shows it and the process value follows; silence shows both rows invalid and
// the readings come back when the instrument answers again, after every kind of line fault.
#include <gtest/gtest.h>

#include "devices/calibrators/calibrator_members.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"
#include "devices/sources/source_rig.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::CalibratorMember;
using testing::SeparatorScope;

struct Simulated {
  testing::FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  std::unique_ptr<testing::RecordingProfile> instrument;
  testing::SimBridge bridge;

  explicit Simulated(const CalibratorMember& m, sim::Fault fault = sim::Fault::None)
      : engine(m.make(m.catalogueName), port, clock),
        instrument(testing::recordedInstrument(m.catalogueName, 60)),
        bridge(*instrument, port, clock, fault) {
    engine.setPortName("COM1");
  }
  void run(std::int64_t ms) { bridge.run(engine, ms); }
  bool reads(int row, double expected, double tolerance) const {
    const auto v = parseUserFloat(engine.rows().at(row).value);
    return v && std::abs(*v - expected) <= tolerance;
  }
  bool silent() const {
    for (const ChannelRow& r : engine.rows())
      if (r.value != kInvalidReading) return false;
    return true;
  }
};

class CalibratorAgainstSimulator : public ::testing::TestWithParam<CalibratorMember> {};

TEST_P(CalibratorAgainstSimulator, SetpointReachesTheInstrumentExactlyAndTheProcessValueFollows) {
  SeparatorScope scope(',');  // the user types a comma; the instrument must get a point
  Simulated s(GetParam());
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(15000);
  ASSERT_TRUE(parseUserFloat(s.engine.rows()[kProcessRow].value)) << s.engine.rows()[kProcessRow].value;
  s.engine.setSetpointField("37,5");
  ASSERT_EQ(s.engine.sendSetpoint(), "");
  s.run(10000);  // 10 simulated minutes: about five time constants
  EXPECT_NE(s.instrument->received().find(GetParam().setpointBytes), std::string::npos);
  EXPECT_TRUE(s.reads(kSetpointRow, 37.5, 0.001)) << s.engine.rows()[kSetpointRow].value;
  s.run(20000);
  EXPECT_TRUE(s.reads(kProcessRow, 37.5, 0.05)) << s.engine.rows()[kProcessRow].value;
}

TEST_P(CalibratorAgainstSimulator, SilenceShowsBothRowsInvalidAndReadingsReturn) {
  Simulated s(GetParam());
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(15000);
  ASSERT_TRUE(s.reads(kProcessRow, 25.0, 0.01) || GetParam().make == testing::makeMember<MensorCpc3000>)
      << s.engine.rows()[kProcessRow].value;
  s.bridge.setFault(sim::Fault::Silence);
  s.run(GetParam().replyTimeoutMs + 2500);
  EXPECT_TRUE(s.silent()) << s.engine.rows()[kSetpointRow].value << " / " << s.engine.rows()[kProcessRow].value;
  s.bridge.setFault(sim::Fault::None);
  s.run(GetParam().replyTimeoutMs + 10000);
  EXPECT_TRUE(parseUserFloat(s.engine.rows()[kProcessRow].value) && !s.silent())
      << s.engine.rows()[kProcessRow].value;
}

TEST_P(CalibratorAgainstSimulator, ReadingsReturnAfterEveryKindOfLineFault) {
  for (sim::Fault fault : {sim::Fault::Garbage, sim::Fault::Truncate, sim::Fault::Overlong, sim::Fault::Split}) {
    SCOPED_TRACE(sim::faultName(fault));
    Simulated s(GetParam(), fault);
    ASSERT_EQ(s.engine.pressStart(), OpenOk);
    s.run(20000);
    s.bridge.setFault(sim::Fault::None);
    s.engine.setSetpointField("30");
    ASSERT_EQ(s.engine.sendSetpoint(), "");
    s.run(40000);
    EXPECT_TRUE(s.reads(kProcessRow, 30.0, 0.5)) << s.engine.rows()[kProcessRow].value;
    EXPECT_TRUE(s.reads(kSetpointRow, 30.0, 0.001)) << s.engine.rows()[kSetpointRow].value;
  }
}

INSTANTIATE_TEST_SUITE_P(Members, CalibratorAgainstSimulator, ::testing::ValuesIn(testing::calibratorMembers()),
                         [](const auto& info) { return testing::memberTestName(info.param); });

}  // namespace
}  // namespace vantrel
