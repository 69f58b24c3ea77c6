/*
 * Checks the fixed binary layout of an interface record, how decoding reverses it and how a file
 * is cut into whole records. Port and device names sit in 256-byte fields, each led by a length
 * byte. Eleven flag bytes come next, followed by a padding byte and 51 little-endian 32-bit
 * integers. Eleven 256-byte texts end the record, which makes 728 + 11 × 256 = 3544 bytes.
 */
#include <gtest/gtest.h>

#include "interface/interface_record.h"

namespace vantrel {
namespace {

// Reads the byte as unsigned so values such as 0xE9 compare as numbers, not as negative chars.
unsigned char at(const std::string& bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

InterfaceRecord sample() {
  InterfaceRecord r;
  r.portName = "COM3";
  r.deviceName = "Brenlow Olvex";
  r.flags[0] = 1;
  r.flags[10] = 1;
  r.integers[0] = 2;
  r.integers[50] = -2;
  r.texts[0] = "100";
  // The 255 bytes fill text 10 exactly, so the record's last byte is its last character.
  r.texts[10] = std::string(255, '\xE9');  // Latin-1, full field
  return r;
}

TEST(InterfaceRecord, FieldsSitAtTheirOffsets) {
  const auto bytes = encodeInterfaceRecord(sample());
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 3544u);
  EXPECT_EQ(at(*bytes, 0), 4);
  EXPECT_EQ(bytes->substr(1, 4), "COM3");
  // Bytes after a field's text stay zero.
  EXPECT_EQ(at(*bytes, 5), 0);  // unused bytes are zero
  EXPECT_EQ(at(*bytes, 256), 13);
  EXPECT_EQ(bytes->substr(257, 13), "Brenlow Olvex");
  EXPECT_EQ(at(*bytes, 512), 1);
  // flags[10] sits at 512 + 10 = 522.
  EXPECT_EQ(at(*bytes, 522), 1);
  EXPECT_EQ(at(*bytes, 523), 0);  // padding
  EXPECT_EQ(bytes->substr(524, 4), std::string("\x02\x00\x00\x00", 4));
  // integers[50] is at 524 + 50 × 4 = 724, and -2 is stored as two's complement, low byte first.
  EXPECT_EQ(bytes->substr(724, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(at(*bytes, 728), 3);
  EXPECT_EQ(bytes->substr(729, 3), "100");
  // Text 10 starts at 728 + 10 × 256.
  EXPECT_EQ(at(*bytes, 728 + 2560), 255);
  EXPECT_EQ(at(*bytes, 3543), 0xE9);
}

TEST(InterfaceRecord, DecodeReversesEncodeByteForByte) {
  const auto bytes = encodeInterfaceRecord(sample());
  const auto decoded = decodeInterfaceRecord(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, sample());
  EXPECT_EQ(*encodeInterfaceRecord(*decoded), *bytes);
  // An input one byte short of a full record does not decode.
  EXPECT_FALSE(decodeInterfaceRecord(bytes->substr(1)));
}

TEST(InterfaceRecord, TextLongerThanItsFieldDoesNotEncode) {
  InterfaceRecord r = sample();
  r.texts[3] = std::string(256, 'x');
  EXPECT_EQ(oversizedField(r), "text 3");
  EXPECT_FALSE(encodeInterfaceRecord(r));
  r = sample();
  r.portName = std::string(300, 'p');
  EXPECT_EQ(oversizedField(r), "port name");
  // A file encodes only if every record fits; one oversized port name fails the whole file.
  EXPECT_FALSE(encodeInterfaceFile({sample(), r}));
}

TEST(InterfaceRecord, LengthByteIsNeverFollowedPastItsField) {
  // The length byte claims 200 bytes but only 3 follow, so reading stops at the end of the input.
  EXPECT_EQ(readLengthPrefixed(std::string("\xC8" "abc", 4)), "abc");
  EXPECT_EQ(readLengthPrefixed(""), "");
  // Unused bytes after the text are ignored.
  std::string bytes = *encodeInterfaceRecord(sample());
  // Byte 5 follows "COM3"; decoding trusts the length byte and ignores it.
  bytes[5] = 'Z';
  EXPECT_EQ(decodeInterfaceRecord(bytes)->portName, "COM3");
}

TEST(InterfaceFile, CompleteRecordsAndTheBytesOfAPartialOne) {
  const std::string one = *encodeInterfaceRecord(sample());
  // Two whole records decode, and the 100 leftover bytes are counted rather than decoded.
  auto contents = decodeInterfaceFile(one + one + one.substr(0, 100));
  EXPECT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.trailingBytes, 100u);
  EXPECT_TRUE(decodeInterfaceFile("").records.empty());
}

}  // namespace
}  // namespace vantrel
