// Every serial Modbus member against its simulated instrument, in-process on a hand-driven clock:
// detection, readings, set-points through the field and "Send", and what each line fault does.
#include <gtest/gtest.h>

#include "devices/framework/channel_row.h"
#include "devices/modbus/modbus_members.h"
#include "devices/modbus/modbus_rig.h"
#include "support/scratch_program_folder.h"

namespace vantrel::modbus {
namespace {

using testing::SimulatedModbus;

class MemberAgainstSimulator : public ::testing::TestWithParam<const ModbusMember*> {
 protected:
  testing_support::ScratchProgramFolder folder_{"modbus-sim"};
};

TEST_P(MemberAgainstSimulator, ReadsAndSendsASetpoint) {
  const ModbusMember& m = *GetParam();
  SimulatedModbus s(m);
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(m.detects ? 8000 : 4000);
  EXPECT_EQ(s.source().protocol(), Protocol::Modbus);
  ASSERT_TRUE(s.reads(0, 25.0, 0.01)) << s.value(0);
  EXPECT_TRUE(s.reads(1, 25.0, 0.05)) << s.value(1);
  if (m.indicatorAddress) {
    EXPECT_TRUE(s.reads(2, 25.01, 0.001)) << s.value(2);
  }

  ASSERT_EQ(s.send("37.5"), "");
  s.run(5000);
  EXPECT_TRUE(s.reads(0, 37.5, 0.001)) << s.value(0);
  s.run(30000);
  EXPECT_GT(*parseUserFloat(s.value(1)), 30.0) << s.value(1);
}

TEST_P(MemberAgainstSimulator, ExceptionsShowAsInvalidAndTheCycleGoesOn) {
  const ModbusMember& m = *GetParam();
  SimulatedModbus s(m, {}, sim::Fault::Exception);
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(m.detects ? 8000 : 4000);  // an exception to the probe still shows a Modbus instrument
  EXPECT_EQ(s.value(0), kInvalidReading);
  EXPECT_EQ(s.value(1), kInvalidReading);
  EXPECT_TRUE(s.logHas("Exception 4 from address 1"));
  s.bridge.setFault(sim::Fault::None);
  s.run(4000);
  EXPECT_TRUE(s.reads(0, 25.0, 0.01)) << s.value(0);
}

TEST_P(MemberAgainstSimulator, SilenceAndBadChecksNeverShowAsCurrent) {
  const ModbusMember& m = *GetParam();
  for (sim::Fault fault : {sim::Fault::Silence, sim::Fault::BadCrc, sim::Fault::Garbage, sim::Fault::Truncate}) {
    SCOPED_TRACE(sim::faultName(fault));
    SimulatedModbus s(m);
    ASSERT_EQ(s.engine.pressStart(), OpenOk);
    s.run(m.detects ? 8000 : 4000);
    ASSERT_TRUE(s.reads(0, 25.0, 0.01)) << s.value(0);
    s.bridge.setFault(fault);
    s.run(15000);
    EXPECT_EQ(s.value(0), kInvalidReading);
    EXPECT_EQ(s.value(1), kInvalidReading);
    s.bridge.setFault(sim::Fault::None);
    s.run(15000);
    EXPECT_TRUE(s.reads(0, 25.0, 0.01)) << s.value(0);
    EXPECT_TRUE(s.reads(1, 25.0, 0.05)) << s.value(1);
  }
}

// A reply that arrives a byte at a time over several ticks is joined, not read in pieces.
TEST_P(MemberAgainstSimulator, SplitRepliesAreJoined) {
  // The FTB is asked twice per read; the simulator's two answers, split, would interleave.
  if (GetParam()->slowFirstCopy) GTEST_SKIP();
  SimulatedModbus s(*GetParam(), {}, sim::Fault::Split);
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(10000);
  EXPECT_TRUE(s.reads(0, 25.0, 0.01)) << s.value(0);
  EXPECT_TRUE(s.reads(1, 25.0, 0.05)) << s.value(1);
  EXPECT_FALSE(s.logHas("Reply refused"));
}

INSTANTIATE_TEST_SUITE_P(Members, MemberAgainstSimulator, ::testing::ValuesIn(modbusMembers()),
                         [](const auto& info) {
                           std::string n;
                           for (char c : std::string(info.param->catalogueName))
                             if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                           return n;
                         });

const ModbusMember& member(const char* windowClass) { return *findModbusMember(windowClass); }

TEST(ModbusDetection, EurothermAnsweringBisynchIsReadAndSetInBisynch) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  SimulatedModbus s(member("TEurotherm2000Window"), {{"protocol", "bisynch"}});
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(6000);
  EXPECT_EQ(s.source().protocol(), Protocol::Bisynch);
  EXPECT_TRUE(s.logHas("=> BiSync found - starting interface"));
  ASSERT_TRUE(s.reads(0, 25.0, 0.01)) << s.value(0);
  ASSERT_TRUE(s.reads(1, 25.0, 0.01)) << s.value(1);
  ASSERT_EQ(s.send("41.25"), "");
  s.run(8000);
  EXPECT_TRUE(s.logHas("<ACK>"));
  EXPECT_TRUE(s.reads(0, 41.25, 0.001)) << s.value(0);
}

TEST(ModbusDetection, SilentPortEndsAfterBothProbes) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  SimulatedModbus s(member("TBrenlowLiquidBathWindow"), {}, sim::Fault::Silence);
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(3500);
  EXPECT_FALSE(s.logHas("=> Modbus not found"));
  s.run(1500);
  EXPECT_TRUE(s.logHas("=> BiSync not found - checking for Modbus"));
  EXPECT_TRUE(s.logHas("=> Modbus not found - interface start failed"));
  EXPECT_EQ(s.source().protocol(), Protocol::Undetected);
  // Idle, not polling: the next Start detects again.
  s.port.takeWritten();
  s.run(3000);
  EXPECT_TRUE(s.port.written.empty());
}

