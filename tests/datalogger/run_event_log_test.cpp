// The run's event log: its line format (checked against hand-written bytes), what the datalogger
// logs through a run, the alarms it raises and what happens when the log cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "datalogger/run_event_log.h"
#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::Calibration;

// Each case formats one event with a UTC offset in minutes. For example, -330 becomes -05:30, and
// 23:59:59.600 rounds up to the whole second 00:00:00 of the next year. Text is escaped so a line
// always keeps exactly three tab-separated fields.
TEST(EventLine, TimeWithOffsetKindAndEscapedTextInUtf8) {
  struct Case {
    const char* name;
    double when;
    int offset;
    EventKind kind;
    std::string text;
    std::string line;
  } cases[] = {
      {"east of UTC", encodeDateTime(2026, 12, 14, 3, 5, 9), 60, EventKind::Point, "Point 1 of 3 entered",
       "2026-12-14T03:05:09+01:00\tpoint\tPoint 1 of 3 entered\n"},
      {"half-hour offset west", encodeDateTime(2026, 1, 2, 23, 0, 0), -330, EventKind::Lost, "x",
       "2026-01-02T23:00:00-05:30\tlost\tx\n"},
      {"UTC", encodeDateTime(2026, 6, 30, 12, 0, 0), 0, EventKind::WriteError, "w", "2026-06-30T12:00:00+00:00\twrite-error\tw\n"},
      {"a second short of midnight rounds into the next day", encodeDateTime(2026, 12, 31, 23, 59, 59, 600), 0,
       EventKind::Complete, "c", "2027-01-01T00:00:00+00:00\tcomplete\tc\n"},
      {"tab, CR LF and backslash escaped", encodeDateTime(2026, 3, 4, 5, 6, 7), 120, EventKind::WriteError,
       "Cannot write\r\nC:\\data\tnow", "2026-03-04T05:06:07+02:00\twrite-error\tCannot write\\r\\nC:\\\\data\\tnow\n"},
      {"Latin-1 degree sign as two UTF-8 bytes", encodeDateTime(2026, 3, 4, 5, 6, 7), 0, EventKind::Skip,
       "100 \xB0" "C", "2026-03-04T05:06:07+00:00\tskip\t100 \xC2\xB0" "C\n"},
  };
  for (const Case& c : cases) {
    // Labels any failure below with the case name, so a failing case in the table can be found.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EventLine(RunEvent{c.when, c.kind, c.text}, c.offset), c.line);
  }
}

// Of the nine kinds, only Skip, Lost and WriteError raise an alarm; the other six are logged
// without one.
TEST(EventLine, EveryKindHasItsOwnWordAndOnlyWhatSpoilsARunRaisesAnAlarm) {
  const std::pair<EventKind, const char*> kinds[] = {
      {EventKind::Point, "point"},   {EventKind::Skip, "skip"},         {EventKind::Silent, "silent"},
      {EventKind::Lost, "lost"},     {EventKind::Back, "back"},         {EventKind::WriteError, "write-error"},
      {EventKind::Operator, "operator"}, {EventKind::Complete, "complete"}, {EventKind::Alarm, "alarm"}};
  for (const auto& [kind, word] : kinds) {
    EXPECT_EQ(EventKindWord(kind), word);
    const bool alarm = kind == EventKind::Skip || kind == EventKind::Lost || kind == EventKind::WriteError;
    EXPECT_EQ(RaisesAlarm(kind), alarm) << word;
  }
}

// The offset follows the zone's summer-time rule at the event's own date.
TEST(EventLine, LocalOffsetFollowsSummerTime) {
  // The value is copied before setenv runs, because setenv may overwrite the storage that getenv's
  // pointer refers to.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  // This POSIX TZ rule is one hour east of UTC, and two hours in summer between the March and
  // October transitions. So January should give 60 minutes and July 120.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  // The C library reads TZ again only when tzset is called, so without it the new rule would not
  // apply.
  tzset();
  EXPECT_EQ(LocalUtcOffsetMinutes(encodeDateTime(2026, 1, 15, 12, 0, 0)), 60);
  EXPECT_EQ(LocalUtcOffsetMinutes(encodeDateTime(2026, 7, 15, 12, 0, 0)), 120);
  // Puts back the TZ value, or its absence, so that tests run later in the same process see the
  // old zone.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// Splits the text into lines, and each line into fields at every tab. For example, "a\tb\tc" gives
// {"a","b","c"}. A line with no tab gives one field, and a trailing tab gives an empty last field.
// getline drops the newline, so the file's final newline does not add an empty line.
std::vector<std::vector<std::string>> fieldsOf(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1)
      fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    lines.push_back(fields);
  }
  return lines;
}

