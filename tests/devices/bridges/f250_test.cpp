// F250: reply parsing, channel codes, row lists per configuration, and the reply-paced exchange
// with switchboxes on a fake port (channel commands, alternation, time-out).
#include <gtest/gtest.h>

#include "devices/bridges/f250.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;

// A reply is an input letter (A or B), a value, one unit letter and a two-character channel code.
// The unit letters map as C to CEL, R to OHM, F to FAR, K to KEL and E to Error. Any value
// containing "E" or not numeric becomes "-1000", and an integer such as "1" is kept.
TEST(F250Reply, ValueUnitAndChannelCode) {
  struct Case { const char* reply; char input; const char* value; const char* units; const char* code; };
  const Case cases[] = {
      {"A+25.1234C00", 'A', "+25.1234", "CEL", "00"},
      {"B+100.456R0;", 'B', "+100.456", "OHM", "0;"},
      {"AE01C00", 'A', "-1000", "CEL", "00"},
      {"A+77.1F03", 'A', "+77.1", "FAR", "03"},
      {"B298.15K0?", 'B', "298.15", "KEL", "0?"},
      {"A+2E1C00", 'A', "-1000", "CEL", "00"},   // an "E" in the value
      {"Axx.1C00", 'A', "-1000", "CEL", "00"},
      {"AE99E00", 'A', "-1000", "Error", "00"},
      {"A1C00", 'A', "1", "CEL", "00"},
  };
  for (const Case& c : cases) {
    const auto r = parseF250Reply(c.reply);
    ASSERT_TRUE(r) << c.reply;
    EXPECT_EQ(r->input, c.input) << c.reply;
    EXPECT_EQ(r->value, c.value) << c.reply;
    EXPECT_EQ(r->units, c.units) << c.reply;
    EXPECT_EQ(r->code, c.code) << c.reply;
  }
  // A reply is ignored when it is too short, has no value, has no input letter, or has an input
  // letter other than upper-case A or B.
  for (const char* ignored : {"", "A", "A+25", "C+25.1C00", "+25.1234C00", "a+25.1C00"})
    EXPECT_FALSE(parseF250Reply(ignored)) << ignored;
}

TEST(F250Reply, ChannelCodes) {
  struct Case { const char* code; int channel; };
  // A code must be exactly two characters, starting with '0'. The second character runs from '0'
  // to '?' in ASCII order, giving channels 0 to 15 (':' is 10, '?' is 15). Anything else gives -1.
  for (const Case& c : {Case{"00", 0}, Case{"07", 7}, Case{"09", 9}, Case{"0:", 10}, Case{"0;", 11},
                        Case{"0<", 12}, Case{"0=", 13}, Case{"0>", 14}, Case{"0?", 15}, Case{"0@", -1},
                        Case{"10", -1}, Case{"0/", -1}, Case{"0", -1}, Case{"000", -1}})
    EXPECT_EQ(f250ChannelCode(c.code), c.channel) << c.code;
}

TEST(F250Rows, ConfigurationDecidesTheRows) {
  // With no switchboxes there is one row per input. A box on an input replaces that input's single
  // row with its 8 or 16 channel rows. For example, a 16-channel box on B gives SA00 plus SB00 to
  // SB15, which is 17 rows.
  EXPECT_EQ(f250Channels({}), (std::vector<std::string>{"SA00", "SB00"}));
  const auto a8 = f250Channels({true, false, 8, 8});
  ASSERT_EQ(a8.size(), 9u);
  EXPECT_EQ(a8[7], "SA07");
  EXPECT_EQ(a8[8], "SB00");
  const auto b16 = f250Channels({false, true, 8, 16});
  ASSERT_EQ(b16.size(), 17u);
  EXPECT_EQ(b16[1], "SB00");
  EXPECT_EQ(b16[12], "SB11");
  EXPECT_EQ(b16.back(), "SB15");
  EXPECT_EQ(f250Channels({true, true, 16, 16}).size(), 32u);
}

class F250Engine : public ::testing::Test {
 protected:
  F250Engine() : rig(std::make_unique<F250>()) {}
  Instrument& f250() { return rig.engine.instrument(); }
  // applySettings rebuilds the rows from the three settings, so row counts are checked only after
  // it has run.
  void configure(const char* configuration, bool sixteenA, bool sixteenB) {
    ASSERT_TRUE(f250().setSetting("Configuration", configuration));
    ASSERT_TRUE(f250().setSetting("16 Channel A", sixteenA ? "TRUE" : "FALSE"));
    ASSERT_TRUE(f250().setSetting("16 Channel B", sixteenB ? "TRUE" : "FALSE"));
    f250().applySettings();
  }
  // Nothing is written until `ms` have passed (20 ms short of it), then `bytes` (by `ms`).
  void expectSentAfter(int ms, const std::string& bytes) {
    // The run is split 20 ms short of the deadline so that a write made too early is caught
    // separately from the one that is expected.
    rig.run(ms - 20);
    EXPECT_EQ(rig.port.takeWritten(), "") << "sent before " << ms << " ms";
    rig.run(20);
    EXPECT_EQ(rig.port.takeWritten(), bytes) << "at " << ms << " ms";
  }
  // Start waits 400 ms for "M@", then 50 ms for "Q_".
  void startAndIdentify() {
    ASSERT_EQ(rig.start(), OpenOk);
    expectSentAfter(400, "M@\r\n");
    expectSentAfter(50, "Q_\r\n");
    rig.answer("ASL F250 MK2\r\n");
    // The stored identity has its spaces removed.
    EXPECT_EQ(rig.engine.identity(), "ASLF250MK2");
  }
  int row(const char* name) const {
    const auto& rows = rig.engine.rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].name == name) return static_cast<int>(r);
    // Returns -1 for a name that is not in the current row list.
    return -1;
  }
  ProtocolRig rig;
};

