// The calibrators over the real serial stack: QSerialPort on a pseudo-terminal served by the
// simulator, its process 600 times faster than real time. Readings are published, a set-point of
// 37.5 sent through the field and "Send" reaches the instrument as its exact bytes and the process
// value follows; the members that re-open their port after 5 s of silence show both rows invalid
// and read again. (Silence for every member, on its own time-out, is covered on a simulated clock.)
#include <gtest/gtest.h>

#include "devices/calibrators/calibrator_members.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"
#include "integration/serial_engine.h"
#include "support/sim_harness.h"

namespace vantrel {
namespace {

using testing::CalibratorMember;
using testing::runEngineUntil;
using testing::SimThread;

bool rowIsNumber(const DeviceEngine& engine, int row) { return parseUserFloat(engine.rows()[row].value).has_value(); }

bool bothInvalid(const DeviceEngine& engine) {
  return engine.rows()[kSetpointRow].value == kInvalidReading && engine.rows()[kProcessRow].value == kInvalidReading;
}

class CalibratorOverPty : public ::testing::TestWithParam<CalibratorMember> {};

TEST_P(CalibratorOverPty, PublishesTakesTheSetpointAndFollowsIt) {
  const CalibratorMember& m = GetParam();
  SimThread sim;
  auto instrument = testing::recordedInstrument(m.catalogueName, 600, "60");  // a time constant of 0.1 s
  ASSERT_NE(instrument, nullptr);
  testing::RecordingProfile* recorded = instrument.get();
  const std::string path = sim.add(std::move(instrument));
  sim.start();
  testing::SerialEngine serial(m.make(m.catalogueName), path);
  DeviceEngine& engine = serial.engine;
  ASSERT_EQ(engine.pressStart(), OpenOk);
  ASSERT_TRUE(runEngineUntil(engine, [&] { return rowIsNumber(engine, kProcessRow); }, 15000))
      << engine.rows()[kProcessRow].value;

  engine.setSetpointField("37.5");
  ASSERT_EQ(engine.sendSetpoint(), "");
  EXPECT_TRUE(runEngineUntil(engine, [&] { return testing::readsNear(engine, kSetpointRow, 37.5, 0.001); }, 15000))
      << engine.rows()[kSetpointRow].value;
  EXPECT_NE(recorded->received().find(m.setpointBytes), std::string::npos);
  EXPECT_TRUE(runEngineUntil(engine, [&] { return testing::readsNear(engine, kProcessRow, 37.5, 0.05); }, 15000))
      << engine.rows()[kProcessRow].value;

  if (m.replyTimeoutMs <= 5000) {
    sim.setFault(0, sim::Fault::Silence);
    EXPECT_TRUE(runEngineUntil(engine, [&] { return bothInvalid(engine); }, m.replyTimeoutMs + 3000));
    sim.setFault(0, sim::Fault::None);
    EXPECT_TRUE(runEngineUntil(engine, [&] { return testing::readsNear(engine, kProcessRow, 37.5, 0.05); },
                               2 * m.replyTimeoutMs + 3000))
        << engine.rows()[kProcessRow].value;
  }
  engine.close();
}

// One Techne entry per set-point letter: the four entries differ in nothing else.
std::vector<CalibratorMember> ptyMembers() {
  std::vector<CalibratorMember> list;
  for (const CalibratorMember& m : testing::calibratorMembers())
    if (std::string(m.catalogueName) != "Techne Tecal-F" && std::string(m.catalogueName) != "Techne Block")
      list.push_back(m);
  return list;
}

INSTANTIATE_TEST_SUITE_P(Members, CalibratorOverPty, ::testing::ValuesIn(ptyMembers()),
                         [](const auto& info) { return testing::memberTestName(info.param); });

}  // namespace
}  // namespace vantrel
