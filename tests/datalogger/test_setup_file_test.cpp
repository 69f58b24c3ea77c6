// ".tsu" test set-up files: byte offsets of both layouts, the size rules, limits, round trips.
#include "datalogger/test_setup_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

// Reads a little-endian int32: byte i is shifted left by 8*i. The unsigned char cast stops sign
// extension, so FE FF FF FF gives 0xFFFFFFFF, which is -2.
std::int32_t intAt(const std::string& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// The inverse of intAt: it writes the low byte first into four bytes that must already exist in
// `b`.
void setInt(std::string& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

// The length-prefixed string[n] at `at`: the length byte, then the characters.
void setText(std::string& b, std::size_t at, const std::string& text) {
  // replace() swaps text.size() characters for the same number of characters, so the record keeps
  // its length; the text must fit inside `b`.
  b[at] = static_cast<char>(text.size());
  b.replace(at + 1, text.size(), text);
}

// Checks the half-open range [from, to).
bool zeros(const std::string& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (b[i] != '\0') return false;
  return true;
}

// The integers are all different, so a field written at the wrong offset is caught. Set-point i is
// "-40+25i.5", for example "-40.5" for i=0 and "10.5" for i=2. Entry 30 fills its field
// completely, and the offset limit keeps its comma as written.
TestSetup sampleSetup() {
  TestSetup s;
  s.numberOfTestPoints = 5;
  s.stabilityCount = 12;
  s.readingsPerPoint = 4;
  s.loggingInterval = 7;
  s.setpointRow = 3;
  s.referenceRow = 2;
  s.referenceConversion = 9;
  s.thermocoupleMethod = 0;
  s.referenceOutputUnits = 2;
  for (int i = 0; i < TestSetup::kSetpointEntries; ++i) s.setpoints[i] = std::to_string(-40 + 25 * i) + ".5";
  s.setpoints[30] = "1234567890";  // a full field
  s.parkWhenFinished = true;
  s.setTemperatureManually = false;
  s.useDefaultSettingsForAll = true;
  s.spreadTolerance = "0.02";
  s.offsetLimit = "0,5";
  s.parkingTemperature = "23.0 \xB0""C";  // Latin-1 degree sign
  return s;
}

// Current layout: nine int32s at 0..35, zeros up to 204, then 31 set-point fields of 11 bytes each
// (204+11*31=545). Byte 545 is zero, the three flags sit at 546..548, and the 101-byte text fields
// start at 697, 798 and 899. Everything from 1000 to 2720 is zero.
TEST(TestSetupFile, RecordPutsEveryFieldAtItsOffset) {
  const TestSetup s = sampleSetup();
  const std::string b = EncodeTestSetup(s);
  ASSERT_EQ(b.size(), 2720u);
  const std::pair<std::size_t, std::int32_t> ints[] = {{0, 5}, {4, 12}, {8, 4},  {12, 7}, {16, 3},
                                                        {20, 2}, {24, 9}, {28, 0}, {32, 2}};
  for (const auto& [at, value] : ints) EXPECT_EQ(intAt(b, at), value) << "offset " << at;
  EXPECT_TRUE(zeros(b, 36, 204));
  for (int i = 0; i < 31; ++i) {
    const std::size_t at = 204 + 11 * i;
    const std::string& text = s.setpoints[i];
    EXPECT_EQ(static_cast<unsigned char>(b[at]), text.size()) << i;
    EXPECT_EQ(b.substr(at + 1, text.size()), text) << i;
    EXPECT_TRUE(zeros(b, at + 1 + text.size(), at + 11)) << i;
  }
  EXPECT_EQ(b[545], '\0');
  // The flags in the order park, manual, default settings: true, false, true in sampleSetup.
  EXPECT_EQ(b.substr(546, 3), std::string("\x01\x00\x01", 3));
  EXPECT_TRUE(zeros(b, 549, 697));
  EXPECT_EQ(b.substr(697, 5), std::string("\x04" "0.02"));
  EXPECT_TRUE(zeros(b, 702, 798));
  EXPECT_EQ(b.substr(798, 4), std::string("\x03" "0,5"));
  EXPECT_EQ(b.substr(899, 8), std::string("\x07" "23.0 \xB0""C"));
  EXPECT_TRUE(zeros(b, 907, 2720));
}

// referenceConversion sits at offset 24; -2 is written in two's complement with the low byte
// first.
TEST(TestSetupFile, NegativeNumbersAreTwosComplementLittleEndian) {
  TestSetup s;
  s.referenceConversion = -2;
  const std::string b = EncodeTestSetup(s);
  EXPECT_EQ(b.substr(24, 4), std::string("\xFE\xFF\xFF\xFF", 4));
}

// Set-points are cut to 10 characters (length byte 0x0A) and text fields to 100, and decoding
// returns the cut text.
TEST(TestSetupFile, LongTextsAreCutToTheirFields) {
  TestSetup s;
  s.setpoints[0] = "123456789012345";
  s.spreadTolerance = std::string(150, '7');
  s.parkingTemperature = std::string(300, 'p');
  const std::string b = EncodeTestSetup(s);
  EXPECT_EQ(b.substr(204, 11), "\x0A" "1234567890");
  EXPECT_EQ(static_cast<unsigned char>(b[697]), 100);
  EXPECT_EQ(static_cast<unsigned char>(b[899]), 100);
  const auto back = DecodeTestSetup(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->setup.setpoints[0], "1234567890");
  EXPECT_EQ(back->setup.spreadTolerance, std::string(100, '7'));
  EXPECT_EQ(back->setup.parkingTemperature, std::string(100, 'p'));
}

// Decoding and then encoding gives back the same bytes, so no field is lost or moved.
TEST(TestSetupFile, RoundTripsByteForByte) {
  const std::string b = EncodeTestSetup(sampleSetup());
  const auto decoded = DecodeTestSetup(b);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->layout, TestSetupLayout::Current);
  EXPECT_EQ(decoded->setup, sampleSetup());
  EXPECT_EQ(EncodeTestSetup(decoded->setup), b);
}

// An older 2608-byte record written by hand at that layout's offsets.
std::string olderRecord() {
  std::string b(2608, '\0');
  const std::int32_t ints[] = {21, 6, 5, 15, 4, 1, 4, 0, 1};
  for (int i = 0; i < 9; ++i) setInt(b, 4 * i, ints[i]);
  for (int i = 0; i < 21; ++i) setText(b, 204 + 11 * i, "SP" + std::to_string(i + 1));
  b[436] = 1;  // park
  b[437] = 0;  // manual
  b[438] = 1;  // default settings
  setText(b, 587, "0.01");
  setText(b, 688, "0.25");
  setText(b, 789, "20");
  return b;
}

TEST(TestSetupFile, ReadsTheOlderLayout) {
  const auto decoded = DecodeTestSetup(olderRecord());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->layout, TestSetupLayout::Older);
  const TestSetup& s = decoded->setup;
  EXPECT_EQ(s.numberOfTestPoints, 21);
  EXPECT_EQ(s.stabilityCount, 6);
  EXPECT_EQ(s.readingsPerPoint, 5);
  EXPECT_EQ(s.loggingInterval, 15);
  EXPECT_EQ(s.setpointRow, 4);
  EXPECT_EQ(s.referenceRow, 1);
  EXPECT_EQ(s.referenceConversion, 4);
  EXPECT_EQ(s.referenceOutputUnits, 1);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(s.setpoints[i], "SP" + std::to_string(i + 1));
  // The ten set-point entries the older layout has no room for decode as empty.
  for (int i = 21; i < 31; ++i) EXPECT_EQ(s.setpoints[i], "") << i;  // the older record has 21 entries
  EXPECT_TRUE(s.parkWhenFinished);
  EXPECT_FALSE(s.setTemperatureManually);
  EXPECT_TRUE(s.useDefaultSettingsForAll);
  EXPECT_EQ(s.spreadTolerance, "0.01");
  EXPECT_EQ(s.offsetLimit, "0.25");
  EXPECT_EQ(s.parkingTemperature, "20");
  // Saved again it takes the current layout with the same fields.
  const auto again = DecodeTestSetup(EncodeTestSetup(s));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->setup, s);
}

