/*
 * Checks the SCPI readouts (Super-DAQ, Black Stack and STIK), first through their pure parsers,
 * then through the engine driven by scripted replies on a ScanRig, and last against their
 * simulators. The engine tests follow the order the protocol needs. Start sends "*IDN?", and the
 * identity reply leads to the configuration queries: "*OPT?" for the Super-DAQ, or the module
 * count and then one info query per module for the Black Stack. Those answers build the rows, and
 * only then does per-channel reading begin. The reading tests change the global decimal separator
 * and restore it before returning.
 */
#include "devices/thermometers/scpi_readouts.h"

#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"
#include "devices/thermometers/scan_rig.h"
#include "sim/core/sim_profile.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// The flags sit at indexes 10 and 22, and a flag is set only by the character '1' there. Each set
// flag adds 20 channels to the base "Ch 1": slot 1 adds Ch 101 to 120, and slot 2 adds Ch 201 to
// 220, so both together give 41.
TEST(SuperDaqOptions, SlotFlagsAtTheEleventhAndTwentyThirdCharacters) {
  const struct {
    const char* reply;
    bool slot1, slot2;
    std::size_t rows;
    const char* second;
    const char* last;
  } cases[] = {
      {"1586A/DAQ,1,HS-MEMORY,1,MODULES", true, true, 41, "Ch 101", "Ch 220"},
      {"1586A/DAQ,1,HS-MEMORY,0,MODULES", true, false, 21, "Ch 101", "Ch 120"},
      {"1586A/DAQ,0,HS-MEMORY,1,MODULES", false, true, 21, "Ch 201", "Ch 220"},
      {"1586A/DAQ,0,HS-MEMORY,0,MODULES", false, false, 1, nullptr, "Ch 1"},
      {"0123456789", false, false, 1, nullptr, "Ch 1"},  // too short for either flag
      {"01234567891", true, false, 21, "Ch 101", "Ch 120"},
      {"", false, false, 1, nullptr, "Ch 1"},
  };
  for (const auto& c : cases) {
    const SuperDaqSlots s = parseSuperDaqOptions(c.reply);
    EXPECT_EQ(s.slot1, c.slot1) << c.reply;
    EXPECT_EQ(s.slot2, c.slot2) << c.reply;
    const auto channels = superDaqChannels(s);
    ASSERT_EQ(channels.size(), c.rows) << c.reply;
    EXPECT_EQ(channels.front().name, "Ch 1");
    EXPECT_EQ(channels.front().entry, "001");
    if (c.second) EXPECT_EQ(channels[1].name, c.second);
    EXPECT_EQ(channels.back().name, c.last);
    // The entry of the last channel is its three-digit number, so "Ch " plus the entry equals its
    // name. The exception is Ch 1, whose entry is the padded "001".
    EXPECT_EQ("Ch " + channels.back().entry, channels.back().name == "Ch 1" ? "Ch 001" : c.last);
  }
}

// Only the model numbers 2560 to 2568 are known. "12562" does not count, so a model number inside
// a longer digit run is not a match, and when several numbers appear the first known one wins.
TEST(BlackStackModules, ModelTableGivesChannelCounts) {
  const struct {
    const char* reply;
    int channels;  // -1: not a known module
  } cases[] = {
      {"2560,PRT MODULE,A1,1.0", 2},  {"2561", 2},  {"2562,X", 8},     {"2563,X", 2},  {"2564,X", 8},
      {"2565,TC", 2},                 {"2566,TC", 12}, {"2567,X", 2},  {"2568,X", 8},
      {"MODEL 2566 REV 3", 12},       {"12562", -1}, {"2569,X", -1},   {"", -1},       {"A1,B2", -1},
      {"SN 1234, 2562", 8},  // the first known model number counts, not any four digits
  };
  for (const auto& c : cases) {
    const BlackStackModule* m = blackStackModuleOf(c.reply);
    EXPECT_EQ(m ? m->channels : -1, c.channels) << c.reply;
  }
  EXPECT_EQ(blackStackModuleOf("2566")->modelClass, 0);
  EXPECT_EQ(blackStackModuleOf("2564")->modelClass, 3);
  EXPECT_EQ(blackStackModuleOf("2562")->modelClass, 1);
}