class RunEvents : public testing_support::CalibrationTest {
 protected:
  std::string eventsPath() const { return "/data/block-events.txt"; }
  std::vector<std::pair<std::string, std::string>> kindsAndTexts() const {
    std::vector<std::pair<std::string, std::string>> out;
    // at() throws if no events file was written under this path, so the test fails instead of
    // reading an empty log.
    for (const auto& fields : fieldsOf(rig.files.eventText.at(eventsPath()))) {
      EXPECT_EQ(fields.size(), 3u);
      // The timestamp is dropped. A line without three fields has already failed the check above,
      // and is left out here so the indexing stays in range.
      if (fields.size() == 3) out.emplace_back(fields[1], fields[2]);
    }
    return out;
  }
};

// Two points: the first recorded, the second left before stability. The file tells the story in
// order and the skip raises an alarm.
TEST_F(RunEvents, ARunLogsItsPointsTheOperatorAndTheEnd) {
  settings.numberOfTestPoints = 2;
  apply();
  ASSERT_TRUE(start());
  // Scans at the set-point until the logger records point 1 and moves on. The loop is capped at
  // ten scans so a logger that never advances cannot hang the test.
  for (int i = 0; i < 10 && rig.logger->TestPointIndex() == 0; ++i) scan("100");
  ASSERT_EQ(rig.logger->TestPointIndex(), 1);
  scan("150");
  // The queued Yes answers the question the forward request asks, because point 2 has not reached
  // stability.
  rig.host.answers = {true};
  ASSERT_TRUE(rig.logger->requestForward());
  // The forward takes effect only when the logger runs, so time is advanced before the state is
  // checked.
  rig.runFor(400);
  ASSERT_EQ(rig.logger->state(), Datalogger::State::Complete);
  rig.logger->stop();

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"operator", "Start"},
      {"point", "Point 1 of 2 (set-point 100) entered"},
      {"point", "Point 1 of 2 (set-point 100) left: recorded"},
      {"point", "Point 2 of 2 (set-point 200) entered"},
      {"operator", "Forward one set-point"},
      {"skip", "Point 2 of 2 (set-point 200) skipped: left before the reference was stable"},
      {"complete", "Test Complete: logging goes on until Stop"},
      {"operator", "Stop"},
  };
  EXPECT_EQ(kindsAndTexts(), expected);
  // Every timestamp must be the full 25-character form with a signed hh:mm offset.
  for (const auto& fields : fieldsOf(rig.files.eventText.at(eventsPath())))
    EXPECT_EQ(fields[0].size(), std::string("2026-01-01T00:00:00+00:00").size()) << fields[0];
  // Only the skip raises an alarm; operator, point and complete lines do not.
  ASSERT_EQ(rig.host.alarms.size(), 1u);
  EXPECT_EQ(rig.host.alarms[0].kind, EventKind::Skip);
  // The window's list holds the same events.
  EXPECT_EQ(rig.logger->eventLog().events().size(), expected.size());
}

TEST_F(RunEvents, SilentInstrumentsAndALostReferenceAreLoggedOnceAndWhenTheyAreBack) {
  ASSERT_TRUE(start());
  scan("100");
  meter->at(0).value = "-1000";
  meter->at(1).value = "-1000";
  // One scan interval without replies logs one silent line and one lost line. The second interval
  // must add nothing.
  rig.runFor(15'000);
  rig.runFor(15'000);  // still silent: not said again
  scan("100");
  std::vector<std::pair<std::string, std::string>> got = kindsAndTexts();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"operator", "Start"},
      {"point", "Point 1 of 3 (set-point 100) entered"},
      {"silent", "Device 2 on COM3 is silent"},
      {"lost", "The reference gives no valid reading (-1000)"},
      {"back", "Device 2 on COM3 answers again"},
      {"back", "The reference reads again (100.000000)"},
  };
  EXPECT_EQ(got, expected);
  // Silent and back are logged only, so the single alarm comes from the lost reference.
  ASSERT_EQ(rig.host.alarms.size(), 1u);
  EXPECT_EQ(rig.host.alarms[0].kind, EventKind::Lost);

  // The reference's device goes away altogether: its row leaves the table.
  rig.remove(*meter);
  // The rebuild after the device is removed is what notices that the reference row is gone.
  rig.refresh();
  got = kindsAndTexts();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), (std::pair<std::string, std::string>{"lost", "The reference row left the channel table"}));
}