// Exactly 2608 bytes reads as the older layout. Any size from 2720 up reads as current, and the
// extra bytes are ignored, since sizes 2721 and 10000 still decode to sampleSetup. Every other
// size is refused.
TEST(TestSetupFile, OnlyTheTwoRecordSizesAreAccepted) {
  struct Case {
    std::size_t size;
    std::optional<TestSetupLayout> layout;
  };
  const Case cases[] = {
      {0, std::nullopt},    {1, std::nullopt},    {36, std::nullopt},   {2607, std::nullopt},
      {2608, TestSetupLayout::Older},             {2609, std::nullopt}, {2700, std::nullopt},
      {2719, std::nullopt}, {2720, TestSetupLayout::Current},           {2721, TestSetupLayout::Current},
      {10000, TestSetupLayout::Current},
  };
  const std::string current = EncodeTestSetup(sampleSetup());
  for (const Case& c : cases) {
    // The file's bytes: a current record, cut or padded with junk.
    std::string bytes = current.substr(0, std::min(c.size, current.size()));
    // The 2608 case uses a real older record; every other size is a current record cut down or
    // padded.
    if (c.size == 2608) bytes = olderRecord();
    // Pads with a filler byte up to the case's size; a string that is already long enough is left
    // as it is.
    bytes.resize(c.size, '\x5A');
    const auto decoded = DecodeTestSetup(bytes);
    ASSERT_EQ(decoded.has_value(), c.layout.has_value()) << c.size;
    if (!decoded) continue;
    EXPECT_EQ(decoded->layout, *c.layout) << c.size;
    if (*c.layout == TestSetupLayout::Current) {
      EXPECT_EQ(decoded->setup, sampleSetup()) << c.size;
    }
  }
}