// A leading sign and surrounding spaces are accepted. A count above the limit is capped, so "12"
// gives 8. Negative values, trailing junk, empty text and numbers too large to hold give no count.
TEST(BlackStackModules, ModuleCountReply) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"2", 2}, {"+3", 3}, {" 0 ", 0}, {"12", 8}, {"-1", std::nullopt}, {"abc", std::nullopt},
      {"", std::nullopt}, {"2x", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const auto& [reply, count] : cases) EXPECT_EQ(parseModuleCount(reply), count) << reply;
}

// Channels are numbered on across modules, and a module with no channels adds none. For example, 8
// + 0 + 12 gives 20, with index 8 named "Chan 9". Entries here are plain numbers without padding.
TEST(BlackStackModules, ChannelsNumberedAcrossModules) {
  const auto channels = blackStackChannels({8, 0, 12});
  ASSERT_EQ(channels.size(), 20u);
  EXPECT_EQ(channels[0].name, "Chan 1");
  EXPECT_EQ(channels[8].name, "Chan 9");
  EXPECT_EQ(channels[19].entry, "20");
}

// Exponents are resolved and trailing zeros dropped, so "+2.51234E+01" becomes "25.1234". Words,
// nan, values out of double range, a comma decimal, trailing junk and a lone NAK all give "-1000".
TEST(ScpiReading, ReformattedAsAFloatOrInvalid) {
  const std::pair<const char*, const char*> cases[] = {
      {"+2.51234E+01", "25.1234"}, {"25.5", "25.5"},     {"-0.0125", "-0.0125"}, {"100", "100"},
      {"109.7351", "109.7351"},    {"OVLD", "-1000"},    {"", "-1000"},          {"nan", "-1000"},
      {"+9.9E+999", "-1000"},      {"25,5", "-1000"},    {"1000x", "-1000"},     {"\x15", "-1000"},
  };
  for (const auto& [reply, value] : cases) EXPECT_EQ(parseScpiReading(reply), value) << reply;
  // The output uses the user's decimal separator. It is put back to '.' afterwards, or the later
  // tests would see commas.
  userFormats().decimalSeparator = ',';
  EXPECT_EQ(parseScpiReading("+2.51234E+01"), "25,1234");
  userFormats().decimalSeparator = '.';
}

// What every member of the family shares: the identity command, how commands are written and
// logged, the received-byte log, and the watchdog.
class ScpiFamily : public ::testing::TestWithParam<const ScpiReadoutModel*> {};

TEST_P(ScpiFamily, StartAsksForTheIdentityAndLogsTheCommand) {
  const ScpiReadoutModel& m = *GetParam();
  ScanRig rig(std::make_unique<ScpiReadout>(m));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  EXPECT_FALSE(rig.port.rts) << "these readouts raise no RTS";
  EXPECT_TRUE(rig.port.applied.clearFlowControl);
  EXPECT_EQ(rig.port.written, "*IDN?\r");
  // Byte-at-a-time models write each of the six command bytes separately.
  if (m.byteAtATime) {
    EXPECT_EQ(rig.port.writes.size(), 6u);
  } else {
    EXPECT_EQ(rig.port.writes.size(), 1u);
  }
  EXPECT_TRUE(rig.logHas("Sending:  *IDN?"));
  rig.reply(std::string("ID") + m.terminator);
  // Received bytes are logged as their decimal codes, so 'I' appears as <73> and 'D' as <68>, with
  // the terminator logged the same way.
  EXPECT_TRUE(rig.logHas("<73>"));
  EXPECT_TRUE(rig.logHas("<68>"));
  EXPECT_TRUE(rig.logHas(std::string("<") + std::to_string(int(m.terminator)) + ">"));
  EXPECT_EQ(rig.engine.identity(), "ID");
}

