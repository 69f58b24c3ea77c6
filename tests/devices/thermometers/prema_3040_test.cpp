/*
 * Tests a scanning thermometer driver that builds its channel list from the front and rear probe
 * types. Each channel is selected by a short run of commands: the channel name, the probe code,
 * the probe-kind command, an optional cold-junction command, then the unit commands. The engine
 * sends these 20 ms apart and ends with "RD?". Nothing is scanned until `applySettings` builds the
 * rows. Each reply is written to the active row, and the scan moves to the next enabled row,
 * wrapping to the first. A 5 s watchdog marks the active row "-1000" and asks again.
 */
#include "devices/thermometers/prema_3040.h"

#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "devices/thermometers/scan_rig.h"
#include "sim/core/sim_profile.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// Finds a probe's index by its display name, or -1 if the name is absent.
int probe(const std::string& name) {
  const auto& probes = premaProbes();
  for (std::size_t i = 0; i < probes.size(); ++i)
    if (name == probes[i].name) return static_cast<int>(i);
  return -1;
}

TEST(PremaProbes, CodesInListOrderAndThermocouplesAfterPt1000) {
  const char* const codes[] = {"X1", "X2", "X3", "X4", "X5", "XJ", "XK", "XT",
                               "XE", "XR", "XS", "XB", "XL", "XU", "XN"};
  // There are 15 probes; every one listed after Pt1000 counts as a thermocouple, and none before
  // it.
  ASSERT_EQ(premaProbes().size(), 15u);
  for (int i = 0; i < 15; ++i) {
    EXPECT_STREQ(premaProbes()[i].code, codes[i]);
    EXPECT_EQ(premaProbeIsThermocouple(i), i > probe("Pt1000")) << premaProbes()[i].name;
  }
}

struct RowCase {
  const char* front;
  const char* rear;
  std::size_t rows;
  // Row 10 is always checked separately as an M09 row.
  const char* names[5];  // rows 0, 1, 2, 11, last
};

// Rows 0 and 1 are the reference channels RA and RB, suffixed R or T by the front probe's kind.
// After them come M01 upward, 32 for a thermocouple rear and 16 for an RTD rear: 2 + 32 = 34 rows,
// or 2 + 16 = 18.
TEST(PremaChannels, RowCountsAndNamesFollowTheProbeTypes) {
  const RowCase cases[] = {
      {"Pt100", "Type K Thermocouple", 34, {"RAR", "RBR", "M01T", "M10T", "M32T"}},
      {"Pt100", "Pt100", 18, {"RAR", "RBR", "M01R", "M10R", "M16R"}},
      {"Type J Thermocouple", "Pt25", 18, {"RAT", "RBT", "M01R", "M10R", "M16R"}},
      {"Type N Thermocouple", "Type B Thermocouple", 34, {"RAT", "RBT", "M01T", "M10T", "M32T"}},
  };
  for (const auto& c : cases) {
    const auto rows = buildPremaChannels(probe(c.front), probe(c.rear));
    ASSERT_EQ(rows.size(), c.rows) << c.front << " / " << c.rear;
    EXPECT_EQ(rows[0].name, c.names[0]);
    EXPECT_EQ(rows[1].name, c.names[1]);
    EXPECT_EQ(rows[2].name, c.names[2]);
    EXPECT_EQ(rows[10].name.substr(0, 3), "M09");
    EXPECT_EQ(rows[11].name, c.names[3]);
    EXPECT_EQ(rows.back().name, c.names[4]);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // The reference rows take the front probe's code and all M rows take the rear's.
      EXPECT_EQ(rows[r].probeCode, premaProbes()[probe(r < 2 ? c.front : c.rear)].code) << rows[r].name;
      // Only the first row starts in unit code 0; all others start in code 3.
      EXPECT_EQ(rows[r].unitCode, r == 0 ? 0 : 3) << rows[r].name;
    }
  }
}