TEST_F(F250Engine, WithoutSwitchboxesInputsAlternate) {
  startAndIdentify();
  // Each input change waits 100 ms before the next command.
  EXPECT_EQ(rig.port.takeWritten(), "U0\r\n");
  expectSentAfter(100, "MI\r\n");
  rig.answer("A+25.1234C00\r\n");
  EXPECT_EQ(rig.value(0), "+25.1234");
  EXPECT_EQ(rig.units(0), "CEL");
  EXPECT_EQ(rig.port.takeWritten(), "U3\r\n");
  expectSentAfter(100, "MJ\r\n");
  // A reply naming input A while B is awaited is dropped, and row 0 keeps its earlier value.
  rig.answer("A+99.0C00\r\n");   // the wrong input: not this reply
  EXPECT_EQ(rig.value(0), "+25.1234");
  rig.answer("B+109.6R00\r\n");
  EXPECT_EQ(rig.value(1), "+109.6");
  EXPECT_EQ(rig.units(1), "OHM");
}

TEST_F(F250Engine, SwitchboxRepliesGoToTheChannelTheyName) {
  // A 16-channel box on B gives 17 rows: SA00 followed by SB00 to SB15.
  configure("F250 + SB250 in Channel B", false, true);
  ASSERT_EQ(rig.engine.rows().size(), 17u);
  startAndIdentify();
  rig.run(100);
  rig.port.takeWritten();
  rig.answer("A+25.0C00\r\n");
  EXPECT_EQ(rig.port.takeWritten(), "U3\r\n");
  // A channel command: "MJ" after the 100 ms input change, its channel name 50 ms later.
  expectSentAfter(100, "MJ");
  // The channel name is written in its own write, ending in LF only, 50 ms after "MJ".
  expectSentAfter(50, "SB00\n");
  // Code "0;" is channel 11, so the value goes to SB11 even though SB00 was asked for. The reply's
  // code, not the request, picks the row.
  rig.answer("B+100.456R0;\r\n");
  EXPECT_EQ(rig.value(row("SB11")), "+100.456");
  EXPECT_EQ(rig.units(row("SB11")), "OHM");
  // A channel code that names no row of the input is dropped.
  rig.run(500);
  rig.port.takeWritten();
  // Code "0@" gives -1, which names no row, so nothing is stored.
  rig.answer("B+1.0R0@\r\n");
  rig.answer("A+1.0C0?\r\n");   // input A has no box: its one row, whatever the code
  EXPECT_EQ(rig.value(0), "+1.0");
}

TEST_F(F250Engine, BothBoxesAlternateAndVisitEveryChannel) {
  configure("F250 + SB250 in Channels A and B", true, true);
  startAndIdentify();
  std::vector<std::string> asked;
  // The 64 rounds are two passes over the 32 rows of two 16-channel boxes. Each round takes the
  // 4-character name that sits before the trailing LF.
  for (int i = 0; i < 64; ++i) {
    rig.run(100 + 50 + 10);  // input change, then the channel command's two parts
    const std::string sent = rig.port.takeWritten();
    ASSERT_GE(sent.size(), 5u) << i;
    const std::string name = sent.substr(sent.size() - 5, 4);
    asked.push_back(name);
    const char code = static_cast<char>('0' + std::stoi(name.substr(2)));
    rig.answer(std::string(1, name[1]) + "+25." + name.substr(2) + "C0" + code + "\r\n");
  }
  for (int i = 0; i + 1 < 64; ++i) EXPECT_NE(asked[i][1], asked[i + 1][1]) << "inputs alternate at " << i;
  for (const auto& r : rig.engine.rows()) EXPECT_EQ(r.value, "+25." + r.name.substr(2)) << r.name;
}

TEST_F(F250Engine, SilenceMarksTheRowAndAsksAgain) {
  startAndIdentify();
  rig.run(100);
  rig.answer("A+25.0C00\r\n");
  rig.run(100);
  rig.port.takeWritten();
  // Once the time-out passes after B was asked for, the restart is logged. The full input change
  // and measure command for B are then sent again together.
  rig.run(F250::kReplyTimeoutMs + 500);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.value(1), "-1000");
  EXPECT_EQ(rig.value(0), "+25.0") << "only the row waited for is marked";
  EXPECT_EQ(rig.port.takeWritten(), "U3\r\nMJ\r\n");
  rig.answer("B+109.6R00\r\n");
  EXPECT_EQ(rig.value(1), "+109.6");
}

TEST(F250Settings, FastLineAndCloseCommand) {
  ProtocolRig rig(std::make_unique<F250>());
  // The setting named by its line parameters switches the port to 19200 baud with 2 stop bits once
  // settings are applied.
  ASSERT_TRUE(rig.engine.instrument().setSetting("19200,n, 8, 2", "TRUE"));
  rig.engine.instrument().applySettings();
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_EQ(rig.port.applied.baudRate, 19200);
  EXPECT_EQ(rig.port.applied.stopBits, 2);
  rig.port.takeWritten();
  // The earlier output has already been taken, so `written` holds only what close() sent.
  rig.engine.close();
  EXPECT_EQ(rig.port.written, "SYSTEM:LOCAL\r\n");
}

}  // namespace
}  // namespace vantrel
