// The calibration test: Start checks, stability judgement, stepping through the set-points,
// back and forward, parking.
#include <gtest/gtest.h>

#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::Calibration;

class TestSequence : public testing_support::CalibrationTest {};

TEST_F(TestSequence, StabilityJudgementOfTheNewestScan) {
  struct Case {
    const char* name;
    std::vector<std::string> readings;  // reference readings, oldest first; set-point 100
    int spread, offset;
  } cases[] = {
      {"steady", {"100", "100", "100"}, 1, 1},
      {"spread just inside", {"100", "100", "100.6"}, 1, 1},
      {"spread equal to the tolerance fails", {"100", "100", "100.75"}, 0, 1},
      {"mean exactly at the offset limit passes", {"100.5", "100.5", "100.5"}, 1, 1},
      {"mean beyond the offset limit", {"100.5", "100.5", "100.75"}, 1, 0},
      {"fewer than N readings", {"100", "100"}, 0, 0},
      {"invalid newest reading", {"100", "100", "-1000"}, 0, 0},
      {"invalid reading in the window", {"100", "-1000", "100"}, 0, 0},
      {"reading that is not a number", {"100", "100", "Open"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calibration run;
    ASSERT_TRUE(run.start());
    for (const std::string& reading : c.readings) run.scan(reading);
    EXPECT_EQ(run.first().spreadFlags[0], c.spread);
    EXPECT_EQ(run.first().offsetFlags[0], c.offset);
  }
}

TEST_F(TestSequence, InvalidReferenceAtAZeroDegreePointNeverCountsAsStable) {
  settings.setpoints[0] = "0";
  apply();
  ASSERT_TRUE(start());
  for (int i = 0; i < 12; ++i) scan("Open", "0.0");
  EXPECT_EQ(status(), kStatusUnstable);
  EXPECT_FALSE(rig.logger->StabilityReached());
  EXPECT_EQ(rig.logger->TestPointIndex(), 0);
  for (int i = 0; i < 12; ++i) scan("-1000", "0.0");
  EXPECT_EQ(status(), kStatusUnstable);
}

TEST_F(TestSequence, StabilityAfterNPassingScansAndThePointAfterMRecordedReadings) {
  settings.stabilityCount = 10;
  settings.readingsAfterStability = 3;
  apply();
  ASSERT_TRUE(start());
  std::vector<std::int32_t> statuses;
  for (int i = 1; i <= 20; ++i) {
    scan("100");
    statuses.push_back(status());
    EXPECT_EQ(rig.logger->StabilityReached(), i >= 19) << "scan " << i;
  }
  // Nine scans without a full window, ten passing scans, the tenth declares stability.
  EXPECT_EQ(statuses[8], kStatusUnstable);
  EXPECT_EQ(statuses[9], kStatusPreStability);
  EXPECT_EQ(statuses[17], kStatusPreStability);
  EXPECT_EQ(statuses[18], kStatusPostStability);
  EXPECT_EQ(rig.logger->TestPointIndex(), 0);
  scan("100");  // the declaring scan was the first of three recorded readings
  EXPECT_EQ(rig.logger->TestPointIndex(), 1);
  EXPECT_EQ(rig.logger->CurrentSetpoint(), 200.0);
  EXPECT_EQ(status(), kStatusEmpty);
}

TEST_F(TestSequence, AFailingScanAfterStabilityDemotesToPreStabilityOnly) {
  settings.readingsAfterStability = 5;
  apply();
  ASSERT_TRUE(start());
  for (int i = 0; i < 5; ++i) scan("100");
  ASSERT_EQ(status(), kStatusPostStability);
  scan("105");
  EXPECT_EQ(status(), kStatusPreStability);
  scan("130");
  EXPECT_EQ(status(), kStatusPreStability);  // stability was reached at this point
}

// A reference that falls silent after stability: its invalid readings are "unstable" (never
// "pre-stability" with both tolerances false), stability is lost, and Forward at the last point
// asks before it ends the test, recording the point as skipped.
TEST_F(TestSequence, ASilentReferenceIsNeverPreStabilityAndForwardAtTheLastPointAsks) {
  settings.numberOfTestPoints = 2;
  settings.readingsAfterStability = 5;
  apply();
  ASSERT_TRUE(start());
  for (int i = 0; i < 20 && rig.logger->TestPointIndex() == 0; ++i) scan("100");
  ASSERT_EQ(rig.logger->TestPointIndex(), 1);  // the last point
  for (int i = 0; i < 20 && status() != kStatusPostStability; ++i) scan("200");
  ASSERT_EQ(status(), kStatusPostStability);
  ASSERT_TRUE(rig.logger->StabilityReached());

  scan("-1000");  // the reference's watchdog gave up
  EXPECT_EQ(first().spreadFlags[0], 0);
  EXPECT_EQ(first().offsetFlags[0], 0);
  EXPECT_EQ(status(), kStatusUnstable);
  EXPECT_EQ(RunDataCells(first(), 0)[7], "unstable");
  EXPECT_FALSE(rig.logger->StabilityReached());
  scan("-1000");
  EXPECT_EQ(status(), kStatusUnstable);

  rig.host.questions.clear();
  rig.host.answers = {false};
  EXPECT_FALSE(rig.logger->requestForward());
  ASSERT_EQ(rig.host.questions.size(), 1u);
  EXPECT_EQ(rig.host.questions[0],
            "Point 2 of 2 is not stable: the reference gives no valid reading.\nEnd the test here and record this "
            "point as skipped ?");
  scan("-1000");
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Running);  // No: the test goes on

  rig.host.answers = {true};
  EXPECT_TRUE(rig.logger->requestForward());
  scan("-1000");
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Complete);
  const auto& unitRecords = rig.files.records.at("/data/block-4-4 RT-37  UUT COM3-.ctd");
  ASSERT_EQ(unitRecords.size(), 2u);
  EXPECT_EQ(unitRecords[1].readingStatus[0], kStatusSkipped);
}