// The real instrument's replies, the first `count` of them damaged on the way: a bad check byte
// (a whole frame that fails its CRC) or a frame cut after three bytes (one that never completes).
class DamagedFirstReplies final : public sim::Profile {
 public:
  DamagedFirstReplies(std::unique_ptr<sim::Profile> inner, int count, bool cut)
      : inner_(std::move(inner)), left_(count), cut_(cut) {}
  void onInput(std::string_view bytes, sim::Output& out) override {
    Damaging d{out, *this};
    inner_->onInput(bytes, d);
  }
  void onTick(std::int64_t nowMs, sim::Output& out) override {
    Damaging d{out, *this};
    inner_->onTick(nowMs, d);
  }
  std::optional<double> sourceTemperature() override { return inner_->sourceTemperature(); }

 private:
  struct Damaging final : sim::Output {
    Damaging(sim::Output& o, DamagedFirstReplies& p) : out(o), profile(p) {}
    void write(std::string bytes, std::int64_t delayMs) override {
      if (profile.left_ > 0 && !bytes.empty()) {
        --profile.left_;
        if (profile.cut_) bytes.resize(std::min<std::size_t>(3, bytes.size()));
        else bytes.back() = static_cast<char>(bytes.back() ^ 0x5A);
      }
      out.write(std::move(bytes), delayMs);
    }
    sim::Output& out;
    DamagedFirstReplies& profile;
  };
  std::unique_ptr<sim::Profile> inner_;
  int left_;
  bool cut_;
};

// Runs until the log says the interface starts (or 20 s pass) and returns how often the Modbus
// probe went out by then: the first probe and one more per "probing again". -1: never started.
int probesUntilStart(SimulatedModbus& s) {
  for (int ms = 0; ms < 20000 && !s.logHas("starting interface"); ms += 100) s.run(100);
  if (!s.logHas("starting interface")) return -1;
  int probes = 1;
  for (const auto& line : s.engine.commsLog().lines())
    if (line.find("probing again") != std::string::npos) ++probes;
  return probes;
}

