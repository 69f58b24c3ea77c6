// An instrument that stops answering: the engine counts as silent once its watchdog time passes
// without a good reply, says so to its listener, and polls on by itself when the instrument
// answers again. A port that goes away is opened again until it is back. Driven by the simulator
// in-process on a hand-moved clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/app_state.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/open_failure.h"
#include "devices/framework/running_state.h"
#include "sim/core/sim_profile.h"
#include "support/fake_serial_port.h"
#include "support/sim_bridge.h"
#include "support/test_instruments.h"

namespace vantrel {
namespace {

using testing::FakeSerialPort;
using testing::LineTestInstrument;
using testing::ScanTestInstrument;
using testing::SimBridge;

struct SilenceRecorder : EngineListener {
  std::vector<bool> heard;  // silent() at each silenceChanged()
  const DeviceEngine* engine = nullptr;
  void silenceChanged() override { heard.push_back(engine->silent()); }
};

// An engine over the "test-line" simulator: "READ?" is answered "+25.000".
struct SimRig {
  FakeSerialPort port;
  ManualClock clock;
  std::unique_ptr<sim::Profile> profile = sim::makeProfile("test-line", {});
  DeviceEngine engine;
  SimBridge bridge{*profile, port, clock};
  SilenceRecorder recorder;