TEST_P(ScpiFamily, WatchdogPurgesAndSendsTheLastCommandAgain) {
  const ScpiReadoutModel& m = *GetParam();
  ScanRig rig(std::make_unique<ScpiReadout>(m));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.sent();
  const int purges = rig.port.purgeReceiveCount;
  // Advancing one timer period short of the watchdog must not restart the exchange. Two more
  // periods must restart it, purge the receive buffer and send the last command again.
  rig.advance(m.watchdogMs - m.timerMs);
  EXPECT_FALSE(rig.logHas("Restarted: "));
  rig.advance(2 * m.timerMs);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_GT(rig.port.purgeReceiveCount, purges);
  EXPECT_EQ(rig.sent(), "*IDN?\r");
}

INSTANTIATE_TEST_SUITE_P(Readouts, ScpiFamily, ::testing::ValuesIn(scpiReadoutModels()),
                         [](const auto& info) { return std::string(info.param->windowClass).substr(1); });

TEST(SuperDaqEngine, OptionsBuildTheRowsThenChannelsAreScannedInTurn) {
  ScanRig rig(std::make_unique<ScpiReadout>(superDaqModel()));
  ASSERT_EQ(rig.engine.rows().size(), 2u) << "placeholder rows until the options are known";
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.sent();
  rig.reply("FLUKE,1586A,1,1.0\r\n");
  EXPECT_EQ(rig.sent(), "*OPT?\r");
  rig.reply("1586A/DAQ,1,HS-MEMORY,0,MODULES\r\n");
  // Slot 1 alone gives 21 rows. The history is resized to match, and only the first two rows start
  // enabled.
  ASSERT_EQ(rig.engine.rows().size(), 21u);
  EXPECT_EQ(rig.engine.history().rows(), 21u);
  EXPECT_TRUE(rig.logHas("Modules: 1"));
  for (std::size_t r = 0; r < 21; ++r) EXPECT_EQ(rig.engine.enabledFlags()[r], r < 2);
  EXPECT_EQ(rig.sent(), "ROUT:SCAN (@001)\r");
  // The read follows the scan command after 100 ms, and nothing is sent at 90 ms.
  rig.advance(90);
  EXPECT_EQ(rig.sent(), "");
  rig.advance(10);
  EXPECT_EQ(rig.sent(), "READ?\r");
  rig.reply("+2.51234E+01\r\n");
  EXPECT_EQ(rig.value(0), "25.1234");
  EXPECT_EQ(rig.units(0), "");
  // After each reading the scan moves to the next enabled row. OVLD on row 1 then wraps the scan
  // back to channel 001.
  EXPECT_EQ(rig.sent(), "ROUT:SCAN (@101)\r");
  rig.advance(100);
  rig.sent();
  rig.reply("OVLD\r\n");
  EXPECT_EQ(rig.value(1), "-1000") << "an invalid reading is never shown as 1000";
  EXPECT_EQ(rig.sent(), "ROUT:SCAN (@001)\r");

  // The settings page keeps the raw options reply and the module count it derived.
  std::map<std::string, std::string> page;
  for (const auto& s : rig.engine.instrument().settings()) page[s.name] = s.value;
  EXPECT_EQ(page["Options"], "1586A/DAQ,1,HS-MEMORY,0,MODULES");
  EXPECT_EQ(page["Modules"], "1");
}

TEST(SuperDaqEngine, HistoryShiftsOnceEveryFiveReadings) {
  ScanRig rig(std::make_unique<ScpiReadout>(superDaqModel()));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.reply("FLUKE\r\n");
  rig.reply("1586A/DAQ,0,HS-MEMORY,0,MODULES\r\n");
  for (int i = 1; i <= 10; ++i) {
    rig.advance(100);
    rig.reply("25.0\r\n");
    // The grid shifts on every fifth reading, so after reading i the counter equals i / 5, for
    // example 0 at reading 4 and 2 at reading 10.
    EXPECT_EQ(rig.engine.history().gridShiftCounter(), i / 5) << "reading " << i;
  }
  // The newest reading is stored in slot 99 of row 0's series.
  EXPECT_EQ(rig.engine.history().series(0)[99], 25.0);
}

