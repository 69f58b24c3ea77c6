/*
 * Tests the fixed-size byte layout of a channel record. encodeChannelRecord writes
 * kChannelRecordSize bytes with every field at a fixed offset, and decodeChannelRecord reads them
 * back. decodeOldChannelRecord maps the shorter earlier layout onto the same fields, and
 * appendChannelRecord adds encoded records to a file. A text lies in a fixed-width slot as a
 * length byte followed by its characters, an integer as four little-endian bytes, and the time
 * stamp as an eight-byte little-endian double. The append tests build files in a temporary folder
 * and compare their raw bytes, torn tails and earlier-layout files included.
 */
#include "datalogger/channel_record_io.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>

#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::readBytes;
using testing_support::sampleRecord;
using testing_support::TempFolder;
using testing_support::writeBytes;

// A length-prefixed text as it lies on disk, without the unused tail.
std::string lp(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

// Builds the four little-endian bytes the encoder is expected to write for an int. The cast to
// unsigned keeps the shifts defined for negatives, so -1 gives four 0xFF bytes.
std::string le32(std::int32_t v) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return out;
}

// bit_cast keeps the exact IEEE bits of the double, lowest byte first, so a time stamp can be
// compared byte for byte.
std::string le64(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

// One expectation: a field name for the failure message, the byte offset of the field in the
// encoded record, and the bytes expected there.
struct Placed {
  const char* field;
  std::size_t offset;
  std::string bytes;
};

TEST(ChannelRecordBytes, EveryFieldLiesAtItsOffset) {
  const ChannelRecord r = sampleRecord(3);
  const std::string bytes = encodeChannelRecord(r);
  ASSERT_EQ(bytes.size(), kChannelRecordSize);
  // Short texts use 21-byte slots (length byte plus 20 characters), so an array of 20 takes 420
  // bytes and index 19 starts at 19 * 21 = 399. Long texts use 256-byte slots and details use
  // 51-byte slots. Reading status is 20 ints from 1300 to 1380.
  const Placed placed[] = {
      {"reference readings 0", 0, lp("25.010")},
      {"reference readings 19", 19 * 21, lp("25.0119")},
      {"uncorrected standard 1", 420 + 21, lp("U1")},
      {"offset flags", 840, std::string("\0\1\0\1", 4)},
      {"spread flags", 860, std::string("\1\0\1\0", 4)},
      {"channel values 2", 880 + 42, lp("24.92")},
      {"reading status 0, 5, 8, 10", 1300, le32(2)},
      {"reading status 5", 1300 + 20, le32(1)},
      {"reading status 8", 1300 + 32, le32(0)},
      {"reading status 10", 1300 + 40, le32(-1)},
      {"spare values 0", 1380, lp("S0")},
      {"comparison file", 1800, lp("/data/block.mpf")},
      {"comments", 2056, lp("comment 3")},
      {"test memo", 2312, lp("memo")},
      {"reserved long texts 2", 2568 + 2 * 256, lp("L2")},
      {"reference means 0", 3336, lp("25.000")},
      {"channel means 19", 3756 + 19 * 21, lp("24.9519")},
      {"set-points 0", 4176, lp("35.000")},
      {"unit details 1", 4596 + 51, lp("D1")},
      {"reserved details 39", 5106 + 39 * 51, lp("R39")},
      {"channel label", 7146, lp("Channel 3")},
      {"mean count", 7167, lp("10")},
      {"reserved after mean count", 7188, le32(7)},
      {"block values 49", 7192 + 49 * 21, lp("B49")},
      {"block values 50", 7192 + 50 * 21, lp("B50")},
      {"reserved ints 0", 8264, le32(-100)},
      {"reserved ints 20", 8264 + 80, le32(-120)},
      {"reserved long strings 4", 8348 + 4 * 256, lp("LS4")},
      {"reference serial", 9628, lp("REF-77")},
      {"unit serial", 9679, lp("UUT-3")},
      {"device type", 9732, le32(10)},
      {"test settings 10", 9736 + 10 * 21, lp("T10")},
      {"time stamp", 9968, le64(45003.25)},
      {"curve fit D", 9976 + 3 * 21, lp("D3")},
      {"reserved last", 10060, le32(0x01020304)},
  };
  // Only the length of the expected bytes is compared, so the unused tail of each slot is checked
  // elsewhere.
  for (const Placed& p : placed) EXPECT_EQ(bytes.substr(p.offset, p.bytes.size()), p.bytes) << p.field;
  // These bytes lie between fields and must stay zero: 8263 follows block values (7192 + 51 * 21),
  // 9730 and 9731 follow the unit serial (9679 + 51), and 9967 follows the test settings (9736 +
  // 11 * 21).
  for (std::size_t padding : {8263u, 9730u, 9731u, 9967u}) EXPECT_EQ(bytes[padding], '\0') << padding;
}

TEST(ChannelRecordBytes, DefaultRecordIsZeroExceptStatusAndDeviceType) {
  const std::string bytes = encodeChannelRecord(ChannelRecord{});
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A default record stores its reading statuses as 0xFF bytes, which is -1 in each int. The
    // device type holds 'd' (0x64) in its low byte with the other three bytes zero, so it defaults
    // to 100.
    const bool status = i >= 1300 && i < 1380;
    const bool deviceType = i == 9732;
    const char expected = status ? '\xFF' : deviceType ? 'd' : '\0';
    ASSERT_EQ(bytes[i], expected) << "offset " << i;
  }
}

