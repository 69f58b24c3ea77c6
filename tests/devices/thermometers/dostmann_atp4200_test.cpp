// Dostmann ATP4200 / DDM1000: read-reply parsing, the step machine, NAK restarts and the
// watchdog.
#include "devices/thermometers/dostmann_atp4200.h"

#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "sim/core/sim_profile.h"
#include "support/protocol_rig.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using namespace std::string_literals;
using testing::ProtocolRig;
using Step = DostmannAtp4200::Step;

const std::string kAck = "\x06"s;
const std::string kNak = "\x15"s;
const std::string k25 = kAck + "\x00\x00\xC8\x41"s;  // ACK, 25.0f little-endian

// A raw reply and the text parseAtp4200Reading must return for it.
struct ReadCase {
  const char* name;
  std::string reply;
  const char* expected;
};

class Atp4200ReadingTest : public ::testing::TestWithParam<ReadCase> {};

// A reply must be exactly five bytes: a leading byte, then a little-endian float. Only a NAK as
// the leading byte refuses it. Values are printed with four decimals, and -0.0 shows as 0.0000.
// Non-finite values, values below -274 and values above 1e7 give -1000, as does any other length.
TEST_P(Atp4200ReadingTest, ParsesReadReply) {
  EXPECT_EQ(parseAtp4200Reading(GetParam().reply), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Atp4200ReadingTest,
    ::testing::Values(
        ReadCase{"TwentyFive", k25, "25.0000"},
        ReadCase{"Negative", kAck + "\x00\x00\xC8\xC1"s, "-25.0000"},
        ReadCase{"Fraction", kAck + "\x9A\x99\x99\x3F"s, "1.2000"},
        ReadCase{"Zero", kAck + "\x00\x00\x00\x00"s, "0.0000"},
        ReadCase{"NegativeZero", kAck + "\x00\x00\x00\x80"s, "0.0000"},
        ReadCase{"AbsoluteZeroLimit", kAck + "\x00\x00\x89\xC3"s, "-274.0000"},
        ReadCase{"BelowLimit", kAck + "\x00\x00\x96\xC3"s, "-1000"},  // -300
        ReadCase{"NaN", kAck + "\x00\x00\xC0\x7F"s, "-1000"},
        ReadCase{"Infinity", kAck + "\x00\x00\x80\x7F"s, "-1000"},
        ReadCase{"MinusInfinity", kAck + "\x00\x00\x80\xFF"s, "-1000"},
        ReadCase{"NoAck", "\x15\x00\x00\xC8\x41"s, "-1000"},
        // The first byte is the instrument's: only a NAK there refuses the read.
        ReadCase{"OtherStatusByte", "X\x00\x00\xC8\x41"s, "25.0000"},
        ReadCase{"NulStatusByte", "\x00\x00\x00\xC8\x41"s, "25.0000"},
        ReadCase{"JunkReadAsAFloat", kAck + "XXXX"s, "-1000"},               // 9.5e14
        ReadCase{"LargestReading", kAck + "\x80\x96\x18\x4B"s, "10000000.0000"},  // 1e7, a thermistor's ohms
        ReadCase{"BeyondAnyThermometer", kAck + "\x81\x96\x18\x4B"s, "-1000"},
        ReadCase{"HugeNegative", kAck + "\xFF\xFF\x7F\xFF"s, "-1000"},
        ReadCase{"Short", kAck + "\x00\xC8\x41"s, "-1000"},
        ReadCase{"Long", k25 + "\x00"s, "-1000"},
        ReadCase{"Empty", ""s, "-1000"}),
    [](const auto& info) { return std::string(info.param.name); });

// atp4200UnitText takes the instrument code, not the dialog entry. For example, Kelvin is dialog
// entry 2, whose code 2 prints as "K". A cancelled dialog (-1) maps to -1.
TEST(Atp4200Units, DialogEntriesMapToInstrumentCodes) {
  EXPECT_EQ(atp4200CodeForDialogEntry(0), 1);  // Celsius
  EXPECT_EQ(atp4200CodeForDialogEntry(1), 3);  // Fahrenheit
  EXPECT_EQ(atp4200CodeForDialogEntry(2), 2);  // Kelvin
  EXPECT_EQ(atp4200CodeForDialogEntry(3), 0);  // Probe Output
  EXPECT_EQ(atp4200CodeForDialogEntry(-1), -1);
  EXPECT_STREQ(atp4200UnitText(0), "Probe");
  EXPECT_STREQ(atp4200UnitText(1), "Cel");
  EXPECT_STREQ(atp4200UnitText(2), "K");
  EXPECT_STREQ(atp4200UnitText(3), "Fah");
}

class Atp4200Engine : public ::testing::Test {
 protected:
  Atp4200Engine() : rig(std::make_unique<DostmannAtp4200>(atp4200Model())) {}
  // The engine owns the instrument, and this casts it back so the tests can read the step and unit
  // codes.
  DostmannAtp4200& atp() { return static_cast<DostmannAtp4200&>(rig.engine.instrument()); }

  // Answers from the serial number up to the read of channel 1.
  void walkToRead0() {
    rig.answer("ATP4200 SN123456");
    // The one-byte channel-count reply, then the ACKs for the set-channel and set-units steps.
    rig.answer("\x02"s);
    rig.answer(kAck);
    rig.answer(kAck);
    ASSERT_EQ(atp().step(), Step::R0);
  }

  ProtocolRig rig;
};

TEST_F(Atp4200Engine, LineSettings) {
  ASSERT_EQ(rig.start(), OpenOk);
  const SerialSettings& s = rig.port.applied;
  EXPECT_EQ(s.baudRate, 9600);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.parity, Parity::None);
  EXPECT_EQ(s.stopBits, 1);
  EXPECT_TRUE(s.clearFlowControl);
  // The ATP4200 does not purge the queues after applying the settings. The DDM1000 does.
  EXPECT_FALSE(s.purgeAfterSettings);
  EXPECT_TRUE(rig.port.rts);
  EXPECT_EQ(rig.engine.info().title, "DOSTMANN ATP4200");
  ASSERT_EQ(rig.engine.rows().size(), 2u);
  EXPECT_EQ(rig.engine.rows()[0].name, "Chan 1");
  EXPECT_EQ(rig.engine.rows()[1].name, "Chan 2");
}