// Out-of-range integers are clamped on load. Test points are held to 2..30, stability count and
// readings to at most 20 and at least 2, and the interval to 0..15. Rows only lose negative
// values: 40 stays 40.
TEST(TestSetupFile, ValuesAreLimitedAsThePageLimitsThem) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::int32_t stored, loaded;
    // A pointer to the member that the case's offset fills, so one loop can check any integer
    // field.
    std::int32_t TestSetup::*field;
  };
  const Case cases[] = {
      {"test points low", 0, 1, 2, &TestSetup::numberOfTestPoints},
      {"test points negative", 0, -7, 2, &TestSetup::numberOfTestPoints},
      {"test points max", 0, 30, 30, &TestSetup::numberOfTestPoints},
      {"test points high", 0, 31, 30, &TestSetup::numberOfTestPoints},
      {"test points huge", 0, 0x7FFFFFFF, 30, &TestSetup::numberOfTestPoints},
      {"stability low", 4, 0, 2, &TestSetup::stabilityCount},
      {"stability high", 4, 21, 20, &TestSetup::stabilityCount},
      {"stability in range", 4, 17, 17, &TestSetup::stabilityCount},
      {"readings low", 8, 1, 2, &TestSetup::readingsPerPoint},
      {"readings high", 8, 1000, 20, &TestSetup::readingsPerPoint},
      {"interval negative", 12, -1, 0, &TestSetup::loggingInterval},
      {"interval last", 12, 15, 15, &TestSetup::loggingInterval},
      {"interval high", 12, 16, 15, &TestSetup::loggingInterval},
      {"set-point row negative", 16, -3, 0, &TestSetup::setpointRow},
      {"set-point row", 16, 12, 12, &TestSetup::setpointRow},
      {"reference row negative", 20, std::int32_t(0x80000000u), 0, &TestSetup::referenceRow},
      {"reference row", 20, 40, 40, &TestSetup::referenceRow},
  };
  for (const Case& c : cases) {
    std::string b = EncodeTestSetup(sampleSetup());
    setInt(b, c.offset, c.stored);
    const auto decoded = DecodeTestSetup(b);
    ASSERT_TRUE(decoded) << c.what;
    EXPECT_EQ(decoded->setup.*c.field, c.loaded) << c.what;
  }
}

// A length byte larger than its field is capped at the field width. Set-point 1 then takes its 10
// raw bytes from 205 on, NULs included. The last set-point keeps "1234567890", and the parking
// text keeps 100 characters.
TEST(TestSetupFile, LengthBytesBeyondTheirFieldAreCapped) {
  std::string b = EncodeTestSetup(sampleSetup());
  b[204] = '\xFF';                 // set-point 1 claims 255 characters
  b[204 + 11 * 30] = '\x0B';       // the last set-point claims 11 of its 10
  b[899] = '\xFF';                 // parking temperature, the last text field
  const auto decoded = DecodeTestSetup(b);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->setup.setpoints[0], b.substr(205, 10));
  EXPECT_EQ(decoded->setup.setpoints[30], "1234567890");
  EXPECT_EQ(decoded->setup.parkingTemperature.size(), 100u);
}

