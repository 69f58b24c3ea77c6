/*
 * Exercises a two-row scanning thermometer driver, first through its free functions: a value
 * parser that takes the text after the first comma under a length limit, and the mapping from a
 * unit code to a unit text and a SCPI unit command. The engine is then driven with ScanRig on
 * simulated time. Start sends "System:Remote", 200 ms later "*IDN?", then on the identity reply
 * the row's unit command, and 1 s later its measure command. A reply moves the scan to the other
 * enabled row, and a 15 s watchdog marks the row "-1000" and moves on.
 */
#include "devices/thermometers/php_601.h"

#include <gtest/gtest.h>

#include "devices/thermometers/scan_rig.h"
#include "sim/core/sim_profile.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// The limit applies to the value text alone. "25.1234" has 7 characters and passes with limit 7;
// "1298.273" has 8 and fails. A reply with no comma is taken whole. A second comma, an empty
// value, non-numeric text, nan and inf all give "-1000".
TEST(Php601Reading, ValueAfterTheFirstCommaWithinTheLengthLimit) {
  const struct {
    const char* reply;
    std::size_t limit;
    const char* value;
  } cases[] = {
      {"A0,25.123", 7, "25.123"},        {"B0,-12.50", 7, "-12.50"},
      {"A0,1298.273", 7, "-1000"},       // eight characters: over the measure limit
      {"A0,25.1234", 7, "25.1234"},      {"0.109876", 10, "0.109876"},
      {"B0,0.1098765", 10, "0.1098765"}, {"0.10987654321", 10, "-1000"},
      {"A0,", 7, "-1000"},               {"A0,abc", 7, "-1000"},
      {"A0,nan", 7, "-1000"},            {"A0,inf", 7, "-1000"},
      {"A0,1,2", 7, "-1000"},            {"", 7, "-1000"},
      {"\x15", 7, "-1000"},
  };
  // Streaming the reply names the failing case.
  for (const auto& c : cases) EXPECT_EQ(parsePhp601Value(c.reply, c.limit), c.value) << c.reply;
}