// Too-long texts are cut to the slot's capacity, 20 characters or 255 for a long text, and the
// length byte holds the cut length.
TEST(ChannelRecordBytes, LongTextsAreCutToTheFieldAndTheRestIsZero) {
  ChannelRecord r;
  r.channelLabel = "A label of more than twenty characters";
  r.referenceReadings[0] = std::string(30, '7');
  r.comments = std::string(300, 'c');
  const std::string bytes = encodeChannelRecord(r);
  EXPECT_EQ(bytes.substr(7146, 21), lp("A label of more than"));
  EXPECT_EQ(bytes.substr(7167, 21), std::string(21, '\0'));  // the next field is untouched
  EXPECT_EQ(bytes.substr(0, 21), lp(std::string(20, '7')));
  // Byte 21 starts referenceReadings[1], so a 30-character text must not spill into it.
  EXPECT_EQ(bytes[21], '\0');
  EXPECT_EQ(bytes.substr(2056, 256), lp(std::string(255, 'c')));

  r.channelLabel = "short";
  const std::string shortened = encodeChannelRecord(r);
  // "short" fills 1 + 5 bytes and the remaining 15 are zero again, so each encode starts from a
  // zeroed buffer rather than from earlier content.
  EXPECT_EQ(shortened.substr(7146 + 6, 15), std::string(15, '\0'));
}

TEST(ChannelRecordBytes, CurrentLayoutReadsBackFieldByField) {
  const ChannelRecord r = sampleRecord(5);
  EXPECT_EQ(decodeChannelRecord(encodeChannelRecord(r)), r);
}

TEST(ChannelRecordBytes, LatinOneBytesPassThrough) {
  ChannelRecord r;
  r.channelLabel = "Temp \xB0" "C \xE9";
  // The embedded NUL and the bytes above 0x7F survive the round trip because the length byte, not
  // a terminator, ends the text.
  r.testMemo = std::string("\0\x7F\x80\xFF", 4);
  EXPECT_EQ(decodeChannelRecord(encodeChannelRecord(r)), r);
}

// Places a length-prefixed text at `offset` of a buffer.
void put(std::string& buffer, std::size_t offset, const std::string& text) {
  const std::string bytes = lp(text);
  // replace with an equal count overwrites the bytes in place, so the buffer keeps its size.
  buffer.replace(offset, bytes.size(), bytes);
}
void putRaw(std::string& buffer, std::size_t offset, const std::string& bytes) {
  buffer.replace(offset, bytes.size(), bytes);
}

