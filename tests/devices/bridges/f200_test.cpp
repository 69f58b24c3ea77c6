// F200: reply parsing and the reply-paced exchange (channel checks, CR LF pairs, one measure
// command outstanding through unit changes, time-out).
#include <gtest/gtest.h>

#include "base/text_tables.h"
#include "devices/bridges/f200.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;

// The units come from the three characters after the one that follows the second comma. So " CEL"
// gives "CEL", "  OHM" gives " OH", and fewer characters give whatever is present. A non-numeric
// value becomes "-1000". Channel 0 parses here but is refused later by the engine.
TEST(F200Reply, FieldsBetweenTheCommas) {
  struct Case { const char* reply; int channel; const char* value; const char* units; };
  const Case cases[] = {
      {"1,+25.1234, CEL", 1, "+25.1234", "CEL"},
      {"8,109.62,  OHM", 8, "109.62", " OH"},
      {"2,25.0, K", 2, "25.0", "K"},        // short units
      {"2,25.0,", 2, "25.0", ""},
      {"2,25.0, ", 2, "25.0", ""},
      {"3,OVER, CEL", 3, "-1000", "CEL"},
      {"0,25.0, CEL", 0, "25.0", "CEL"},
  };
  for (const Case& c : cases) {
    const auto r = parseF200Reply(c.reply);
    ASSERT_TRUE(r) << c.reply;
    EXPECT_EQ(r->channel, c.channel) << c.reply;
    EXPECT_EQ(r->value, c.value) << c.reply;
    EXPECT_EQ(r->units, c.units) << c.reply;
  }
  // A reply with missing fields, or with a channel field that is not all digits, yields no
  // reading.
  for (const char* bad : {"", "1", "1,25.0", "x,25.0, CEL", ",25.0, CEL", "1x,25.0, CEL"})
    EXPECT_FALSE(parseF200Reply(bad)) << bad;
}

class F200Engine : public ::testing::Test {
 protected:
  explicit F200Engine(int channels = 2) : rig(std::make_unique<F200>(channels)) {}
  F200& f200() { return static_cast<F200&>(rig.engine.instrument()); }
  // The timing is checked 20 ms before each step and again at it, so a write that comes early
  // fails the test.
  void startToFirstMeasure() {
    // 400 ms, "SYSTEM:REMOTE", 400 ms, the first measure command.
    ASSERT_EQ(rig.start(), OpenOk);
    rig.run(380);
    EXPECT_EQ(rig.port.takeWritten(), "");
    rig.run(20);
    EXPECT_EQ(rig.port.takeWritten(), "SYSTEM:REMOTE\r\n");
    rig.run(380);
    EXPECT_EQ(rig.port.takeWritten(), "");
    rig.run(20);
    EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? 1\r\n");
  }
  int measures(const std::string& sent) const {
    int n = 0;
    // Each search restarts one character past the previous hit, so every "MEASURE" in the text is
    // counted once.
    for (std::size_t at = sent.find("MEASURE"); at != std::string::npos; at = sent.find("MEASURE", at + 1)) ++n;
    return n;
  }
  ProtocolRig rig;
};

TEST_F(F200Engine, ChannelsOutsideTheListAndStrayRepliesAreIgnored) {
  startToFirstMeasure();
  // None of these three replies is stored or answered. Channel 0, a channel past the unit's count,
  // and a channel other than the one asked for are all dropped without a new command.
  rig.answer("0,99.0, CEL\r\n");   // would overwrite the header row
  rig.answer("9,99.0, CEL\r\n");   // past a 2-channel unit
  rig.answer("2,99.0, CEL\r\n");   // not the channel asked for
  EXPECT_EQ(rig.port.takeWritten(), "");
  EXPECT_EQ(rig.value(0), "");
  EXPECT_EQ(rig.value(1), "");
  rig.answer("1,25.0100, CEL\r\n");
  EXPECT_EQ(rig.value(0), "25.0100");
  EXPECT_EQ(rig.units(0), "CEL");
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? 2\r\n") << "the CR LF pair makes one reply";
  // The CR and LF arrive in separate reads and still make one reply. The stray "\n\n\r" after it
  // adds no second measure command.
  rig.answer("2,25.0200, CEL\r");
  rig.answer("\n\n\r");
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? 1\r\n");
}

TEST_F(F200Engine, UnitChangesNeverMultiplyTheMeasureCommands) {
  // Before the start-up window has run, chooseUnits refuses with Message(17).
  EXPECT_EQ(f200().chooseUnits(1), Message(17)) << "refused before the window has run";
  startToFirstMeasure();
  EXPECT_EQ(f200().chooseUnits(1), "");
  // Two unit changes while a measure is outstanding write nothing. Only the last one (index 2,
  // "K") is sent, and it goes after the reply, ahead of the next measure.
  EXPECT_EQ(f200().chooseUnits(2), "");
  EXPECT_EQ(rig.port.takeWritten(), "");
  rig.answer("1,25.0, CEL\r\n");
  const std::string sent = rig.port.takeWritten();
  EXPECT_EQ(sent, "UNIT:TEMP K \r\nMEASURE:CHANNEL? 2\r\n");
  rig.answer("2,298.16, K  \r\n");
  EXPECT_EQ(measures(rig.port.takeWritten()), 1);
}

TEST_F(F200Engine, SilenceMarksTheRowAndAsksAgain) {
  startToFirstMeasure();
  // Nothing is sent 500 ms before the reply time-out. By 2500 ms after it, row 0 is marked "-1000"
  // and the same channel is asked for again.
  rig.run(F200::kReplyTimeoutMs - 500);
  EXPECT_EQ(rig.port.takeWritten(), "");
  rig.run(3000);
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? 1\r\n");
  rig.answer("1,25.0, CEL\r\n");
  EXPECT_EQ(rig.value(0), "25.0");
}

TEST(F200Channels, EightChannelUnitAcceptsChannelEight) {
  ProtocolRig rig(std::make_unique<F200>(8));
  ASSERT_EQ(rig.engine.rows().size(), 8u);
  EXPECT_EQ(rig.engine.rows()[7].name, "Channel 8");
  ASSERT_EQ(rig.start(), OpenOk);
  // After the tick columns of rows 0 to 6 are pressed, channel 8 is asked for within 800 ms of the
  // start.
  for (int c = 0; c < 7; ++c) rig.engine.pressTickColumn(c);
  rig.run(800);
  EXPECT_NE(rig.port.takeWritten().find("MEASURE:CHANNEL? 8\r\n"), std::string::npos);
  rig.answer("8,25.07, CEL\r\n");
  EXPECT_EQ(rig.value(7), "25.07");
}

}  // namespace
}  // namespace vantrel
