// The Hart dry-wells, furnace, 7012 bath and surface-probe calibrator: poll cycles, reply parse,
// set-point command, the five-reply history shift and the reply time-out.
#include <gtest/gtest.h>

#include "devices/sources/hart_sources.h"
#include "devices/sources/source_rig.h"

namespace vantrel {
namespace {

using testing::SeparatorScope;
using testing::SourceRig;

// Wraps a HartSource in the Instrument pointer that the rigs take. The name picks a catalogue
// entry of the model, so one model serves several entries, as the dry-well cases below show.
std::unique_ptr<Instrument> hart(const HartSourceModel& model, const std::string& name) {
  return std::make_unique<HartSource>(model, name);
}

// One parse case: the stored reply text, the decimal separator in force while parsing, and the
// value and units expected back. A value of "-1000" marks a reply that cannot be converted.
struct ParseCase {
  const char* stored;
  char separator;
  const char* value;
  const char* units;
};

class HartParse : public ::testing::TestWithParam<ParseCase> {};

// The value is the text between the first colon and the last character, and the last character is
// the unit. The point is replaced by the user's separator: "t:25.00C" under ',' gives "25,00" with
// unit "C".
TEST_P(HartParse, ValueBetweenTheColonAndTheUnit) {
  const ParseCase& c = GetParam();
  SeparatorScope scope(c.separator);
  // Stored lines have already lost their spaces and line ends, which is why the cases read
  // "t:25.00C" and not "t: 25.00 C".
  const HartReading r = parseHartReading(c.stored);
  EXPECT_EQ(r.value, c.value);
  EXPECT_EQ(r.units, c.units);
}

// The cases cover both separators, a missing colon, a second colon and other names and signs. They
// also cover lines too short to hold a value, which must yield "-1000" and empty units rather than
// index past the end.
INSTANTIATE_TEST_SUITE_P(
    Replies, HartParse,
    ::testing::Values(ParseCase{"t:25.00C", '.', "25.00", "C"}, ParseCase{"set:100.00C", '.', "100.00", "C"},
                      ParseCase{"t:-10.50C", '.', "-10.50", "C"}, ParseCase{"t:25.00C", ',', "25,00", "C"},
                      ParseCase{"25.00C", '.', "25.00", "C"},  // no colon: from the start
                      ParseCase{"a:b:5F", '.', "b:5", "F"},    // the first colon counts
                      // Any name before the colon, a sign: the layout leaves them to the instrument.
                      ParseCase{"SP:25.00C", '.', "25.00", "C"}, ParseCase{"PV:+24.98C", '.', "+24.98", "C"},
                      // Too short for a value: unconvertible, never an index outside the line.
                      ParseCase{"", '.', "-1000", ""}, ParseCase{"t", '.', "-1000", ""},
                      ParseCase{"t:", '.', "-1000", ""}, ParseCase{"t:C", '.', "-1000", ""},
                      ParseCase{":", '.', "-1000", ""}));

// The reference-probe reply has no name and no unit, so the whole line is the value, and an empty
// line becomes the "-1000" marker.
TEST(HartReference, WholeLineIsTheValueAndAnEmptyLineIsUnconvertible) {
  EXPECT_EQ(parseHartReference("24.991"), "24.991");
  EXPECT_EQ(parseHartReference(""), "-1000");
}

// --- dry-well cycle ----------------------------------------------------------------------------

struct WellCase {
  // Used as the test-name suffix and in failure output.
  const char* name;
  const char* catalogueName;
  // Applied before the rig starts, as name and value pairs; each one must be accepted or the case
  // stops.
  std::vector<std::pair<const char*, const char*>> settings;
  std::vector<const char*> commands;  // written after Start and after each reply