// Every point's set-point is rounded to 0.01 before it is handed over and recorded, not only the
// first: 50.004 goes as 50 and 69.996 as 70.
TEST_F(TestSequence, ThreeSetpointsHandedOverRecordedAndParked) {
  settings.setpoints[0] = "30.456";
  settings.setpoints[1] = "50.004";
  settings.setpoints[2] = "69.996";
  settings.parkWhenFinished = true;
  settings.parkingTemperature = "24.999";
  apply();
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.logger->pointBanner(), "Point 1 of 3");
  for (const char* reading : {"30.46", "50", "70"}) {
    for (int i = 0; i < 6 && rig.logger->state() == Datalogger::State::Running; ++i) scan(reading);
  }
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Complete);
  EXPECT_FALSE(rig.logger->isLoggingRunning());
  EXPECT_EQ(rig.logger->pointBanner(), "Test Complete");
  EXPECT_EQ(rig.logger->TestPointIndex(), 0);
  EXPECT_EQ(rig.logger->StoreFileBase(), "/data/block");  // logged on into until Stop
  EXPECT_EQ(rig.logger->CurrentSetpoint(), 24.999);  // parking is used as entered
  rig.refresh();
  EXPECT_EQ(bath->sent, (std::vector<std::string>{"30.46", "50", "70", "24.999"}));

  // One record per channel and test point, each file named after its own row.
  ASSERT_EQ(rig.files.records.size(), 4u);
  for (const auto& [path, records] : rig.files.records) {
    EXPECT_EQ(records.size(), 3u) << path;
    EXPECT_EQ(records[0].readingStatus[0], kStatusPostStability) << path;
  }
  const auto& unitRecords = rig.files.records.at("/data/block-4-4 RT-37  UUT COM3-.ctd");
  EXPECT_EQ(unitRecords[0].setpoints[0], "30.460000");
  EXPECT_EQ(unitRecords[1].setpoints[0], "50.000000");
  EXPECT_EQ(unitRecords[2].setpoints[0], "70.000000");
  EXPECT_EQ(unitRecords[1].channelMeans[0], "50.000000");
  EXPECT_EQ(unitRecords[1].meanCount, "2");

  // After completion the parked source is logged on, a line every 15 s, until Stop; no point is
  // measured and no record is written any more.
  const auto lines = rig.files.storeLines.at(storePath()).size();
  rig.runFor(60'000);
  EXPECT_EQ(rig.files.storeLines.at(storePath()).size(), lines + 4);
  for (const auto& [path, records] : rig.files.records) EXPECT_EQ(records.size(), 3u) << path;
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Complete);
  rig.logger->stop();
  EXPECT_EQ(rig.logger->StoreFileBase(), "");
  rig.runFor(60'000);
  EXPECT_EQ(rig.files.storeLines.at(storePath()).size(), lines + 4);
}

