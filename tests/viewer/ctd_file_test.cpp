/*
 * Exercises CtdFile::open on channel-record files in two layouts: current records come from
 * appendChannelRecord or encodeChannelRecord, and earlier records are built byte by byte at fixed
 * offsets. Opening picks a layout with chooseLayout from the file size and the first bytes. It
 * keeps every whole record and reports the torn bytes after them in problem() together with the
 * path and the byte count. It refuses files with no sound record. summaries() gives per-point
 * set-point, means, status and flags, while record(i) reads a full record on demand and gives
 * nothing past the end.
 */
#include "viewer/ctd_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <filesystem>
#include <functional>

#include "datalogger/channel_record_io.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::readBytes;
using testing_support::sampleRecord;
using testing_support::TempFolder;
using testing_support::writeBytes;

using testing_support::put;
using testing_support::putDouble;

// An earlier-layout record built byte by byte, as old files hold them.
std::string earlierRecord(const std::string& setpoint, const std::string& label) {
  // Sized to one earlier record (5560 bytes, since 695 × 10064 = 1258 × 5560), so two of these
  // concatenate into a valid two-record file.
  std::string bytes(kOldChannelRecordSize, '\0');
  // Marks all 20 status slots empty; they run from 1300 to 1380, exactly where reference mean 0
  // begins. The test at 262 expects kStatusEmpty for an untouched slot.
  for (int i = 0; i < 20; ++i) bytes.replace(1300 + 4 * i, 4, "\xFF\xFF\xFF\xFF");
  put(bytes, 0, "25.011");            // reference reading 0
  put(bytes, 880, "24.990");          // channel value 0
  // Status 0 becomes 2, which the summary test expects to read back as kStatusPostStability.
  bytes.replace(1300, 4, std::string("\2\0\0\0", 4));
  put(bytes, 1380, "25.010");         // reference mean 0
  put(bytes, 1800, "24.995");         // channel mean 0
  put(bytes, 2220, setpoint);         // set-point 0
  put(bytes, 2640, label);
  // The mean count; LayoutChoice shows that this field alone is enough to mark a record as earlier
  // layout.
  put(bytes, 2661, "10");
  // A little-endian int32 device type of 10, which record() must return as deviceType.
  bytes.replace(5228, 4, std::string("\x0A\0\0\0", 4));
  // The earlier time stamp sits at 5464, well inside the 5560-byte record.
  putDouble(bytes, 5464, 40000.5);
  return bytes;
}

// Copies the bytes verbatim, embedded NULs included, because the source string carries its own
// length.
void putRaw(std::string& bytes, std::size_t offset, const std::string& raw) { bytes.replace(offset, raw.size(), raw); }

// Blank bytes long enough to be read in either layout, with the given fields filled in.
std::string blankHead(const std::function<void(std::string&)>& fill) {
  // 11120 bytes covers a whole current record (10064) as well as the current time stamp at 9968 to
  // 9976. That way chooseLayout can probe either layout's offsets.
  std::string bytes(2 * kOldChannelRecordSize, '\0');
  fill(bytes);
  return bytes;
}

class CtdFileTest : public testing::Test {
 protected:
  TempFolder folder_{"vantrel-ctd"};
};

TEST_F(CtdFileTest, CurrentLayoutFromTheWriter) {
  const std::string file = folder_.file("run-1-PRT-1.ctd");
  // appendChannelRecord reports failure as a non-empty message, so an empty string means the
  // record was written.
  for (int point = 0; point < 3; ++point) ASSERT_EQ(appendChannelRecord(file, sampleRecord(point)), "");
  const CtdFile ctd = CtdFile::open(file);
  ASSERT_TRUE(ctd.readable());
  EXPECT_EQ(ctd.layout(), RecordLayout::Current);
  EXPECT_EQ(ctd.problem(), "");
  ASSERT_EQ(ctd.recordCount(), 3u);
  for (int point = 0; point < 3; ++point) {
    const ChannelRecord expected = sampleRecord(point);
    // Summaries are indexed by test point in file order and are filled at open, before any
    // record() call.
    const TestPointSummary& s = ctd.summaries()[point];
    EXPECT_EQ(s.setpoint, expected.setpoints[0]);
    EXPECT_EQ(s.channelMean, expected.channelMeans[0]);
    EXPECT_EQ(s.referenceMean, expected.referenceMeans[0]);
    // What the test judged of the last scan (the sample's two flags differ, so a swap shows).
    EXPECT_EQ(s.status, kStatusPostStability);
    EXPECT_TRUE(s.spreadOk);
    EXPECT_FALSE(s.offsetOk);
    // Round trip: the decoded record must equal the one the writer was given.
    EXPECT_EQ(ctd.record(point), expected) << point;
  }
  // Index 3 is one past the three records, so record() has nothing to give.
  EXPECT_FALSE(ctd.record(3).has_value());
}