  explicit SimRig(int watchdogMs) : engine(std::make_unique<LineTestInstrument>(watchdogMs), port, clock) {
    appState() = AppState{};
    profile->env.noise = 0;
    engine.setPortName("/dev/ttyUSB3");
    recorder.engine = &engine;
    engine.setListener(&recorder);
  }
  ~SimRig() { engine.setListener(nullptr); }
  void run(std::int64_t ms) { bridge.run(engine, ms); }
  int countLog(const std::string& prefix) const {
    const auto& lines = engine.commsLog().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

TEST(Silence, AfterTheWatchdogTimeWithoutAGoodReplyTheEngineIsSilentAndResumesByItself) {
  SimRig rig(2000);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.run(500);
  ASSERT_EQ(rig.engine.rows()[0].value, "+25.000");
  const std::string good = rig.engine.rows()[0].time;
  EXPECT_EQ(rig.engine.pollState(), PollState::Polling);
  EXPECT_EQ(rig.engine.lastGoodReplyTime(), good);

  rig.bridge.setFault(sim::Fault::Silence);
  rig.run(1900);  // not yet the watchdog time since the last good reply
  EXPECT_FALSE(rig.engine.silent());
  rig.run(300);
  EXPECT_TRUE(rig.engine.silent());
  EXPECT_EQ(rig.engine.pollState(), PollState::Silent);
  EXPECT_EQ(runningStateText(rig.engine), "No good reply for 2 s - still asking, last good reply " + good);
  EXPECT_EQ(rig.recorder.heard, std::vector<bool>{true});
  rig.run(5000);  // the watchdog keeps asking; silence is told once
  EXPECT_GE(rig.countLog("Restarted: "), 2);
  EXPECT_EQ(rig.recorder.heard, std::vector<bool>{true});

  rig.bridge.setFault(sim::Fault::None);
  rig.run(2500);  // within one watchdog period the instrument is asked again and answers
  EXPECT_EQ(rig.engine.rows()[0].value, "+25.000");
  EXPECT_FALSE(rig.engine.silent());
  EXPECT_EQ(rig.engine.pollState(), PollState::Polling);
  EXPECT_NE(rig.engine.lastGoodReplyTime(), good);
  EXPECT_EQ(rig.recorder.heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(rig.port.openCount, 1);  // nobody pressed Start
}

// A silent instrument from the first poll: blank rows no longer pass for a working one.
TEST(Silence, AnInstrumentThatNeverAnswersIsSilentAfterItsLimit) {
  const struct {
    int watchdogMs;
    int limitMs;
  } cases[] = {{5000, 5000}, {0, DeviceEngine::kSilenceWithoutWatchdogMs}};
  for (const auto& c : cases) {
    SimRig rig(c.watchdogMs);
    rig.bridge.setFault(sim::Fault::Silence);
    ASSERT_EQ(rig.engine.start(), OpenOk);
    EXPECT_EQ(rig.engine.silenceLimitMs(), c.limitMs);
    rig.run(c.limitMs - 100);
    EXPECT_FALSE(rig.engine.silent()) << c.watchdogMs;
    rig.run(300);
    EXPECT_TRUE(rig.engine.silent()) << c.watchdogMs;
    EXPECT_EQ(runningStateText(rig.engine).rfind("No good reply for ", 0), 0u);
    EXPECT_NE(runningStateText(rig.engine).find("no good reply yet"), std::string::npos);
    rig.engine.close();
    EXPECT_FALSE(rig.engine.silent());
    EXPECT_EQ(rig.engine.pollState(), PollState::Stopped);
  }
}

// Invalid marks are published readings, not answers.
TEST(Silence, InvalidMarksDoNotCountAsAnswers) {
  SimRig rig(2000);
  rig.bridge.setFault(sim::Fault::Silence);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.run(1000);
  rig.engine.publish(0, "-1000", "C");  // what a time-out leaves
  rig.run(1200);
  EXPECT_TRUE(rig.engine.silent());
  rig.engine.publish(0, "24.5", "C");
  EXPECT_FALSE(rig.engine.silent());
}

// A scanning window with every channel switched off asks nothing, so it misses nothing.
TEST(Silence, AScanWithNothingEnabledIsNotSilent) {
  FakeSerialPort port;
  ManualClock clock;
  appState() = AppState{};
  DeviceEngine engine(std::make_unique<ScanTestInstrument>(1000), port, clock);
  engine.instrument().applySettings();
  ASSERT_EQ(engine.start(), OpenOk);
  engine.pressTickColumn(0);  // the only enabled channel goes off
  for (int i = 0; i < 50; ++i) {
    clock.advance(100);
    engine.runDueActions();
    engine.tick();
  }
  EXPECT_FALSE(engine.silent());
  EXPECT_EQ(engine.pollState(), PollState::Polling);
}

TEST(PortLost, ThePortIsOpenedAgainUntilItIsBackAndPollingResumes) {
  SimRig rig(2000);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.run(500);
  ASSERT_EQ(rig.engine.rows()[0].value, "+25.000");

  // The adapter is pulled: the port closes under the poll and cannot be opened for a while.
  rig.port.close();
  rig.port.openResult = OpenInvalidIdentifier;
  rig.port.errorText = "No such file or directory";
  rig.run(100);
  EXPECT_FALSE(rig.engine.portOpen());
  EXPECT_TRUE(rig.engine.reopening());
  EXPECT_TRUE(rig.engine.silent());
  EXPECT_EQ(rig.engine.pollState(), PollState::Reopening);
  EXPECT_EQ(rig.engine.rows()[0].value, "-1000");  // no old value looks current
  EXPECT_EQ(rig.recorder.heard, std::vector<bool>{true});

  const int opensBefore = rig.port.openCount;
  rig.run(3 * DeviceEngine::kReopenEveryMs + 100);
  EXPECT_EQ(rig.port.openCount, opensBefore + 3);
  EXPECT_TRUE(rig.engine.reopening());
  EXPECT_EQ(rig.countLog("Port lost: /dev/ttyUSB3: No such file or directory"), 1);
  EXPECT_EQ(rig.countLog("Cannot open "), 1);  // once per loss, not at every attempt
  EXPECT_EQ(rig.engine.pressStart(), OpenInvalidIdentifier);  // Start meanwhile: the attempts go on
  EXPECT_TRUE(rig.engine.reopening());

  rig.port.openResult = OpenOk;  // plugged in again
  rig.run(DeviceEngine::kReopenEveryMs + 500);
  EXPECT_TRUE(rig.engine.portOpen());
  EXPECT_FALSE(rig.engine.reopening());
  EXPECT_EQ(rig.engine.rows()[0].value, "+25.000");
  EXPECT_FALSE(rig.engine.silent());
  EXPECT_EQ(rig.engine.pollState(), PollState::Polling);
  EXPECT_EQ(rig.countLog("Reopened /dev/ttyUSB3: "), 1);
  EXPECT_EQ(rig.recorder.heard.back(), false);
}

TEST(PortLost, CloseEndsTheAttempts) {
  SimRig rig(2000);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.port.close();
  rig.port.openResult = OpenInvalidIdentifier;
  rig.run(100);
  ASSERT_TRUE(rig.engine.reopening());
  rig.engine.close();
  const int opens = rig.port.openCount;
  rig.run(3 * DeviceEngine::kReopenEveryMs);
  EXPECT_EQ(rig.port.openCount, opens);
  EXPECT_EQ(rig.engine.pollState(), PollState::Stopped);
  EXPECT_FALSE(rig.engine.silent());
}

// A first Start that cannot open the port reports it and does nothing more: nobody has used
// the instrument yet, so there is nothing to go back to.
TEST(PortLost, AFirstStartThatFailsIsNotRetried) {
  SimRig rig(2000);
  rig.port.openResult = OpenAlreadyOpen;
  rig.port.errorText = "Permission denied";
  EXPECT_EQ(rig.engine.start(), OpenAlreadyOpen);
  rig.run(3 * DeviceEngine::kReopenEveryMs);
  EXPECT_EQ(rig.port.openCount, 1);
  EXPECT_FALSE(rig.engine.reopening());
  EXPECT_EQ(rig.engine.openFailurePort(), "/dev/ttyUSB3");
  EXPECT_EQ(rig.engine.openFailureReason(), "Permission denied");
}

// The message of a failed open names the port and the system's reason after the fixed text.
TEST(OpenFailureMessage, NamesThePortAndTheReasonAfterTheFixedText) {
  EXPECT_EQ(openFailureMessage("Serial Port cannot be opened.", "/dev/ttyUSB3", "Permission denied"),
            "Serial Port cannot be opened.\n\nPort: /dev/ttyUSB3\nReason: Permission denied");
  EXPECT_EQ(openFailureMessage("The serial port is already open. ", "COM4", ""),
            "The serial port is already open. \n\nPort: COM4\nReason: the system gave none");
}

}  // namespace
}  // namespace vantrel
