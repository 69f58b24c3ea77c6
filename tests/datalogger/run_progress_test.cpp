// Where a run is: the state of each scan of a real test and the least time left, checked against
// how many scans the test then really takes.
#include <gtest/gtest.h>

#include "datalogger/run_progress.h"
#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::Calibration;

TEST(DurationText, HoursMinutesSeconds) {
  const std::pair<double, const char*> cases[] = {
      {0, "0:00:00"}, {59.9, "0:00:59"}, {3661, "1:01:01"}, {90000, "25:00:00"}, {-5, "0:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

class RunState : public testing_support::CalibrationTest {
 protected:
  RunProgress progress() const { return DescribeRun(*rig.logger, rig.clock.now()); }
};

// Every state of the panel from one datalogger: the states follow the scans the test step judged.
TEST_F(RunState, EachScanShowsWhereTheTestIs) {
  settings.parkWhenFinished = true;
  settings.parkingTemperature = "25.0";
  apply();
  EXPECT_EQ(progress().phase, RunPhase::Off);
  EXPECT_EQ(progress().stateText(), "Stopped");
  ASSERT_TRUE(start());
  EXPECT_EQ(progress().phase, RunPhase::Heating);  // no scan yet: on its way to the set-point
  EXPECT_EQ(progress().stateText(), "Heating to the set-point 100");

  struct Step {
    const char* reference;
    RunPhase phase;
    const char* text;
  } steps[] = {
      {"150", RunPhase::Heating, "Heating to the set-point 100"},
      {"-1000", RunPhase::NoValidReference, "Waiting for a valid reference reading"},
      {"100", RunPhase::WaitingForStability, "Waiting for stability: 0 of 3 steady readings"},
      {"100", RunPhase::WaitingForStability, "Waiting for stability: 0 of 3 steady readings"},
      {"100", RunPhase::WaitingForStability, "Waiting for stability: 1 of 3 steady readings"},
      {"100", RunPhase::WaitingForStability, "Waiting for stability: 2 of 3 steady readings"},
      {"100", RunPhase::Recording, "Recording reading 1 of 2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.reference);
    scan(step.reference);
    EXPECT_EQ(progress().phase, step.phase);
    EXPECT_EQ(progress().stateText(), step.text);
    EXPECT_EQ(progress().point, 1);
  }
  // An invalid reading in the middle of stability is never "waiting for stability".
  scan("-1000");
  EXPECT_EQ(progress().phase, RunPhase::NoValidReference);
  EXPECT_EQ(status(), kStatusUnstable);

  rig.logger->pause();
  EXPECT_EQ(progress().stateText(), "Paused at point 1 of 3");
  ASSERT_TRUE(start());
  for (int i = 0; i < 3; ++i) {
    rig.logger->requestForward();
    rig.runFor(400);
  }
  ASSERT_EQ(rig.logger->state(), Datalogger::State::Complete);
  EXPECT_EQ(progress().phase, RunPhase::Parked);
  EXPECT_EQ(progress().stateText(), "Parked at 25 (Test Complete)");
  EXPECT_EQ(progress().timeLeftText(), "nothing left");
  rig.runFor(60'000);
  EXPECT_EQ(progress().timeAtPointText(), "0:01:00 since the end");
}

TEST_F(RunState, CompleteWithoutParkingAndLoggingOnly) {
  ASSERT_TRUE(start());
  for (int i = 0; i < 3; ++i) {
    rig.logger->requestForward();
    rig.runFor(400);
  }
  EXPECT_EQ(progress().phase, RunPhase::Complete);
  EXPECT_EQ(progress().stateText(), "Test Complete");
  rig.logger->stop();

  Calibration loggingOnly;
  loggingOnly.rig.logger->clearChoices();
  ASSERT_TRUE(loggingOnly.start());  // "Yes" to logging without a test
  const RunProgress p = DescribeRun(*loggingOnly.rig.logger, loggingOnly.rig.clock.now());
  EXPECT_EQ(p.phase, RunPhase::LoggingOnly);
  EXPECT_EQ(p.stateText(), "Datalogging Only");
  EXPECT_EQ(p.timeLeftText(), "");
}

// The least number of readings left, taken before each scan of a steady run, is exactly the
// number of scans the datalogger then takes to "Test Complete"; the time is that many intervals.
TEST_F(RunState, ReadingsLeftAreTheScansASteadyRunStillTakes) {
  for (const auto& [s, r] : {std::pair{3, 2}, std::pair{10, 3}, std::pair{2, 2}}) {
    SCOPED_TRACE(std::to_string(s) + " / " + std::to_string(r));
    Calibration run;
    run.settings.stabilityCount = s;
    run.settings.readingsAfterStability = r;
    run.apply();
    ASSERT_TRUE(run.start());
    const auto reading = [&run] {
      const std::size_t point = static_cast<std::size_t>(run.rig.logger->TestPointIndex());
      return std::string(point == 0 ? "100" : point == 1 ? "200" : "300");
    };
    std::vector<std::int64_t> predicted;
    while (run.rig.logger->state() == Datalogger::State::Running && predicted.size() < 200) {
      const RunProgress p = DescribeRun(*run.rig.logger, run.rig.clock.now());
      ASSERT_TRUE(p.readingsLeft.has_value());
      ASSERT_TRUE(p.secondsLeft.has_value());
      EXPECT_DOUBLE_EQ(*p.secondsLeft, static_cast<double>(*p.readingsLeft) * 15.0);
      predicted.push_back(*p.readingsLeft);
      run.scan(reading());
    }
    ASSERT_EQ(run.rig.logger->state(), Datalogger::State::Complete);
    const auto scans = static_cast<std::int64_t>(predicted.size());
    for (std::int64_t i = 0; i < scans; ++i) EXPECT_EQ(predicted[static_cast<std::size_t>(i)], scans - i) << "scan " << i;
    // 3 points of 2S + R - 2 scans each.
    EXPECT_EQ(scans, 3 * (2 * s + r - 2));
  }
}

TEST_F(RunState, TimeAtThePointRestartsWhenTheNextPointIsEntered) {
  ASSERT_TRUE(start());
  scan("100");
  scan("100");
  EXPECT_EQ(progress().timeAtPointText(), "0:00:30 at this point");
  for (int i = 0; i < 10 && rig.logger->TestPointIndex() == 0; ++i) scan("100");
  ASSERT_EQ(rig.logger->TestPointIndex(), 1);
  // Entered at the scan that ended point 1, within the last scan interval.
  EXPECT_LT(progress().secondsAtPoint, 15.0);
  EXPECT_EQ(progress().point, 2);
  // Two points of 2 * 3 + 2 - 2 = 6 scans, 15 s each.
  EXPECT_EQ(progress().timeLeftText(), "at least 0:03:00 left (12 readings)");
}

}  // namespace
}  // namespace vantrel