TEST_F(CtdFileTest, EarlierLayoutFromHandBuiltBytes) {
  const std::string file = folder_.file("old.ctd");
  std::string skipped = earlierRecord("50.00", "PRT A");
  // Status 0 of the second record becomes 3, read as kStatusSkipped, so the summary reflects the
  // first slot's status.
  skipped.replace(1300, 4, std::string("\3\0\0\0", 4));
  // Only the spread flag is set, leaving the offset flag 0. If the summary swapped the two flags,
  // the expectations at 253 and 254 would fail.
  skipped[860] = 1;  // spread flag 0
  writeBytes(file, earlierRecord("25.00", "PRT A") + skipped);
  const CtdFile ctd = CtdFile::open(file);
  EXPECT_EQ(ctd.layout(), RecordLayout::Earlier);
  ASSERT_EQ(ctd.recordCount(), 2u);
  EXPECT_EQ(ctd.summaries()[1].setpoint, "50.00");
  EXPECT_EQ(ctd.summaries()[1].channelMean, "24.995");
  EXPECT_EQ(ctd.summaries()[1].referenceMean, "25.010");
  EXPECT_EQ(ctd.summaries()[0].status, kStatusPostStability);
  EXPECT_EQ(ctd.summaries()[1].status, kStatusSkipped);
  EXPECT_TRUE(ctd.summaries()[1].spreadOk);
  EXPECT_FALSE(ctd.summaries()[1].offsetOk);
  const auto r = ctd.record(1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->setpoints[0], "50.00");
  EXPECT_EQ(r->channelLabel, "PRT A");
  EXPECT_EQ(r->referenceReadings[0], "25.011");
  EXPECT_EQ(r->channelValues[0], "24.990");
  EXPECT_EQ(r->readingStatus[0], kStatusSkipped);
  EXPECT_EQ(r->readingStatus[1], kStatusEmpty);
  EXPECT_EQ(r->deviceType, 10);
  EXPECT_EQ(r->timeStamp, 40000.5);
  EXPECT_EQ(r->comments, "");
}

// One damaged-file case: the bytes to write, the layout expected, the number of whole records kept
// and the count of bytes after them.
struct Damage {
  const char* what;
  std::function<std::string()> bytes;
  RecordLayout layout;
  std::size_t records;
  std::uint64_t trailing;
  std::string firstSetpoint;  // empty: no record
};

// A sound record whose summary texts claim 255 characters: each is read to its field's end only.
std::string summaryLengthsPastTheirFields() {
  // The three bytes set to 0xFF lie 420 apart. The expected set-point is "05.000" plus 14 NULs, so
  // the read stops at the 20-byte field end rather than running on for 255 characters.
  std::string bytes = encodeChannelRecord(sampleRecord(0));
  for (std::size_t offset : {3336, 3756, 4176}) bytes[offset] = '\xFF';
  return bytes;
}