TEST_F(TestSequence, BackAtTheFirstPointStaysButWritesAndResets) {
  ASSERT_TRUE(start());
  scan("100");
  scan("100");
  rig.logger->requestBack();
  rig.clock.advance(400);
  rig.logger->tick();  // a pending request scans at once
  EXPECT_EQ(rig.logger->TestPointIndex(), 0);
  EXPECT_EQ(rig.logger->CurrentSetpoint(), 100.0);
  EXPECT_EQ(status(), kStatusEmpty);
  EXPECT_EQ(first().channelValues[0], "");
  for (const auto& [path, records] : rig.files.records) EXPECT_EQ(records.size(), 1u) << path;
  EXPECT_EQ(rig.logger->dataFiles().size(), 5u);  // the store-file and four ".ctd" files
}

// Leaving a point before the reference is stable is asked first and, on Yes, recorded as
// skipped, with no difference computed from the "-1000" reference mean of an unfilled window.
TEST_F(TestSequence, LeavingAnUnstablePointAsksAndRecordsItAsSkipped) {
  struct Case {
    const char* name;
    bool forward;
    bool answer;
    int pointAfter;
  } cases[] = {
      {"Forward, No", true, false, 0},
      {"Forward, Yes", true, true, 1},
      {"Back, No", false, false, 1},
      {"Back, Yes", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calibration run;
    run.rig.host.folder->comparisonFile = true;
    ASSERT_TRUE(run.start());
    if (!c.forward) {  // Back is asked from the second point
      run.rig.logger->requestForward();
      run.rig.runFor(400);
      run.rig.files.records.clear();
      run.rig.files.comparisonText.clear();
    }
    run.scan("100");
    run.scan("100");  // two of three readings: the reference mean is still "-1000"
    ASSERT_EQ(run.first().referenceMeans[0], "-1000");
    const auto questions = run.rig.host.questions.size();
    run.rig.host.answers = {c.answer};
    const bool requested = c.forward ? run.rig.logger->requestForward() : run.rig.logger->requestBack();
    EXPECT_EQ(requested, c.answer);
    ASSERT_EQ(run.rig.host.questions.size(), questions + 1);
    const std::string& question = run.rig.host.questions.back();
    EXPECT_NE(question.find(c.forward ? "Point 1 of 3 is not stable" : "Point 2 of 3 is not stable"),
              std::string::npos)
        << question;
    EXPECT_NE(question.find("skipped"), std::string::npos) << question;

    run.rig.runFor(400);  // a request is honoured at the next tick
    EXPECT_EQ(run.rig.logger->TestPointIndex(), c.pointAfter);
    if (!c.answer) {
      EXPECT_TRUE(run.rig.files.records.empty());
      EXPECT_NE(run.first().readingStatus[0], kStatusSkipped);  // the run data goes on
      continue;
    }
    ASSERT_EQ(run.rig.files.records.size(), 4u);
    for (const auto& [path, records] : run.rig.files.records) {
      ASSERT_EQ(records.size(), 1u) << path;
      // Every scan of the point says so, and only those.
      const ChannelRecord& record = records[0];
      EXPECT_EQ(record.readingStatus[0], kStatusSkipped) << path;
      for (int i = 0; i < ChannelRecord::kEntries; ++i)
        EXPECT_EQ(record.readingStatus[i], record.channelValues[i].empty() ? kStatusEmpty : kStatusSkipped)
            << path << " entry " << i;
    }
    // The unit's value is there, its difference and the reference are not.
    const std::string line = run.rig.files.comparisonText.begin()->second;
    const std::string expected = padField(c.forward ? "100" : "200") + "\t" + padField("Skipped") + "\t" +
                                 padField("100") + "\t" + padField("") + "\t\r\n";
    EXPECT_EQ(line, expected);
  }
}

TEST_F(TestSequence, LeavingAStablePointAsksNothingAndKeepsItsStatuses) {
  ASSERT_TRUE(start());
  for (int i = 0; i < 5; ++i) scan("100");
  ASSERT_TRUE(rig.logger->StabilityReached());
  EXPECT_TRUE(rig.logger->requestForward());
  rig.runFor(400);
  EXPECT_TRUE(rig.host.questions.empty());
  for (const auto& [path, records] : rig.files.records)
    EXPECT_EQ(records.at(0).readingStatus[0], kStatusPostStability) << path;
}

TEST_F(TestSequence, ForwardAtTheLastPointCompletesAndParks) {
  settings.parkWhenFinished = true;
  apply();
  ASSERT_TRUE(start());
  for (int step = 0; step < 3; ++step) {
    rig.logger->requestForward();
    rig.clock.advance(400);
    rig.logger->tick();
  }
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Complete);
  EXPECT_EQ(rig.logger->CurrentSetpoint(), 25.0);
  EXPECT_TRUE(rig.logger->SetpointInForce());
  for (const auto& [path, records] : rig.files.records) EXPECT_EQ(records.size(), 3u) << path;
}

