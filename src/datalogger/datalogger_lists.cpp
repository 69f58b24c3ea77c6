// The fixed lists of the datalogger and the run-data display rules.
#include <algorithm>

#include "datalogger/datalogger.h"
#include "datalogger/number_text.h"

namespace vantrel {

// Holds the datalogger's fixed choice lists and its rules for showing run data. The
// logging-interval texts pair by index with LoggingIntervalMs and LoggingIntervalDays; both clamp
// the index first, so an out-of-range item takes the nearest end. Each list is built once, on
// first use, and returned by reference. The run-data helpers read a ChannelRecord's per-entry
// arrays. SilentReadingsIn and NotAResultText decide whether a skipped point explains itself,
// RunDataCells turns one entry into eight display cells, and RunDataColour picks that entry's
// background from its status.
const std::vector<std::string>& LoggingIntervalTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t{"Immediate", "15 seconds", "30 seconds", "1 minute"};
    for (int k = 1; k <= 12; ++k) t.push_back(std::to_string(k * 5) + " minutes");
    return t;
  }();
  return texts;
}

namespace {
// A negative item becomes 0 and an item at or past kLoggingIntervalCount becomes the last one, so
// both interval lookups always hit a case.
int clampItem(int item) { return item < 0 ? 0 : (item >= kLoggingIntervalCount ? kLoggingIntervalCount - 1 : item); }
}  // namespace

std::int64_t LoggingIntervalMs(int item) {
  item = clampItem(item);
  switch (item) {
    case 1: return 15'000;
    case 2: return 30'000;
    case 0:  // "Immediate" scans once a minute besides the triggered scans
    case 3: return 60'000;
    // From item 4 on, each step adds five minutes, matching the texts: item 4 gives 1 × 5 × 60 000
    // = 300 000 ms ("5 minutes"), and item 15 gives 12 × 5 minutes.
    default: return static_cast<std::int64_t>(item - 3) * 5 * 60'000;
  }
}

double LoggingIntervalDays(int item) {
  item = clampItem(item);
  switch (item) {
    case 1: return 1.0 / 5760;
    case 2: return 1.0 / 2880;
    case 0:
    case 3: return 1.0 / 1440;
    // The same intervals as fractions of a day: 15 s is 1/5760 of 86 400 s, and item 4 gives 5 /
    // 60 / 24 of a day.
    default: return (item - 3) * 5 / 60.0 / 24.0;
  }
}

const std::vector<std::string>& DefaultDecimalChoices() {
  static const std::vector<std::string> list{"0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
  return list;
}

const std::vector<std::string>& RowDecimalChoices() {
  // There is no seven-decimal item.
  static const std::vector<std::string> list{"0.0",     "0.00",     "0.000",     "0.0000",
                                             "0.00000", "0.000000", "0.00000000"};
  return list;
}

const std::vector<std::string>& DeviceTypeNames() {
  static const std::vector<std::string> list{"Type B", "Type C", "Type D", "Type E",
                                             "Type J", "Type K", "Type N", "Type R",
                                             "Type S", "Type T", "Pt100",  "Thermistor"};
  return list;
}

bool IsValidReading(const std::string& text) { return ValidReading(text).has_value(); }

bool SilentReadingsIn(const ChannelRecord& rec, bool channel, bool reference) {
  // The number of entries to check comes from meanCount, bounded to 1..kEntries. Text that does
  // not parse as an integer means every entry is checked.
  const int n = std::clamp<int>(static_cast<int>(ParseInteger(rec.meanCount).value_or(ChannelRecord::kEntries)), 1,
                                ChannelRecord::kEntries);
  for (int i = 0; i < n; ++i) {
    const auto e = static_cast<std::size_t>(i);
    // Empty entries hold no reading, so an invalid mark there does not count.
    if (rec.readingStatus[e] == kStatusEmpty) continue;
    if ((channel && IsInvalidMark(rec.channelValues[e])) || (reference && IsInvalidMark(rec.referenceReadings[e])))
      return true;
  }
  return false;
}

bool HasSilentReadings(const ChannelRecord& record) { return SilentReadingsIn(record, true, true); }

std::string NotAResultText(const ChannelRecord& record) {
  // Only a record whose first entry has the skipped status is explained. Any other record gets
  // empty text.
  if (record.readingStatus[0] != kStatusSkipped) return {};
  if (HasSilentReadings(record))
    return std::string("Skipped: ") + kSkipSilentText + ", a reading is an invalid mark (status 3); not a calibration result";
  return std::string("Skipped: ") + kSkipLeftText + " (status 3); not a calibration result";
}

std::array<std::string, 8> RunDataCells(const ChannelRecord& record, int entry) {
  std::array<std::string, 8> cells;
  // An out-of-range entry yields eight empty cells rather than indexing past the arrays.
  if (entry < 0 || entry >= ChannelRecord::kEntries) return cells;
  const auto e = static_cast<std::size_t>(entry);
  cells[0] = record.channelValues[e];
  cells[1] = record.channelMeans[e];
  cells[2] = record.referenceReadings[e];
  cells[3] = record.referenceMeans[e];
  cells[4] = record.setpoints[e];
  const std::int32_t status = record.readingStatus[e];
  // The spread and offset flags are shown only for entries that hold a reading, so empty entries
  // leave those cells blank.
  if (status != kStatusEmpty) {
    cells[5] = record.spreadFlags[e] ? "TRUE" : "FALSE";
    cells[6] = record.offsetFlags[e] ? "TRUE" : "FALSE";
  }
  switch (status) {
    case kStatusUnstable: cells[7] = "unstable"; break;
    case kStatusPreStability: cells[7] = "pre-stability"; break;
    case kStatusPostStability: cells[7] = "post-stability"; break;
    default: break;
  }
  return cells;
}

Rgb RunDataColour(std::int32_t status) {
  switch (status) {
    case kStatusUnstable: return {255, 255, 255};
    case kStatusPreStability: return {233, 249, 217};
    case kStatusPostStability: return {194, 244, 187};
    // Any status other than the three stability states, including empty, gets the grey background.
    default: return {234, 234, 234};
  }
}

}  // namespace vantrel