// A damaged answer to the Modbus probe means something answers: the probe is sent again, as the
// cycle asks again after a refused reply, and the member reads once a whole answer comes.
TEST(ModbusDetection, DamagedProbeRepliesAreProbedAgain) {
  for (const char* windowClass : {"TEurotherm2000Window", "TBrenlowLiquidBathWindow", "TBrenlowBathWindow",
                                  "TBrenlowBathWindowS"}) {
    for (const bool cut : {false, true}) {
      SCOPED_TRACE(std::string(windowClass) + (cut ? " cut" : " bad check"));
      testing_support::ScratchProgramFolder folder("modbus-sim");
      const ModbusMember& m = member(windowClass);
      SimulatedModbus s(m, std::make_unique<DamagedFirstReplies>(SimulatedModbus::makeInstrument(m.catalogueName, {}),
                                                                 kMaxTries - 1, cut));
      ASSERT_EQ(s.engine.pressStart(), OpenOk);
      // Both probes and the retries, before the readings fill the log. Two damaged answers,
      // then the third probe is answered whole.
      EXPECT_EQ(probesUntilStart(s), 3);
      EXPECT_TRUE(s.logHas("=> Modbus found - starting interface"));
      EXPECT_FALSE(s.logHas("interface start failed"));
      s.run(13000);
      EXPECT_EQ(s.source().protocol(), Protocol::Modbus);
      EXPECT_TRUE(s.reads(1, 25.0, 0.05)) << s.value(1);
    }
  }
}

// Bytes after every probe but never a whole answer: the line is not silent, so the cycle starts
// and meets it as it meets silence, restarting until the instrument answers.
TEST(ModbusDetection, AProbeThatOnlyEverDrawsDamageStillStartsTheInterface) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  const ModbusMember& m = member("TBrenlowLiquidBathWindow");
  SimulatedModbus s(m, std::make_unique<DamagedFirstReplies>(SimulatedModbus::makeInstrument(m.catalogueName, {}),
                                                             kMaxTries + 4, false));
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  // Three tries, not one more, before the cycle starts on a line that only ever garbles.
  EXPECT_EQ(probesUntilStart(s), 3);
  s.run(60000);
  EXPECT_FALSE(s.logHas("interface start failed"));
  EXPECT_EQ(s.source().protocol(), Protocol::Modbus);
  EXPECT_TRUE(s.reads(1, 25.0, 0.05)) << s.value(1);
}

// The echoes of the RKC's two start writes are taken as echoes, so the first set-point shown is
// the controller's, not bytes of an echo read as a value.
TEST(ModbusMembers, RkcStartWritesAreAnsweredBeforeTheFirstRead) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  SimulatedModbus s(member("TRCKFB900Window"));
  std::vector<std::string> shown;
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  for (int i = 0; i < 40; ++i) {
    s.run(100);
    if (!s.value(0).empty()) shown.push_back(s.value(0));
  }
  ASSERT_FALSE(shown.empty());
  for (const auto& v : shown) EXPECT_EQ(v, formatFixed(25.0, 7));
  EXPECT_TRUE(s.logHas("Send:  <1> <6> <0> <33> <0> <0> <217> <192>"));
  EXPECT_TRUE(s.logHas("Send:  <1> <6> <0> <34> <0> <0> <41> <192>"));
}

struct RefusalCase {
  const char* windowClass;
  const char* field;
  const char* why;  // nullptr: sent; otherwise a part of the refusal ("" for any)
};