// Code 3 shows "Probe" but still sends the Kelvin unit command; codes 0 to 2 map to C, F and K.
TEST(Php601Units, TextsAndUnitCommands) {
  const struct {
    int code;
    const char* text;
    const char* command;
  } cases[] = {
      {0, "C", "SENSE:TEMP:UNIT C\n"},
      {1, "F", "SENSE:TEMP:UNIT F\n"},
      {2, "K", "SENSE:TEMP:UNIT K\n"},
      {3, "Probe", "SENSE:TEMP:UNIT K\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(php601UnitText(c.code), c.text);
    EXPECT_EQ(php601UnitCommand(c.code), c.command);
  }
}

class Php601Engine : public ::testing::Test {
 protected:
  Php601Engine() : rig(std::make_unique<PHP601>()) {}
  // The cast is valid because the rig was built with that type.
  PHP601& php() { return static_cast<PHP601&>(rig.engine.instrument()); }
  // Start, identity, and the first measure command of A0 sent.
  void startToFirstMeasure() {
    // `sent()` returns what was written since its last call, so each call below sees only new
    // output.
    ASSERT_EQ(rig.engine.start(), OpenOk);
    rig.advance(200);
    // Drains "System:Remote" and "*IDN?".
    rig.sent();
    rig.reply("AOIP,PHP601\r\n");
    // The row's unit command, then 1 s later (Timer2, one shot) its measure command.
    ASSERT_EQ(rig.sent(), "SENSE:TEMP:UNIT C\n\n");
    // 980 ms shows nothing; 20 ms more reaches exactly 1000 ms.
    rig.advance(980);
    ASSERT_EQ(rig.sent(), "");
    rig.advance(20);
    ASSERT_EQ(rig.sent(), "MEASURE:CHANNEL? A0\n\n");
  }
  ScanRig rig;
};

TEST_F(Php601Engine, StartGoesRemoteThenAsksForTheIdentity) {
  ASSERT_EQ(rig.engine.rows().size(), 2u);
  EXPECT_EQ(rig.engine.rows()[0].name, "A0");
  EXPECT_EQ(rig.engine.rows()[1].name, "B0");
  ASSERT_EQ(rig.engine.start(), OpenOk);
  // Start enables both rows.
  EXPECT_TRUE(rig.engine.enabledFlags()[0] && rig.engine.enabledFlags()[1]);
  EXPECT_EQ(rig.sent(), "System:Remote\r\n\n");
  rig.advance(190);
  EXPECT_EQ(rig.sent(), "");
  // The identity query goes out exactly 200 ms after the remote command.
  rig.advance(10);
  EXPECT_EQ(rig.sent(), "*IDN?\n\n");
  EXPECT_TRUE(rig.logHas("System:Remote\r"));
  rig.reply("AOIP,PHP601,1\r\n");
  EXPECT_EQ(rig.engine.identity(), "AOIP,PHP601,1");
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT C\n\n");
  rig.advance(990);
  EXPECT_EQ(rig.sent(), "");
  rig.advance(10);
  EXPECT_EQ(rig.sent(), "MEASURE:CHANNEL? A0\n\n");
  const auto& lines = rig.engine.commsLog().lines();
  EXPECT_EQ(lines.back(), "MEASURE:CHANNEL? A0") << "the log leaves out the command's last character";
}

TEST_F(Php601Engine, RowsAlternateAndProbeOutputIsFetched) {
  startToFirstMeasure();
  // Reading A0 moves the scan to row 1. The test expects "FETCH:VOLT?" at once, and its plain
  // answer lands in B0 with units "Probe".
  rig.reply("A0,25.123\r\n");
  EXPECT_EQ(rig.value(0), "25.123");
  EXPECT_EQ(rig.units(0), "C");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  EXPECT_EQ(rig.sent(), "FETCH:VOLT?\n\n");
  rig.reply("0.109876\r\n");
  EXPECT_EQ(rig.value(1), "0.109876");
  EXPECT_EQ(rig.units(1), "Probe");
  EXPECT_EQ(rig.engine.activeChannel(), 0);
  // Both A0 commands have been written by this point.
  rig.advance(1000);
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT C\n\nMEASURE:CHANNEL? A0\n\n");
}

TEST_F(Php601Engine, MeasureReplyGoesToTheRowItNames) {
  // Units are chosen before start, so B0 reads in Fahrenheit.
  rig.engine.chooseUnits(1, 1);  // B0 in Fahrenheit
  startToFirstMeasure();
  // A was asked, but the reply names B0 and is written there.
  rig.reply("B0,77.50\r\n");
  EXPECT_EQ(rig.value(1), "77.50");
  EXPECT_EQ(rig.units(1), "F");
  EXPECT_EQ(rig.value(0), "");
}

TEST_F(Php601Engine, MeasureReplyIsNotWrittenToAProbeOutputRow) {
  startToFirstMeasure();
  // A0 is switched to probe output after its measure command is already out, so the reply is
  // dropped.
  rig.engine.chooseUnits(0, 3);
  rig.reply("A0,25.123\r\n");
  EXPECT_EQ(rig.value(0), "");
}

TEST_F(Php601Engine, ReplyNamingNoRowMarksTheRowAskedFor) {
  startToFirstMeasure();
  // With no row named, the asked row gets "-1000" rather than the value.
  rig.reply("25.123\r\n");
  EXPECT_EQ(rig.value(0), "-1000");
}

TEST_F(Php601Engine, StaysOnTheOnlyEnabledRow) {
  startToFirstMeasure();
  // Disabling B0 leaves A0 as the only enabled row, so the scan stays on it.
  rig.engine.pressTickColumn(1);
  rig.reply("A0,25.1\r\n");
  EXPECT_EQ(rig.engine.activeChannel(), 0);
  rig.advance(1000);
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT C\n\nMEASURE:CHANNEL? A0\n\n");
}

TEST_F(Php601Engine, WatchdogMarksTheRowAlternatesAndMeasuresAgain) {
  startToFirstMeasure();
  // 14900 ms: no restart yet.
  rig.advance(15000 - 100);  // the watchdog is 15 s
  EXPECT_FALSE(rig.logHas("Restarted: "));
  // 16100 ms: past 15 s. A0 is marked, and the scan moves to B0 with its default code 3, which
  // sends the K unit command.
  rig.advance(1200);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT K\n\nMEASURE:CHANNEL? B0\n\n");
}

TEST_F(Php601Engine, CloseDiscardsPendingInput) {
  startToFirstMeasure();
  const int purges = rig.port.purgeReceiveCount;
  rig.engine.close();
  // Exactly one purge, done on close.
  EXPECT_EQ(rig.port.purgeReceiveCount, purges + 1);
}

TEST(Php601Simulated, ReadsBothChannels) {
  auto profile = sim::makeProfile("AOiP PHP 601", {});
  ASSERT_TRUE(profile);
  profile->env.noise = 0;
  ScanRig rig(std::make_unique<PHP601>());
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  // 5 s covers the identity and both rows.
  bridge.run(rig.engine, 5000);
  EXPECT_EQ(rig.engine.identity(), "AOIP,PHP601,601-2231,1.05");
  EXPECT_EQ(rig.value(0), "25.000");
  EXPECT_EQ(rig.units(0), "C");
  EXPECT_EQ(rig.value(1), "0.109625");  // 100 ohm PRT at 25 C, in volts at 1 mA
  EXPECT_EQ(rig.units(1), "Probe");
  // Code 2 switches A0 to Kelvin; the next 5 s shows 25 C as 298.150.
  rig.engine.chooseUnits(0, 2);
  bridge.run(rig.engine, 5000);
  EXPECT_EQ(rig.value(0), "298.150");
  EXPECT_EQ(rig.units(0), "K");
  EXPECT_FALSE(rig.logHas("Restarted: "));
}

}  // namespace
}  // namespace vantrel