// Each entry gives the last command written, the reply length awaited, the timer interval, the
// step and a log text. A set-units step waits 2000 ms and a read waits for five bytes. Channel 1
// is set to unit code 1 and channel 2 to code 0 by default, which print as "Cel" and "Probe".
TEST_F(Atp4200Engine, StepMachineRunsThroughBothChannels) {
  ASSERT_EQ(rig.start(), OpenOk);
  struct Expect {
    std::string command;
    std::size_t expected;
    int interval;
    Step step;
    const char* log;
  };
  const Expect sequence[] = {
      {"b", 16, 1000, Step::SN, "Read Serial Number"},
      {"d", 1, 1000, Step::NC, "Read Number of Channels"},
      {"\x77\x00\x01"s, 1, 500, Step::S0, "Set Channel"},
      {"\x75\x01"s, 1, 2000, Step::SU0, "Set Units 1"},
      {"\x68\x00"s, 5, 500, Step::R0, "Read Channel"},
      {"\x77\x01\x01"s, 1, 500, Step::S1, "Set Channel"},
      {"\x75\x00"s, 1, 2000, Step::SU1, "Set Units 0"},
      {"\x68\x01"s, 5, 500, Step::R1, "Read Channel"},
      {"\x77\x00\x01"s, 1, 500, Step::S0, "Set Channel"},
  };
  const std::string replies[] = {"ATP4200 SN123456", "\x02"s, kAck, kAck, k25, kAck, kAck,
                                 kAck + "\x00\x00\xDB\x42"s /* 109.5 */};
  for (std::size_t i = 0; i < std::size(sequence); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rig.lastWrite(), sequence[i].command);
    EXPECT_EQ(rig.engine.expectedCount(), sequence[i].expected);
    EXPECT_EQ(rig.engine.timerIntervalMs(), sequence[i].interval);
    EXPECT_EQ(atp().step(), sequence[i].step);
    EXPECT_TRUE(rig.logHas(sequence[i].log));
    // There is one reply fewer than there are entries, so the last entry is checked without being
    // answered.
    if (i < std::size(replies)) rig.answer(replies[i]);
  }
  EXPECT_EQ(rig.value(0), "25.0000");
  EXPECT_EQ(rig.units(0), "Cel");
  EXPECT_EQ(rig.value(1), "109.5000");
  EXPECT_EQ(rig.units(1), "Probe");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  EXPECT_TRUE(rig.engine.initialised());
  // Every completed reply shifts the history, not only the readings.
  EXPECT_EQ(rig.engine.history().gridShiftCounter(), 8);
}

// The serial-number reply marks the engine initialised. After that, start neither reopens the port
// (openCount stays 1) nor drops the " - Interface" title suffix.
TEST_F(Atp4200Engine, SerialNumberReplyMarksInitialisedSoStartNoLongerReopens) {
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_FALSE(rig.engine.initialised());
  rig.answer("ATP4200 SN123456");
  EXPECT_TRUE(rig.engine.initialised());
  rig.start();
  EXPECT_EQ(rig.port.openCount, 1);
  EXPECT_EQ(rig.engine.titleSuffix(), " - Interface");
}

