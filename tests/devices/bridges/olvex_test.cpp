// Olvex bridge: range and command texts, reading conversion, channel lists, and the exchange
// on a fake port (configuration before every read, front-panel reads, watchdog).
#include <gtest/gtest.h>

#include "devices/bridges/olvex.h"
#include "devices/thermometers/scan_rig.h"

namespace vantrel {
namespace {

using testing::ScanRig;

TEST(OlvexRange, RangeTextAndCommandFollowSpanOverCurrent) {
  struct Case { int range, current; const char* text; const char* command; };
  // The range index gives a span: 0 is 125, 1 is 500 and 2 is 2500. The current index gives
  // milliamps: 0 is 0.1, 1 is 0.5, 2 is 1, 3 is 2 and 5 is 10. The range in ohms is the span
  // divided by the current, so 125 / 10 = 12.5, which is sent as 13. Whole currents are written
  // without decimals.
  const Case cases[] = {
      {2, 1, "0-5000ohm", "SENS:FRES:RANG 5000,0.5"},   // "High" at 0.5 mA
      {1, 2, "0-500ohm", "SENS:FRES:RANG 500,1"},       // "Med" at 1.0 mA: sent as 1
      {0, 0, "0-1250ohm", "SENS:FRES:RANG 1250,0.1"},
      {0, 5, "0-13ohm", "SENS:FRES:RANG 13,10"},        // 12.5 rounds up, not down
      {1, 3, "0-250ohm", "SENS:FRES:RANG 250,2"},
  };
  for (const Case& c : cases) {
    OlvexChannelSettings s;
    s.range = c.range;
    s.current = c.current;
    EXPECT_EQ(olvexRangeText(c.range, c.current), c.text);
    const auto commands = olvexConfigureCommands(s);
    // Ohms mode produces four commands, and the range command is always the third.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[2], c.command);
  }
}

TEST(OlvexCommands, EachFunctionConfiguresItsMode) {
  struct Case { OlvexFunction function; int reference; std::vector<std::string> commands; };
  // Volts mode sends two commands and Ratio mode two. Ohms sends function, current, range and
  // reference. A default OlvexChannelSettings is Ohms at current index 2 and range index 1, which
  // is why "CURR 1" and "500,1" appear.
  const Case cases[] = {
      {OlvexFunction::Volts, 2, {"SENSE:FUNC VOLT", "SENSE:VOLT:RANG 0.1"}},
      {OlvexFunction::Ohms, 2, {"SENSE:FUNC FRES", "CURR 1", "SENS:FRES:RANG 500,1", "SENSE:FRES:REF 203"}},
      {OlvexFunction::Ohms, 5, {"SENSE:FUNC FRES", "CURR 1", "SENS:FRES:RANG 500,1", "SENSE:FRES:REF 3"}},
      {OlvexFunction::Ratio, 0, {"SENSE:FUNC RAT", "SENSE:RAT:REF 201"}},
      {OlvexFunction::Ratio, 4, {"SENSE:FUNC RAT", "SENSE:RAT:REF 205"}},
  };
  for (const Case& c : cases) {
    OlvexChannelSettings s;
    s.function = c.function;
    s.reference = c.reference;
    EXPECT_EQ(olvexConfigureCommands(s), c.commands);
  }
}

TEST(OlvexChannels, IdentityDecidesTheListAndRowsMapByNumber) {
  // An identity ending in ",1" gives the three-row list, with CHAN 1 last. Any other ending tested
  // gives 12 rows, where CHAN 10 to 19 fill rows 2 to 11.
  EXPECT_EQ(olvexChannels("BRENLOW,OLVEX,1"), (std::vector<std::string>{"CHAN 2", "CHAN 3", "CHAN 1"}));
  const auto scanner = olvexChannels("BRENLOW,OLVEX,Varnek");
  ASSERT_EQ(scanner.size(), 12u);
  EXPECT_EQ(scanner[2], "CHAN 10");
  EXPECT_EQ(scanner[11], "CHAN 19");
  // Settings follow the channel number in the row name, not the row's position.
  struct Case { const char* name; int group; };
  // Channels 1, 2 and 3 map to groups 0, 1 and 2, and CHAN 10 to 19 all share group 3. Any other
  // name gives -1.
  for (const Case& c : {Case{"CHAN 2", 1}, Case{"CHAN 3", 2}, Case{"CHAN 1", 0}, Case{"CHAN 10", 3},
                        Case{"CHAN 19", 3}, Case{"CHAN 5", -1}, Case{"CHAN", -1}, Case{"", -1}})
    EXPECT_EQ(olvexGroupOf(c.name), c.group) << c.name;
}

TEST(OlvexReading, ValuesUnitsAndInvalidCodes) {
  OlvexChannelSettings ohms;
  OlvexChannelSettings volts;
  volts.function = OlvexFunction::Volts;
  OlvexChannelSettings ratio;
  ratio.function = OlvexFunction::Ratio;
  OlvexChannelSettings converted = ratio;
  converted.convertRatio = true;
  OlvexChannelSettings reference;
  reference.function = OlvexFunction::ReferenceResistor;
  struct Case { const char* reply; const OlvexChannelSettings* s; bool allowed; const char* ref; const char* value; const char* units; };
  const Case cases[] = {
      {"1.0000123", &converted, true, "100", "100.00123", "OhmC"},
      {"1.0000123,RAT", &converted, true, "100", "100.00123", "OhmC"},
      {"1.0000123", &converted, false, "100", "1.0000123", "Ratio"},   // scanner rows: no effect
      {"1.0000123", &ratio, true, "100", "1.0000123", "Ratio"},
      {"ERR", &converted, true, "100", "-1002", "Ratio"},               // never -100200 "OhmC"
      {"1.0000123", &converted, true, "ten", "-1001", "OhmC"},
      {"1e308", &converted, true, "1e10", "-1001", "OhmC"},
      {"109.62500", &ohms, true, "100", "109.62500", "Ohm"},
      {"0.1096", &volts, true, "100", "0.1096", "Volt"},
      {"", &ohms, true, "100", "-1002", "Ohm"},
      {"--1", &ohms, true, "100", "-1002", "Ohm"},
      {"1.5", &reference, true, "25", "25", "OhmC"},
  };
  for (const Case& c : cases) {
    const OlvexReading r = olvexReading(c.reply, *c.s, c.allowed, c.ref);
    EXPECT_EQ(r.value, c.value) << c.reply;
    EXPECT_EQ(r.units, c.units) << c.reply;
  }
}

TEST(OlvexReading, FrontPanelValueAndUnit) {
  struct Case { const char* reply; const char* value; const char* units; };
  // The value is taken from before the comma and the units from after it. A non-numeric value
  // gives "-1000", and a reply with no comma gives empty units.
  for (const Case& c : {Case{"109.625,OHM", "109.625", "OHM"}, Case{"OVLD,OHM", "-1000", "OHM"},
                        Case{"25.1", "25.1", ""}, Case{",", "-1000", ""}}) {
    const OlvexReading r = olvexFrontPanelReading(c.reply);
    EXPECT_EQ(r.value, c.value) << c.reply;
    EXPECT_EQ(r.units, c.units) << c.reply;
  }
}

class OlvexEngine : public ::testing::Test {
 protected:
  OlvexEngine() : rig(std::make_unique<Olvex>()) {}
  Olvex& olvex() { return static_cast<Olvex&>(rig.engine.instrument()); }
  // The default identity selects the three-row list, so row 0 is CHAN 2.
  void startAndIdentify(const char* identity = "BRENLOW,OLVEX,1") {
    ASSERT_EQ(rig.engine.start(), OpenOk);
    ASSERT_EQ(rig.sent(), "*IDN?\r");
    rig.reply(std::string(identity) + "\r");
  }
  ScanRig rig;
};

TEST_F(OlvexEngine, TheFirstReadIsConfiguredFirst) {
  // Channel 2 is group 1. "High" is range index 2 and 0.5 mA is current index 1, giving "5000,0.5"
  // in the first configuration.
  ASSERT_TRUE(olvex().setSetting("Channel 2 Current", "0.5"));
  ASSERT_TRUE(olvex().setSetting("Channel 2 Range", "High"));
  startAndIdentify();
  EXPECT_EQ(rig.engine.timerIntervalMs(), 2500) << "Timer1 runs every 2.5 s once identified";
  ASSERT_EQ(rig.engine.rows()[0].name, "CHAN 2");
  rig.advance(200);
  // The first read goes 200 ms after identification. All four configuration commands, the channel
  // select and READ? are sent together, each ending in CR.
  EXPECT_EQ(rig.sent(),
            "SENSE:FUNC FRES\rCURR 0.5\rSENS:FRES:RANG 5000,0.5\rSENSE:FRES:REF 203\rSENSE:CHAN 2\rREAD?\r");
  rig.reply("109.625\r");
  EXPECT_EQ(rig.value(0), "109.625");
  EXPECT_EQ(rig.units(0), "Ohm");
  EXPECT_TRUE(rig.logHas("Value Pre: 109.625"));
  EXPECT_TRUE(rig.logHas("Value Post: 109.625"));
}

TEST_F(OlvexEngine, SettingsFollowTheChannelNumberNotTheRowPosition) {
  // Row 3 is "CHAN 1": it is configured with channel 1's ratio settings.
  ASSERT_TRUE(olvex().setSetting("Channel 1 Function", "Ratio"));
  ASSERT_TRUE(olvex().setSetting("Channel 1 Convert Ratio", "TRUE"));
  // The conversion factor for channel 1's ratio comes from this setting. The result 100.00123 is
  // 1.0000123 × 100.
  ASSERT_TRUE(olvex().setSetting("Channel 3 Function Value", "100"));
  startAndIdentify();
  rig.engine.pressTickColumn(0);
  rig.engine.pressTickColumn(1);
  rig.advance(200);
  rig.sent();
  // The read already in flight for row 0 completes before the move to row 2.
  rig.reply("109.6\r");   // the read already on its way for "CHAN 2"
  ASSERT_EQ(rig.engine.activeChannel(), 2);
  rig.advance(200);
  EXPECT_EQ(rig.sent(), "SENSE:FUNC RAT\rSENSE:RAT:REF 203\rSENSE:CHAN 1\rREAD?\r");
  rig.reply("1.0000123\r");
  EXPECT_EQ(rig.value(2), "100.00123");
  EXPECT_EQ(rig.units(2), "OhmC");
}

TEST_F(OlvexEngine, RowsAdvanceAndRepliesOutsideAReadAreIgnored) {
  startAndIdentify();
  // A reply that arrives before any READ? has gone out is not stored.
  rig.reply("stray\r");   // before READ? went out
  EXPECT_EQ(rig.value(0), "");
  rig.advance(200);
  rig.sent();
  rig.reply("109.6\r");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  rig.advance(200);
  EXPECT_NE(rig.sent().find("SENSE:CHAN 3\rREAD?\r"), std::string::npos);
  rig.reply("not a number\r");
  // An unparsable read marks row 1 (CHAN 3) with "-1002".
  EXPECT_EQ(rig.value(1), "-1002");
}

TEST_F(OlvexEngine, WatchdogReconfiguresTheRow) {
  startAndIdentify();
  rig.advance(200);
  rig.sent();
  // The watchdog is 15 s: quiet until then, restarted by the first 2.5 s scan tick after it.
  rig.advance(14500);
  EXPECT_FALSE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.sent(), "");
  // The watchdog fires at 15 s, but the restart happens on the next 2.5 s scan tick, so it shows
  // only within the later 3.1 s. It marks row 0 "-1000" and sends the full default configuration
  // again.
  rig.advance(3100);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.sent(),
            "SENSE:FUNC FRES\rCURR 1\rSENS:FRES:RANG 500,1\rSENSE:FRES:REF 203\rSENSE:CHAN 2\rREAD?\r");
}

