#pragma once
// Channel records for file tests: every field holds a value that tells it apart from the others,
// so a field written or read at the wrong place shows up. Also the bytes of records built by hand
// in either layout, as files written by other program versions hold them.
#include <bit>
#include <cstdint>
#include <string>

#include "datalogger/channel_record.h"

namespace vantrel::testing_support {

// Texts are "<tag><index>" so that each array entry differs; `point` varies them per test point.
inline ChannelRecord sampleRecord(int point = 0) {
  ChannelRecord r;
  const std::string p = std::to_string(point);
  for (int i = 0; i < ChannelRecord::kEntries; ++i) {
    const std::string n = std::to_string(i);
    r.referenceReadings[i] = "25.01" + n;
    r.uncorrectedStandard[i] = "U" + n;
    r.offsetFlags[i] = static_cast<std::uint8_t>(i % 2);
    r.spreadFlags[i] = static_cast<std::uint8_t>((i + 1) % 2);
    r.channelValues[i] = "24.9" + n;
    r.readingStatus[i] = i < 5 ? kStatusPostStability : i < 8 ? kStatusPreStability : i < 10 ? kStatusUnstable : kStatusEmpty;
    r.spareValues[i] = "S" + n;
    r.referenceMeans[i] = "25.00" + n;
    r.channelMeans[i] = "24.95" + n;
    r.setpoints[i] = p + "5.000";
  }
  r.comparisonFile = "/data/block.mpf";
  r.comments = "comment " + p;
  r.testMemo = "memo";
  r.reservedLongTexts = {"L0", "L1", "L2"};
  for (int i = 0; i < 10; ++i) r.unitDetails[i] = "D" + std::to_string(i);
  for (int i = 0; i < 40; ++i) r.reservedDetails[i] = "R" + std::to_string(i);
  r.channelLabel = "Channel " + p;
  r.meanCount = "10";
  r.reservedAfterMeanCount = 7;
  for (int i = 0; i < 51; ++i) r.blockValues[i] = "B" + std::to_string(i);
  for (int i = 0; i < 21; ++i) r.reservedInts[i] = -100 - i;
  for (int i = 0; i < 5; ++i) r.reservedLongStrings[i] = "LS" + std::to_string(i);
  r.referenceSerial = "REF-77";
  r.unitSerial = "UUT-" + p;
  r.deviceType = 10;
  for (int i = 0; i < 11; ++i) r.testSettings[i] = "T" + std::to_string(i);
  r.timeStamp = 45000.25 + point;
  r.curveFit = {"A0", "B1", "C2", "D3"};
  r.reservedLast = 0x01020304;
  return r;
}

// Where hand-built records put the fields they fill (entry 0 of each array), in each layout.
struct RecordPlaces {
  std::size_t size, referenceReadings, offsetFlags, spreadFlags, channelValues, status, referenceMeans, channelMeans,
      setpoints, label, meanCount, testSettings, timeStamp;
};
inline constexpr RecordPlaces kCurrentPlaces{kChannelRecordSize, 0, 840, 860, 880, 1300, 3336, 3756,
                                             4176, 7146, 7167, 9736, 9968};
inline constexpr RecordPlaces kEarlierPlaces{kOldChannelRecordSize, 0, 840, 860, 880, 1300, 1380, 1800,
                                             2220, 2640, 2661, 5232, 5464};
inline constexpr std::size_t kTextEntrySize = 21;  // string[20]: a length byte and 20 characters

// A length-prefixed text at `offset`.
inline void put(std::string& bytes, std::size_t offset, const std::string& text) {
  bytes[offset] = static_cast<char>(text.size());
  bytes.replace(offset + 1, text.size(), text);
}

inline void putInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

inline void putDouble(std::string& bytes, std::size_t offset, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// A record of the given layout without readings: zeros, every status -1.
inline std::string blankRecordBytes(const RecordPlaces& places) {
  std::string bytes(places.size, '\0');
  for (int i = 0; i < ChannelRecord::kEntries; ++i) putInt32(bytes, places.status + 4 * i, kStatusEmpty);
  return bytes;
}

}  // namespace vantrel::testing_support