TEST(SuperDaqEngine, LinesThatAnswerNoReadAreIgnored) {
  ScanRig rig(std::make_unique<ScpiReadout>(superDaqModel()));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.reply("FLUKE\r\n");
  rig.reply("1586A/DAQ,0,HS-MEMORY,0,MODULES\r\n");
  rig.sent();
  // A reply with no read outstanding is dropped. Once READ? has been sent, the same text is
  // accepted and shown as "25".
  rig.reply("25.0\r\n");  // arrives before "READ?" was sent
  EXPECT_EQ(rig.value(0), "");
  rig.advance(100);
  EXPECT_EQ(rig.sent(), "READ?\r");
  rig.reply("25.0\r\n");
  EXPECT_EQ(rig.value(0), "25");
}

TEST(BlackStackEngine, ModulesBuildTheRows) {
  ScanRig rig(std::make_unique<ScpiReadout>(blackStackModel()));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.sent();
  rig.reply("HART,1560\r\n");
  // A module count of 2 leads to one info query per module. Each answer logs that module's channel
  // count, and the rows are built only after the last answer.
  EXPECT_EQ(rig.sent(), "SYST:CONF:MNUM?\r");
  rig.reply("2\r\n");
  EXPECT_EQ(rig.sent(), "SYST:CONF:MOD1:INF?\r");
  rig.reply("2562,PRT SCANNER\r\n");
  EXPECT_TRUE(rig.logHas("M1: 8"));
  EXPECT_EQ(rig.sent(), "SYST:CONF:MOD2:INF?\r");
  rig.reply("2566,TC SCANNER\r\n");
  EXPECT_TRUE(rig.logHas("M2: 12"));
  ASSERT_EQ(rig.engine.rows().size(), 20u);
  EXPECT_EQ(rig.engine.rows()[19].name, "Chan 20");
  // Polling starts at channel 1 and moves on after each reading.
  EXPECT_EQ(rig.sent(), "MEAS? (@1)\r");
  rig.reply("25.1234\r\n");
  EXPECT_EQ(rig.value(0), "25.1234");
  EXPECT_EQ(rig.sent(), "MEAS? (@2)\r");
}

TEST(BlackStackEngine, LateSecondAnswerIsNotTakenForTheNextChannel) {
  ScanRig rig(std::make_unique<ScpiReadout>(blackStackModel()));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.reply("HART\r\n");
  rig.reply("1\r\n");
  rig.reply("2562,PRT\r\n");
  rig.advance(blackStackModel().watchdogMs + blackStackModel().timerMs);
  ASSERT_TRUE(rig.logHas("Restarted: "));
  rig.sent();
  // The slow answer to the first "MEAS? (@1)" and the answer to the repeat arrive together.
  rig.reply("25.1\r\n25.1\r\n");
  EXPECT_EQ(rig.value(0), "25.1");
  EXPECT_EQ(rig.value(1), "");
  EXPECT_EQ(rig.sent(), "MEAS? (@2)\r");
  rig.reply("25.2\r\n");
  EXPECT_EQ(rig.value(1), "25.2");
}

TEST(BlackStackEngine, AnUnreadableModuleCountIsAskedAgainByTheWatchdog) {
  ScanRig rig(std::make_unique<ScpiReadout>(blackStackModel()));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.reply("HART\r\n");
  rig.sent();
  // An unreadable count sends nothing further. Only the watchdog asks for the count again.
  rig.reply("#?\r\n");
  EXPECT_EQ(rig.sent(), "");
  rig.advance(blackStackModel().watchdogMs + blackStackModel().timerMs);
  EXPECT_EQ(rig.sent(), "SYST:CONF:MNUM?\r");
  rig.reply("1\r\n");
  EXPECT_EQ(rig.sent(), "SYST:CONF:MOD1:INF?\r");
}

