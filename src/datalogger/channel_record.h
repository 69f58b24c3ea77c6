#pragma once
// The run data of one channel during a test point: what the logging cycle gathers at each scan
// and writes, as one fixed-size record, to the channel's temperature-data file (".ctd") when the
// point ends. Entry 0 of every 20-entry array is the newest reading. Texts are 8-bit (Latin-1)
// byte strings; the file layout cuts each to its field.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrel {

// The unit-details entry that keeps the units the channel's row showed: what the channel's
// readings are (°C, ohms, millivolts) when the records are turned into a certificate.
inline constexpr std::size_t kRowUnitsDetail = 2;

// ReadingStatus values.
enum ReadingStatus : std::int32_t {
  kStatusEmpty = -1,
  kStatusUnstable = 0,
  kStatusPreStability = 1,
  kStatusPostStability = 2,
  // The operator left the point (Back or Forward) before the reference was stable: its readings
  // are kept for the record but are not a calibration result.
  kStatusSkipped = 3,
};

struct ChannelRecord {
  static constexpr int kEntries = 20;
  using Texts = std::array<std::string, kEntries>;

  Texts referenceReadings;            // corrected reference value at each scan
  Texts uncorrectedStandard;
  std::array<std::uint8_t, kEntries> offsetFlags{};
  std::array<std::uint8_t, kEntries> spreadFlags{};
  Texts channelValues;
  std::array<std::int32_t, kEntries> readingStatus = filledStatus();
  Texts spareValues;
  std::string comparisonFile;
  std::string comments;
  std::string testMemo;
  std::array<std::string, 3> reservedLongTexts;
  Texts referenceMeans;
  Texts channelMeans;
  Texts setpoints;
  std::array<std::string, 10> unitDetails;       // 0 "Model", 1 "Job Reference", 2 row units
  std::array<std::string, 40> reservedDetails;   // 4 x 10 string[50]
  std::string channelLabel;
  std::string meanCount;
  std::int32_t reservedAfterMeanCount = 0;
  std::array<std::string, 51> blockValues;
  std::array<std::int32_t, 21> reservedInts{};   // entries 0..19 shift with the run data
  std::array<std::string, 5> reservedLongStrings;
  std::string referenceSerial;
  std::string unitSerial;
  std::int32_t deviceType = 100;                 // index in "Type B" ... "Thermistor", 100 = none
  std::array<std::string, 11> testSettings;
  double timeStamp = 0;                          // days since 1899-12-30
  std::array<std::string, 4> curveFit;           // A, B, C, D as entered
  std::int32_t reservedLast = 0;

  static std::array<std::int32_t, kEntries> filledStatus() {
    std::array<std::int32_t, kEntries> status;
    status.fill(kStatusEmpty);
    return status;
  }

  bool operator==(const ChannelRecord&) const = default;
};

// Why a skipped point is no result, in the words every listing, plot and certificate uses.
inline constexpr const char* kSkipSilentText = "an instrument was silent";
inline constexpr const char* kSkipLeftText = "left before the reference was stable";

// A record whose result readings (the newest entries its means were taken over, as many as its
// mean count) of its own channel or of the reference include an invalid-reading mark: an
// instrument fell silent during the point.
bool HasSilentReadings(const ChannelRecord& record);
// What a record says about its point when it is not a calibration result: "" for a result,
// "Skipped: left before the reference was stable (status 3); not a calibration result", or for a
// point an instrument fell silent in "Skipped: an instrument was silent, a reading is an invalid mark
// (status 3); not a calibration result".
std::string NotAResultText(const ChannelRecord& record);

// Sizes of the two record layouts on disk.
inline constexpr std::size_t kChannelRecordSize = 10064;
inline constexpr std::size_t kOldChannelRecordSize = 5560;

}  // namespace vantrel
