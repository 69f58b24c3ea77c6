// Jofra DTI-1000: the float pairs, the send steps with their purge, the units choice per
// channel and the watchdog.
#include "devices/thermometers/jofra_dti.h"

#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "sim/core/sim_profile.h"
#include "support/protocol_rig.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using namespace std::string_literals;
using testing::ProtocolRig;
using Pair = std::pair<std::string, std::string>;

const std::string k25 = "\x41\xC8\x00\x00"s;      // 25.0f big-endian
const std::string k109 = "\x42\xDB\x80\x00"s;     // 109.75f
// The leading 'h' echoes the identity request. The test expects the stored identity to come
// without that byte and without the two trailing spaces.
const std::string kIdent = "hJOFRA DTI-1000 V2.01 SN 0412345  ";

// Each case is named by `name`, which the lambda at the end of the instantiation turns into the
// gtest case name. `expected` holds the channel texts formatted with two decimals.
struct PairCase {
  const char* name;
  std::string reply;
  Pair expected;
};

// The table derives the resistance flag from the first byte only for convenience. The parser
// itself takes the flag as an argument, and the next test shows the byte has no say. An empty
// reply yields false.
bool isResistanceReply(const std::string& reply) { return !reply.empty() && reply[0] == 'a'; }

class JofraPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(JofraPairTest, Parses) {
  // The same reply feeds both the flag and the parser, so each vector is read as the request its
  // first byte would have answered.
  EXPECT_EQ(parseJofraPair(GetParam().reply, isResistanceReply(GetParam().reply)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, JofraPairTest,
    ::testing::Values(
        PairCase{"TwentyFive", "b" + k25 + k25, {"25.00", "25.00"}},
        PairCase{"Resistances", "a" + k109 + "\x42\xC8\x00\x00"s, {"109.75", "100.00"}},
        PairCase{"Negative", "b\xC1\xC8\x00\x00"s + k25, {"-25.00", "25.00"}},
        PairCase{"NaNInA", "b\x7F\xC0\x00\x00"s + k25, {"-1000", "25.00"}},
        PairCase{"InfinityInB", "b" + k25 + "\x7F\x80\x00\x00"s, {"25.00", "-1000"}},
        PairCase{"BelowAbsoluteZero", "b\xC3\x96\x00\x00"s + k25, {"-1000", "25.00"}},  // -300
        PairCase{"AbsoluteZero", "b\xC3\x88\x93\x33"s + k25, {"-273.15", "25.00"}},
        PairCase{"NegativeResistance", "a" + k109 + "\xBF\x80\x00\x00"s, {"109.75", "-1000"}},
        PairCase{"Short", "b" + k25, {"-1000", "-1000"}},
        // The first byte is the instrument's: a status byte there leaves the floats standing.
        PairCase{"StatusByteX", "X" + k25 + k25, {"25.00", "25.00"}},
        PairCase{"StatusByteNak", "\x15" + k25 + k25, {"25.00", "25.00"}},
        PairCase{"StatusByteNul", "\x00"s + k25 + k109, {"25.00", "109.75"}},
        PairCase{"StatusByteHigh", "\xFF"s + k109 + k25, {"109.75", "25.00"}},
        PairCase{"JunkReadAsFloats", "XXXXXXXXX", {"-1000", "-1000"}},  // 9.5e14 each
        PairCase{"BeyondAnyThermometer", "a" + k109 + "\x4B\x18\x96\x81"s, {"109.75", "-1000"}},
        PairCase{"Long", "b" + k25 + k25 + "x", {"-1000", "-1000"}},
        PairCase{"Empty", "", {"-1000", "-1000"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The floats are read by the request they answer, whatever the first byte says: an instrument
// that sends a status byte there must not read "-1000" forever.
TEST(JofraPair, FirstByteDoesNotDecideTheQuantity) {
  // The flag is false, so the leading 'a' is ignored and both floats are read as temperatures.
  EXPECT_EQ(parseJofraPair("a" + k25 + k25, false), (Pair{"25.00", "25.00"}));
  EXPECT_EQ(parseJofraPair("b" + k109 + k25, true), (Pair{"109.75", "25.00"}));
  // A resistance check still applies to resistances only: -25 is a temperature, not an ohm value.
  EXPECT_EQ(parseJofraPair("\x01\xC1\xC8\x00\x00"s + k25, true), (Pair{"-1000", "25.00"}));
  // The same bytes read as a temperature keep -25.00, since only a value below -273.15 is
  // rejected.
  EXPECT_EQ(parseJofraPair("\x01\xC1\xC8\x00\x00"s + k25, false), (Pair{"-25.00", "25.00"}));
}

class JofraEngine : public ::testing::Test {
 protected:
  // The rig owns the driver through the unique_ptr. `dti()` casts back to the concrete type, which
  // holds only because the rig was built with that type.
  JofraEngine() : rig(std::make_unique<JofraDti>()) {}
  JofraDti& dti() { return static_cast<JofraDti&>(rig.engine.instrument()); }
  // Runs to the next request and returns what was written.
  std::string nextRequest() {
    // Write count before running, so that only a new write ends the loop.
    const std::size_t writes = rig.port.writes.size();
    // Simulated time advances in 10 ms steps, up to 2 s. If nothing new is written, the loop gives
    // up, and the caller then compares against the previous write.
    for (int i = 0; i < 200 && rig.port.writes.size() == writes; ++i) rig.run(10);
    return rig.lastWrite();
  }
  ProtocolRig rig;
};

TEST_F(JofraEngine, LineSettingsAndRows) {
  // The serial line is expected at 2400 baud, 8 data bits, even parity and 1 stop bit, without
  // clearing flow control. The title is expected to keep its trailing space.
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_EQ(rig.port.applied.baudRate, 2400);
  EXPECT_EQ(rig.port.applied.dataBits, 8);
  EXPECT_EQ(rig.port.applied.parity, Parity::Even);
  EXPECT_EQ(rig.port.applied.stopBits, 1);
  EXPECT_FALSE(rig.port.applied.clearFlowControl);
  EXPECT_EQ(rig.engine.info().title, "Jofra DTI-1000 ");
  EXPECT_FALSE(rig.engine.info().hasGraph);
  ASSERT_EQ(rig.engine.rows().size(), 2u);
  EXPECT_EQ(rig.engine.rows()[0].name, "Ch A");
  EXPECT_EQ(rig.engine.rows()[1].name, "Ch B");
}

TEST_F(JofraEngine, SettingsDefaultToDegreesOnAAndOhmsOnB) {
  // Settings are readable before start and carry the defaults.
  const auto s = dti().settings();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].name, "Channel A Units");
  EXPECT_EQ(s[0].value, "\xB0" "C");
  EXPECT_EQ(s[1].name, "Channel B Units");
  EXPECT_EQ(s[1].value, "Ohms");
  EXPECT_EQ(s[0].choices, (std::vector<std::string>{"\xB0" "C", "Ohms"}));
  // A value outside the two choices is rejected, and so is an unknown channel name.
  EXPECT_FALSE(dti().setSetting("Channel A Units", "Kelvin"));
  EXPECT_FALSE(dti().setSetting("Channel C Units", "Ohms"));
  EXPECT_TRUE(dti().setSetting("Channel A Units", "Ohms"));
}

TEST_F(JofraEngine, IdentifiesThenAlternatesResistancesAndTemperatures) {
  ASSERT_EQ(rig.start(), OpenOk);
  // Nothing is written for the first 740 ms after start. By 760 ms "Reading" has been logged, but
  // the request waits a further 100 ms.
  rig.run(740);
  EXPECT_TRUE(rig.port.writes.empty());
  rig.run(20);
  EXPECT_TRUE(rig.logHas("Reading"));
  EXPECT_TRUE(rig.port.writes.empty());  // 100 ms between "Reading" and the request
  const int purges = rig.port.purgeReceiveCount;
  EXPECT_EQ(nextRequest(), "h");
  // Receive input is purged before the identity request goes out.
  EXPECT_GT(rig.port.purgeReceiveCount, purges);
  rig.answer(kIdent);
  EXPECT_EQ(rig.engine.identity(), "JOFRA DTI-1000 V2.01 SN 0412345");
  // After the identity, requests alternate between "a" for resistances and "b" for temperatures.
  EXPECT_EQ(nextRequest(), "a");
  rig.answer("a" + k109 + k109);
  // Channel A shows temperatures, so only channel B takes the resistance.
  EXPECT_EQ(rig.value(0), "");
  EXPECT_EQ(rig.value(1), "109.75");
  EXPECT_EQ(rig.units(1), "Ohm");
  EXPECT_EQ(nextRequest(), "b");
  rig.answer("b" + k25 + k25);
  EXPECT_EQ(rig.value(0), "25.00");
  EXPECT_EQ(rig.units(0), "Cel");
  EXPECT_EQ(rig.value(1), "109.75");
  // The enabled flags are strings here, not bools.
  EXPECT_EQ(rig.engine.rows()[0].enabled, "TRUE");
  EXPECT_EQ(rig.engine.rows()[1].enabled, "TRUE");
  EXPECT_EQ(nextRequest(), "a");
}

TEST_F(JofraEngine, RowsFollowTheUnitsSettings) {
  // With the units swapped, the "a" reply fills channel A and the "b" reply fills channel B.
  ASSERT_TRUE(dti().setSetting("Channel A Units", "Ohms"));
  ASSERT_TRUE(dti().setSetting("Channel B Units", "\xB0" "C"));
  ASSERT_EQ(rig.start(), OpenOk);
  // The returned requests are not checked; this only paces the identity, resistance and
  // temperature exchanges.
  nextRequest();
  rig.answer(kIdent);
  nextRequest();
  rig.answer("a" + k109 + k109);
  nextRequest();
  rig.answer("b" + k25 + k25);
  EXPECT_EQ(rig.value(0), "109.75");
  EXPECT_EQ(rig.units(0), "Ohm");
  EXPECT_EQ(rig.value(1), "25.00");
  EXPECT_EQ(rig.units(1), "Cel");
}

TEST_F(JofraEngine, TickColumnDoesNotToggle) {
  ASSERT_EQ(rig.start(), OpenOk);
  // Pressing the tick column leaves the row enabled, so rows cannot be switched off.
  rig.engine.pressTickColumn(0);
  EXPECT_TRUE(rig.engine.enabledFlags()[0]);
}

TEST_F(JofraEngine, UnaskedBytesDoNotStartASecondExchange) {
  ASSERT_EQ(rig.start(), OpenOk);
  nextRequest();
  rig.answer(kIdent);
  nextRequest();
  // Two complete replies arrive at once, 18 bytes in all.
  rig.answer("a" + k109 + k109 + "b" + k25 + k25);  // a second reply nobody asked for
  // 2 s of simulated time, which is ample for another request if one were due.
  rig.run(2000);
  // "h", "a", then only "b": the unasked reply does not ask for more.
  EXPECT_EQ(rig.port.writes.size(), 3u);
  EXPECT_EQ(rig.lastWrite(), "b");
}

TEST_F(JofraEngine, WatchdogPurgesAndRepeatsTheSendStep) {
  ASSERT_EQ(rig.start(), OpenOk);
  nextRequest();
  rig.answer(kIdent);
  EXPECT_EQ(nextRequest(), "a");
  // Only 5 of the 9 bytes arrive.
  rig.answer("a" + k109);  // half a reply, then silence
  // The watchdog is 15 s.
  rig.run(15000 - 150);
  EXPECT_FALSE(rig.logHas("Restarted: "));
  // 300 ms more reaches 15150 ms, past the 15 s mark, so the restart is logged.
  rig.run(300);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  // On restart, both channels show "-1000".
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.value(1), "-1000");
  // The send step is repeated with the same request rather than moving on to "b".
  EXPECT_EQ(rig.lastWrite(), "a");
  // The 5 stale bytes are gone, so the next 9-byte reply is read on its own.
  EXPECT_TRUE(rig.engine.buffer().empty());
  rig.answer("a" + k109 + k109);
  EXPECT_EQ(rig.value(1), "109.75");
}

TEST_F(JofraEngine, CloseEmptiesTheInput) {
  ASSERT_EQ(rig.start(), OpenOk);
  const int purges = rig.port.purgeReceiveCount;
  rig.engine.close();
  // Closing purges the receive side and then closes the port.
  EXPECT_GT(rig.port.purgeReceiveCount, purges);
  EXPECT_FALSE(rig.port.isOpen());
}

TEST_F(JofraEngine, StatusByteInPlaceOfTheCommandStillReads) {
  ASSERT_EQ(rig.start(), OpenOk);
  nextRequest();
  rig.answer(kIdent);
  EXPECT_EQ(nextRequest(), "a");
  // 0x80 stands where the command byte would be; the floats are still read as resistances because
  // "a" was requested.
  rig.answer("\x80"s + k109 + k109);
  EXPECT_EQ(rig.value(1), "109.75");
  EXPECT_EQ(nextRequest(), "b");
  rig.answer("S" + k25 + k25);
  EXPECT_EQ(rig.value(0), "25.00");
  EXPECT_EQ(rig.units(0), "Cel");
}

// The simulator as it answers by default, and with the first byte it is free to vary.
class JofraSimulated : public ::testing::TestWithParam<bool> {};

TEST_P(JofraSimulated, ReadsTemperatureAndResistance) {
  // Each parameter case builds its own rig, rather than using the fixture above.
  ProtocolRig rig(std::make_unique<JofraDti>());
  // The parameter switches the simulator's "vary" option, which is free to change the first byte
  // of its replies.
  auto profile = sim::makeProfile("Jofra DTI-1000", {{"vary", GetParam() ? "1" : "0"}});
  ASSERT_NE(profile, nullptr);
  // With noise zeroed, the readings compare exactly.
  profile->env.noise = 0;
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  ASSERT_EQ(rig.engine.pressStart(), OpenOk);
  // 6 s of simulated time, enough for the identity and both reading requests.
  bridge.run(rig.engine, 6000);
  EXPECT_EQ(rig.engine.identity(), "JOFRA DTI-1000 V2.01 SN 0412345");
  EXPECT_EQ(rig.value(0), "25.00");
  // The simulator's resistance is expected to read 109.74, not the 109.75 used in the vectors.
  EXPECT_EQ(rig.value(1), "109.74");
}

// Cases are named "Varied" and "Plain" after the bool.
INSTANTIATE_TEST_SUITE_P(Forms, JofraSimulated, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Varied" : "Plain"); });

}  // namespace
}  // namespace vantrel