// The earlier layout shares the first 1380 bytes (readings, uncorrected standard, flags, values,
// status) and places the later fields at smaller offsets. Current-only fields such as spare
// values, comparison file, comments and unit details have no place in it.
TEST(ChannelRecordBytes, EarlierLayoutMapsOntoTheCurrentFields) {
  std::string old(kOldChannelRecordSize, '\0');
  put(old, 0, "25.001");
  put(old, 420 + 21, "U1");
  putRaw(old, 840, "\1\1");
  putRaw(old, 860 + 19, "\1");
  put(old, 880, "24.5");
  putRaw(old, 1300, le32(2) + le32(1));
  put(old, 1380, "25.002");                 // reference means
  put(old, 1800 + 21, "24.51");             // channel means 1
  put(old, 2220, "25.00");                  // set-points
  put(old, 2640, "PRT 1");                  // label
  put(old, 2661, "10");                     // mean count
  // In the earlier layout this int lies at 2684, two bytes past the end of the mean count slot at
  // 2682. The current layout has no gap here.
  putRaw(old, 2684, le32(9));
  put(old, 2688 + 49 * 21, "PV");           // block values 49
  putRaw(old, 3760 + 19 * 4, le32(-5));     // reserved ints 19
  put(old, 3844 + 4 * 256, "long");         // reserved long strings 4
  put(old, 5124, "REF");
  put(old, 5175, "UUT");
  putRaw(old, 5228, le32(11));
  put(old, 5232 + 10 * 21, "0");            // test settings 10
  putRaw(old, 5464, le64(44000.5));
  put(old, 5472 + 3 * 21, "0.5");           // curve fit D
  putRaw(old, 5556, le32(-1));

  const ChannelRecord r = decodeOldChannelRecord(old);
  EXPECT_EQ(r.referenceReadings[0], "25.001");
  EXPECT_EQ(r.uncorrectedStandard[1], "U1");
  EXPECT_EQ(r.offsetFlags[0], 1);
  EXPECT_EQ(r.offsetFlags[1], 1);
  EXPECT_EQ(r.spreadFlags[19], 1);
  EXPECT_EQ(r.channelValues[0], "24.5");
  EXPECT_EQ(r.readingStatus[0], 2);
  EXPECT_EQ(r.readingStatus[1], 1);
  EXPECT_EQ(r.referenceMeans[0], "25.002");
  EXPECT_EQ(r.channelMeans[1], "24.51");
  EXPECT_EQ(r.setpoints[0], "25.00");
  EXPECT_EQ(r.channelLabel, "PRT 1");
  EXPECT_EQ(r.meanCount, "10");
  EXPECT_EQ(r.reservedAfterMeanCount, 9);
  EXPECT_EQ(r.blockValues[49], "PV");
  EXPECT_EQ(r.reservedInts[19], -5);
  // reservedInts[20] is left zero in the buffer, so it reads back as 0.
  EXPECT_EQ(r.reservedInts[20], 0);
  EXPECT_EQ(r.reservedLongStrings[4], "long");
  EXPECT_EQ(r.referenceSerial, "REF");
  EXPECT_EQ(r.unitSerial, "UUT");
  EXPECT_EQ(r.deviceType, 11);
  EXPECT_EQ(r.testSettings[10], "0");
  EXPECT_EQ(r.timeStamp, 44000.5);
  EXPECT_EQ(r.curveFit[3], "0.5");
  EXPECT_EQ(r.reservedLast, -1);
  // Fields the earlier layout lacks read as empty.
  EXPECT_EQ(r.spareValues[0], "");
  EXPECT_EQ(r.comparisonFile, "");
  EXPECT_EQ(r.comments, "");
  EXPECT_EQ(r.unitDetails[0], "");
}

