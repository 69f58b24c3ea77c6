#pragma once
// What the calibration test made of a test point, read back from its record: whether it is a
// calibration result at all, and if so whether it passed or on which check it failed, and which
// readings its recorded means were taken over. The viewer's tabs, its results page, the plot and
// every export say it in the same words.
#include <cstdint>
#include <string>

#include "datalogger/channel_record.h"

namespace vantrel {

enum class PointOutcome {
  NoReadings,             // no scan was recorded
  Skipped,                // marked as no calibration result (left before stability, or worse)
  Passed,                 // the last scan passed both checks with the readings stable
  FailedSpread,           // the last scan's reading was not within the spread tolerance of its mean
  FailedOffset,           // the last scan's mean was outside the set-point's offset limit
  FailedSpreadAndOffset,  // both
  NotCompleted,           // left after stability, its last scan passing but no longer stable
};

// Whether a reading status marks a point that is no calibration result: the skipped status, and
// any status the test adds beyond it for the same purpose. Such a point's means are kept for the
// record only.
inline bool notACalibrationResult(std::int32_t status) { return status >= kStatusSkipped; }

// The outcome from entry 0, the scan that ended the point: the test judged it last, and the
// means recorded for the point are that scan's.
PointOutcome pointOutcome(std::int32_t status, bool spreadOk, bool offsetOk);
PointOutcome pointOutcome(const ChannelRecord& record);

// A word or two for a grid cell or a tab: "Passed", "Skipped", "Failed on spread", ...
std::string outcomeName(PointOutcome outcome);
// What a column of results or a CSV line says: the name, and for a skipped point that it is not
// a calibration result.
std::string outcomeText(PointOutcome outcome);
// A whole sentence for a listing: for a skipped point why it is no result (left before stability,
// or an instrument fell silent) with its status number.
std::string outcomeSentence(const ChannelRecord& record);

// The number of readings, from entry 0 on, that the recorded means were taken over: the record's
// mean count, as far as there are readings; without a usable mean count, the post-stability
// readings from entry 0 on. None for a point that is no calibration result.
int recordedReadingCount(const ChannelRecord& record);

}  // namespace vantrel
