#include "viewer/test_point_outcome.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The outcome of a point from the scan that ended it, as the test sequence leaves it: a completed
// point ends on a passing post-stability scan; Back or Forward keeps the status the scan found and
// its flags as judged; leaving before stability marks the point skipped.
TEST(PointOutcome, FromTheLastScan) {
  const struct {
    std::int32_t status;
    bool spreadOk, offsetOk;
    PointOutcome outcome;
    const char* text;
  } cases[] = {
      {kStatusPostStability, true, true, PointOutcome::Passed, "Passed"},
      {kStatusPostStability, false, true, PointOutcome::FailedSpread, "Failed on spread"},
      {kStatusPreStability, true, false, PointOutcome::FailedOffset, "Failed on offset"},
      {kStatusUnstable, false, false, PointOutcome::FailedSpreadAndOffset, "Failed on spread and offset"},
      {kStatusPreStability, true, true, PointOutcome::NotCompleted, "Not completed"},
      // Flags do not turn a skipped point into a result, whatever they say.
      {kStatusSkipped, true, true, PointOutcome::Skipped, "Skipped: not a calibration result"},
      {kStatusSkipped, false, false, PointOutcome::Skipped, "Skipped: not a calibration result"},
      // A later mark of the same kind (a point with invalid readings) reads the same way.
      {kStatusSkipped + 1, true, true, PointOutcome::Skipped, "Skipped: not a calibration result"},
      {kStatusEmpty, false, false, PointOutcome::NoReadings, "No readings"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pointOutcome(c.status, c.spreadOk, c.offsetOk), c.outcome) << c.text;
    EXPECT_EQ(outcomeText(c.outcome), c.text);
  }
}

// A listing's sentence says why a skipped point is no result: left before stability, or an
// instrument that fell silent during the readings its means were taken over.
TEST(PointOutcome, SentenceOfASkippedPointSaysWhy) {
  ChannelRecord r;
  r.readingStatus[0] = r.readingStatus[1] = kStatusSkipped;
  r.channelValues = {"25.001", "25.002"};
  r.referenceReadings = {"25.011", "25.012"};
  r.meanCount = "2";
  EXPECT_EQ(outcomeSentence(r), "Skipped: left before the reference was stable (status 3); not a calibration result");
  r.channelValues[1] = "-1000";
  EXPECT_EQ(outcomeSentence(r),
            "Skipped: an instrument was silent, a reading is an invalid mark (status 3); not a calibration result");
  r.readingStatus[0] = 4;
  EXPECT_EQ(outcomeSentence(r), "Skipped: marked as not a calibration result (status 4)");
  r.readingStatus[0] = kStatusPostStability;
  r.spreadFlags[0] = r.offsetFlags[0] = 1;
  EXPECT_EQ(outcomeSentence(r), "Passed: the reference was stable and the last reading passed both checks");
}

TEST(PointOutcome, RecordedReadingsAreThoseTheMeansWereTakenOver) {
  const struct {
    const char* what;
    std::vector<std::int32_t> status;  // newest first
    const char* meanCount;
    int recorded;
  } cases[] = {
      {"completed: mean over 3 after stability", {2, 2, 2, 1, 1, 0}, "3", 3},
      {"left after stability: mean over the stability count", {1, 1, 2, 1, 1}, "4", 4},
      {"mean count beyond the scans", {2, 2}, "3", 2},
      {"no mean count: the post-stability readings", {2, 2, 1, 1}, "", 2},
      {"mean count not a number", {2, 1}, "x2", 1},
      {"skipped", {3, 3, 3}, "3", 0},
      {"no scans", {}, "3", 0},
  };
  for (const auto& c : cases) {
    ChannelRecord r;
    for (std::size_t i = 0; i < c.status.size(); ++i) r.readingStatus[i] = c.status[i];
    r.meanCount = c.meanCount;
    EXPECT_EQ(recordedReadingCount(r), c.recorded) << c.what;
  }
}

}  // namespace
}  // namespace vantrel
