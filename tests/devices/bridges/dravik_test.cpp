// Dravik bridge: scanner count, channel list, monitor command, reply splitting under either
// decimal separator, and the exchange on a fake port.
#include <gtest/gtest.h>

#include "devices/bridges/dravik.h"
#include "devices/framework/date_time.h"
#include "devices/thermometers/scan_rig.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// Replies in tens give the scanner count ("20" gives 2). An empty or unparsable reply gives 0
// scanners. With n scanners (n of at least 1) there are 2 + 8n rows, so 2 scanners give 18. With
// none there are 3 rows.
TEST(DravikScanners, CountFromTheReplyAndRowsPerScanner) {
  struct Case { const char* reply; int scanners; std::size_t rows; };
  for (const Case& c : {Case{"0", 0, 3}, Case{"10", 1, 10}, Case{"20", 2, 18}, Case{"30", 3, 26},
                        Case{"40", 4, 34}, Case{"", 0, 3}, Case{"garbage", 0, 3}}) {
    EXPECT_EQ(dravikScannerCount(c.reply), c.scanners) << c.reply;
    EXPECT_EQ(dravikChannels(c.scanners).size(), c.rows) << c.reply;
  }
  // Two scanners give CHAN 1, then scanner 1's CHAN 10 to 17, then scanner 2's CHAN 20 to 27, then
  // CHAN 3. CHAN 2 appears only in the list with no scanners.
  const auto two = dravikChannels(2);
  EXPECT_EQ(two.front(), "CHAN 1");
  EXPECT_EQ(two[1], "CHAN 10");
  EXPECT_EQ(two[8], "CHAN 17");
  EXPECT_EQ(two[9], "CHAN 20");
  EXPECT_EQ(two[16], "CHAN 27");
  EXPECT_EQ(two.back(), "CHAN 3");
  EXPECT_EQ(dravikChannels(0), (std::vector<std::string>{"CHAN 1", "CHAN 2", "CHAN 3"}));
}

TEST(DravikMonitor, CommandNamesChannelAndTime) {
  // The command is "MONITOR", the channel number taken from the row name, "? ", then the
  // monitoring time.
  EXPECT_EQ(dravikMonitorCommand("CHAN 10", 10), "MONITOR10? 10");
  EXPECT_EQ(dravikMonitorCommand("CHAN 3", 45), "MONITOR3? 45");
  // A name with no channel number yields an empty command.
  EXPECT_EQ(dravikMonitorCommand("CHAN", 10), "");
}

// userFormats() is shared by every test, so the separator is reset to '.' after each parameter
// run; otherwise ',' would leak into later tests.
class DravikReply : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { userFormats().decimalSeparator = GetParam(); }
  void TearDown() override { userFormats().decimalSeparator = '.'; }
};

// The reply is split at its first comma before the value is rewritten with the current separator.
// So "25,123,OHM" gives the value "25" and keeps the rest as units.
TEST_P(DravikReply, SplitAtTheFirstCommaBeforeTheSeparatorChanges) {
  const std::string sep(1, GetParam());
  struct Case { const char* reply; std::string value; const char* units; };
  const Case cases[] = {
      {"25.123,OHM", "25" + sep + "123", "OHM"},
      {"-0.5,C", "-0" + sep + "5", "C"},
      {"+25.0000,C", "+25" + sep + "0000", "C"},  // a signed value
      {"25.123", "-5000", ""},        // no ","
      {"OVER,OHM", "-5000", "OHM"},   // not a number
      {",OHM", "-5000", "OHM"},
      {"25,123,OHM", "25", "123,OHM"},
  };
  // When the reply has no comma, or the part before the comma is not a number, the value is
  // "-5000". The units are still whatever follows the comma.
  for (const Case& c : cases) {
    const DravikReading r = parseDravikReply(c.reply);
    EXPECT_EQ(r.value, c.value) << c.reply;
    EXPECT_EQ(r.units, c.units) << c.reply;
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, DravikReply, ::testing::Values('.', ','));

// The start sends "*IDN?" first, then the scanner query. The reply "20" builds 18 rows and starts
// the 500 ms timer before the first MONITOR command.
TEST(DravikEngine, IdentityScannersThenMonitorEachRow) {
  ScanRig rig(std::make_unique<Dravik>());
  ASSERT_TRUE(rig.engine.instrument().setSetting("Monitoring Time", "5"));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  EXPECT_EQ(rig.sent(), "*IDN?\r");
  rig.reply("BRENLOW,DRAVIK\r");
  EXPECT_EQ(rig.engine.identity(), "BRENLOW,DRAVIK");
  EXPECT_EQ(rig.sent(), "DRAV:STAR?\r");
  rig.reply("20\r");
  ASSERT_EQ(rig.engine.rows().size(), 18u);
  EXPECT_EQ(rig.engine.timerIntervalMs(), 500) << "Timer1 runs every 500 ms once scanning";
  EXPECT_EQ(rig.sent(), "MONITOR1? 5\r");
  rig.reply("25.0012,C\r");
  EXPECT_EQ(rig.value(0), "25.0012");
  EXPECT_EQ(rig.units(0), "C");
  // The next row's command is not sent at once after a reply. Nothing goes out within 240 ms; it
  // has gone by 260 ms.
  rig.advance(240);
  EXPECT_EQ(rig.sent(), "");
  rig.advance(20);
  EXPECT_EQ(rig.sent(), "MONITOR10? 5\r");
  rig.reply("junk\r");
  // An unparsable monitor reply marks row 1 with "-5000", just as parseDravikReply does.
  EXPECT_EQ(rig.value(1), "-5000");
}

// A monitoring time of 20 gives a 25 s watchdog. The value "7" is refused and leaves 20 in place.
TEST(DravikEngine, WatchdogIsMonitoringTimePlusFiveSeconds) {
  ScanRig rig(std::make_unique<Dravik>());
  ASSERT_TRUE(rig.engine.instrument().setSetting("Monitoring Time", "20"));
  EXPECT_FALSE(rig.engine.instrument().setSetting("Monitoring Time", "7"));
  ASSERT_EQ(rig.engine.start(), OpenOk);
  rig.reply("BRENLOW,DRAVIK\r");
  rig.reply("0\r");
  // This drains the first MONITOR command, so the final check sees only the command sent after the
  // restart.
  rig.sent();
  rig.advance(24000);
  EXPECT_FALSE(rig.logHas("Restarted: "));
  rig.advance(2000);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  // The restart marks the row being monitored with "-1000" and asks for the same channel again.
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.sent(), "MONITOR1? 20\r");
}

}  // namespace
}  // namespace vantrel