TEST_F(CtdFileTest, DamagedFilesOpenWhatIsSound) {
  const std::string good = testing_support::sampleRecord(0).setpoints[0];
  auto current = [](int point) { return encodeChannelRecord(sampleRecord(point)); };
  // Worked sizes: the torn last record is 2 × 10064 bytes plus 5000, giving 2 records and 5000
  // trailing bytes. The torn record after an earlier one is 5560 + 4000 bytes, giving 1 record and
  // 4000 trailing bytes. A bare 100 bytes still opens as readable, with 0 records.
  const Damage cases[] = {
      {"empty file", [] { return std::string(); }, RecordLayout::Current, 0, 0, ""},
      {"torn last record", [&] { return current(0) + current(1) + current(2).substr(0, 5000); }, RecordLayout::Current, 2,
       5000, "05.000"},
      {"a few bytes", [] { return std::string(100, 'x'); }, RecordLayout::Current, 0, 100, ""},
      {"length bytes past their fields", summaryLengthsPastTheirFields, RecordLayout::Current, 1, 0,
       "05.000" + std::string(14, '\0')},
      {"torn earlier record", [] { return earlierRecord("25.00", "X") + std::string(10, '\0'); }, RecordLayout::Earlier,
       1, 10, "25.00"},
      {"torn record after an earlier one", [] { return earlierRecord("25.00", "X") + earlierRecord("30.00", "X").substr(0, 4000); },
       RecordLayout::Earlier, 1, 4000, "25.00"},
  };
  for (const Damage& c : cases) {
    const std::string file = folder_.file("damaged.ctd");
    writeBytes(file, c.bytes());
    const CtdFile ctd = CtdFile::open(file);
    EXPECT_TRUE(ctd.readable()) << c.what;
    EXPECT_EQ(ctd.layout(), c.layout) << c.what;
    EXPECT_EQ(ctd.recordCount(), c.records) << c.what;
    EXPECT_EQ(ctd.trailingBytes(), c.trailing) << c.what;
    // problem() stays empty exactly when no trailing bytes were cut off.
    EXPECT_EQ(ctd.problem().empty(), c.trailing == 0) << c.what;
    if (c.trailing) {
      // The message has to name both the file and the number of torn bytes, so a user can locate
      // the damage.
      EXPECT_NE(ctd.problem().find(file), std::string::npos) << c.what;
      EXPECT_NE(ctd.problem().find(std::to_string(c.trailing)), std::string::npos) << c.what;
    }
    // An empty expected set-point marks a case with no record to inspect, so summaries()[0] is not
    // touched.
    if (!c.firstSetpoint.empty()) {
      EXPECT_EQ(ctd.summaries()[0].setpoint, c.firstSetpoint) << c.what;
      EXPECT_TRUE(ctd.record(0).has_value()) << c.what;
    }
  }
}

TEST_F(CtdFileTest, WhatCannotBeReadIsSaidAndHoldsNothing) {
  const struct {
    const char* what;
    std::string path;
  } cases[] = {{"missing file", folder_.file("missing.ctd")},
               {"a folder", folder_.path().string()},
               {"a pipe nobody writes to", folder_.file("pipe.ctd")},
               {"a record of nothing but 0xFF", folder_.file("ff.ctd")},
               {"a record of zeros", folder_.file("zeros.ctd")},
               {"earlier records of random bytes", folder_.file("random.ctd")}};
  // The test relies on open returning for a FIFO with no writer instead of waiting for one.
  ASSERT_EQ(::mkfifo(cases[2].path.c_str(), 0600), 0);
  // A single current-sized record of 0xFF or of zeros is rejected, even though blank content is
  // enough to choose the current layout.
  writeBytes(cases[3].path, std::string(kChannelRecordSize, '\xFF'));
  writeBytes(cases[4].path, std::string(kChannelRecordSize, '\0'));
  // Three earlier-sized records come to 16680 bytes, a size that fits only the earlier layout, so
  // rejection has to come from the content.
  std::string random(3 * kOldChannelRecordSize, '\0');
  // The fixed seed makes the pseudo-random bytes identical on every run; each byte is the top 8
  // bits of the 32-bit state.
  std::uint32_t state = 12345;
  for (char& c : random) c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
  writeBytes(cases[5].path, random);
  for (const auto& c : cases) {
    const CtdFile ctd = CtdFile::open(c.path);
    // In every unreadable case the file holds nothing: no records, no record(0), and a problem
    // naming the path.
    EXPECT_FALSE(ctd.readable()) << c.what;
    EXPECT_EQ(ctd.recordCount(), 0u) << c.what;
    EXPECT_NE(ctd.problem().find(c.path), std::string::npos) << c.what;
    EXPECT_FALSE(ctd.record(0).has_value()) << c.what;
  }
}