// The event log on a disk that fails: said once, shown but not written, and the lines kept are
// written in order once it works again.
TEST_F(RunEvents, AnEventLogThatCannotBeWrittenAlarmsOnceAndCatchesUp) {
  // Every write to the events file fails from here on, until the set is cleared.
  rig.files.failing.insert(eventsPath());
  ASSERT_TRUE(start());
  rig.logger->pause();
  // No line reached the file, yet the lines are kept in memory rather than dropped.
  EXPECT_EQ(rig.files.eventText.count(eventsPath()), 0u);
  // Three lines failed to be written, but only one alarm is raised for them.
  ASSERT_EQ(rig.host.alarms.size(), 1u);
  EXPECT_EQ(rig.host.alarms[0].kind, EventKind::WriteError);
  EXPECT_NE(rig.host.alarms[0].text.find("/data/block-events.txt"), std::string::npos);
  EXPECT_EQ(rig.logger->eventLog().unwrittenLines(), 3u);  // Start, Point 1 entered, Pause

  rig.files.failing.clear();
  // The first successful write flushes the three kept lines ahead of the new ones, in their
  // original order.
  ASSERT_TRUE(start());  // after Pause: the same block, the same log
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"operator", "Start"},
      {"point", "Point 1 of 3 (set-point 100) entered"},
      {"operator", "Pause"},
      {"operator", "Start after Pause"},
      {"point", "Point 1 of 3 (set-point 100) entered"},
  };
  EXPECT_EQ(kindsAndTexts(), expected);
  // Nothing is left pending once the file can be written again.
  EXPECT_EQ(rig.logger->eventLog().unwrittenLines(), 0u);
}

TEST_F(RunEvents, AStoreFileThatCannotBeWrittenIsAWriteErrorEventWithAnAlarm) {
  // This time only the store file fails, while the events file can still be written.
  rig.files.failing.insert(storePath());
  ASSERT_TRUE(start());
  rig.runFor(15'000);
  ASSERT_FALSE(rig.host.alarms.empty());
  EXPECT_EQ(rig.host.alarms[0].kind, EventKind::WriteError);
  EXPECT_NE(rig.host.alarms[0].text.find(storePath()), std::string::npos);
  bool logged = false;
  // The check looks for the matching line anywhere in the log, because its position among the
  // other lines is not fixed.
  for (const auto& [kind, text] : kindsAndTexts())
    logged = logged || (kind == "write-error" && text.find("/data/block.txt") != std::string::npos);
  EXPECT_TRUE(logged);
}

// After "Test Complete" the next Start is a new test: it asks for a new data block and starts a
// new event log.
TEST_F(RunEvents, StartAfterCompleteAsksForANewBlock) {
  ASSERT_TRUE(start());
  // Each forward request followed by 400 ms moves on one point. Three of them end the three-point
  // test.
  for (int step = 0; step < 3; ++step) {
    rig.logger->requestForward();
    rig.runFor(400);
  }
  ASSERT_EQ(rig.logger->state(), Datalogger::State::Complete);
  // Scanning goes on after Test Complete until Stop.
  EXPECT_TRUE(rig.logger->scansRunning());
  // Counting the dialogs shows that the new Start asked for exactly one new folder choice.
  const int dialogs = rig.host.folderDialogs;
  rig.host.folder = DataFolderChoice{"/data/", "second", false};
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.host.folderDialogs, dialogs + 1);
  EXPECT_EQ(rig.logger->StoreFileBase(), "/data/second");
  // The log starts empty for the new test, so the old test's lines are not carried over.
  EXPECT_EQ(rig.logger->eventLog().events().size(), 2u);  // Start and point 1 of the new test
  // The events file is named after the new store base plus "-events.txt".
  EXPECT_EQ(fieldsOf(rig.files.eventText.at("/data/second-events.txt")).size(), 2u);
}

}  // namespace
}  // namespace vantrel
