// The logging cycle: intervals, "Immediate" scans, catching up after a long delay, the text
// store-file and its failures, and the run data kept per channel.
#include <gtest/gtest.h>

#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::Calibration;

// Adds two helpers to the calibration fixture. One counts the lines written to the store-file. The
// other sets up a start that runs as plain logging.
class LoggingCycle : public testing_support::CalibrationTest {
 protected:
  // Returns 0 while no line has reached storePath(), so a test can check the count before the
  // first scan.
  std::size_t lines() const {
    auto it = rig.files.storeLines.find(storePath());
    return it == rig.files.storeLines.end() ? 0 : it->second.size();
  }
  // Clears the logger's choices and queues one yes answer for the host, so the next start() goes
  // ahead without a chosen row.
  void logOnly() {
    rig.logger->clearChoices();
    rig.host.answers = {true};
  }
};

// Each item has a text, a fraction of a day and milliseconds. All three must agree, for example 5
// minutes is 5/60/24 day, which is 300,000 ms. Item 0, "Immediate", still keeps a regular scan
// every minute, so it matches item 3.
TEST(LoggingInterval, ItemsAreFractionsOfADay) {
  struct Case {
    int item;
    const char* text;
    double days;
    std::int64_t ms;
  } cases[] = {
      {0, "Immediate", 1.0 / 1440, 60'000},  {1, "15 seconds", 1.0 / 5760, 15'000},
      {2, "30 seconds", 1.0 / 2880, 30'000}, {3, "1 minute", 1.0 / 1440, 60'000},
      {4, "5 minutes", 5.0 / 60 / 24, 300'000}, {15, "60 minutes", 60.0 / 60 / 24, 3'600'000},
  };
  // Streaming c.text after each check names the case that failed.
  for (const Case& c : cases) {
    EXPECT_EQ(LoggingIntervalTexts().at(static_cast<std::size_t>(c.item)), c.text);
    EXPECT_DOUBLE_EQ(LoggingIntervalDays(c.item), c.days) << c.text;
    EXPECT_EQ(LoggingIntervalMs(c.item), c.ms) << c.text;
  }
  // Only items 0 to 4 and item 15 are checked one by one. The list itself must hold exactly 16
  // entries.
  EXPECT_EQ(LoggingIntervalTexts().size(), 16u);
}

// The first scan comes one full interval after Start, not at Start. After that, scans come every
// interval.
TEST_F(LoggingCycle, FirstScanOneIntervalAfterStartThenEveryInterval) {
  settings.loggingInterval = 4;  // 5 minutes
  apply();
  logOnly();
  ASSERT_TRUE(start());
  const double started = rig.logger->LastScanTime();
  // This stops 400 ms short of the 300,000 ms interval, so nothing is written yet. The next 400 ms
  // crosses the due time.
  rig.runFor(300'000 - 400);
  EXPECT_EQ(lines(), 0u);
  rig.runFor(400);
  EXPECT_EQ(lines(), 1u);
  // Three more intervals give four lines in all. LastScanTime is kept in days, so four scans moved
  // it by 4 × 5/1440.
  rig.runFor(3 * 300'000);
  EXPECT_EQ(lines(), 4u);
  EXPECT_NEAR(rig.logger->LastScanTime() - started, 4 * 5.0 / 1440, 1e-9);
}

// With "Immediate", a change in the trigger row's reading scans at once. That extra scan must not
// move the one-minute regular scans.
TEST_F(LoggingCycle, ImmediateScansWhenTheTriggerChangesWithoutShiftingTheRegularScans) {
  settings.loggingInterval = 0;
  apply();
  logOnly();
  ASSERT_TRUE(start());
  const double started = rig.logger->LastScanTime();
  ASSERT_EQ(rig.logger->TriggerRow(), 3);
  rig.runFor(10'000);
  EXPECT_EQ(lines(), 0u);  // a trigger that does not change logs nothing extra
  // This changes the reading seen on the trigger row, which is row 3.
  meter->at(0).value = "101.0";
  rig.runFor(800);
  EXPECT_EQ(lines(), 1u);
  // The triggered scan writes a line but leaves LastScanTime alone. So the regular scan is still
  // due a minute after Start.
  EXPECT_EQ(rig.logger->LastScanTime(), started);
  EXPECT_EQ(rig.logger->records()[0].channelValues[0], "");  // run data untouched
  // 10,000 + 800 ms have already passed. Adding 49,200 ms lands exactly on the 60,000 ms mark.
  rig.runFor(60'000 - 10'800);
  EXPECT_EQ(lines(), 2u);  // the regular scan a minute after Start
  // Only the regular scan fills the run data. Values are written with six decimals.
  EXPECT_EQ(rig.logger->records()[0].channelValues[0], "100.000000");
}

// Scans within the same second show the same time text; the count still tells every one apart,
// so a caller printing one line per scan misses none.
TEST_F(LoggingCycle, EveryScanIsCountedEvenWithinOneSecond) {
  settings.loggingInterval = 0;
  apply();
  logOnly();
  ASSERT_TRUE(start());
  // The counter is read after Start, so only the three scans below are counted.
  const std::uint64_t before = rig.logger->scansTaken();
  // Each change is followed by one 400 ms tick, which is enough for the Immediate scan. All three
  // scans fall within a little over a second.
  for (const char* value : {"101.0", "102.0", "103.0"}) {
    meter->at(0).value = value;
    rig.runFor(400);
  }
  EXPECT_EQ(lines(), 3u);
  EXPECT_EQ(rig.logger->scansTaken() - before, 3u);
}

// The clock jumps ten intervals with no ticks in between. The next tick must take one scan, not
// ten, and the interval must count again from that scan.
TEST_F(LoggingCycle, ALateCycleTakesOneScanAndRestartsTheInterval) {
  logOnly();
  ASSERT_TRUE(start());
  rig.clock.advance(10 * kScanMs);  // a long modal box
  rig.logger->tick();
  EXPECT_EQ(lines(), 1u);
  // LastScanTime equals the present time, so the next scan is due a full kScanMs later. The two
  // checks below confirm this.
  EXPECT_NEAR(rig.logger->LastScanTime(), rig.clock.now(), 1e-9);
  rig.runFor(kScanMs - 400);
  EXPECT_EQ(lines(), 1u);
  rig.runFor(400);
  EXPECT_EQ(lines(), 2u);
}

TEST_F(LoggingCycle, StoreLinesCarryTheLastScanAndTheRawStandard) {
  // The correction adds 1 to the standard's raw reading. The scan of 99.5 must therefore be stored
  // as 100.500000, while the raw text is kept apart.
  rig.logger->setReferenceCorrection([](double raw) { return raw + 1; });
  ASSERT_TRUE(start());
  scan("99.5", "98.25");
  const StoreLine& line = rig.files.storeLines.at(storePath()).at(0);
  ASSERT_EQ(line.rows.size(), 4u);
  // Store row 2 is the reference row. Its label names the row number, the device, the role and the
  // port.
  EXPECT_EQ(line.rows[2].label, "3 RT-37  REF COM3");
  EXPECT_EQ(line.rows[2].value, "100.500000");
  EXPECT_EQ(line.rows[3].value, "98.250000");
  EXPECT_EQ(line.rows[3].timeAcquired, "12:00:00");
  EXPECT_EQ(line.rawStandard, "99.5");
  EXPECT_EQ(rig.logger->dataFiles().at(0), storePath());
  // Row 0 of the last-scan table is its header, so table row 4 is store row 3.
  EXPECT_EQ(rig.logger->lastScanTable().at(4).at(1), "98.250000");
}

TEST_F(LoggingCycle, AStoreFileThatCannotBeWrittenIsReportedOnceAndCaughtUpLater) {
  // Every append to the store path fails from here on. Lines that cannot be written are kept by
  // the logger.
  rig.files.failing.insert(storePath());
  ASSERT_TRUE(start());
  // The four scans each fail to write, so nothing reaches the file and four lines wait.
  for (int i = 0; i < 4; ++i) scan("100");
  EXPECT_EQ(lines(), 0u);
  EXPECT_EQ(rig.logger->unwrittenStoreLines(), 4u);
  // Only one warning is given for the four failures. It names the store-file's path.
  ASSERT_EQ(rig.host.warned.size(), 1u);
  EXPECT_NE(rig.host.warned[0].find(storePath()), std::string::npos);
  // Handed over as a report of the cycle, which the host shows without waiting for the user.
  ASSERT_EQ(rig.host.reports.size(), 1u);
  EXPECT_TRUE(rig.host.reports[0].warning);
  EXPECT_EQ(rig.host.reports[0].text, rig.host.warned[0]);
  EXPECT_EQ(rig.logger->records()[0].channelValues[3], "100.000000");  // logging went on

  // Once writing works again, the next scan writes the four kept lines and then its own, five in
  // all.
  rig.files.failing.clear();
  scan("101");
  ASSERT_EQ(lines(), 5u);
  EXPECT_EQ(rig.logger->unwrittenStoreLines(), 0u);
  EXPECT_EQ(rig.files.storeLines.at(storePath())[4].rows[2].value, "101.000000");
  // The kept lines keep their own scan times in order. They are not stamped with the time they
  // were finally written.
  EXPECT_LT(rig.files.storeLines.at(storePath())[0].now, rig.files.storeLines.at(storePath())[1].now);

  rig.files.failing.insert(storePath());  // failing again is reported again
  scan("100");
  EXPECT_EQ(rig.host.warned.size(), 2u);
}

// Only the unit's record file (.ctd) fails here. Moving on to the next test point must still write
// the three other record files and reload them.
TEST_F(LoggingCycle, ARecordFileThatFailsLeavesTheOthersWritten) {
  const std::string unitFile = "/data/block-4-4 RT-37  UUT COM3-.ctd";
  rig.files.failing.insert(unitFile);
  ASSERT_TRUE(start());
  scan("100");
  // The forward request is acted on by the next tick, 400 ms later.
  rig.logger->requestForward();
  rig.clock.advance(400);
  rig.logger->tick();
  EXPECT_EQ(rig.files.records.size(), 3u);
  ASSERT_EQ(rig.host.warned.size(), 1u);
  EXPECT_NE(rig.host.warned[0].find(unitFile), std::string::npos);
  EXPECT_EQ(rig.logger->TestPointIndex(), 1);  // the test went on
  EXPECT_EQ(rig.host.reloaded.size(), 3u);
}

// Each mean uses the newest three readings and skips any that are not valid. "Open", -1000, -1001,
// -1002.00, -2000 and -5000 are all treated as invalid. For example, 10, -1000 and 14 give (10 +
// 14) / 2 = 12. When none of the three is valid, the mean text is "-1000".
TEST_F(LoggingCycle, MeansCountOnlyValidReadings) {
  struct Case {
    std::vector<std::string> unit;  // oldest first; N = 3
    const char* mean;
  } cases[] = {
      {{"10", "12", "14"}, "12.000000"},
      {{"10", "-1000", "14"}, "12.000000"},
      {{"10", "Open", "14"}, "12.000000"},
      {{"10", "-1001", "-1002.00"}, "10.000000"},  // a bridge's marks are no readings either
      {{"-2000", "12", "-5000"}, "12.000000"},
      {{"8", "10", "12", "14"}, "12.000000"},  // only the newest three
      {{"11"}, "11.000000"},
      {{"-1000", "-1000", "-1000"}, "-1000"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh calibration, so no readings carry over from the previous case.
    Calibration run;
    run.rig.logger->clearChoices();
    run.rig.host.answers = {true};
    ASSERT_TRUE(run.start());
    for (const std::string& value : c.unit) run.scan("100", value);
    // Record 3 belongs to the unit under test. meanCount stays "3", the window size, even when
    // fewer readings were valid.
    EXPECT_EQ(run.rig.logger->records()[3].channelMeans[0], c.mean) << c.unit.size();
    EXPECT_EQ(run.rig.logger->records()[3].meanCount, "3");
  }
}

// Unlike the unit's means, the reference mean needs all three readings in the window to be valid.
// 10 and 12 alone give "-1000". 10, 12 and 14 give 12. The window 12, 14, -1000 drops back to
// "-1000".
TEST_F(LoggingCycle, ReferenceMeanNeedsAFullWindowOfValidReadings) {
  ASSERT_TRUE(start());
  scan("10");
  scan("12");
  EXPECT_EQ(first().referenceMeans[0], "-1000");
  scan("14");
  EXPECT_EQ(first().referenceMeans[0], "12.000000");
  scan("-1000");
  EXPECT_EQ(first().referenceMeans[0], "-1000");
}

TEST_F(LoggingCycle, RecordsFollowTheirChannelWhenRowsShift) {
  logOnly();
  ASSERT_TRUE(start());
  scan("100", "55");
  // Disabling the bath's row moves every row below it up by one.
  bath->at(0).enabled = "FALSE";  // the unit moves from row 4 to row 3
  scan("100", "56");
  // Records are kept per channel, not per row. The unit's record still holds both scans, newest
  // first.
  EXPECT_EQ(rig.logger->records()[3].channelValues[0], "56.000000");
  EXPECT_EQ(rig.logger->records()[3].channelValues[1], "55.000000");
  EXPECT_EQ(rig.logger->records()[0].channelValues[0], "");  // the bath's PV is gone
}

TEST_F(LoggingCycle, PauseContinuesTheSameFilesAndStopAsksForANewBlock) {
  logOnly();
  ASSERT_TRUE(start());
  scan("100");
  // While paused, no scans are taken and the store-file stays as it is.
  rig.logger->pause();
  EXPECT_EQ(rig.logger->nextScanDueText(), "Logger Paused");
  rig.runFor(60'000);
  EXPECT_EQ(lines(), 1u);
  rig.host.answers = {true};
  // Starting again after Pause reuses the same files. The folder dialog count stays at 1, from the
  // first start.
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.host.folderDialogs, 1);
  scan("100");
  EXPECT_EQ(lines(), 2u);
  rig.logger->stop();
  EXPECT_EQ(rig.logger->nextScanDueText(), "Logger Off");
  // Stop clears the store-file base, so the next start asks for a folder again.
  EXPECT_EQ(rig.logger->StoreFileBase(), "");
  rig.host.answers = {true};
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.host.folderDialogs, 2);
}

TEST_F(LoggingCycle, IndicatorRowsCarryTheMeanOfTheRowBefore) {
  // Adds a device with a "Proc Var" row of 40 followed by an "Indicator" row.
  rig.add(5, "THart7012Window", "COM9").row("Proc Var", "40").row("Indicator", "41");
  rig.refresh();
  logOnly();
  ASSERT_TRUE(start());
  for (int i = 0; i < 3; ++i) scan("100");
  const ChannelRecord& indicator = rig.logger->records().at(5);
  // The indicator's record carries the mean of the row above it. Three scans of 40 give 40.000000,
  // which also appears in the block values and the PV mean text.
  EXPECT_EQ(indicator.spareValues[1], "40.000000");
  EXPECT_EQ(indicator.blockValues[49], "40.000000");
  EXPECT_EQ(rig.logger->pvMeanText(), "40.000000");
}

TEST(RunData, CellsAndColoursByStatus) {
  ChannelRecord record;
  record.channelValues[1] = "20.1";
  record.readingStatus[1] = kStatusPreStability;
  record.spreadFlags[1] = 1;
  // Cell 0 is the value, cells 5 and 6 are flags and cell 7 is the status text.
  const auto cells = RunDataCells(record, 1);
  EXPECT_EQ(cells[0], "20.1");
  EXPECT_EQ(cells[5], "TRUE");
  EXPECT_EQ(cells[6], "FALSE");
  EXPECT_EQ(cells[7], "pre-stability");
  EXPECT_EQ(RunDataCells(record, 2)[5], "");  // an empty entry shows no flags
  // The colour of each row follows its reading status.
  EXPECT_EQ(RunDataColour(kStatusEmpty).r, 234);
  EXPECT_EQ(RunDataColour(kStatusPostStability).g, 244);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

class RecordFiles : public testing_support::CalibrationTest {};

// A record file is named after its own row's label plus the serial number. Path characters in the
// serial become "_", and the user is told about it.
TEST_F(RecordFiles, NamedAfterTheirOwnRowsSerialWithPathCharactersReplaced) {
  rig.add(5, "TRT31Window", "/dev/ttyUSB0").row("X", "1");
  rig.refresh();
  // "12/34" contains a slash, which would otherwise make a folder in the file name.
  rig.logger->setUnitUnderTest(kUnit, {"12/34", "", "", "", ""});
  rig.logger->setUnitUnderTest(kReference, {"REF-1", "", "", "", ""});
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.host.informed.at(0),
            "Invalid characters (\\ / : * ? \" < > | ) in Serial Number 12/34 replaced with _ in CTD filename");
  scan("100");
  rig.logger->requestForward();
  rig.clock.advance(400);
  rig.logger->tick();
  EXPECT_TRUE(rig.files.records.count("/data/block-4-4 RT-37  UUT COM3-12_34.ctd"));
  EXPECT_TRUE(rig.files.records.count("/data/block-3-3 RT-37  REF COM3-REF-1.ctd"));
  // No path has a '/' after the 6-character "/data/" prefix. So the serial number did not create a
  // subfolder.
  for (const auto& [path, records] : rig.files.records) EXPECT_EQ(path.find('/', 6), std::string::npos) << path;
  // The replacement only affects the file name. The record itself keeps the serial as it was
  // typed.
  EXPECT_EQ(rig.files.records.at("/data/block-4-4 RT-37  UUT COM3-12_34.ctd").at(0).unitSerial, "12/34");
}

}  // namespace
}  // namespace vantrel