TEST_F(OlvexEngine, FrontPanelReadingsAskForTheChannelOnly) {
  ASSERT_TRUE(olvex().setSetting("Front panel readings", "TRUE"));
  startAndIdentify("BRENLOW,OLVEX,Varnek");
  ASSERT_EQ(rig.engine.rows().size(), 12u);
  // In front-panel mode only "READn?" is sent, with no configuration. The next channel is asked
  // for as soon as a reply arrives, in row order: 2, 3, then 10.
  EXPECT_EQ(rig.sent(), "READ2?\r");
  rig.reply("109.625,OHM\r");
  EXPECT_EQ(rig.value(0), "109.625");
  EXPECT_EQ(rig.units(0), "OHM");
  EXPECT_EQ(rig.sent(), "READ3?\r");
  rig.reply("OVLD,OHM\r");
  EXPECT_EQ(rig.value(1), "-1000");
  EXPECT_EQ(rig.sent(), "READ10?\r");
}

TEST(OlvexSettings, RefusesUnknownChoicesAndKeepsTheOldValue) {
  ScanRig rig(std::make_unique<Olvex>());
  Olvex& o = static_cast<Olvex&>(rig.engine.instrument());
  // Each refused choice leaves the default in place, checked below as group 0's current index 2
  // and group 3's range index 1.
  EXPECT_FALSE(o.setSetting("Channel 1 Current", "3.0"));
  EXPECT_FALSE(o.setSetting("Channel 1 Function", "Reference Resistor"));  // channel 3 only
  EXPECT_TRUE(o.setSetting("Channel 3 Function", "Reference Resistor"));
  // Convert Ratio is refused for channel 3, and Reference Resistor is accepted only for channel 3.
  EXPECT_FALSE(o.setSetting("Channel 3 Convert Ratio", "TRUE"));
  EXPECT_FALSE(o.setSetting("Chans 10-19 Range", "Huge"));
  EXPECT_EQ(o.group(0).current, 2);
  EXPECT_EQ(o.group(3).range, 1);
}

}  // namespace
}  // namespace vantrel