TEST(BlackStackEngine, NoModulesLeavesNothingToPoll) {
  ScanRig rig(std::make_unique<ScpiReadout>(blackStackModel()));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.reply("HART\r\n");
  // A count of 0 leaves no rows, and nothing is polled even after 60 s.
  rig.reply("0\r\n");
  EXPECT_TRUE(rig.engine.rows().empty());
  rig.sent();
  rig.advance(60000);
  EXPECT_EQ(rig.sent(), "");
}

TEST(StikEngine, OhmsSettingChoosesTheReadCommand) {
  ScanRig rig(std::make_unique<ScpiReadout>(stikModel()));
  ASSERT_EQ(rig.engine.rows().size(), 1u);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.sent();
  rig.reply("FLUKE,1551A\r");
  EXPECT_EQ(rig.sent(), "FETC?\r");
  // sent() also empties the port's list of separate writes.
  EXPECT_EQ(rig.port.writes.size(), 0u);
  rig.reply("25.123\r");
  EXPECT_EQ(rig.value(0), "25.123");
  EXPECT_EQ(rig.sent(), "FETC?\r");
  // The setting takes effect from the next command. The reply already due is still read as a FETC?
  // answer, and here it is marked "-1000".
  ASSERT_TRUE(rig.engine.instrument().setSetting("Ohms", "TRUE"));
  rig.reply("not a number\r");
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.sent(), "SENS:DATA:OHMS?\r");
  rig.reply("\n109.7351\r");  // a line feed after the previous reply's CR is not part of the value
  EXPECT_EQ(rig.value(0), "109.7351");
  rig.sent();
  // A watchdog restart marks the silent row invalid and repeats the ohms query rather than FETC?.
  rig.advance(stikModel().watchdogMs + stikModel().timerMs);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.value(0), "-1000") << "a silent instrument's row is marked";
  EXPECT_EQ(rig.sent(), "SENS:DATA:OHMS?\r");
  rig.reply("110.0\r");
  EXPECT_EQ(rig.value(0), "110");
}

struct SimCase {
  const char* name;
  const ScpiReadoutModel* model;
  sim::Options options;
  // The number of rows the readout must build from the simulated configuration.
  std::size_t rows;
};

class ScpiSimulated : public ::testing::TestWithParam<SimCase> {};

TEST_P(ScpiSimulated, ReadsTheSimulatedInstrument) {
  const SimCase& c = GetParam();
  auto profile = sim::makeProfile(c.model->catalogueName, c.options);
  ASSERT_TRUE(profile);
  profile->env.noise = 0;
  ScanRig rig(std::make_unique<ScpiReadout>(*c.model));
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  // Twenty seconds with noise turned off must identify the instrument, build the rows and read
  // them without a single watchdog restart.
  bridge.run(rig.engine, 20000);
  EXPECT_EQ(rig.engine.rows().size(), c.rows);
  EXPECT_NE(rig.engine.identity(), "");
  const auto v = parseInstrumentFloat(rig.value(0));
  ASSERT_TRUE(v) << rig.value(0);
  EXPECT_NEAR(*v, 25.0, 1e-9);
  if (c.rows > 1) EXPECT_EQ(rig.value(1), "25.01");
  EXPECT_FALSE(rig.logHas("Restarted: "));
}

INSTANTIATE_TEST_SUITE_P(
    Readouts, ScpiSimulated,
    ::testing::Values(SimCase{"SuperDaqBothSlots", &superDaqModel(), {{"slots", "11"}}, 41},
                      SimCase{"SuperDaqNoSlots", &superDaqModel(), {{"slots", "00"}}, 1},
                      SimCase{"BlackStack", &blackStackModel(), {{"modules", "2562,2566"}}, 20},
                      SimCase{"Stik", &stikModel(), {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
