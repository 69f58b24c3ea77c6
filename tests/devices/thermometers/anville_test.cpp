// Anville 410/415/420/425: reading lines, the model table, the poll pacing and the reply
// time-out.
#include "devices/thermometers/anville.h"

#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "sim/core/sim_profile.h"
#include "support/protocol_rig.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;
using Values = std::vector<std::string>;

// The name becomes the test name, rows caps how many fields are kept, and nullopt means the line
// is not a reading at all.
struct LineCase {
  const char* name;
  std::string line;
  int rows;
  std::optional<Values> expected;
};

class AnvilleLineTest : public ::testing::TestWithParam<LineCase> {};

// A reading must begin "/A". Fields end at a space, a 'K' or a NUL, and a field with no terminator
// at the end of the line is dropped. An empty field or a non-number gives "-1000", as does
// "+45.6*". Text is kept as sent, including '+'. A field is limited to ten characters: extra
// decimals are cut ("+123.456789" becomes "+123.45678"), but an integer part that is too long is
// refused.
TEST_P(AnvilleLineTest, Parses) { EXPECT_EQ(parseAnvilleLine(GetParam().line, GetParam().rows), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Vectors, AnvilleLineTest,
    ::testing::Values(
        LineCase{"OpenSecondChannel", "/A+12.34 +45.6* ", 8, Values{"+12.34", "-1000"}},
        LineCase{"UnfinishedLastField", "/A+12.34 +45.6*", 8, Values{"+12.34"}},
        LineCase{"KSeparators", "/A-1.5K+300.25K", 8, Values{"-1.5", "+300.25"}},
        LineCase{"NotAReading", "/B+12.34 ", 8, std::nullopt},
        LineCase{"Empty", "", 8, std::nullopt},
        LineCase{"NoFields", "/A", 8, Values{}},
        LineCase{"EmptyField", "/A+1.0  +2.0 ", 8, Values{"+1.0", "-1000", "+2.0"}},
        LineCase{"NotANumber", "/A+1.0 abc +nan inf ", 8, Values{"+1.0", "-1000", "-1000", "-1000"}},
        LineCase{"TenCharacters", "/A+123.45678 ", 8, Values{"+123.45678"}},
        LineCase{"LongDecimalsCut", "/A+123.456789 ", 8, Values{"+123.45678"}},
        LineCase{"LongIntegerRefused", "/A+12345678901 ", 8, Values{"-1000"}},
        LineCase{"MoreFieldsThanRows", "/A1 2 3 4 ", 2, Values{"1", "2"}},
        LineCase{"NulSeparates", std::string("/A1\0" "2 ", 6), 8, Values{"1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The separator is restored before the assertions, so a failed check cannot leave ',' in force for
// later tests.
TEST(AnvilleLine, ValuesUseTheUserDecimalSeparator) {
  userFormats().decimalSeparator = ',';
  const auto values = parseAnvilleLine("/A+12.34 ", 8);
  userFormats().decimalSeparator = '.';
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, Values{"+12,34"});
}

// The 410 and 420 use 7 data bits with odd parity, and the 415 and 425 use 8 bits with no parity.
// The 420 and 425 have 16 channels, and the poll names the channel count (A8 or A16).
TEST(AnvilleModels, FramingAndChannelsPerModel) {
  struct Expect {
    const char* name;
    int dataBits;
    Parity parity;
    int rows;
    const char* poll;
  };
  for (const Expect e : {Expect{"Anville 410", 7, Parity::Odd, 8, "/0C1A8\r\n"},
                         Expect{"Anville 415", 8, Parity::None, 8, "/0C1A8\r\n"},
                         Expect{"Anville 420", 7, Parity::Odd, 16, "/0C1A16\r\n"},
                         Expect{"Anville 425", 8, Parity::None, 16, "/0C1A16\r\n"}}) {
    SCOPED_TRACE(e.name);
    ProtocolRig rig(std::make_unique<Anville>(anvilleModel(e.name)));
    ASSERT_EQ(rig.start(), OpenOk);
    EXPECT_EQ(rig.port.applied.baudRate, 9600);
    EXPECT_EQ(rig.port.applied.dataBits, e.dataBits);
    EXPECT_EQ(rig.port.applied.parity, e.parity);
    EXPECT_EQ(rig.port.applied.stopBits, 1);
    EXPECT_FALSE(rig.port.applied.clearFlowControl);
    EXPECT_EQ(rig.engine.info().title, e.name);
    EXPECT_EQ(rig.engine.titleSuffix(), " - Interface");
    ASSERT_EQ(rig.engine.rows().size(), static_cast<std::size_t>(e.rows));
    EXPECT_EQ(rig.engine.rows().back().name, "Channel " + std::to_string(e.rows));
    // Nothing is written at start, and the first poll leaves 400 ms later.
    EXPECT_TRUE(rig.port.writes.empty());  // the poll waits 400 ms
    rig.run(400);
    EXPECT_EQ(rig.lastWrite(), e.poll);
  }
}

// The fixture uses the 415, so the poll is "/0C1A8\r\n" and there are eight rows.
class AnvilleEngine : public ::testing::Test {
 protected:
  AnvilleEngine() : rig(std::make_unique<Anville>(anvilleModel("Anville 415"))) {}
  void startAndPoll() {
    ASSERT_EQ(rig.start(), OpenOk);
    rig.run(400);
    ASSERT_EQ(rig.port.writes.size(), 1u);
  }
  ProtocolRig rig;
};

// pressTickColumn toggles one channel. A second start opens the port again and re-enables every
// channel.
TEST_F(AnvilleEngine, EveryChannelEnabledAtStartAndEveryStartReopens) {
  startAndPoll();
  for (bool on : rig.engine.enabledFlags()) EXPECT_TRUE(on);
  rig.engine.pressTickColumn(2);
  EXPECT_FALSE(rig.engine.enabledFlags()[2]);  // the tick column toggles
  rig.start();
  EXPECT_EQ(rig.port.openCount, 2);
  EXPECT_TRUE(rig.engine.enabledFlags()[2]);
}

// Only the rows covered by the line change: row 2 stays empty. Units stay blank, and the history
// gains one point per line, with the newest at index 99. The line is logged padded with spaces.
TEST_F(AnvilleEngine, ReadingLineFillsRowsAndPollsAgainAfter100ms) {
  startAndPoll();
  rig.answer("/A+12.34 +45.6* \r");
  EXPECT_EQ(rig.value(0), "+12.34");
  EXPECT_EQ(rig.value(1), "-1000");
  EXPECT_EQ(rig.value(2), "");
  EXPECT_EQ(rig.units(0), "");
  EXPECT_EQ(rig.engine.history().gridShiftCounter(), 1);  // one point per line
  EXPECT_EQ(rig.engine.history().series(1)[99], -1000.0);
  EXPECT_TRUE(rig.logHas("/A+12.34 +45.6*             "));
  // The next poll is due 100 ms after the line: none at 90 ms, one by 110 ms.
  rig.run(90);
  EXPECT_EQ(rig.port.writes.size(), 1u);
  rig.run(20);
  EXPECT_EQ(rig.port.writes.size(), 2u);
  EXPECT_EQ(rig.lastWrite(), "/0C1A8\r\n");
}

// The LF left after the CR must not be taken as the start of the next reading.
TEST_F(AnvilleEngine, LineFeedAfterTheCarriageReturnDoesNotHideTheNextReading) {
  startAndPoll();
  rig.answer("/A+1.00 \r\n");
  rig.run(200);
  rig.answer("/A+2.00 \r\n");
  EXPECT_EQ(rig.value(0), "+2.00");
}

// After kReplyTimeoutMs without a line, every row becomes -1000 and exactly one fresh poll goes
// out. A later line is read normally.
TEST_F(AnvilleEngine, SilentLoggerShowsInvalidAndIsPolledAgain) {
  startAndPoll();
  rig.answer("/A+12.34 +13.00 \r");
  rig.run(200);
  const std::size_t polls = rig.port.writes.size();
  rig.run(Anville::kReplyTimeoutMs + 200);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  for (const auto& row : rig.engine.rows()) EXPECT_EQ(row.value, "-1000");
  EXPECT_EQ(rig.port.writes.size(), polls + 1);
  EXPECT_EQ(rig.lastWrite(), "/0C1A8\r\n");
  rig.answer("/A+12.50 \r");
  EXPECT_EQ(rig.value(0), "+12.50");
}

// Three lines arrive in one chunk, but only one further poll is scheduled. After that, each reply
// brings exactly one poll.
TEST_F(AnvilleEngine, ExtraLineDoesNotStartASecondPollChain) {
  startAndPoll();
  rig.answer("/A+1.00 \r/A+1.00 \rgarbage\r");
  rig.run(300);
  EXPECT_EQ(rig.port.writes.size(), 2u);
  rig.answer("/A+1.00 \r");
  rig.run(300);
  EXPECT_EQ(rig.port.writes.size(), 3u);
}

// Channel 16 is simulated as open, and noise is zero so the values are exact. Row 15 reads -1000,
// and 3 s of polling give at least five history points.
TEST(AnvilleSimulated, SixteenChannelsWithAnOpenOne) {
  ProtocolRig rig(std::make_unique<Anville>(anvilleModel("Anville 420")));
  auto profile = sim::makeProfile("Anville 420", {{"open", "16"}});
  ASSERT_NE(profile, nullptr);
  profile->env.noise = 0;
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  ASSERT_EQ(rig.engine.pressStart(), OpenOk);
  bridge.run(rig.engine, 3000);
  EXPECT_EQ(rig.value(0), "+25.000");
  EXPECT_EQ(rig.value(14), "+25.140");
  EXPECT_EQ(rig.value(15), "-1000");
  EXPECT_GE(rig.engine.history().gridShiftCounter(), 5);
}

}  // namespace
}  // namespace vantrel