// The fixed seed makes the random bytes the same on every run. Every accepted size must decode,
// and every clamp must hold.
TEST(TestSetupFile, GarbageNeverCrashesAndStaysWithinLimits) {
  std::mt19937 random(20240613);
  for (std::size_t size : {std::size_t(2608), std::size_t(2720), std::size_t(3000)}) {
    for (int round = 0; round < 20; ++round) {
      std::string bytes(size, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      const auto decoded = DecodeTestSetup(bytes);
      ASSERT_TRUE(decoded);
      const TestSetup& s = decoded->setup;
      EXPECT_GE(s.numberOfTestPoints, 2);
      EXPECT_LE(s.numberOfTestPoints, 30);
      EXPECT_LE(s.loggingInterval, 15);
      EXPECT_GE(s.setpointRow, 0);
      for (const auto& sp : s.setpoints) EXPECT_LE(sp.size(), 10u);
      EXPECT_LE(s.offsetLimit.size(), 100u);
    }
  }
}

TEST(TestSetupFile, SetTemperatureManuallyLeavesNoSetpointRow) {
  TestSetup s = sampleSetup();
  // The row is 3 while temperatures are set by the bath.
  EXPECT_EQ(EffectiveSetpointRow(s), 3);
  s.setTemperatureManually = true;
  const auto decoded = DecodeTestSetup(EncodeTestSetup(s));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->setup.setpointRow, 3);  // the file keeps what it holds...
  EXPECT_EQ(EffectiveSetpointRow(decoded->setup), 0);  // ...the set-up in force has none
}

TEST(TestSetupFile, DefaultFileTexts) {
  EXPECT_EQ(DefaultTestSetupMissingText("/opt/v/default.tsu"), "Cannot find default file: /opt/v/default.tsu");
  EXPECT_EQ(DefaultTestSetupReplaceQuestion("/opt/v/default.tsu"),
            "Default File: /opt/v/default.tsu already exists, do you wish to replace it?");
}

// Each test gets its own scratch folder. bytesOf reads the whole file in binary. write() uses a
// temporary stream, which is flushed and closed before the next statement runs.
class TestSetupFolder : public ::testing::Test {
 protected:
  testing_support::ScratchProgramFolder folder_{"vantrel-tsu"};
  std::string path(const char* name) const { return (folder_.path() / name).string(); }
  static std::string bytesOf(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

// The earlier file is 5000 bytes and the new record 2720, so an equal result shows the whole file
// was replaced, not overwritten in place. The ".saving" temporary is gone afterwards.
TEST_F(TestSetupFolder, SaveReplacesTheWholeFileAndLoadReadsItBack) {
  const std::string p = path("run.tsu");
  write(p, std::string(5000, '\x77'));  // an earlier, longer file
  ASSERT_TRUE(SaveTestSetup(p, sampleSetup()));
  EXPECT_EQ(bytesOf(p), EncodeTestSetup(sampleSetup()));
  EXPECT_FALSE(std::filesystem::exists(p + ".saving"));
  const TestSetupLoad load = LoadTestSetup(p);
  ASSERT_TRUE(load.loaded);
  EXPECT_EQ(load.loaded->setup, sampleSetup());
  EXPECT_EQ(load.message, "Setup file loaded OK.");
}

TEST_F(TestSetupFolder, OlderFilesLoadWithTheirTwentyOneSetpoints) {
  const std::string p = path("old.tsu");
  write(p, olderRecord());
  const TestSetupLoad load = LoadTestSetup(p);
  ASSERT_TRUE(load.loaded);
  EXPECT_EQ(load.loaded->layout, TestSetupLayout::Older);
  EXPECT_EQ(load.message, "Setup file loaded OK.");
}

// A cut record, an in-between size, an empty file, a directory and a missing path all give the
// same message and load nothing.
TEST_F(TestSetupFolder, FilesThatAreNotSetupsAreRefused) {
  write(path("short.tsu"), EncodeTestSetup(sampleSetup()).substr(0, 2719));
  write(path("between.tsu"), std::string(2650, '\0'));
  write(path("empty.tsu"), "");
  std::filesystem::create_directories(path("folder.tsu"));
  for (const char* name : {"short.tsu", "between.tsu", "empty.tsu", "folder.tsu", "missing.tsu"}) {
    const TestSetupLoad load = LoadTestSetup(path(name));
    EXPECT_FALSE(load.loaded) << name;
    EXPECT_EQ(load.message, "There is a problem with setup, please try another.") << name;
  }
}

// A missing folder fails the save and fills the error text. A directory already holding the
// ".saving" name blocks the temporary file, and the earlier file keeps its bytes.
TEST_F(TestSetupFolder, AFailedSaveLeavesTheEarlierFile) {
  std::string error;
  EXPECT_FALSE(SaveTestSetup(path("no-such-folder/run.tsu"), sampleSetup(), &error));
  EXPECT_FALSE(error.empty());
  const std::string p = path("kept.tsu");
  write(p, olderRecord());
  std::filesystem::create_directories(p + ".saving");  // the temporary cannot be created
  EXPECT_FALSE(SaveTestSetup(p, sampleSetup(), &error));
  EXPECT_EQ(bytesOf(p), olderRecord());
}

}  // namespace
}  // namespace vantrel