// The register's own limits speak first; within them the controller's temperature range applies.
TEST(ModbusMembers, SetpointsThatDoNotFitTheRegisterOrTheRangeAreRefused) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  const RefusalCase cases[] = {
      {"TRCKFB900Window", "1200", nullptr},       {"TRCKFB900Window", "-200", nullptr},
      {"TRCKFB900Window", "3276.7", "set-point range"}, {"TRCKFB900Window", "3276.8", "register"},
      {"TRCKFB900Window", "-3276.8", "set-point range"}, {"TRCKFB900Window", "-3277", "register"},
      {"TAccuthermFTBWindow", "0", nullptr},      {"TAccuthermFTBWindow", "6553.5", "set-point range"},
      {"TAccuthermFTBWindow", "6553.6", "register"}, {"TAccuthermFTBWindow", "-1", "register"},
      {"TEurotherm2000Window", "1e30", ""},       {"TEurotherm2000Window", "99999999", "set-point range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.windowClass) + " " + c.field);
    SimulatedModbus s(member(c.windowClass));
    ASSERT_EQ(s.engine.pressStart(), OpenOk);
    const std::string refusal = s.send(c.field);
    if (c.why) {
      EXPECT_NE(refusal, "");
      EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
    } else {
      EXPECT_EQ(refusal, "");
    }
    EXPECT_EQ(s.source().writePending(), c.why == nullptr);
  }
}

// In "Pressure" mode the FFi2's set-point is a pressure: the pressure controllers' range applies.
TEST(ModbusMembers, PressureModeTakesThePressureRange) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  SimulatedModbus s(member("TTalvickWindow"));
  ASSERT_NE(s.send("5000"), "");
  ASSERT_TRUE(s.engine.instrument().setSetting("Mode", "Pressure"));
  EXPECT_EQ(s.send("5000"), "");
  EXPECT_NE(s.send("200000").find("-1000 to 100000"), std::string::npos);
}

TEST(ModbusMembers, CorrectionFileChangesWhatIsSent) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  {
    SimulatedModbus s(member("TEurotherm2000Window"));
    const std::pair<const char*, const char*> coeffs[] = {
        {"Coeff A", "0"}, {"Coeff B", "0"}, {"Coeff C", "1.001"}, {"Coeff D", "-0.2"}};
    for (const auto& [name, value] : coeffs) ASSERT_TRUE(s.source().setSetting(name, value));
    s.source().applySettings();
  }
  // A new window reads the saved file.
  SimulatedModbus s(member("TEurotherm2000Window"));
  EXPECT_NEAR(s.source().valueSent(100), 99.9, 1e-9);
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(8000);
  ASSERT_EQ(s.send("100"), "");
  s.run(3000);
  EXPECT_TRUE(s.reads(0, 99.9, 1e-4)) << s.value(0);

  // A field that does not convert is emptied and nothing is saved.
  SimulatedModbus t(member("TEurotherm2000Window"));
  ASSERT_TRUE(t.source().setSetting("Coeff C", "x"));
  t.source().applySettings();
  SimulatedModbus u(member("TEurotherm2000Window"));
  EXPECT_NEAR(u.source().valueSent(100), 99.9, 1e-9);
}

// The RKC corrects in tenths: 20 with D = 1 is written as 210; the FTB keeps its file but sends
// the set-point as typed.
TEST(ModbusMembers, RkcCorrectsItsSetpointTheFtbDoesNot) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  for (const char* windowClass : {"TRCKFB900Window", "TAccuthermFTBWindow"}) {
    SCOPED_TRACE(windowClass);
    SimulatedModbus s(member(windowClass));
    ASSERT_TRUE(s.source().setSetting("Coeff D", "1"));
    s.source().applySettings();
    ASSERT_EQ(s.engine.pressStart(), OpenOk);
    s.run(3000);
    ASSERT_EQ(s.send("20"), "");
    s.run(4000);
    EXPECT_TRUE(s.reads(0, std::string(windowClass) == "TRCKFB900Window" ? 21.0 : 20.0, 1e-9)) << s.value(0);
  }
}