// The probe-kind command is "O4" for RTDs and "VD" for thermocouples. For codes 0, 1 and 2, "U0"
// is followed by "TC", "TF" or "TK". Code 3 sends "U1" and no T command. "CJA1" goes before "VD"
// only when cjc is set on a thermocouple channel.
TEST(PremaChannels, SelectionCommandsPerProbeKindAndUnits) {
  struct Case {
    PremaChannel channel;
    bool cjc;
    std::vector<std::string> commands;
  } cases[] = {
      {{"RAR", "X3", 0}, false, {"RAR", "X3", "O4", "U0", "TC"}},
      {{"RBR", "X3", 1}, true, {"RBR", "X3", "O4", "U0", "TF"}},  // CJC only concerns thermocouples
      {{"RAT", "XJ", 2}, false, {"RAT", "XJ", "VD", "U0", "TK"}},
      {{"M01T", "XK", 3}, true, {"M01T", "XK", "CJA1", "VD", "U1"}},
      {{"M32T", "XK", 3}, false, {"M32T", "XK", "VD", "U1"}},
      {{"M16R", "X5", 3}, false, {"M16R", "X5", "O4", "U1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(premaSelectionCommands(c.channel, c.cjc), c.commands) << c.channel.name;
}

// Without an M, the whole text is taken, as in "109.7351"; a plus sign is kept. Empty text,
// non-numeric text, nan, inf, overflow ("1e999"), two decimal points and text after the number
// ("1ERRORM") all give "-1000".
TEST(PremaReading, ValueIsTheTextBeforeTheFirstM) {
  const std::pair<const char*, const char*> cases[] = {
      {"25.1234M", "25.1234"},   {"+25.1234M", "+25.1234"}, {"-0.5000MC", "-0.5000"},
      {"109.7351", "109.7351"},  {"M", "-1000"},            {"", "-1000"},
      {"ERRORM", "-1000"},       {"1ERRORM", "-1000"},      {"abcM", "-1000"},
      {"nanM", "-1000"},         {"infM", "-1000"},         {"1e999M", "-1000"},
      {"25.1.2M", "-1000"},      {"\x15", "-1000"},
  };
  for (const auto& [reply, value] : cases) EXPECT_EQ(parsePremaReading(reply), value) << reply;
}

TEST(PremaReading, ShownWithTheUsersDecimalSeparator) {
  // The separator is global state; it is set back to '.' afterwards, so later tests see the
  // default. EXPECT does not abort, so the reset runs even on failure.
  userFormats().decimalSeparator = ',';
  EXPECT_EQ(parsePremaReading("25.1234M"), "25,1234");
  userFormats().decimalSeparator = '.';
}

// The ticked value is always stored as "TRUE", but the setting is enabled, and takes effect, only
// for an RTD front with a thermocouple rear.
TEST(PremaSettings, CjcOnBIsOfferedOnlyForThermocoupleRearWithRtdFront) {
  const struct {
    const char* front;
    const char* rear;
    bool enabled;
  } cases[] = {
      {"Pt100", "Type K Thermocouple", true},
      {"Type K Thermocouple", "Type K Thermocouple", false},
      {"Pt100", "Pt100", false},
      {"Type T Thermocouple", "Pt1000", false},
  };
  for (const auto& c : cases) {
    // A fresh instance for each case, so no probe choice carries over.
    Prema3040 p;
    ASSERT_TRUE(p.setSetting("Front Probe", c.front));
    ASSERT_TRUE(p.setSetting("Rear Probe", c.rear));
    ASSERT_TRUE(p.setSetting("CJC on B", "TRUE"));
    bool found = false;
    for (const auto& s : p.settings())
      if (s.name == "CJC on B") {
        found = true;
        EXPECT_EQ(s.enabled, c.enabled) << c.front << " / " << c.rear;
        EXPECT_EQ(s.value, "TRUE");
      }
    EXPECT_TRUE(found);
    EXPECT_EQ(p.cjcOnBEffective(), c.enabled);
  }
}

TEST(PremaSettings, DefaultsAndRejectedValues) {
  Prema3040 p;
  std::map<std::string, std::string> values;
  for (const auto& s : p.settings()) values[s.name] = s.value;
  EXPECT_EQ(values["Front Probe"], "Pt100");
  EXPECT_EQ(values["Rear Probe"], "Type K Thermocouple");
  EXPECT_EQ(values["Rear Type"], "TC");
  EXPECT_EQ(values["Front Type"], "RTD");
  EXPECT_EQ(p.settingsPageCaption(), "Expansions");
  // Rejected here are an unknown probe name, a non-boolean value and an unknown setting name.
  EXPECT_FALSE(p.setSetting("Front Probe", "Pt200"));
  EXPECT_FALSE(p.setSetting("CJC on B", "maybe"));
  EXPECT_FALSE(p.setSetting("Speed", "fast"));
  EXPECT_TRUE(p.setSetting("Rear Probe", "X4"));  // the probe code is accepted too
}

class PremaEngine : public ::testing::Test {
 protected:
  PremaEngine() : rig(std::make_unique<Prema3040>()) {}
  Prema3040& prema() { return static_cast<Prema3040&>(rig.engine.instrument()); }
  void startApplied() {
    // Settings are applied before start so the rows exist when the cycle begins.
    prema().applySettings();
    ASSERT_EQ(rig.engine.start(), OpenOk);
    EXPECT_EQ(rig.sent(), "*IDN?\n");
  }
  ScanRig rig;
};

TEST_F(PremaEngine, IdlesUntilApplyThenBuildsRowsWithOnlyTheFirstEnabled) {
  ASSERT_EQ(rig.engine.start(), OpenOk);
  EXPECT_EQ(rig.sent(), "*IDN?\n");
  // RTS is raised on start.
  EXPECT_TRUE(rig.port.rts);
  EXPECT_FALSE(rig.port.applied.clearFlowControl);
  // The identity arrives, but with no channel list the cycle has nothing to select.
  rig.port.receive("PREMA 3040,SN 1,V2\r\n");
  rig.advance(1000);
  EXPECT_EQ(rig.sent(), "") << "no channel list: the cycle waits";
  EXPECT_TRUE(rig.engine.rows().empty());

  // With the defaults (Pt100 front, thermocouple rear), applying builds 34 rows and sizes the
  // history to match, with only row 0 enabled.
  prema().applySettings();
  ASSERT_EQ(rig.engine.rows().size(), 34u);
  EXPECT_EQ(rig.engine.history().rows(), 34u);
  for (std::size_t r = 0; r < 34; ++r) EXPECT_EQ(rig.engine.enabledFlags()[r], r == 0);
  rig.advance(200);
  EXPECT_EQ(rig.engine.identity(), "PREMA3040,SN1,V2") << "spaces are filtered from replies";
  // Within 200 ms the identity is stored without spaces and row 0's selection goes out, ending
  // with "RD?".
  EXPECT_EQ(rig.sent(), "RAR\nX3\nO4\nU0\nTC\nRD?\n");
}

TEST_F(PremaEngine, CommandsGoOutTwentyMillisecondsApart) {
  startApplied();
  rig.reply("PREMA\r\n");
  EXPECT_EQ(rig.sent(), "RAR\n");
  const char* const rest[] = {"X3\n", "O4\n", "U0\n", "TC\n", "RD?\n"};
  for (const char* cmd : rest) {
    // At 19 ms nothing is due; the next command is due at 20 ms.
    rig.clock.advance(19);
    rig.engine.runDueActions();
    EXPECT_EQ(rig.sent(), "");
    rig.clock.advance(1);
    rig.engine.runDueActions();
    EXPECT_EQ(rig.sent(), cmd);
  }
  EXPECT_TRUE(rig.logHas("RAR"));
  EXPECT_TRUE(rig.logHas("RD?"));
}

TEST_F(PremaEngine, ReadingGoesToTheActiveRowAndTheScanMovesToTheNextEnabledRow) {
  startApplied();
  // Row 3 joins row 0 in the scan.
  rig.engine.pressTickColumn(3);  // M02T
  rig.reply("PREMA\r\n");
  rig.advance(200);
  rig.sent();
  // Spaces around the value are dropped before parsing.
  rig.reply(" 25.1234 M\r\n");
  EXPECT_EQ(rig.value(0), "25.1234");
  EXPECT_EQ(rig.units(0), "C");
  // The scan moves to row 3, the next enabled row after 0.
  EXPECT_EQ(rig.engine.activeChannel(), 3);
  rig.advance(200);
  EXPECT_EQ(rig.sent(), "M02T\nXK\nVD\nU1\nRD?\n");
  rig.reply("1.0234M\r\n");
  EXPECT_EQ(rig.value(3), "1.0234");
  // Row 3 has unit code 3, so its reading shows "Probe".
  EXPECT_EQ(rig.units(3), "Probe");
  EXPECT_EQ(rig.engine.activeChannel(), 0) << "wraps to the first enabled row";
  // Replies are logged with a "Received: " prefix.
  EXPECT_TRUE(rig.logHas("Received: 1.0234M"));
}

TEST_F(PremaEngine, CjcCommandOnlyWhenTickedAndOffered) {
  prema().setSetting("CJC on B", "TRUE");
  startApplied();
  // Only row 2 (M01T, a thermocouple) is scanned, so "CJA1" appears.
  rig.engine.setEnabled(0, false);
  rig.engine.setEnabled(2, true);
  rig.reply("PREMA\r\n");
  rig.advance(200);
  EXPECT_EQ(rig.sent(), "M01T\nXK\nCJA1\nVD\nU1\nRD?\n");

  prema().setSetting("Front Probe", "Type J Thermocouple");  // CJC on B no longer offered
  // Reapplying rebuilds the rows with only row 0 enabled, so the enables are set again.
  prema().applySettings();
  rig.engine.setEnabled(0, false);
  rig.engine.setEnabled(2, true);
  // This reply answers the selection from before the reapply and is dropped.
  rig.reply("1.0M\r\n");
  rig.advance(200);
  EXPECT_EQ(rig.sent(), "M01T\nXK\nVD\nU1\nRD?\n");
}

TEST_F(PremaEngine, UnitsChosenInTheDialogChangeTheUnitCommands) {
  startApplied();
  // Code 2 is Kelvin, sent as "TK".
  rig.engine.chooseUnits(0, 2);
  rig.reply("PREMA\r\n");
  rig.advance(200);
  EXPECT_EQ(rig.sent(), "RAR\nX3\nO4\nU0\nTK\nRD?\n");
  rig.reply("298.15M\r\n");
  EXPECT_EQ(rig.units(0), "K");
  // -1 leaves the unit code as it was, so the commands repeat "TK".
  rig.engine.chooseUnits(0, -1);  // Cancel keeps the code
  rig.advance(200);
  EXPECT_EQ(rig.sent(), "RAR\nX3\nO4\nU0\nTK\nRD?\n");
}

TEST_F(PremaEngine, WatchdogMarksTheActiveRowAndAsksAgain) {
  startApplied();
  rig.reply("PREMA\r\n");
  rig.advance(200);
  rig.reply("25.0M\r\n");
  rig.advance(200);
  // Drains the second selection, which was sent after the first reading.
  rig.sent();
  // 4700 ms: no restart. The extra 400 ms passes 5 s.
  rig.advance(5000 - 300);  // the watchdog is 5 s
  EXPECT_FALSE(rig.logHas("Restarted: "));
  rig.advance(400);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.value(0), "-1000");
  // Only "RD?" is sent again, not the whole selection.
  EXPECT_EQ(rig.sent(), "RD?\n");
  rig.reply("25.5M\r\n");
  EXPECT_EQ(rig.value(0), "25.5");
}

TEST_F(PremaEngine, ApplyWhileRunningResizesAndDropsTheReadingInFlight) {
  startApplied();
  rig.reply("PREMA\r\n");
  rig.advance(200);
  // A Pt100 rear gives 16 M rows, ending at M16R.
  prema().setSetting("Rear Probe", "Pt100");
  prema().applySettings();
  ASSERT_EQ(rig.engine.rows().size(), 18u);
  EXPECT_EQ(rig.engine.rows().back().name, "M16R");
  EXPECT_EQ(rig.engine.history().rows(), 18u);
  // -1: no row is active after the reapply.
  EXPECT_EQ(rig.engine.activeChannel(), -1);
  rig.reply("25.0M\r\n");  // taken under the old configuration
  // The late reply is written to no row.
  for (const auto& row : rig.engine.rows()) EXPECT_EQ(row.value, "");
  rig.advance(200);
  // The next cycle starts over from the first reference row.
  EXPECT_EQ(rig.sent().substr(0, 4), "RAR\n");
}

TEST_F(PremaEngine, NoEnabledRowSendsNothing) {
  startApplied();
  rig.engine.pressTickColumn(0);
  ASSERT_FALSE(rig.engine.enabledFlags()[0]);
  rig.port.receive("PREMA\r\n");
  // 20 s with no enabled row: nothing is sent and no restart is logged.
  rig.advance(20000);
  EXPECT_EQ(rig.sent(), "");
  EXPECT_FALSE(rig.logHas("Restarted: "));
}

TEST_F(PremaEngine, CloseDiscardsPendingInput) {
  startApplied();
  const int purges = rig.port.purgeReceiveCount;
  rig.engine.close();
  // Closing purges once and closes the port.
  EXPECT_EQ(rig.port.purgeReceiveCount, purges + 1);
  EXPECT_FALSE(rig.port.isOpen());
}

TEST(PremaSimulated, ReadsTheSimulatedInstrument) {
  auto profile = sim::makeProfile("Prema 3040 Precision Thermometer", {});
  ASSERT_TRUE(profile);
  profile->env.noise = 0;
  ScanRig rig(std::make_unique<Prema3040>());
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  // Applied before start, as in the fixture.
  rig.engine.instrument().applySettings();
  ASSERT_EQ(rig.engine.start(), OpenOk);
  // Row 6 is the fifth M row; with unit code 3 it reads the probe output.
  rig.engine.pressTickColumn(6);  // M05T, probe output
  bridge.run(rig.engine, 3000);
  EXPECT_EQ(rig.engine.identity(), "PREMA3040,SN40123,V2.10");
  EXPECT_EQ(rig.value(0), "25.0000");
  EXPECT_EQ(rig.units(0), "C");
  EXPECT_EQ(rig.value(6), "1.0149");  // 0.0405 mV/K at 25.06 C
  EXPECT_FALSE(rig.logHas("Restarted: "));
}

TEST(PremaSimulated, ErrorReplyShowsInvalidCode) {
  // The simulator's "error" option targets RAR, and its error reply is expected to show as "-1000"
  // in row 0.
  auto profile = sim::makeProfile("Prema 3040 Precision Thermometer", {{"error", "RAR"}});
  ASSERT_TRUE(profile);
  ScanRig rig(std::make_unique<Prema3040>());
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  rig.engine.instrument().applySettings();
  ASSERT_EQ(rig.engine.start(), OpenOk);
  bridge.run(rig.engine, 2000);
  EXPECT_EQ(rig.value(0), "-1000");
}

}  // namespace
}  // namespace vantrel