// A NAK while waiting for a read logs "<NAK>" and its decimal code. It purges the receive queue,
// empties the buffer and goes back to the serial-number step, which expects 16 bytes. Row 0 keeps
// its old value.
TEST_F(Atp4200Engine, LoneNakOnReadRestartsAndPurges) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  const std::string before = rig.value(0);
  const int purges = rig.port.purgeReceiveCount;
  rig.answer(kNak);
  EXPECT_TRUE(rig.logHas("<NAK>"));
  EXPECT_TRUE(rig.logHas("< 21 >"));
  EXPECT_EQ(rig.lastWrite(), "b");
  EXPECT_EQ(atp().step(), Step::SN);
  EXPECT_EQ(rig.engine.expectedCount(), 16u);
  EXPECT_GT(rig.port.purgeReceiveCount, purges);
  EXPECT_TRUE(rig.engine.buffer().empty());
  EXPECT_EQ(rig.value(0), before);  // a NAK is no reading
}

// A NAK at the front of the buffer restarts the machine even when other bytes came in the same
// tick. Those bytes are purged, so they do not corrupt the serial-number reply.
TEST_F(Atp4200Engine, NakFollowedByMoreBytesInOneTickStillRestarts) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  rig.answer(kNak + "\x01\x02\x03"s);
  EXPECT_TRUE(rig.logHas("<NAK>"));
  EXPECT_EQ(rig.lastWrite(), "b");
  EXPECT_TRUE(rig.engine.buffer().empty());
  // The bytes after the NAK were purged: the serial number arrives cleanly.
  rig.answer("ATP4200 SN123456");
  EXPECT_EQ(rig.lastWrite(), "d");
}

// A lone ACK is not a complete read reply. The engine waits for all five bytes before it parses
// and moves to S1.
TEST_F(Atp4200Engine, ReadReplyArrivingOneByteAtATimeDoesNotRestart) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  for (char c : k25) rig.answer(std::string(1, c));
  EXPECT_EQ(rig.value(0), "25.0000");
  EXPECT_EQ(atp().step(), Step::S1);
  EXPECT_TRUE(rig.logHas("<ACK>"));
}

// Only the first byte is checked for NAK, so 0x15 inside the float is data. Its effect shows only
// in a decimal place that is not printed.
TEST_F(Atp4200Engine, NakByteInsideTheFloatIsData) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  const std::string reply = kAck + "\x15\x00\xC8\x41"s;  // 25.00004
  for (char c : reply) rig.answer(std::string(1, c));
  EXPECT_EQ(rig.value(0), "25.0000");
  EXPECT_EQ(atp().step(), Step::S1);
}

// At every split point, nothing is sent until the fifth byte. Then the reading appears and the
// set-channel command for channel 2 goes out.
TEST_F(Atp4200Engine, ReadReplySplitAtEveryBoundary) {
  for (std::size_t cut = 1; cut < k25.size(); ++cut) {
    SCOPED_TRACE(cut);
    ProtocolRig r(std::make_unique<DostmannAtp4200>(atp4200Model()));
    ASSERT_EQ(r.start(), OpenOk);
    for (const std::string& reply : {"ATP4200 SN123456"s, "\x02"s, kAck, kAck}) r.answer(reply);
    const std::size_t writes = r.port.writes.size();
    r.answer(k25.substr(0, cut));
    EXPECT_EQ(r.port.writes.size(), writes);  // still waiting, nothing sent
    r.answer(k25.substr(cut));
    EXPECT_EQ(r.value(0), "25.0000");
    EXPECT_EQ(r.lastWrite(), "\x77\x01\x01"s);
  }
}

TEST_F(Atp4200Engine, StrayByteIsPurgedBeforeTheNextCommand) {
  ASSERT_EQ(rig.start(), OpenOk);
  rig.answer("ATP4200 SN123456");
  // The extra byte is purged before the next command, so the following ACKs line up with their
  // steps.
  rig.answer("\x02\x99"s);  // channel count and a stray byte
  rig.answer(kAck);
  rig.answer(kAck);
  rig.answer(k25);
  EXPECT_EQ(rig.value(0), "25.0000");
}

// The first byte of a read reply is the instrument's own; a NAK there refuses the read.
TEST_F(Atp4200Engine, ReadReplyWithAnotherFirstByteIsReadAndTheCycleGoesOn) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  rig.answer("\x41\x00\x00\xC8\x41"s);
  EXPECT_EQ(rig.value(0), "25.0000");
  // The history records the value as a number, 25.0, in its newest slot.
  EXPECT_EQ(rig.engine.history().series(0)[99], 25.0);
  EXPECT_EQ(atp().step(), Step::S1);
}