// 695 current records fill exactly 1258 earlier ones: the size cannot tell, the content must.
TEST_F(CtdFileTest, SizeThatFitsBothLayoutsIsToldByContent) {
  constexpr std::size_t kCurrentRecords = 695;
  // 695 × 10064 / 5560 = 1258. The static_assert guarantees that both sizes come to exactly
  // 6994480 bytes.
  constexpr std::size_t kEarlierRecords = kCurrentRecords * kChannelRecordSize / kOldChannelRecordSize;
  static_assert(kCurrentRecords * kChannelRecordSize == kEarlierRecords * kOldChannelRecordSize);

  std::string current;
  // Cycling through sample points 0 to 6 varies the content, and index 694 then maps to sample 694
  // % 7.
  for (std::size_t i = 0; i < kCurrentRecords; ++i) current += encodeChannelRecord(sampleRecord(static_cast<int>(i % 7)));
  std::string earlier;
  for (std::size_t i = 0; i < kEarlierRecords; ++i) earlier += earlierRecord("25.00", "PRT");

  const std::string file = folder_.file("both.ctd");
  writeBytes(file, current);
  CtdFile ctd = CtdFile::open(file);
  EXPECT_EQ(ctd.layout(), RecordLayout::Current);
  EXPECT_EQ(ctd.recordCount(), kCurrentRecords);
  EXPECT_EQ(ctd.summaries()[694].setpoint, sampleRecord(694 % 7).setpoints[0]);

  // The same path and the same size get rewritten with earlier content, so only the bytes differ
  // between the two opens.
  writeBytes(file, earlier);
  ctd = CtdFile::open(file);
  EXPECT_EQ(ctd.layout(), RecordLayout::Earlier);
  EXPECT_EQ(ctd.recordCount(), kEarlierRecords);
}

TEST_F(CtdFileTest, LayoutChoice) {
  const std::string current = encodeChannelRecord(sampleRecord());
  const std::string earlier = earlierRecord("25.00", "PRT") + earlierRecord("25.00", "PRT");
  // A default ChannelRecord encodes a current record whose fields are blank, which gives
  // chooseLayout no evidence from content.
  const std::string blank = encodeChannelRecord(ChannelRecord{});
  const struct {
    const char* what;
    std::uint64_t size;
    std::string head;
    RecordLayout layout;
  } cases[] = {
      {"size of current records only", kChannelRecordSize * 3, current, RecordLayout::Current},
      {"size of earlier records only", kOldChannelRecordSize * 3, earlier, RecordLayout::Earlier},
      // Torn files whose size happens to fit the other layout's records.
      {"size of current records only, earlier content", kChannelRecordSize * 3, earlier, RecordLayout::Earlier},
      {"size of earlier records only, current content", kOldChannelRecordSize * 3, current, RecordLayout::Current},
      {"size of earlier records only, blank current content", kOldChannelRecordSize * 3, blank, RecordLayout::Current},
      {"both, current content", kChannelRecordSize * 695, current, RecordLayout::Current},
      {"both, earlier content", kChannelRecordSize * 695, earlier, RecordLayout::Earlier},
      {"both, blank content", kChannelRecordSize * 695, blank, RecordLayout::Current},
      // An earlier record with a single field filled in is known by that field alone.
      {"both, earlier time stamp only", kChannelRecordSize * 695,
       blankHead([](std::string& b) { putDouble(b, 5464, 40000.5); }), RecordLayout::Earlier},
      {"both, earlier device type only", kChannelRecordSize * 695,
       blankHead([](std::string& b) { putRaw(b, 5228, std::string("\x0A\0\0\0", 4)); }), RecordLayout::Earlier},
      {"both, earlier mean count only", kChannelRecordSize * 695,
       blankHead([](std::string& b) { put(b, 2661, "10"); }), RecordLayout::Earlier},
      {"both, earlier label only", kChannelRecordSize * 695, blankHead([](std::string& b) { put(b, 2640, "PRT"); }),
       RecordLayout::Earlier},
      {"both, a current time stamp outweighs an earlier label", kChannelRecordSize * 695, blankHead([](std::string& b) {
         // 9968 is the current-layout time stamp; this one current field outweighs the earlier
         // label at 2640.
         putDouble(b, 9968, 45000.5);
         put(b, 2640, "PRT");
       }),
       RecordLayout::Current},
      {"neither, earlier content", kOldChannelRecordSize * 2 + 3, earlier, RecordLayout::Earlier},
      {"neither, too short to tell", 17, std::string(17, '\0'), RecordLayout::Current},
      {"empty", 0, std::string(), RecordLayout::Current},
  };
  // chooseLayout takes the size and the head separately, so sizes here need no bytes to back them.
  for (const auto& c : cases) EXPECT_EQ(chooseLayout(c.size, c.head), c.layout) << c.what;
}