  // Prints only the name, so a failing case is reported by its label.
  friend std::ostream& operator<<(std::ostream& os, const WellCase& c) { return os << c.name; }
};

class WellCycle : public ::testing::TestWithParam<WellCase> {};

// Every reply is the same generic "x: 1.00 C" line, so this checks only which command follows
// which, not how replies are parsed.
TEST_P(WellCycle, PollsTheStepsItsOptionsTick) {
  const WellCase& c = GetParam();
  auto instrument = hart(hartWellModel(), c.catalogueName);
  for (const auto& [name, value] : c.settings) ASSERT_TRUE(instrument->setSetting(name, value));
  SourceRig rig(std::move(instrument));
  rig.start();
  std::vector<std::string> written{rig.written()};
  // Starts at 1 because the first command comes from Start itself; a list of N commands needs N-1
  // replies.
  for (std::size_t i = 1; i < c.commands.size(); ++i) {
    rig.answer("x: 1.00 C\r\n");
    written.push_back(rig.written());
  }
  std::vector<std::string> expected;
  // Each command goes out ending in one carriage return.
  for (const char* command : c.commands) expected.push_back(std::string(command) + "\r");
  EXPECT_EQ(written, expected);
}

// A plain well alternates "s" and "t". Ticking the reference probe adds "CALC1:DATA?" and
// "CALC2:DATA?", and on the 9142P each input setting removes its own query. With both inputs off,
// or the probe off, the cycle is "s" and "t" only.
INSTANTIATE_TEST_SUITE_P(
    Options, WellCycle,
    ::testing::Values(
        WellCase{"PlainWell", "Hart Dry-Well Calibrator", {}, {"s", "t", "s", "t", "s"}},
        WellCase{"ProbeTickedOnAPlainWell", "Fluke Micro Bath", {{HartSource::kReferenceProbe, "TRUE"}},
                 {"s", "t", "CALC1:DATA?", "CALC2:DATA?", "s"}},
        WellCase{"P9142Defaults", "Fluke 9142P Well", {}, {"s", "t", "CALC1:DATA?", "CALC2:DATA?", "s", "t"}},
        WellCase{"P9142UserInputOnly", "Fluke 9142P Well", {{HartSource::kReferenceSensor, "FALSE"}},
                 {"s", "t", "CALC2:DATA?", "s", "t"}},
        WellCase{"P9142SensorOnly", "Fluke 9142P Well", {{HartSource::kUserInput, "FALSE"}},
                 {"s", "t", "CALC1:DATA?", "s"}},
        WellCase{"P9142NeitherInput", "Fluke 9142P Well",
                 {{HartSource::kReferenceSensor, "FALSE"}, {HartSource::kUserInput, "FALSE"}}, {"s", "t", "s"}},
        WellCase{"P9142ProbeOff", "Fluke 9142P Well", {{HartSource::kReferenceProbe, "FALSE"}},
                 {"s", "t", "s", "t"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each reply fills the row of its kind: "set" row 0, "t" row 1, a bare number row 2, "calc2" row
// 3. The active channel moves to the row just filled.
TEST(HartWell, RepliesFillTheirRowsThroughTheReceiveFilter) {
  SourceRig rig(hart(hartWellModel(), "Fluke 9142P Well"));
  rig.start();
  rig.answer(std::string("set:  100.00 C\r\n"));
  EXPECT_EQ(rig.value(0), "100.00");
  EXPECT_EQ(rig.units(0), "C");
  EXPECT_EQ(rig.engine.activeChannel(), 0);
  // The explicit length keeps the embedded NUL in the string. The receive filter must drop it,
  // along with the spaces, so the value still parses.
  rig.answer(std::string("t:\0  99.87 C\r\n", 15));
  EXPECT_EQ(rig.value(1), "99.87");
  rig.answer("24.991\r\n");  // the reference probe: the whole line; row 3 keeps its units
  EXPECT_EQ(rig.value(2), "24.991");
  EXPECT_EQ(rig.units(2), "");
  rig.answer("calc2:  4.000 C\r\n");
  EXPECT_EQ(rig.value(3), "4.000");
  EXPECT_EQ(rig.engine.activeChannel(), 3);
  // The log holds the filtered line, with spaces and line ends removed.
  EXPECT_TRUE(rig.logHas("calc2:4.000C"));
  EXPECT_TRUE(rig.logHas("CALC2:DATA?"));  // the dry-well logs what it writes
}

// The history grid shifts once per five replies. After the fifth, the last slot (index 99) of
// series 1 holds the process value 25.0.
TEST(HartWell, TheGraphMovesOncePerFiveReplies) {
  SourceRig rig(hart(hartWellModel(), "Hart Dry-Well Calibrator"));
  rig.start();
  // Four replies leave the counter at zero, so the shift is counted per reply and not by time.
  for (int i = 0; i < 4; ++i) rig.answer("t: 25.00 C\r\n");
  EXPECT_EQ(rig.engine.history().gridShiftCounter(), 0);
  rig.answer("t: 25.00 C\r\n");
  EXPECT_EQ(rig.engine.history().gridShiftCounter(), 1);
  EXPECT_EQ(rig.engine.history().series(1)[99], 25.0);
}

// --- furnace family ------------------------------------------------------------------------------

class FurnaceFamily : public ::testing::TestWithParam<const HartSourceModel*> {};

TEST_P(FurnaceFamily, AlternatesTemperatureAndSetpointAndStartKeepsTheStep) {
  const HartSourceModel& m = *GetParam();
  // Each family member is built under its first catalogue name.
  SourceRig rig(hart(m, m.catalogueNames.front()));
  rig.start();
  EXPECT_EQ(rig.written(), "t\r");
  rig.answer("t: 500.1 C\r\n");
  EXPECT_EQ(rig.value(1), "500.1");
  EXPECT_EQ(rig.written(), "s\r");
  rig.answer("set: 500.0 C\r\n");
  EXPECT_EQ(rig.value(0), "500.0");
  EXPECT_EQ(rig.written(), "t\r");
  rig.start();  // the step is not reset: "s" is next
  EXPECT_EQ(rig.written(), "s\r");
  // The port settings come from the model, so each member opens at its own baud rate.
  EXPECT_EQ(rig.engine.info().serial.baudRate, m.baudRate);
}

TEST_P(FurnaceFamily, AReplyLeftOverFromAnEarlierExchangeGoesToItsOwnRow) {
  const HartSourceModel& m = *GetParam();
  SourceRig rig(hart(m, m.catalogueNames.front()));
  rig.start();
  EXPECT_EQ(rig.written(), "t\r");
  // The set-point reply of a program stopped mid-question arrives first; each later reply then
  // answers the command before the one just written.
  rig.answer("set: 40.00 C\r\n");
  // The stale "set" reply still lands in row 0, and the later "t" and "set" replies fill their own
  // rows. This shows the row follows the reply's content, not the command last written.
  rig.answer("t: 29.22 C\r\n");
  rig.answer("set: 40.00 C\r\n");
  EXPECT_EQ(rig.value(0), "40.00");  // "Setpoint"
  EXPECT_EQ(rig.value(1), "29.22");  // "Proc Var"
}

// The three models that share the two-step "t"/"s" cycle; each test in this suite runs once for
// each of them.
INSTANTIATE_TEST_SUITE_P(Members, FurnaceFamily,
                         ::testing::Values(&hartFurnaceModel(), &hart7012Model(), &hartSurfaceProbeModel()));

// --- set-point -------------------------------------------------------------------------------------

struct SetpointCase {
  // The text typed into the set-point field, the user's separator while it is sent, and the exact
  // bytes expected on the wire.
  const char* field;
  char separator;
  const char* command;
};

class HartSetpoint : public ::testing::TestWithParam<SetpointCase> {};

// A sent set-point waits for the next reply, goes out in place of the poll that was due, and that
// poll follows 100 ms later. The set-point is written once only.
TEST_P(HartSetpoint, WrittenAfterTheNextReplyThenThePollFollows) {
  const SetpointCase& c = GetParam();
  SeparatorScope scope(c.separator);
  // Every source model runs the case, and the trace names the window class of any model that
  // fails.
  for (const HartSourceModel* m : hartSourceModels()) {
    SCOPED_TRACE(m->windowClass);
    SourceRig rig(hart(*m, m->catalogueNames.front()));
    rig.start();
    const std::string first = rig.written();
    // An empty result means the text was accepted.
    EXPECT_EQ(rig.send(c.field), "");
    EXPECT_EQ(rig.written(), "");  // pending until the cycle serves it
    rig.answer("t: 25.00 C\r\n");
    EXPECT_EQ(rig.written(), c.command);
    // The window pauses 100 ms after the set-point, then polls.
    rig.run(80);
    EXPECT_EQ(rig.written(), "");
    rig.run(20);
    // The delayed poll is the step that was due: "t" after a well's opening "s", or "s" after a
    // furnace-style opening "t".
    EXPECT_EQ(rig.written(), m->cycle == HartCycle::Well ? "t\r" : "s\r");
    rig.answer("t: 25.00 C\r\n");
    EXPECT_NE(rig.written().substr(0, 2), "s=");  // served once
    (void)first;
  }
}

// Commas typed under a ',' separator become points, so "25,5" gives "s=25.5". Surrounding spaces
// and a leading plus are dropped, so " +660 " gives "s=660".
INSTANTIATE_TEST_SUITE_P(Texts, HartSetpoint,
                         ::testing::Values(SetpointCase{"25", '.', "s=25\r"}, SetpointCase{"25.5", '.', "s=25.5\r"},
                                           SetpointCase{"-10.25", '.', "s=-10.25\r"},
                                           SetpointCase{"25,5", ',', "s=25.5\r"},
                                           SetpointCase{"-40,125", ',', "s=-40.125\r"},
                                           SetpointCase{" +660 ", '.', "s=660\r"},
                                           // The longest text the command holds, 17 characters (within range).
                                           SetpointCase{"1.000000000000000", '.', "s=1.000000000000000\r"}));

// Eighteen characters is one more than the 17 the command holds. The text is refused with a
// message, nothing is queued, and the next reply brings the ordinary poll.
TEST(HartSetpoint, TextTooLongForTheCommandIsRefusedWithAMessage) {
  SourceRig rig(hart(hartFurnaceModel(), "Hart Furnace"));
  rig.start();
  // Drops the command written by Start so the later check sees only what follows the reply.
  rig.written();
  const std::string message = rig.send("123456789012345678");
  EXPECT_NE(message.find("too long"), std::string::npos) << message;
  rig.answer("t: 25.00 C\r\n");
  EXPECT_EQ(rig.written(), "s\r");
  EXPECT_FALSE(static_cast<HartSource&>(rig.engine.instrument()).setpointPending());
}

// A second Start throws away a queued set-point, so the reply after it brings the poll "t" and not
// "s=30".
TEST(HartSetpoint, StartClearsAPendingSetpoint) {
  SourceRig rig(hart(hartWellModel(), "Hart Dry-Well Calibrator"));
  rig.start();
  rig.send("30");
  rig.start();
  rig.written();
  rig.answer("set: 25.00 C\r\n");
  EXPECT_EQ(rig.written(), "t\r");
}

// --- reply time-out --------------------------------------------------------------------------------

TEST(HartTimeout, ALostReplyIsAskedForAgainAfterTenSeconds) {
  SourceRig rig(hart(hartWellModel(), "Hart Dry-Well Calibrator"));
  rig.start();
  rig.written();
  // "t" goes out here, and its reply is never sent.
  rig.answer("set: 25.00 C\r\n");
  EXPECT_EQ(rig.written(), "t\r");
  // Half a second before the ten seconds are up, nothing has been written again.
  rig.run(10000 - 500);
  EXPECT_EQ(rig.written(), "");
  rig.run(1500);  // the time-out is looked at on the one-second tick
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.written(), "t\r");  // the same command, not the next
  rig.answer("t: 24.00 C\r\n");
  // The repeated poll is answered as usual and fills the process row.
  EXPECT_EQ(rig.value(1), "24.00");
}

TEST(HartTimeout, APendingSetpointStillGoesOutWhenTheReplyIsLost) {
  // Runs every source model, with the window class in the trace.
  for (const HartSourceModel* m : hartSourceModels()) {
    SCOPED_TRACE(m->windowClass);
    SourceRig rig(hart(*m, m->catalogueNames.front()));
    rig.start();
    // The poll written by Start is the one whose reply never comes.
    const std::string lost = rig.written();
    rig.send("42.5");
    rig.run(10000 + 1000 + 100);  // the time-out, its one-second tick, the set-point's pause
    EXPECT_EQ(rig.written(), "s=42.5\r" + lost);  // then the lost poll again
  }
}

}  // namespace
}  // namespace vantrel
