/*
 * Classifies a test point from entry 0 of its record and puts that result into words for grids,
 * exports and listings. pointOutcome decides the enum value. outcomeName, outcomeText and
 * outcomeSentence map that value to text of growing length. recordedReadingCount works out how
 * many readings, counted from entry 0 on, the recorded means cover.
 */
#include "viewer/test_point_outcome.h"

#include <algorithm>
#include <charconv>

namespace vantrel {

PointOutcome pointOutcome(std::int32_t status, bool spreadOk, bool offsetOk) {
  // The order of the tests matters. A not-a-result status wins over everything else. Both flags
  // failing is tested before either one alone, so a point that failed both checks never reports
  // just one of them.
  if (notACalibrationResult(status)) return PointOutcome::Skipped;
  if (status == kStatusEmpty) return PointOutcome::NoReadings;
  if (!spreadOk && !offsetOk) return PointOutcome::FailedSpreadAndOffset;
  if (!spreadOk) return PointOutcome::FailedSpread;
  if (!offsetOk) return PointOutcome::FailedOffset;
  // With both checks passed, only a post-stability status counts as Passed; any other non-empty
  // status gives NotCompleted.
  return status == kStatusPostStability ? PointOutcome::Passed : PointOutcome::NotCompleted;
}

PointOutcome pointOutcome(const ChannelRecord& record) {
  return pointOutcome(record.readingStatus[0], record.spreadFlags[0] != 0, record.offsetFlags[0] != 0);
}

std::string outcomeName(PointOutcome outcome) {
  switch (outcome) {
    case PointOutcome::NoReadings: return "No readings";
    case PointOutcome::Skipped: return "Skipped";
    case PointOutcome::Passed: return "Passed";
    case PointOutcome::FailedSpread: return "Failed on spread";
    case PointOutcome::FailedOffset: return "Failed on offset";
    case PointOutcome::FailedSpreadAndOffset: return "Failed on spread and offset";
    case PointOutcome::NotCompleted: return "Not completed";
  }
  return {};
}

std::string outcomeText(PointOutcome outcome) {
  return outcome == PointOutcome::Skipped ? "Skipped: not a calibration result" : outcomeName(outcome);
}

std::string outcomeSentence(const ChannelRecord& record) {
  switch (pointOutcome(record)) {
    case PointOutcome::Skipped:
      // The record's own not-a-result text is preferred; the status number is only written when
      // that text is empty.
      if (std::string text = NotAResultText(record); !text.empty()) return text;
      return "Skipped: marked as not a calibration result (status " + std::to_string(record.readingStatus[0]) + ")";
    case PointOutcome::Passed: return "Passed: the reference was stable and the last reading passed both checks";
    case PointOutcome::FailedSpread:
      return "Failed on spread: the last reference reading was not within the spread tolerance of its mean";
    case PointOutcome::FailedOffset:
      return "Failed on offset: the last reference mean was outside the offset limit of the set-point";
    case PointOutcome::FailedSpreadAndOffset:
      return "Failed on spread and offset: the last scan passed neither check";
    case PointOutcome::NotCompleted:
      return "Not completed: left after stability, before its readings were all stable";
    case PointOutcome::NoReadings: return "No readings recorded";
  }
  return {};
}

int recordedReadingCount(const ChannelRecord& record) {
  if (notACalibrationResult(record.readingStatus[0])) return 0;
  int scans = 0;  // readings from entry 0 on, as far as each has a status
  while (scans < ChannelRecord::kEntries && record.readingStatus[scans] != kStatusEmpty &&
         !notACalibrationResult(record.readingStatus[scans]))
    ++scans;
  const std::string& text = record.meanCount;
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // A mean count is used only when the whole text parses as a positive integer, and it is capped
  // at the scans present. For example, a count of 10 over 6 scans gives 6.
  if (error == std::errc() && end == text.data() + text.size() && count > 0) return std::min(count, scans);
  // Otherwise the leading run of post-stability entries counts, so statuses post, post, pre give
  // 2.
  int stable = 0;
  while (stable < scans && record.readingStatus[stable] == kStatusPostStability) ++stable;
  return stable;
}

}  // namespace vantrel
