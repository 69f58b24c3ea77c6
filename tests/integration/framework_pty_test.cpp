// The poll engines over the real serial stack: QSerialPort on a pseudo-terminal served by the
// simulator, with its fault modes.
#include <gtest/gtest.h>

#include <set>

#include "devices/framework/qt/qt_serial_port.h"
#include "integration/serial_engine.h"
#include "support/sim_harness.h"
#include "support/test_instruments.h"

namespace vantrel {
namespace {

using testing::runEngineUntil;
using testing::SimThread;

TEST(FrameworkOverPty, BlockCycleReadsLinesAndRecoversAfterGarbage) {
  SimThread sim;
  const std::string path = sim.add("test-line");
  sim.start();
  testing::SerialEngine serial(std::make_unique<testing::LineTestInstrument>(1500), path);
  DeviceEngine& engine = serial.engine;
  ASSERT_EQ(engine.start(), OpenOk);
  auto& instrument = static_cast<testing::LineTestInstrument&>(engine.instrument());
  ASSERT_TRUE(runEngineUntil(engine, [&] { return instrument.replies.size() >= 3; }, 5000));
  EXPECT_EQ(engine.rows()[0].value, "+25.000");

  // The row shows only what the simulator sent, whatever arrives meanwhile.
  std::set<std::string> shown;
  auto watch = [&] {
    shown.insert(engine.rows()[0].value);
    return false;
  };
  sim.setFault(0, sim::Fault::Garbage);
  // A clean reply already on its way may still land; once the watchdog has had to ask again,
  // only garbage comes. The simulator's seeded garbage holds no line end for many replies: the
  // answer to the watchdog's question never completes.
  ASSERT_TRUE(runEngineUntil(engine, [&] { return watch() || testing::restartLogged(engine); }, 5000));
  const std::size_t before = instrument.replies.size();
  runEngineUntil(engine, watch, 1000);
  EXPECT_EQ(instrument.replies.size(), before);
  EXPECT_EQ(shown, std::set<std::string>{"+25.000"});
  sim.setFault(0, sim::Fault::None);
  // Recovery shows the clean value again, with no remnant of the garbage in front of it.
  ASSERT_TRUE(runEngineUntil(
      engine, [&] { return watch() || (engine.rows()[0].value == "+25.000" && instrument.replies.size() > before + 1); },
      6000));
  EXPECT_EQ(shown, std::set<std::string>{"+25.000"});
  engine.close();
}

TEST(FrameworkOverPty, BinaryRepliesCompleteByCount) {
  SimThread sim;
  const std::string path = sim.add("test-binary");
  sim.start();
  testing::SerialEngine serial(std::make_unique<testing::BinaryTestInstrument>(), path);
  DeviceEngine& engine = serial.engine;
  ASSERT_EQ(engine.start(), OpenOk);
  auto& instrument = static_cast<testing::BinaryTestInstrument&>(engine.instrument());
  ASSERT_TRUE(runEngineUntil(engine, [&] { return instrument.replies.size() >= 3; }, 5000));
  EXPECT_EQ(engine.rows()[0].value, "25.000");
  engine.close();
}

class ScanLine final : public sim::LineProfile {
 public:
  void onCommand(const std::string& command, sim::Output& out) override {
    if (command == "READ?") out.write(sim::fixed(env.reading(), 2) + "\r\n");
  }
};

TEST(FrameworkOverPty, ScanCycleWatchdogRestartsAfterSilence) {
  SimThread sim;
  auto profile = std::make_unique<ScanLine>();
  profile->env.noise = 0;
  const std::string path = sim.add(std::move(profile));
  sim.start();
  testing::SerialEngine serial(std::make_unique<testing::ScanTestInstrument>(800), path);
  DeviceEngine& engine = serial.engine;
  engine.instrument().applySettings();
  ASSERT_EQ(engine.start(), OpenOk);
  ASSERT_TRUE(runEngineUntil(engine, [&] { return engine.rows()[0].value == "25.00"; }, 5000));

  sim.setFault(0, sim::Fault::Silence);
  ASSERT_TRUE(runEngineUntil(engine, [&] { return testing::restartLogged(engine); }, 5000));
  EXPECT_EQ(engine.rows()[0].value, "-1000");
  sim.setFault(0, sim::Fault::None);
  ASSERT_TRUE(runEngineUntil(engine, [&] { return engine.rows()[0].value == "25.00"; }, 5000));
  engine.close();
}

TEST(FrameworkOverPty, MissingPortReportsTheSystemReason) {
  testing::SerialEngine serial(std::make_unique<testing::LineTestInstrument>(), "/tmp/vantrel-no-such-port");
  EXPECT_EQ(serial.engine.start(), OpenInvalidIdentifier);
  EXPECT_FALSE(serial.engine.commsLog().lines().empty());
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(FrameworkOverPty, APortThatVanishesStopsPollingMarksTheRowsAndIsReopened) {
  auto sim = std::make_unique<SimThread>();
  const std::string path = sim->add("test-line");
  sim->start();
  testing::SerialEngine serial(std::make_unique<testing::LineTestInstrument>(), path);
  DeviceEngine& engine = serial.engine;
  ASSERT_EQ(engine.start(), OpenOk);
  ASSERT_TRUE(runEngineUntil(engine, [&] { return engine.rows()[0].value == "+25.000"; }, 5000));
  sim.reset();  // the far end disappears, as an unplugged adapter would
  ASSERT_TRUE(runEngineUntil(engine, [&] { return !engine.portOpen(); }, 5000));
  EXPECT_EQ(engine.rows()[0].value, "-1000");
  EXPECT_FALSE(engine.timerEnabled());
  EXPECT_EQ(engine.commsLog().lines().back().rfind("Port lost: ", 0), 0u);
  EXPECT_TRUE(engine.reopening());  // until it is back or the window closes
  engine.close();
}

}  // namespace
}  // namespace vantrel