TEST_F(Atp4200Engine, ReadReplyLedByNakIsNoReading) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  // A five-byte reply led by NAK is not parsed. It is handled as a NAK, so row 0 does not get
  // 25.0000.
  rig.answer("\x15\x00\x00\xC8\x41"s);
  EXPECT_NE(rig.value(0), "25.0000");
  EXPECT_TRUE(rig.logHas("<NAK>"));
}

TEST_F(Atp4200Engine, WatchdogReopensAndStartsFromTheSerialNumber) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  // The first tick sees the partial bytes. The clock then passes kWatchdogMs with no completed
  // reply, and the second tick fires the watchdog.
  rig.port.receive("\x06\x00"s);  // half a reply, then silence
  rig.engine.tick();
  rig.clock.advance(DostmannAtp4200::kWatchdogMs + 1);
  rig.engine.tick();
  EXPECT_TRUE(rig.logHas("Restarted: "));
  // The watchdog marks both rows invalid, reopens the port, empties the buffer and restarts at the
  // serial number. The next reply continues the steps normally.
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.value(1), "-1000");
  EXPECT_EQ(rig.port.openCount, 2);
  EXPECT_EQ(rig.lastWrite(), "b");
  EXPECT_EQ(atp().step(), Step::SN);
  EXPECT_TRUE(rig.engine.buffer().empty());
  rig.answer("ATP4200 SN123456");
  EXPECT_EQ(rig.lastWrite(), "d");
}

// chooseUnits(1, 2) sets channel 2 to dialog entry 2, Kelvin. Its code 2 is sent in that channel's
// next set-units step, after the pending read of channel 1. Channel 1 keeps code 1.
TEST_F(Atp4200Engine, UnitsChosenInTheDialogAreSentInTheChannelsNextSetStep) {
  ASSERT_EQ(rig.start(), OpenOk);
  walkToRead0();
  rig.engine.chooseUnits(1, 2);  // channel 2 Kelvin
  rig.answer(k25);
  rig.answer(kAck);
  EXPECT_EQ(rig.lastWrite(), "\x75\x02"s);
  EXPECT_TRUE(rig.logHas("Set Units 2"));
  rig.answer(kAck);
  rig.answer(kAck + "\x33\x93\x88\x43"s);  // 273.15
  EXPECT_EQ(rig.value(1), "273.1500");
  EXPECT_EQ(rig.units(1), "K");
  EXPECT_EQ(atp().unitCode(0), 1);
}

// Closing writes five NUL bytes before the port is closed.
TEST_F(Atp4200Engine, CloseSendsFiveNuls) {
  ASSERT_EQ(rig.start(), OpenOk);
  rig.engine.close();
  EXPECT_EQ(rig.lastWrite(), std::string(5, '\0'));
  EXPECT_FALSE(rig.port.isOpen());
}

// The DDM1000 runs the same steps. It differs in purging after the settings, in its title and in
// its catalogue names.
TEST(Ddm1000Engine, SameStepsWithQueuesPurgedAfterTheSettings) {
  ProtocolRig rig(std::make_unique<DostmannAtp4200>(ddm1000Model()));
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_TRUE(rig.port.applied.purgeAfterSettings);
  EXPECT_EQ(rig.engine.info().title, "DOSTMANN DDM1000");
  EXPECT_EQ(rig.lastWrite(), "b");
  EXPECT_STREQ(ddm1000Model().windowClass, "TDostmannDMM1000Window");
  EXPECT_STREQ(ddm1000Model().catalogueName, "Dostmann DDM1000");
}

// The whole exchange against the simulated instrument, including its NAKs.
TEST(Atp4200Simulated, ReadsBothChannelsAndRecoversFromNaks) {
  // Both models run against the simulator with its nak option set. The NAKs must be absorbed by
  // the NAK restart alone, so the watchdog's "Restarted: " never appears, and both channels still
  // read exactly because noise is zero.
  for (const Atp4200Model* model : {&atp4200Model(), &ddm1000Model()}) {
    SCOPED_TRACE(model->catalogueName);
    ProtocolRig rig(std::make_unique<DostmannAtp4200>(*model));
    auto profile = sim::makeProfile(model->catalogueName, {{"nak", "3"}});
    ASSERT_NE(profile, nullptr);
    profile->env.noise = 0;
    testing::SimBridge bridge(*profile, rig.port, rig.clock);
    ASSERT_EQ(rig.engine.pressStart(), OpenOk);
    bridge.run(rig.engine, 60000);
    EXPECT_EQ(rig.value(0), "25.0000");
    EXPECT_EQ(rig.units(0), "Cel");
    EXPECT_EQ(rig.value(1), "109.7385");  // Pt100 at 25.01 C
    EXPECT_EQ(rig.units(1), "Probe");
    EXPECT_TRUE(rig.logHas("<NAK>"));
    EXPECT_FALSE(rig.logHas("Restarted: "));
  }
}

}  // namespace
}  // namespace vantrel