TEST_F(TestSequence, StartRefusesLimitsThatAreNotNumbers) {
  struct Case {
    const char* spread;
    const char* offset;
    const char* parking;
    bool park;
    bool starts;
    const char* message;
  } cases[] = {
      {"0.5", "0.5", "25.0", true, true, ""},
      {"0,5", "0.5", "x", false, true, ""},  // "," is the user's separator here; parking unused
      {"abc", "0.5", "25.0", false, false, "Spread Tolerance \"abc\": Please enter a valid number."},
      {"0.5", "", "25.0", false, false, "Offset Limit \"\": Please enter a valid number."},
      {"0.5", "0.5", "warm", true, false,
       "Setpoint Parking Temperature \"warm\": Please enter a valid number."},
      {"0.5", "0.5", "-1e308", true, false,
       "Setpoint Parking Temperature \"-1e308\": Please enter a valid number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread + std::string("/") + c.offset + "/" + c.parking);
    Calibration run;
    userFormats().decimalSeparator = ',';
    run.settings.spreadTolerance = c.spread;
    run.settings.offsetLimit = c.offset;
    run.settings.parkingTemperature = c.parking;
    run.settings.parkWhenFinished = c.park;
    run.apply();
    EXPECT_EQ(run.start(), c.starts);
    EXPECT_EQ(run.rig.logger->isLoggingRunning(), c.starts);
    if (!c.starts) {
      ASSERT_FALSE(run.rig.host.informed.empty());
      EXPECT_EQ(run.rig.host.informed.back(), c.message);
      EXPECT_EQ(run.rig.host.folderDialogs, 0);
    }
    userFormats() = UserFormats{};
  }
}

TEST_F(TestSequence, StartRefusesASetpointThatIsNotANumber) {
  settings.setpoints[1] = "";
  apply();
  EXPECT_FALSE(start());
  EXPECT_EQ(rig.host.informed.back(), "BLANK is not a valid setpoint, please-enter.");
  settings.setpoints[1] = "2OO";
  apply();
  EXPECT_FALSE(start());
  EXPECT_EQ(rig.host.informed.back(), "2OO is not a valid setpoint, please-enter.");
  // Numbers no record can hold would be stored and sent as "-1000".
  for (const char* unfit : {"1e308", "-1e308", "1e15", "inf", "nan"}) {
    settings.setpoints[1] = unfit;
    apply();
    EXPECT_FALSE(start()) << unfit;
    EXPECT_EQ(rig.host.informed.back(), std::string(unfit) + " is not a valid setpoint, please-enter.");
  }
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Off);
  EXPECT_FALSE(rig.logger->SetpointInForce());
}

