// HART 1502 and 1529 readouts: reading texts, the opening commands, the channel walk with its
// unit commands and the silent-tick rule.
#include "devices/thermometers/hart_readout.h"

#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "sim/core/sim_profile.h"
#include "support/protocol_rig.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;
using Reading = std::pair<std::string, std::string>;

// A 1502 reply and the reading text expected from it.
struct Case1502 {
  const char* name;
  const char* reply;
  const char* expected;
};

class Hart1502ReadingTest : public ::testing::TestWithParam<Case1502> {};

// Spaces are dropped and the sign is kept. A second point, an exponent, any other digit (as in
// "T1:"), a control byte or a high byte makes the reply invalid, and the result is -1000.
TEST_P(Hart1502ReadingTest, Parses) { EXPECT_EQ(parseHart1502Reading(GetParam().reply), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Vectors, Hart1502ReadingTest,
                         ::testing::Values(Case1502{"Documented", "T: 25.123 C", "25.123"},
                                           Case1502{"SpacesDropped", "T:25.123C", "25.123"},
                                           Case1502{"Negative", "T: -5.2 C", "-5.2"},
                                           Case1502{"Plus", "T: +0.001 C", "+0.001"},
                                           Case1502{"Empty", "", "-1000"},
                                           Case1502{"NoDigits", "T: ----- C", "-1000"},
                                           Case1502{"TwoPoints", "T: 1.2.3 C", "-1000"},
                                           Case1502{"Exponent", "T: 2.5E+01 C", "-1000"},
                                           Case1502{"Nak", "\x15", "-1000"},
                                           Case1502{"ScatteredDigits", "T1: 25.123 C", "-1000"},
                                           Case1502{"ControlByte", "T: 25.1\x01 C", "-1000"},
                                           Case1502{"HighByte", "T: 25.1\xB0" "C", "-1000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 1529 reply, the unit code chosen for the channel, and the expected value and unit.
struct Case1529 {
  const char* name;
  const char* reply;
  int code;
  Reading expected;
};

class Hart1529ReadingTest : public ::testing::TestWithParam<Case1529> {};

// With code 3 (probe output), the value is the second comma field and the unit is "Probe".
// Otherwise the value is the fourth field and the unit the fifth, taken from the reply even for
// -1. Extra fields are ignored, and a missing unit gives "". A missing, non-numeric or infinite
// value, or a control byte, gives {"-1000", ""}.
TEST_P(Hart1529ReadingTest, Parses) {
  EXPECT_EQ(parseHart1529Reading(GetParam().reply, GetParam().code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Hart1529ReadingTest,
    ::testing::Values(Case1529{"Celsius", "1,12:00:00,13-12-2026,25.1234,C", 0, {"25.1234", "C"}},
                      Case1529{"Kelvin", "2,12:00:00,13-12-2026,298.15,K", 2, {"298.15", "K"}},
                      Case1529{"InstrumentUnits", "3,12:00:00,13-12-2026,77.0,F", -1, {"77.0", "F"}},
                      Case1529{"ProbeOutput", "1,109.7351", 3, {"109.7351", "Probe"}},
                      Case1529{"NoUnitField", "1,12:00:00,13-12-2026,25.1", 0, {"25.1", ""}},
                      Case1529{"ExtraFields", "1,a,b,25.0,C,x,y", 0, {"25.0", "C"}},
                      Case1529{"MissingValue", "1,12:00:00", 0, {"-1000", ""}},
                      Case1529{"MissingProbeValue", "1", 3, {"-1000", ""}},
                      Case1529{"NotANumber", "1,12:00:00,13-12-2026,OL,C", 0, {"-1000", ""}},
                      Case1529{"Infinite", "1,12:00:00,13-12-2026,inf,C", 0, {"-1000", ""}},
                      Case1529{"NotText", "1,t,d,25.0\x07,C", 0, {"-1000", ""}},
                      Case1529{"Empty", "", 0, {"-1000", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both parsers are called before the separator is restored, and the restore comes before the
// checks, so a failure cannot leak ','.
TEST(Hart1529Reading, UsesTheUserDecimalSeparator) {
  userFormats().decimalSeparator = ',';
  const Reading r = parseHart1529Reading("1,109.7351", 3);
  const std::string t = parseHart1502Reading("T: 25.123 C");
  userFormats().decimalSeparator = '.';
  EXPECT_EQ(r.first, "109,7351");
  EXPECT_EQ(t, "25,123");
}

// --- 1502 -------------------------------------------------------------------------------------

class Hart1502Engine : public ::testing::Test {
 protected:
  Hart1502Engine() : rig(std::make_unique<Hart1502>()) {}
  const Hart1502& hart() { return static_cast<const Hart1502&>(rig.engine.instrument()); }
  ProtocolRig rig;
};

// The 1502 runs at 2400 baud with a 2 s timer and has one enabled row, "CH 1".
TEST_F(Hart1502Engine, LineSettingsAndRow) {
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_EQ(rig.port.applied.baudRate, 2400);
  EXPECT_EQ(rig.port.applied.dataBits, 8);
  EXPECT_EQ(rig.port.applied.parity, Parity::None);
  EXPECT_FALSE(rig.port.applied.clearFlowControl);
  EXPECT_EQ(rig.engine.timerIntervalMs(), 2000);
  EXPECT_EQ(rig.engine.info().title, "HART 1502 Readout");
  ASSERT_EQ(rig.engine.rows().size(), 1u);
  EXPECT_EQ(rig.engine.rows()[0].name, "CH 1");
  EXPECT_TRUE(rig.engine.enabledFlags()[0]);
}

// The identity is stored without its CR LF. After it, "T\r" is repeated after every reading.
// Readings are shown in "Probe" units, and the log holds the reply with its spaces removed, padded
// on the right.
TEST_F(Hart1502Engine, IdentifiesThenReadsContinuously) {
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_EQ(rig.lastWrite(), "*IDN?\r");
  rig.answer("HART,1502A,A12345,1.10\r\n");
  EXPECT_TRUE(hart().identitySeen());
  EXPECT_EQ(rig.engine.identity(), "HART,1502A,A12345,1.10");
  EXPECT_EQ(rig.lastWrite(), "T\r");
  rig.answer("T:   25.123 C\r\n");
  EXPECT_EQ(rig.value(0), "25.123");
  EXPECT_EQ(rig.units(0), "Probe");
  EXPECT_EQ(rig.lastWrite(), "T\r");
  EXPECT_TRUE(rig.logHas("T:25.123C            "));
}

// A tick with no complete line marks the row -1000 with no unit, clears the partial text and asks
// with "T1\r". The next full reply is read normally.
TEST_F(Hart1502Engine, SilentTickAfterIdentityMarksInvalidAndAsksAgain) {
  ASSERT_EQ(rig.start(), OpenOk);
  rig.answer("HART,1502A,A12345,1.10\r\n");
  rig.answer("T: 25.1");  // half a line, then silence
  rig.engine.tick();
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.units(0), "");
  EXPECT_EQ(rig.lastWrite(), "T1\r");
  EXPECT_TRUE(rig.engine.buffer().empty());
  rig.answer("T: 25.2 C\r\n");
  EXPECT_EQ(rig.value(0), "25.2");
}

// Before identification, a silent tick only repeats *IDN? and publishes no value.
TEST_F(Hart1502Engine, SilenceBeforeIdentityAsksForTheIdentityAgain) {
  ASSERT_EQ(rig.start(), OpenOk);
  rig.engine.tick();
  EXPECT_EQ(rig.value(0), "");  // nothing published before the readout identified itself
  EXPECT_EQ(rig.port.writes.size(), 2u);
  EXPECT_EQ(rig.lastWrite(), "*IDN?\r");
}

// Any reply to *IDN? moves on to "T\r", but this one does not set identitySeen and fills no row.
TEST_F(Hart1502Engine, ReplyToAnotherCommandIsNoReading) {
  ASSERT_EQ(rig.start(), OpenOk);
  rig.answer("garbage 12.5\r\n");  // answers *IDN?: shown as identity, not as a reading
  EXPECT_EQ(rig.value(0), "");
  EXPECT_FALSE(hart().identitySeen());
  EXPECT_EQ(rig.lastWrite(), "T\r");
}

// --- 1529 -------------------------------------------------------------------------------------

class Hart1529Engine : public ::testing::Test {
 protected:
  Hart1529Engine() : rig(std::make_unique<Hart1529>()) {}
  Hart1529& hart() { return static_cast<Hart1529&>(rig.engine.instrument()); }
  // The three opening commands leave 50 ms apart, so *IDN? is out by 100 ms. The identity reply
  // starts the walk at MEAS? 1.
  void identify() {
    ASSERT_EQ(rig.start(), OpenOk);
    rig.run(100);
    ASSERT_EQ(rig.lastWrite(), "*IDN?\r");
    rig.answer("HART,1529,A2B345,2.01\r\n");
    ASSERT_EQ(rig.lastWrite(), "MEAS? 1\r");
  }
  // Answers the pending measure and returns the commands that follow within 60 ms.
  std::vector<std::string> measureAndFollow(const std::string& reply) {
    const std::size_t before = rig.port.writes.size();
    rig.answer(reply);
    rig.run(60);
    // The result holds only the writes appended after the answer.
    return {rig.port.writes.begin() + static_cast<std::ptrdiff_t>(before), rig.port.writes.end()};
  }
  ProtocolRig rig;
};

// unitsHandlerOnCancel is set, so cancelling the units dialog reaches the readout, as
// chooseUnits(3, -1) does below. Only the first opening command is written at start.
TEST_F(Hart1529Engine, OpeningCommands50msApart) {
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_EQ(rig.engine.info().title, "HART 1529");
  EXPECT_TRUE(rig.engine.info().unitsHandlerOnCancel);
  ASSERT_EQ(rig.engine.rows().size(), 4u);
  EXPECT_EQ(rig.engine.rows()[3].name, "CH 4");
  EXPECT_EQ(rig.port.writes, (std::vector<std::string>{"FORM:STAM ON\r"}));
  rig.run(50);
  EXPECT_EQ(rig.lastWrite(), "ROUT:SCAN 1,2,3,4\r");
  rig.run(50);
  EXPECT_EQ(rig.lastWrite(), "*IDN?\r");
}

// UNIT:TEMP F goes out before MEAS? 2, and UNIT:TEMP C before MEAS? 1 on the way round. CH 3
// (probe output) is read with SENS3:DATA?, and CH 3 and CH 4 get no unit command. After the CH 4
// reply, activeChannel wraps back to 0.
TEST_F(Hart1529Engine, WalksTheChannelsWithTheirUnitCommands) {
  identify();
  rig.engine.chooseUnits(1, 1);   // CH 2 Fahrenheit
  rig.engine.chooseUnits(2, 3);   // CH 3 probe output
  rig.engine.chooseUnits(3, -1);  // CH 4 cancelled: the instrument's own units
  EXPECT_EQ(measureAndFollow("1, 12:00:00, 13-12-2026, 25.1234, C\r\n"),
            (std::vector<std::string>{"UNIT:TEMP F\r", "MEAS? 2\r"}));
  EXPECT_EQ(rig.value(0), "25.1234");
  EXPECT_EQ(rig.units(0), "C");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  EXPECT_EQ(measureAndFollow("2,12:00:00,13-12-2026,77.5,F\r\n"), (std::vector<std::string>{"SENS3:DATA?\r"}));
  EXPECT_EQ(rig.units(1), "F");
  EXPECT_EQ(measureAndFollow("3, 109.7351\r\n"), (std::vector<std::string>{"MEAS? 4\r"}));
  EXPECT_EQ(rig.value(2), "109.7351");
  EXPECT_EQ(rig.units(2), "Probe");
  EXPECT_EQ(measureAndFollow("4,12:00:00,13-12-2026,25.5,C\r\n"),
            (std::vector<std::string>{"UNIT:TEMP C\r", "MEAS? 1\r"}));
  EXPECT_EQ(rig.engine.activeChannel(), 0);
}

// On a silent tick, the active row shows -1000 with no unit, and the walk moves on to the next
// channel within 60 ms.
TEST_F(Hart1529Engine, SilentTickMarksTheActiveRowAndMovesOn) {
  identify();
  rig.engine.tick();
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.units(0), "");
  rig.run(60);
  EXPECT_EQ(rig.lastWrite(), "MEAS? 2\r");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
}

// With CH 2 and CH 3 disabled, CH 1 is followed by MEAS? 4. With every channel disabled, neither
// replies nor ticks write anything. Re-enabling CH 3 lets the next silent tick resume the walk
// there.
TEST_F(Hart1529Engine, DisabledChannelsAreSkippedAndNoneEnabledSendsNothing) {
  identify();
  rig.engine.pressTickColumn(1);
  rig.engine.pressTickColumn(2);
  EXPECT_EQ(measureAndFollow("1,t,d,25.0,C\r\n").back(), "MEAS? 4\r");
  rig.engine.pressTickColumn(0);
  rig.engine.pressTickColumn(3);
  const std::size_t writes = rig.port.writes.size();
  rig.answer("4,t,d,25.0,C\r\n");
  rig.engine.tick();
  rig.engine.tick();
  rig.run(100);
  EXPECT_EQ(rig.port.writes.size(), writes);
  rig.engine.pressTickColumn(2);
  rig.engine.tick();  // silent: the walk resumes with the enabled channel
  rig.run(60);
  EXPECT_EQ(rig.lastWrite(), "MEAS? 3\r");
}

TEST(HartSimulated, BothReadoutsRead) {
  {
    ProtocolRig rig(std::make_unique<Hart1502>());
    auto profile = sim::makeProfile("Hart 1502 Readout", {});
    ASSERT_NE(profile, nullptr);
    profile->env.noise = 0;
    testing::SimBridge bridge(*profile, rig.port, rig.clock);
    ASSERT_EQ(rig.engine.pressStart(), OpenOk);
    bridge.run(rig.engine, 10000);
    EXPECT_EQ(rig.value(0), "25.000");
    EXPECT_EQ(rig.engine.identity(), "HART,1502A,A12345,1.10");
  }
  {
    ProtocolRig rig(std::make_unique<Hart1529>());
    auto profile = sim::makeProfile("Hart 1529 Chub", {});
    ASSERT_NE(profile, nullptr);
    profile->env.noise = 0;
    testing::SimBridge bridge(*profile, rig.port, rig.clock);
    ASSERT_EQ(rig.engine.pressStart(), OpenOk);
    // CH 4 is switched to probe output. Every row, including CH 3 in Celsius, must end up with a
    // valid reading.
    rig.engine.chooseUnits(3, 3);
    bridge.run(rig.engine, 20000);
    EXPECT_EQ(rig.value(0), "25.0000");
    EXPECT_EQ(rig.value(2), "25.0200");
    EXPECT_EQ(rig.units(2), "C");
    EXPECT_EQ(rig.value(3), "109.7463");  // Pt100 at 25.03 C
    EXPECT_EQ(rig.units(3), "Probe");
    for (const auto& row : rig.engine.rows()) EXPECT_NE(row.value, "-1000") << row.name;
  }
}

}  // namespace
}  // namespace vantrel
