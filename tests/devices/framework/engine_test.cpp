// The two poll engines driven by a fake port and a hand-moved clock.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "devices/framework/device_engine.h"
#include "support/fake_serial_port.h"
#include "support/test_instruments.h"

namespace vantrel {
namespace {

using testing::BinaryTestInstrument;
using testing::FakeSerialPort;
using testing::LineTestInstrument;
using testing::ScanTestInstrument;

// Counts listener callbacks, so tests can check whether a reply led to a published reading.
struct Recorder : EngineListener {
  int published = 0;
  int shifted = 0;
  void readingPublished(int) override { ++published; }
  void historyShifted() override { ++shifted; }
};

template <typename I>
struct Rig {
  FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  Recorder recorder;
  template <typename... A>
  explicit Rig(A... args) : engine(std::make_unique<I>(args...), port, clock) {
    engine.setPortName("COM1");
    engine.setListener(&recorder);
    appState() = AppState{};
  }
  I& instrument() { return static_cast<I&>(engine.instrument()); }
  // Each step moves the clock first, then runs the actions now due, then ticks, so timed commands
  // fire in the same step that makes them due.
  void step(int ms = 50) {
    clock.advance(ms);
    engine.runDueActions();
    engine.tick();
  }
};

TEST(BlockCycle, StartAppliesSettingsAndSendsTheNextCommandOnlyAfterAReply) {
  Rig<LineTestInstrument> rig;
  ASSERT_EQ(rig.engine.start(), OpenOk);
  EXPECT_TRUE(rig.port.settingsApplied);
  EXPECT_TRUE(rig.port.rts);
  // Start writes the first query at once, before any clock step.
  EXPECT_EQ(rig.port.takeWritten(), "READ?\r\n");
  rig.step();
  EXPECT_EQ(rig.port.takeWritten(), "");  // the instrument's reply paces the cycle
  rig.port.receive("+25.5");
  rig.step();
  // Half a reply with no line end publishes nothing.
  EXPECT_EQ(rig.recorder.published, 0);
  rig.port.receive("00\r\n");
  rig.step();
  EXPECT_EQ(rig.engine.rows()[0].value, "+25.500");
  EXPECT_EQ(rig.engine.rows()[0].units, "C");
  EXPECT_FALSE(rig.engine.rows()[0].time.empty());
  EXPECT_EQ(rig.engine.history().series(0)[99], 25.5);
  EXPECT_EQ(rig.port.takeWritten(), "READ?\r\n");
  ASSERT_EQ(rig.engine.commsLog().lines().size(), 1u);
  // The log line starts with the value padded to 19 characters: "+25.500" is 7 characters plus 12
  // spaces.
  EXPECT_EQ(rig.engine.commsLog().lines()[0].substr(0, 19), "+25.500" + std::string(12, ' '));
}

TEST(BlockCycle, ReplySplitAtEveryByteBoundaryGivesTheSameReading) {
  const std::string reply = "+12.250\r\n";
  // Cuts 1 to 8 cover every split of the 9-byte reply, so a partial line never yields a different
  // value.
  for (std::size_t cut = 1; cut < reply.size(); ++cut) {
    Rig<LineTestInstrument> rig;
    rig.engine.start();
    rig.port.receive(reply.substr(0, cut));
    rig.step();
    rig.port.receive(reply.substr(cut));
    rig.step();
    EXPECT_EQ(rig.engine.rows()[0].value, "+12.250") << cut;
  }
}

TEST(BlockCycle, OverlongLineIsDiscardedWholeAndTheNextLineReads) {
  Rig<LineTestInstrument> rig;
  rig.engine.start();
  // 250 digits: after the buffer empties at 191 bytes, the tail must not read as a value.
  rig.port.receive(std::string(250, '7') + "\r\n");
  rig.port.receive("+1.000\r\n");
  rig.step();
  EXPECT_EQ(rig.engine.rows()[0].value, "+1.000");
  // The overlong line never reaches the instrument: only "+1.000" arrives as a reply.
  ASSERT_EQ(rig.instrument().replies.size(), 1u);
  rig.port.receive("\n");  // a bare line feed is an empty reply, never a read before the buffer
  rig.step();
  EXPECT_EQ(rig.engine.rows()[0].value, "-1000");
}

TEST(BlockCycle, ByteCountRepliesReachTheParserAsAllRawBytes) {
  Rig<BinaryTestInstrument> rig;
  rig.engine.start();
  const std::string reply("\x06\x00\x00\xC8\x41", 5);  // 25.0 with zero bytes in it
  rig.port.receive(reply.substr(0, 2));
  rig.step();
  // The extra "\x06" completes no reply. It stays in the buffer as the first byte of the next one.
  rig.port.receive(reply.substr(2) + "\x06");
  rig.step();
  ASSERT_EQ(rig.instrument().replies.size(), 1u);
  EXPECT_EQ(rig.instrument().replies[0], reply);
  EXPECT_EQ(rig.engine.rows()[0].value, "25.000");
  EXPECT_EQ(rig.engine.buffer().size(), 1u);  // the next reply has begun
}

// The open fails, so no query is sent and the poll timer stays off. The port's error text ends up
// in the last log line.
TEST(BlockCycle, OpenFailureKeepsPollingOffAndLogsTheSystemReason) {
  Rig<LineTestInstrument> rig;
  rig.port.openResult = OpenAlreadyOpen;
  rig.port.errorText = "Permission denied";
  EXPECT_EQ(rig.engine.start(), OpenAlreadyOpen);
  EXPECT_FALSE(rig.engine.portOpen());
  EXPECT_FALSE(rig.engine.timerEnabled());
  EXPECT_EQ(rig.port.written, "");
  ASSERT_FALSE(rig.engine.commsLog().lines().empty());
  EXPECT_NE(rig.engine.commsLog().lines().back().find("Permission denied"), std::string::npos);
}

// When the port settings can't be read they are not applied, yet the first query still goes out.
TEST(BlockCycle, UnreadableSettingsAreNotAppliedButPollingStarts) {
  Rig<LineTestInstrument> rig;
  rig.port.settingsReadable = false;
  EXPECT_EQ(rig.engine.start(), OpenOk);
  EXPECT_FALSE(rig.port.settingsApplied);
  EXPECT_EQ(rig.port.written, "READ?\r\n");
}

// A second start closes and reopens the port (1 close, 2 opens), but the reading already in the
// history survives.
TEST(BlockCycle, StartTwiceReopensThePortAndKeepsTheHistory) {
  Rig<LineTestInstrument> rig;
  rig.engine.start();
  rig.port.receive("+3.000\r\n");
  rig.step();
  EXPECT_EQ(rig.engine.pressStart(), OpenOk);
  EXPECT_EQ(rig.port.openCount, 2);
  EXPECT_EQ(rig.port.closeCount, 1);
  EXPECT_EQ(rig.engine.history().series(0)[99], 3.0);
}

TEST(BlockCycle, InitialisedInstrumentIsNotReopenedByStart) {
  Rig<LineTestInstrument> rig;
  rig.engine.start();
  rig.engine.setInitialised(true);
  rig.engine.pressStart();
  EXPECT_EQ(rig.port.openCount, 1);
  // An initialised instrument is left open by pressStart and marked " - Interface" in the title
  // instead.
  EXPECT_EQ(rig.engine.titleSuffix(), " - Interface");
}

TEST(BlockCycle, NothingRunsOnceTheProgramIsClosing) {
  Rig<LineTestInstrument> rig;
  rig.engine.start();
  appState().ClosingFlag = true;
  rig.port.receive("+1.000\r\n");
  rig.step();
  EXPECT_EQ(rig.recorder.published, 0);
  // The flag lives in shared app state, so it is cleared again here as well as in the next Rig.
  appState().ClosingFlag = false;
}

TEST(ScanCycle, IdlesWithoutAChannelList) {
  Rig<ScanTestInstrument> rig;
  rig.engine.start();
  rig.port.takeWritten();
  // Without applySettings there is no channel list, so even 10 s of steps send nothing and log
  // nothing.
  rig.step(10000);
  EXPECT_EQ(rig.port.written, "");
  EXPECT_TRUE(rig.engine.commsLog().lines().empty());
}

TEST(ScanCycle, ReadsTheActiveChannelAndAdvancesToTheNextEnabledOne) {
  Rig<ScanTestInstrument> rig;
  rig.instrument().applySettings();
  rig.engine.start();
  EXPECT_EQ(rig.engine.statusLine(), "COM1 Port OPEN");
  rig.step(20);
  EXPECT_EQ(rig.port.takeWritten(), "CH 1\nREAD?\n");
  rig.engine.pressTickColumn(2);  // toggles: channel 3 joins the scan
  EXPECT_EQ(rig.engine.rows()[2].enabled, "TRUE");
  // These are 8 bytes with a NUL after "+2". With the NUL dropped, the value reads "+21.5".
  rig.port.receive(std::string("+2\x00" "1.5\r\n", 8));  // NUL and space bytes are dropped
  rig.step(20);
  EXPECT_EQ(rig.engine.rows()[0].value, "+21.5");
  // After channel 1 (index 0), the scan skips index 1 and moves to index 2, the channel just
  // ticked.
  EXPECT_EQ(rig.engine.activeChannel(), 2);
  rig.step(20);  // the read command follows 20 ms after the selection
  EXPECT_EQ(rig.port.takeWritten(), "CH 3\nREAD?\n");
  EXPECT_EQ(rig.engine.commsLog().lines()[1], "Received: +21.5");
}

TEST(ScanCycle, WatchdogRestartLogsMarksTheActiveRowInvalidAndAsksAgain) {
  Rig<ScanTestInstrument> rig(5000);
  rig.instrument().applySettings();
  rig.engine.start();
  rig.step(20);
  rig.port.receive("+20.0\r\n");
  rig.step(20);
  rig.step(20);
  rig.port.takeWritten();
  // 4000 ms of silence is still under the 5 s limit, so nothing is sent yet.
  rig.step(4000);
  EXPECT_EQ(rig.port.written, "");
  rig.step(1100);  // more than 5 s since the last command
  EXPECT_EQ(rig.engine.commsLog().lines().back().rfind("Restarted: ", 0), 0u);
  EXPECT_EQ(rig.engine.rows()[0].value, "-1000");
  // The restart resends only the read command, not a channel selection.
  EXPECT_EQ(rig.port.takeWritten(), "READ?\n");
  rig.port.receive("+20.5\r\n");
  rig.step(20);
  EXPECT_EQ(rig.engine.rows()[0].value, "+20.5");  // recovered
}

TEST(ScanCycle, WithEveryChannelDisabledItSendsNothingAndWaits) {
  Rig<ScanTestInstrument> rig;
  rig.instrument().applySettings();
  rig.engine.start();
  rig.step(20);
  // Unticking the only enabled row leaves the scan nothing to ask. Over 20 s of steps nothing is
  // written, and the pending reply is not shown.
  rig.engine.pressTickColumn(0);  // the only enabled row
  rig.port.takeWritten();
  rig.port.receive("+1.0\r\n");
  for (int i = 0; i < 200; ++i) rig.step(100);
  EXPECT_EQ(rig.port.written, "");
  EXPECT_EQ(rig.engine.rows()[0].value, "");  // disabled rows are cleared
}

TEST(ScanCycle, ShrinkingTheRowListClampsTheActiveChannel) {
  Rig<ScanTestInstrument> rig;
  rig.instrument().applySettings();
  rig.engine.setActiveChannel(2);
  // Shrinking to one row clamps the active channel from 2 to 0. It also resizes the history and
  // the enabled flags to one row.
  rig.engine.setRows({"Only"});
  EXPECT_EQ(rig.engine.activeChannel(), 0);
  EXPECT_EQ(rig.engine.history().rows(), 1u);
  EXPECT_EQ(rig.engine.enabledFlags().size(), 1u);
}

TEST(ScanCycle, OpenFailureSetsTheStatusLine) {
  Rig<ScanTestInstrument> rig;
  rig.port.openResult = OpenInvalidIdentifier;
  rig.engine.start();
  // After a failed open the status line reads "Open FAILED", where a successful open shows "Port
  // OPEN".
  EXPECT_EQ(rig.engine.statusLine(), "COM1 Port Open FAILED");
}

}  // namespace
}  // namespace vantrel