TEST_F(TestSequence, WithoutSetpointAndReferenceTheUserMayLogOnly) {
  rig.logger->clearChoices();
  rig.host.answers = {false};
  EXPECT_FALSE(start());
  EXPECT_EQ(rig.host.questions.back(), Message(24));
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Off);

  rig.host.answers = {true};
  ASSERT_TRUE(start());
  EXPECT_FALSE(rig.logger->testMode());
  EXPECT_EQ(rig.logger->pointBanner(), "Datalogging Only");
  for (int i = 0; i < 8; ++i) scan("100");
  EXPECT_EQ(status(), kStatusEmpty);  // no test step judges the scans
  EXPECT_EQ(first().referenceReadings[0], "0.000");
  EXPECT_EQ(first().setpoints[0], "0.000");
  EXPECT_TRUE(rig.files.records.empty());
}

TEST_F(TestSequence, ManualSetpointsAreAskedForAtStartAndAtEachNewPoint) {
  settings.setTemperatureManually = true;
  apply();
  ASSERT_EQ(rig.logger->SetpointRow(), 0);
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.host.informed.back(), "Please change setpoint to 100");
  scan("100");
  EXPECT_EQ(first().setpoints[0], "100");  // the list text
  rig.logger->requestForward();
  rig.clock.advance(400);
  rig.logger->tick();
  EXPECT_EQ(rig.host.informed.back(), "Please change setpoint to 200");
  EXPECT_TRUE(bath->sent.empty());
}

// The question names the step the button takes: Forward from the last point ends the test, Back
// from the first starts that point again.
TEST_F(TestSequence, LeavingAPointSaysWhereTheButtonLeads) {
  ASSERT_TRUE(start());
  scan("100");
  rig.host.answers = {false};
  rig.logger->requestBack();
  EXPECT_NE(rig.host.questions.back().find("Start this set-point again and record this point as skipped ?"),
            std::string::npos)
      << rig.host.questions.back();
  rig.host.answers = {false};
  rig.logger->requestForward();
  EXPECT_NE(rig.host.questions.back().find("Move on to the next set-point"), std::string::npos);
  for (int point = 1; point < 3; ++point) {  // on to the last point, skipping
    rig.logger->requestForward();
    rig.runFor(400);
  }
  ASSERT_EQ(rig.logger->TestPointIndex(), 2);
  scan("300");
  rig.host.answers = {false};
  rig.logger->requestForward();
  const std::string& last = rig.host.questions.back();
  EXPECT_NE(last.find("Point 3 of 3 is not stable"), std::string::npos) << last;
  EXPECT_NE(last.find("End the test here and record this point as skipped ?"), std::string::npos) << last;
  EXPECT_EQ(last.find("next set-point"), std::string::npos) << last;
  rig.host.answers = {false};
  rig.logger->requestBack();
  EXPECT_NE(rig.host.questions.back().find("Go back one set-point"), std::string::npos);
}

TEST_F(TestSequence, ThePointInProgressIsNamedWhileATestRunsOrPauses) {
  EXPECT_EQ(rig.logger->pointInProgressText(), "");
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.logger->pointInProgressText(), "Point 1 of 3 (set-point 100) is in progress: it will not be recorded.");
  rig.logger->requestForward();
  rig.runFor(400);
  rig.logger->pause();
  EXPECT_EQ(rig.logger->pointInProgressText(), "Point 2 of 3 (set-point 200) is in progress: it will not be recorded.");
  rig.logger->stop();
  EXPECT_EQ(rig.logger->pointInProgressText(), "");

  rig.logger->clearChoices();  // datalogging only: no point to lose
  rig.host.answers = {true};
  ASSERT_TRUE(start());
  EXPECT_EQ(rig.logger->pointInProgressText(), "");
}

TEST_F(TestSequence, AnExistingDataBlockIsOnlyReusedWhenConfirmed) {
  rig.files.existing.insert(storePath());
  rig.host.answers = {false};
  EXPECT_FALSE(start());
  EXPECT_EQ(rig.host.questions.back(), Message(26));
  EXPECT_EQ(rig.logger->StoreFileBase(), "");
  rig.host.folder.reset();  // the folder dialog cancelled
  EXPECT_FALSE(start());
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Off);
}

}  // namespace
}  // namespace vantrel
