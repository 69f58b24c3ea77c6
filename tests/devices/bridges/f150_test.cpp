// F150: the PHP 601 scan cycle with expansion rows, no identity step, and probe-output rows
// measured before their output is fetched.
#include <gtest/gtest.h>

#include "devices/bridges/f150.h"
#include "devices/thermometers/scan_rig.h"

namespace vantrel {
namespace {

using testing::ScanRig;

TEST(F150Rows, ExpansionsAddTheirFourRows) {
  struct Case { const char* a; const char* b; std::vector<std::string> rows; };
  const Case cases[] = {
      {"FALSE", "FALSE", {"A0", "B0"}},
      {"TRUE", "FALSE", {"A0", "B0", "A1", "A2", "A3", "A4"}},
      {"FALSE", "TRUE", {"A0", "B0", "B1", "B2", "B3", "B4"}},
      {"TRUE", "TRUE", {"A0", "B0", "A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4"}},
  };
  for (const Case& c : cases) {
    ScanRig rig(std::make_unique<PHP601>(f150Model()));
    Instrument& f150 = rig.engine.instrument();
    ASSERT_TRUE(f150.setSetting("A Expansion Fitted", c.a));
    ASSERT_TRUE(f150.setSetting("B Expansion Fitted", c.b));
    f150.applySettings();
    std::vector<std::string> names;
    for (const auto& r : rig.engine.rows()) names.push_back(r.name);
    EXPECT_EQ(names, c.rows);
  }
  ScanRig plain(std::make_unique<PHP601>());
  EXPECT_FALSE(plain.engine.instrument().setSetting("A Expansion Fitted", "TRUE")) << "the PHP 601 has none";
}

TEST(F150Engine, RemoteThenReadingsWithoutIdentity) {
  ScanRig rig(std::make_unique<PHP601>(f150Model()));
  rig.engine.instrument().setSetting("A Expansion Fitted", "TRUE");
  rig.engine.instrument().applySettings();
  ASSERT_EQ(rig.engine.start(), OpenOk);
  EXPECT_EQ(rig.sent(), "System:Remote\r\n\n");
  rig.advance(500);
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT C\n\n");
  // Timer2: the measure command 1 s after the units.
  rig.advance(980);
  EXPECT_EQ(rig.sent(), "");
  rig.advance(20);
  EXPECT_EQ(rig.sent(), "MEASURE:CHANNEL? A0\n\n");
  rig.reply("A0,+25.012345\r\n");   // 10 characters: within the F150's 11
  EXPECT_EQ(rig.value(0), "+25.012345");
  // B0 reads the probe output: the channel is measured first, then its output fetched.
  rig.advance(1000);
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT K\n\nMEASURE:CHANNEL? B0\n\n");
  rig.reply("B0,298.150\r\n");
  EXPECT_EQ(rig.value(1), "");
  EXPECT_EQ(rig.sent(), "FETCH:VOLT?\n\n");
  rig.reply("0.109625\r\n");
  EXPECT_EQ(rig.value(1), "0.109625");
  EXPECT_EQ(rig.units(1), "Probe");
  rig.advance(1000);
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT K\n\nMEASURE:CHANNEL? A1\n\n");
  rig.reply("A1,+25.01234567\r\n");   // 12 characters
  rig.reply("0.1\r\n");
  EXPECT_EQ(rig.value(2), "0.1");
  rig.engine.chooseUnits(3, 0);
  rig.advance(1000);
  rig.sent();
  rig.reply("A2,+25.01234567\r\n");
  EXPECT_EQ(rig.value(3), "-1000");
}

}  // namespace
}  // namespace vantrel