TEST(ModbusMembers, FfiPollsOnlyTickedAddressesAndSkipsADeadOne) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  {
    // Highest address 3, only 2 ticked: address 2 is read, again and again.
    SimulatedModbus s(member("TTalvickWindow"));
    ASSERT_TRUE(s.source().setSetting(ModbusSource::kHighestAddress, "3"));
    ASSERT_TRUE(s.source().setSetting("Address 1", "FALSE"));
    ASSERT_TRUE(s.source().setSetting("Address 2", "TRUE"));
    s.source().applySettings();
    ASSERT_EQ(s.engine.rows().size(), 6u);
    EXPECT_EQ(s.engine.rows()[2].name, "A2-Reg 80");
    ASSERT_EQ(s.engine.pressStart(), OpenOk);
    s.run(3000);
    EXPECT_EQ(s.source().currentAddress(), 2);
    EXPECT_TRUE(s.reads(2, 25.0, 0.01)) << s.value(2);
    EXPECT_TRUE(s.value(0).empty());
    EXPECT_EQ(s.engine.rows()[0].enabled, "FALSE");
  }
  {
    // Address 2 is dead: its rows show -1000 and 1 and 3 go on.
    SimulatedModbus s(member("TTalvickFFi3Window"), {{"addresses", "1,3"}});
    ASSERT_TRUE(s.source().setSetting(ModbusSource::kHighestAddress, "3"));
    for (const char* a : {"Address 1", "Address 2", "Address 3"}) ASSERT_TRUE(s.source().setSetting(a, "TRUE"));
    s.source().applySettings();
    ASSERT_EQ(s.engine.pressStart(), OpenOk);
    s.run(8000);
    EXPECT_EQ(s.value(2), kInvalidReading);
    EXPECT_EQ(s.value(3), kInvalidReading);
    EXPECT_TRUE(s.reads(1, 25.0, 0.01)) << s.value(1);
    EXPECT_TRUE(s.reads(5, 25.02, 0.01)) << s.value(5);
    EXPECT_TRUE(s.logHas("No response from address 2"));
  }
}

TEST(ModbusMembers, FfiPressureModeReadsWholeNumbers) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  SimulatedModbus s(member("TTalvickWindow"));
  ASSERT_TRUE(s.source().setSetting(ModbusSource::kMode, "Pressure"));
  s.source().applySettings();
  EXPECT_EQ(s.engine.rows()[0].name, "A1-Reg 38");
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(3000);
  EXPECT_EQ(s.value(1), "25000");
}

// A bath whose controller falls silent: no restart before 10 s, the rows then show -1000.
TEST(ModbusMembers, LiquidBathWaitsTenSecondsBeforeRestarting) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  SimulatedModbus s(member("TBrenlowLiquidBathWindow"));
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(8000);
  ASSERT_TRUE(s.reads(1, 25.0, 0.01));
  s.bridge.setFault(sim::Fault::Silence);
  s.run(8000);
  EXPECT_TRUE(s.logHas("Interface re-starting in: "));
  EXPECT_FALSE(s.logHas("Restarted: "));
  s.run(4000);
  EXPECT_TRUE(s.logHas("Restarted: "));
  EXPECT_EQ(s.value(1), kInvalidReading);
}

// Start, Remove and Close cancel every scheduled step: nothing is written afterwards.
TEST(ModbusMembers, CloseCancelsTheCycle) {
  testing_support::ScratchProgramFolder folder("modbus-sim");
  SimulatedModbus s(member("TAccuthermFTBWindow"));
  ASSERT_EQ(s.engine.pressStart(), OpenOk);
  s.run(2000);
  s.engine.close();
  s.port.takeWritten();
  s.run(5000);
  EXPECT_TRUE(s.port.written.empty());
  EXPECT_FALSE(s.engine.msUntilNextAction());
}

}  // namespace
}  // namespace vantrel::modbus