TEST(ChannelRecordBytes, ReadersCapLengthBytesAndStayInsideTheBuffer) {
  // Every length byte here is 255. The readers cap it at the slot's capacity, 20 for short texts
  // and 255 for long ones, instead of reading into the next field.
  const std::string garbage(kChannelRecordSize, '\xFF');
  const ChannelRecord r = decodeChannelRecord(garbage);
  EXPECT_EQ(r.referenceReadings[19], std::string(20, '\xFF'));
  EXPECT_EQ(r.comments.size(), 255u);
  EXPECT_EQ(r.curveFit[3].size(), 20u);
  EXPECT_EQ(decodeOldChannelRecord(std::string(kOldChannelRecordSize, '\xFF')).channelLabel.size(), 20u);

  // Short buffers: the fields the buffer reaches are read, the rest keep their defaults.
  const std::string full = encodeChannelRecord(sampleRecord());
  // The sizes cut at field edges. 21 holds exactly the first slot, 1301 ends inside reading status
  // 0 (which needs 1304), 7150 ends inside the label, and 10063 ends one byte before reservedLast
  // is complete.
  for (std::size_t size : {0u, 1u, 21u, 1301u, 7150u, 10063u}) {
    const ChannelRecord cut = decodeChannelRecord(std::string_view(full).substr(0, size));
    EXPECT_EQ(cut.reservedLast, 0) << size;
    if (size >= 21) EXPECT_EQ(cut.referenceReadings[0], "25.010") << size;
    if (size < 1304) EXPECT_EQ(cut.readingStatus[0], kStatusEmpty) << size;
  }
  // Only 7150 - 7146 = 4 bytes of the label slot are present: the length byte and three
  // characters, so the text is cut to "Cha".
  EXPECT_EQ(decodeChannelRecord(std::string_view(full).substr(0, 7150)).channelLabel, "Cha");
  // Slot 4 starts at 84, and "25.014" needs bytes 84 to 90. Those fit inside 100 bytes even though
  // the whole slot would reach 105.
  EXPECT_EQ(decodeOldChannelRecord(std::string_view(full).substr(0, 100)).referenceReadings[4], "25.014");
}

// Each test gets its own temporary folder, so files never carry over between tests.
class RecordAppend : public testing::Test {
 protected:
  TempFolder folder_{"vantrel-records"};
};

TEST_F(RecordAppend, AppendsWholeRecordsInOrder) {
  const std::string file = folder_.file("block-1-PRT-123.ctd");
  // An empty string means the append succeeded. Otherwise the string is an error message.
  ASSERT_EQ(appendChannelRecord(file, sampleRecord(0)), "");
  ASSERT_EQ(appendChannelRecord(file, sampleRecord(1)), "");
  EXPECT_EQ(readBytes(file), encodeChannelRecord(sampleRecord(0)) + encodeChannelRecord(sampleRecord(1)));
}

TEST_F(RecordAppend, TornLastRecordIsOverwrittenNotShifted) {
  const std::string file = folder_.file("torn.ctd");
  const std::string first = encodeChannelRecord(sampleRecord(0));
  // One whole record followed by 1234 bytes of a torn one.
  writeBytes(file, first + first.substr(0, 1234));
  ASSERT_EQ(appendChannelRecord(file, sampleRecord(1)), "");
  // The torn bytes are overwritten from the last whole-record boundary, so the new record starts
  // at kChannelRecordSize and not after the torn tail.
  EXPECT_EQ(readBytes(file), first + encodeChannelRecord(sampleRecord(1)));
}

// A crash may tear a current file where a whole number of earlier records would end: its first
// record shows it is current, so the torn bytes are overwritten as any torn record is.
TEST_F(RecordAppend, CurrentFileTornAtAnEarlierRecordBoundaryIsContinued) {
  const std::string file = folder_.file("torn-5560.ctd");
  std::string whole;
  for (int point = 0; point < 3; ++point) whole += encodeChannelRecord(sampleRecord(point));
  writeBytes(file, whole.substr(0, 5 * kOldChannelRecordSize));  // 2 records and 7672 torn bytes
  ASSERT_EQ(appendChannelRecord(file, sampleRecord(5)), "");
  EXPECT_EQ(readBytes(file), whole.substr(0, 2 * kChannelRecordSize) + encodeChannelRecord(sampleRecord(5)));
}

// The file is a whole number of earlier-layout records and its content does not mark it as
// current. Appending is refused with a message naming the file, and the bytes stay as they were.
TEST_F(RecordAppend, FileOfTheEarlierLayoutIsLeftAlone) {
  const std::string file = folder_.file("old.ctd");
  const std::string old(kOldChannelRecordSize * 2, 'o');
  writeBytes(file, old);
  const std::string error = appendChannelRecord(file, sampleRecord());
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_EQ(readBytes(file), old);
}

// The parent folder does not exist. The message names the path and no file is created.
TEST_F(RecordAppend, UnwritablePlaceGivesAMessageNamingTheFile) {
  const std::string file = folder_.file("missing-folder/x.ctd");
  const std::string error = appendChannelRecord(file, sampleRecord());
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace vantrel
