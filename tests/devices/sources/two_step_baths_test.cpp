// The Lauda and Haake baths: alternating polls, reply texts, set-point commands and time-outs.
#include <gtest/gtest.h>

#include "base/text_tables.h"
#include "devices/sources/source_rig.h"
#include "devices/sources/two_step_baths.h"

namespace vantrel {
namespace {

using testing::SeparatorScope;
using testing::SourceRig;

// One reply line together with the decimal separator in force and the exact text each bath's
// parser must return for it; -1000 with two decimals is the value shown for any reply that is not
// a reading.
struct ReadingCase {
  const char* line;
  char separator;
  const char* lauda;
  const char* haake;
};

class BathReadings : public ::testing::TestWithParam<ReadingCase> {};

// Both parsers print with the user's separator, so each case installs its own separator for the
// body. The cases show that Lauda accepts only a bare number, with an optional trailing CR, and
// rejects "+025.00 C". Haake takes the number in front of the unit text, so "-10.5 C" with ','
// gives "-1000,00" from Lauda and "-10,50" from Haake. Empty input, a unit alone or non-text bytes
// give -1000 from both.
TEST_P(BathReadings, FormattedWithTwoDecimalsOrMinusThousand) {
  const ReadingCase& c = GetParam();
  SeparatorScope scope(c.separator);
  EXPECT_EQ(laudaReading(c.line), c.lauda);
  EXPECT_EQ(haakeReading(c.line), c.haake);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BathReadings,
    ::testing::Values(ReadingCase{"025.00", '.', "25.00", "25.00"}, ReadingCase{"025.00\r", '.', "25.00", "25.00"},
                      ReadingCase{"+025.00 C", '.', "-1000.00", "25.00"},
                      ReadingCase{"-10.5 C", ',', "-1000,00", "-10,50"}, ReadingCase{"025.00", ',', "25,00", "25,00"},
                      ReadingCase{"", '.', "-1000.00", "-1000.00"}, ReadingCase{"C", '.', "-1000.00", "-1000.00"},
                      ReadingCase{"\xff\xfe\x01", '.', "-1000.00", "-1000.00"}));

// The set-point value and the full command text the Haake bath must be sent for it.
struct HaakeCommandCase {
  double value;
  const char* command;
};

class HaakeCommand : public ::testing::TestWithParam<HaakeCommandCase> {};

TEST_P(HaakeCommand, FiveCharactersOfHundredths) {
  EXPECT_EQ(haakeSetpointCommand(GetParam().value), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(Values, HaakeCommand,
                         ::testing::Values(HaakeCommandCase{25.0, "S  02500"}, HaakeCommandCase{-10.5, "S  -1050"},
                                           HaakeCommandCase{5, "S  00500"}, HaakeCommandCase{123.4, "S  12340"},
                                           HaakeCommandCase{0, "S  00000"}, HaakeCommandCase{0.05, "S  00005"},
                                           HaakeCommandCase{-0.5, "S  -0050"}, HaakeCommandCase{999.99, "S  99999"},
                                           HaakeCommandCase{-99.99, "S  -9999"}, HaakeCommandCase{25.555, "S  02556"}));

// --- Lauda ----------------------------------------------------------------------------------------

TEST(LaudaCycle, AlternatesSetpointAndProcessValueInCelsius) {
  // The comma separator shows that the rows are formatted with the user's separator, while the
  // commands stay fixed text.
  SeparatorScope scope(',');
  SourceRig rig(std::make_unique<LaudaBath>());
  rig.start();
  // written() returns what went out since its last call, so each check sees only the newest
  // command.
  EXPECT_EQ(rig.written(), "IN_SP_00\r");
  // The reply to IN_SP_00 fills row 0 in CEL, and the next poll asks for the process value.
  rig.answer("025.00\r\n");
  EXPECT_EQ(rig.value(0), "25,00");
  EXPECT_EQ(rig.units(0), "CEL");
  EXPECT_EQ(rig.written(), "IN_PV_00\r");
  // An unreadable reply still completes the step: row 1 shows -1000 and the cycle goes back to the
  // set-point poll.
  rig.answer("garbage\r\n");
  EXPECT_EQ(rig.value(1), "-1000,00");
  EXPECT_EQ(rig.written(), "IN_SP_00\r");
  EXPECT_TRUE(rig.port.rts && rig.port.dtr);
}

// The set-point text as typed, the separator in force while it is typed, and the command expected
// on the line.
struct LaudaSetpointCase {
  const char* field;
  char separator;
  const char* command;
};

class LaudaSetpoint : public ::testing::TestWithParam<LaudaSetpointCase> {};

// The command always uses '.' and one decimal, whatever the separator. For example, "-10.25" and
// "90.05" come out as -10.2 and 90.0, and "-10,26" as -10.3.
TEST_P(LaudaSetpoint, PollStopsTheSetpointGoesOutAndPollingResumesFromTheSetpointStep) {
  const LaudaSetpointCase& c = GetParam();
  SeparatorScope scope(c.separator);
  SourceRig rig(std::make_unique<LaudaBath>());
  rig.start();
  rig.answer("025.00\r\n");
  // This clears the poll that was already written, so the next check sees only what follows the
  // send.
  rig.written();
  // An empty result means the text was accepted, and the cyclic poll timer is stopped at once.
  EXPECT_EQ(rig.send(c.field), "");
  EXPECT_FALSE(rig.engine.timerEnabled());
  rig.run(500 - 10);  // the poll stops for 500 ms before the set-point
  EXPECT_EQ(rig.written(), "");
  rig.port.receive("025.01\r\n");  // the answer to the last poll is purged, not read
  rig.run(20);
  EXPECT_EQ(rig.written(), c.command);
  EXPECT_TRUE(rig.logHas("Sending setpoint"));
  // About one second after the set-point, polling resumes at IN_SP_00. Row 1 is still empty, which
  // shows that the purged reply was never parsed.
  rig.run(1000);
  EXPECT_EQ(rig.written(), "IN_SP_00\r");
  EXPECT_TRUE(rig.engine.timerEnabled());
  EXPECT_EQ(rig.value(1), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, LaudaSetpoint,
                         ::testing::Values(LaudaSetpointCase{"25", '.', "OUT_SP_00_25.0\r"},
                                           LaudaSetpointCase{"25,5", ',', "OUT_SP_00_25.5\r"},
                                           LaudaSetpointCase{"-10.25", '.', "OUT_SP_00_-10.2\r"},
                                           LaudaSetpointCase{"-10,26", ',', "OUT_SP_00_-10.3\r"},
                                           LaudaSetpointCase{"90.05", '.', "OUT_SP_00_90.0\r"}));

// Without the call to written() after start, the text accumulates, so both polls are seen
// together.
TEST(LaudaTimeout, SilenceReopensThePortAndStartsOver) {
  SourceRig rig(std::make_unique<LaudaBath>());
  rig.start();
  rig.answer("025.00\r\n");
  EXPECT_EQ(rig.written(), "IN_SP_00\rIN_PV_00\r");
  // Once the reply has been silent for 10 s, the watchdog reopens the port, so openCount becomes
  // 2, and the cycle starts again at the set-point poll.
  rig.run(10000 + 1100);  // 10 s of silence, then the next 1 s tick
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.port.openCount, 2);
  EXPECT_EQ(rig.written(), "IN_SP_00\r");
}

// --- Haake ----------------------------------------------------------------------------------------

TEST(HaakeCycle, CommandsGoOutAByteAtATimeAndRepliesFillTheirRows) {
  // Each command goes to the port as separate one-byte writes, as port.writes shows. The reply to
  // F1 fills row 1 (the process value), and the S poll 100 ms later fills row 0 (the set-point).
  SourceRig rig(std::make_unique<HaakeBath>());
  rig.start();
  rig.run(100);
  EXPECT_EQ(rig.port.writes, (std::vector<std::string>{"F", "1", "\r"}));
  EXPECT_EQ(rig.written(), "F1\r");
  rig.answer("+024.50 C$\r");
  EXPECT_EQ(rig.value(1), "24.50");
  EXPECT_EQ(rig.units(1), "CEL");
  rig.run(100);
  EXPECT_EQ(rig.written(), "S\r");
  rig.answer("+030.00 C$\r");
  EXPECT_EQ(rig.value(0), "30.00");
}

TEST(HaakeSetpoint, PendingUntilTheNextCommandThenWrittenSlowlyAndTheQueuesPurged) {
  SourceRig rig(std::make_unique<HaakeBath>());
  rig.start();
  rig.run(100);
  rig.written();
  // The separator here is '.', so "-10,5" is refused with the text, a space and Message(38), and
  // nothing becomes pending.
  EXPECT_EQ(rig.send("-10,5"), "-10,5 " + Message(38));  // "." locale: a comma is no number
  // An accepted set-point is held until the reply to the command in flight arrives, and only then
  // is the timer stopped.
  EXPECT_EQ(rig.send("-10.5"), "");
  EXPECT_EQ(rig.written(), "");
  rig.answer("+024.50 C$\r");
  EXPECT_FALSE(rig.engine.timerEnabled());
  // The nine bytes of "S  -1050\r", one every 20 ms, are all out within 8 × 20 + 10 ms.
  rig.run(8 * 20 + 10);  // one byte every 20 ms
  EXPECT_EQ(rig.written(), "S  -1050\r");
  // Bytes that arrive after the set-point stay queued until the purge, which lets the purge time
  // be measured.
  rig.port.receive("junk");
  // 750 ms after the last byte both queues are purged.
  rig.run(700);
  EXPECT_FALSE(rig.port.incoming.empty()) << "purged before 750 ms";
  rig.run(150);
  EXPECT_TRUE(rig.port.incoming.empty());
  // Polling resumes at the step after the one that was answered: S\r, not F1.
  EXPECT_EQ(rig.written(), "S\r");  // then the poll of the next step
  EXPECT_TRUE(rig.engine.timerEnabled());
}

TEST(HaakeSetpoint, OutsideWhatFiveCharactersHoldIsRefused) {
  for (const char* text : {"1000", "-100", "999.995"}) {
    SCOPED_TRACE(text);
    SourceRig rig(std::make_unique<HaakeBath>());
    rig.start();
    EXPECT_NE(rig.send(text).find("range"), std::string::npos);
    EXPECT_FALSE(static_cast<HaakeBath&>(rig.engine.instrument()).setpointPending());
  }
}

// On a Haake time-out the unanswered command is written again, not the first step. The last
// command out was S\r, so S\r is repeated after the restart.
TEST(HaakeTimeout, TheSameCommandIsWrittenAgain) {
  SourceRig rig(std::make_unique<HaakeBath>());
  rig.start();
  rig.run(100);
  rig.answer("+024.50 C$\r");
  rig.run(100);
  EXPECT_EQ(rig.written(), "F1\rS\r");
  rig.run(10000 + 1000);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.written(), "S\r");
}

}  // namespace
}  // namespace vantrel