// A file torn where a record of the other layout would end is read in its own layout, with the
// torn bytes reported; one whose only record is torn there is not trusted at all.
TEST_F(CtdFileTest, TornFileWhoseSizeFitsTheOtherLayout) {
  // Cases: 5 × 5560 = 27800 bytes holds 2 current records (20128 bytes) plus 7672 torn bytes.
  // 10064 bytes holds 1 earlier record plus 4504 torn bytes. 5560 bytes of a lone current record
  // holds no whole record.
  std::string current;
  for (int point = 0; point < 3; ++point) current += encodeChannelRecord(sampleRecord(point));
  const std::string earlier = earlierRecord("25.00", "A") + earlierRecord("30.00", "A") + earlierRecord("35.00", "A");
  const struct {
    const char* what;
    std::string bytes;
    bool readable;
    RecordLayout layout;
    std::size_t records;
  } cases[] = {
      {"current records cut at 5 earlier ones", current.substr(0, 5 * kOldChannelRecordSize), true,
       RecordLayout::Current, 2},
      {"earlier records cut at 1 current one", earlier.substr(0, kChannelRecordSize), true, RecordLayout::Earlier, 1},
      {"a lone current record cut at 1 earlier one", current.substr(0, kOldChannelRecordSize), false,
       RecordLayout::Current, 0},
  };
  const std::string file = folder_.file("torn.ctd");
  for (const auto& c : cases) {
    writeBytes(file, c.bytes);
    const CtdFile ctd = CtdFile::open(file);
    EXPECT_EQ(ctd.readable(), c.readable) << c.what;
    EXPECT_EQ(ctd.recordCount(), c.records) << c.what;
    // Readable or not, every case has to report a problem that names the file.
    EXPECT_NE(ctd.problem().find(file), std::string::npos) << c.what << ": " << ctd.problem();
    if (!c.readable) continue;
    EXPECT_EQ(ctd.layout(), c.layout) << c.what;
    // The trailing count is whatever lies after the last whole record in the layout that was
    // chosen.
    EXPECT_EQ(ctd.trailingBytes(), c.bytes.size() - c.records * ctd.recordSize()) << c.what;
  }
}

// Every open takes a fresh look at the file size, so a record appended after an earlier open shows
// up on the next one.
TEST_F(CtdFileTest, FileThatGrowsShowsTheNewRecordWhenOpenedAgain) {
  const std::string file = folder_.file("growing.ctd");
  ASSERT_EQ(appendChannelRecord(file, sampleRecord(0)), "");
  EXPECT_EQ(CtdFile::open(file).recordCount(), 1u);
  ASSERT_EQ(appendChannelRecord(file, sampleRecord(1)), "");
  const CtdFile ctd = CtdFile::open(file);
  ASSERT_EQ(ctd.recordCount(), 2u);
  // sampleRecord(1) has set-point "15.000", which tells it apart from point 0's "05.000".
  EXPECT_EQ(ctd.summaries()[1].setpoint, "15.000");
  // The record is read when asked for: a file removed since opening gives nothing.
  std::filesystem::remove(file);
  // record() goes back to the file at that moment, so once the file is deleted, record(1) is empty
  // even though the summaries are still held.
  EXPECT_FALSE(ctd.record(1).has_value());
}

}  // namespace
}  // namespace vantrel
