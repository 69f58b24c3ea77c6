/*
 * Tests the fixed-size record files that hold translated texts and their loading into the shared
 * text tables. Each test gets its own program folder, freshly filled default tables and a list
 * that collects every failure report. The record tests write, read and encode records and compare
 * bytes, field offsets, truncation and clamped length bytes. The load tests place whole, short,
 * oversized, damaged or missing files, then check which current texts changed, that the defaults
 * stay as they were, and what was reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/program_folder.h"
#include "base/text_tables.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A program folder of its own, fresh tables and a record of every failure report.
class TranslationFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep the folders of concurrent runs and of different tests
    // apart. Anything left over from an earlier run is removed first.
    dir_ = fs::temp_directory_path() / ("vantrel-trn-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Marked writable, so reads and writes of the table files both resolve to dir_, which is where
    // file() points.
    setProgramFolder(dir_.string(), true);
    FillDefaults(textTables(), "Brenlow Vantrel");
    SetTranslationFailureHandler([this](const std::string& text) { reports_.push_back(text); });
  }
  void TearDown() override {
    // The handler is cleared before the defaults are refilled, so translations loaded by this test
    // do not reach later tests.
    SetTranslationFailureHandler(nullptr);
    FillDefaults(textTables(), "Brenlow Vantrel");
    fs::remove_all(dir_);
  }
  fs::path file(const char* name) const { return dir_ / name; }

  // `count` message records whose current texts read "M0", "M1", ...
  std::vector<TableRecord> messageRecords(int count) const {
    std::vector<TableRecord> records;
    // The first field holds the English message and the second the translation, so a loaded entry
    // shows as "M" plus its index.
    for (int i = 0; i < count; ++i) records.push_back({Message(i), "M" + std::to_string(i)});
    return records;
  }

  fs::path dir_;
  std::vector<std::string> reports_;
};

TEST_F(TranslationFiles, TableFileRoundTripsByteForByte) {
  // Texts with CR LF, Latin-1 bytes, an empty text and one of exactly 255 bytes.
  std::vector<TableRecord> records = {{"Show Tips", "Tipps zeigen"},
                                      {"a\r\nb", "\xE9t\xE9\r\n\xFC"},
                                      {"", ""},
                                      {std::string(255, 'x'), std::string(255, '\xFF')}};
  ASSERT_TRUE(WriteTableFile(file(kMessageFile).string(), records));
  const std::string first = readBytes(file(kMessageFile));
  // Every record takes kTableRecordSize bytes whatever its texts. Writing back the records that
  // were read must give identical bytes, including the Latin-1 bytes and CR LF.
  ASSERT_EQ(first.size(), 4 * kTableRecordSize);

  const RecordFile<TableRecord> read = ReadTableFile(file(kMessageFile).string());
  EXPECT_EQ(read.status, FileReadStatus::Ok);
  EXPECT_EQ(read.records, records);
  ASSERT_TRUE(WriteTableFile(file(kCaptionFile).string(), read.records));
  EXPECT_EQ(readBytes(file(kCaptionFile)), first);
}

TEST_F(TranslationFiles, TableRecordLayout) {
  // Each of the two texts sits in a 256-byte field made of a length byte and up to 255 text bytes.
  // "Yes" is byte 0 = 3 followed by bytes 1–3, and "Ja" starts at offset 256 with length 2. Bytes
  // 259–511 are zero, so a record is 512 bytes.
  const std::string bytes = EncodeTableRecord({"Yes", "Ja"});
  ASSERT_EQ(bytes.size(), kTableRecordSize);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x03Yes", 4));
  EXPECT_EQ(bytes.substr(256, 3), std::string("\x02Ja", 3));
  // Unused bytes are zero.
  EXPECT_EQ(bytes.substr(4, 252), std::string(252, '\0'));
  EXPECT_EQ(bytes.substr(259), std::string(253, '\0'));
}

TEST_F(TranslationFiles, TranslationRecordLayoutAndRoundTrip) {
  const std::vector<TranslationRecord> records = {
      {"&Interface", "&Schnittstelle", "TToolButton", "TMainForm", "ToolButton1"},
      {"Start", "D\xE9marrer", "TButton", "TDostmann600Window", std::string(100, 'n')},
      {"", "", "", "", ""}};
  const std::string one = EncodeTranslationRecord(records[0]);
  ASSERT_EQ(one.size(), kTranslationRecordSize);
  // The two captions take 256 bytes each, as in table records. The class fields follow at offsets
  // 512 and 538 (a length byte plus 25 bytes each), and the component name follows at 564. Byte 0
  // is 10, the length of "&Interface".
  EXPECT_EQ(one[0], 10);
  EXPECT_EQ(one.substr(512, 12), std::string("\x0BTToolButton", 12));
  EXPECT_EQ(one.substr(538, 10), std::string("\x09TMainForm", 10));
  EXPECT_EQ(one.substr(564, 12), std::string("\x0BToolButton1", 12));

  // Static captions and balloon tips share this record layout, so the same round trip is checked
  // for both files.
  for (const char* name : {kStaticCaptionFile, kBalloonTipFile}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteTranslationFile(file(name).string(), records));
    const std::string first = readBytes(file(name));
    ASSERT_EQ(first.size(), 3 * kTranslationRecordSize);
    const auto read = ReadTranslationFile(file(name).string());
    EXPECT_EQ(read.status, FileReadStatus::Ok);
    EXPECT_EQ(read.records, records);
    ASSERT_TRUE(WriteTranslationFile(file(name).string(), read.records));
    EXPECT_EQ(readBytes(file(name)), first);
  }
}

// Each text is cut to its field: 300 to 255, 40 to 25, and 150 to 100.
TEST_F(TranslationFiles, WritersCutTextsTooLongForTheirField) {
  const TranslationRecord r = DecodeTranslationRecord(EncodeTranslationRecord(
      {std::string(300, 'a'), "b", std::string(40, 'c'), std::string(40, 'd'), std::string(150, 'e')}));
  EXPECT_EQ(r.originalCaption.size(), 255u);
  EXPECT_EQ(r.componentClass.size(), 25u);
  EXPECT_EQ(r.ownerClass.size(), 25u);
  EXPECT_EQ(r.componentName.size(), 100u);
}

// A length byte larger than its field is capped. Length 200 at offset 512 gives 25 bytes:
// "TButton" followed by zero padding. The owner class is still read from offset 538, so a bad
// length does not shift the fields after it.
TEST_F(TranslationFiles, OversizedLengthByteIsCappedToItsField) {
  std::string bytes = EncodeTranslationRecord({"Start", "Go", "TButton", "TMainForm", "Button1"});
  bytes[512] = static_cast<char>(200);  // class name field holds at most 25
  bytes[564] = static_cast<char>(255);  // component name field holds at most 100
  const TranslationRecord r = DecodeTranslationRecord(bytes);
  EXPECT_EQ(r.componentClass.size(), 25u);
  EXPECT_EQ(r.componentClass.substr(0, 7), "TButton");
  EXPECT_EQ(r.ownerClass, "TMainForm");  // the next field is read from its own offset
  EXPECT_EQ(r.componentName.size(), 100u);
}

// A missing file counts as success and is not reported. The earlier change to message 4 does not
// survive the load, which leaves every entry at its default.
TEST_F(TranslationFiles, MissingFilesLeaveEveryDefaultAndReportNothing) {
  textTables().messages[4].currentText = "changed earlier";
  EXPECT_TRUE(LoadCaptionTable());
  LoadTranslationTables();
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Message(4), "Are you sure you want to exit now?");
  EXPECT_EQ(Caption(22), "No Devices Connected");
  EXPECT_EQ(PropertyCaption(31), "Proc Var");
  EXPECT_EQ(BalloonTip(3), DefaultBalloonTip(3, "Brenlow Vantrel"));
}

// Captions and balloon tips are written from the current tables with a few texts changed. Loading
// sets current texts, including an empty one that is not replaced by its default, while
// defaultText stays as it was.
TEST_F(TranslationFiles, CompleteFilesReplaceCurrentTextsButNotDefaults) {
  ASSERT_TRUE(WriteTableFile(file(kMessageFile).string(), messageRecords(kMessageCount)));
  std::vector<TableRecord> captions = TableRecords(textTables().captions);
  captions[3].currentText = "Tipps aus";
  captions[5].currentText = "";  // an empty translation empties the caption
  ASSERT_TRUE(WriteTableFile(file(kCaptionFile).string(), captions));
  std::vector<TranslationRecord> tips = BalloonTipRecords(textTables().balloonTips, "Brenlow Vantrel");
  tips[2].newCaption = "Ger\xE4te";
  ASSERT_TRUE(WriteTranslationFile(file(kBalloonTipFile).string(), tips));

  EXPECT_TRUE(LoadCaptionTable());
  LoadTranslationTables();
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Message(0), "M0");
  EXPECT_EQ(Message(74), "M74");
  EXPECT_EQ(textTables().messages[4].defaultText, "Are you sure you want to exit now?");
  EXPECT_EQ(Caption(3), "Tipps aus");
  EXPECT_EQ(Caption(5), "");
  EXPECT_EQ(Caption(4), "Show Tips");
  EXPECT_EQ(BalloonTip(2), "Ger\xE4te");
  EXPECT_EQ(BalloonTip(1), DefaultBalloonTip(1, "Brenlow Vantrel"));
}

// With only 10 records, entries 0–9 take the file's texts. Entry 20 returns to its default rather
// than keeping the text set before the load.
TEST_F(TranslationFiles, ShortFileSetsItsEntriesAndTheRestKeepTheDefault) {
  ASSERT_TRUE(WriteTableFile(file(kMessageFile).string(), messageRecords(10)));
  textTables().messages[20].currentText = "left over from an earlier load";
  EXPECT_TRUE(LoadMessageTable());
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Message(9), "M9");
  EXPECT_EQ(Message(10), "There is already a switchbox on this channel");
  EXPECT_EQ(Message(20), "Invalid Coefficient B");
}

// Five records more than the table holds are read without a report. Index 50 lies outside the
// table, so it stays empty.
TEST_F(TranslationFiles, RecordsBeyondTheTableAreIgnored) {
  ASSERT_TRUE(WriteTableFile(file(kPropertyCaptionFile).string(), messageRecords(kPropertyCaptionCount + 5)));
  EXPECT_TRUE(LoadPropertyCaptionTable());
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(PropertyCaption(49), "M49");
  EXPECT_EQ(PropertyCaption(50), "");
}

// Files that exist but are not whole record files: message 3 once, whole records before the
// damage are taken, the entries not reached keep what they had.
struct DamageCase {
  const char* name;
  // Bytes kept when the file is cut with resize_file.
  std::size_t keepBytes;  // of a file of 12 message records
};

class DamagedMessageFile : public TranslationFiles, public testing::WithParamInterface<DamageCase> {};

// A damaged file fails its load with exactly one report. Entries before the damage load, and
// entries the load does not reach keep their current text, unlike with a short but whole file.
TEST_P(DamagedMessageFile, ReportsMessageThreeAndKeepsWhatWasLoaded) {
  ASSERT_TRUE(WriteTableFile(file(kMessageFile).string(), messageRecords(12)));
  fs::resize_file(file(kMessageFile), GetParam().keepBytes);
  textTables().messages[5].currentText = "kept";
  EXPECT_FALSE(LoadMessageTable());
  ASSERT_EQ(reports_.size(), 1u);
  // The report reads message 3 as it stands after the records that did load, and names the file.
  EXPECT_EQ(reports_[0], Message(3) + "\r\n\r\n" + file(kMessageFile).string());
  // Message 3 is looked up after the whole records have loaded. With three or more whole records
  // the report therefore begins "M3"; with none it begins with the English default.
  const std::size_t whole = GetParam().keepBytes / kTableRecordSize;
  for (std::size_t i = 0; i < whole; ++i) EXPECT_EQ(Message(static_cast<int>(i)), "M" + std::to_string(i));
  if (whole <= 5) {
    EXPECT_EQ(Message(5), "kept");
  }
  EXPECT_EQ(Message(30), "Please enter a valid Data Block name.");
}

// 7*512+300 leaves 7 whole records (M0–M6), and message 5 is overwritten so it is not checked. 100
// bytes leaves none, so the report uses the English message 3. 3*512+1 loads M0–M2 and leaves
// message 5 "kept".
INSTANTIATE_TEST_SUITE_P(Cases, DamagedMessageFile,
                         testing::Values(DamageCase{"TruncatedInsideRecordEight", 7 * 512 + 300},
                                         DamageCase{"ShorterThanOneRecord", 100},
                                         DamageCase{"OneByteOverWholeRecords", 3 * 512 + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranslationFiles, GarbageFileNeverCrashesAndReports) {
  std::string garbage;
  // A fixed byte pattern, the same on every run.
  for (int i = 0; i < 2000; ++i) garbage += static_cast<char>((i * 131 + 7) & 0xFF);
  writeBytes(file(kStaticCaptionFile), garbage);
  writeBytes(file(kBalloonTipFile), garbage);
  const auto c = ReadTranslationFile(file(kStaticCaptionFile).string());
  // The direct read reports nothing. It returns the three whole records that fit in the 2000 bytes
  // and marks the file Damaged.
  EXPECT_EQ(c.status, FileReadStatus::Damaged);
  EXPECT_EQ(c.records.size(), 3u);
  // Only the load sends a report. Tip 10 lies beyond the three records read, so it keeps its
  // default.
  EXPECT_FALSE(LoadBalloonTipTable());
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(BalloonTip(10), DefaultBalloonTip(10, "Brenlow Vantrel"));
}

TEST_F(TranslationFiles, FolderInPlaceOfFileIsReportedNotFatal) {
  // A folder where the file should be is a failed load, not a missing file. The report pairs the
  // default message 3 with the path.
  fs::create_directory(file(kCaptionFile));
  EXPECT_FALSE(LoadCaptionTable());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Cannot load translation file, using English captions.\r\n\r\n" + file(kCaptionFile).string());
  EXPECT_EQ(Caption(4), "Show Tips");
}

TEST_F(TranslationFiles, EachFileLoadsIndependently) {
  // 700 bytes is not a whole number of records, so this file fails while the message file still
  // loads. That gives one report in all.
  writeBytes(file(kPropertyCaptionFile), std::string(700, 'x'));  // damaged
  ASSERT_TRUE(WriteTableFile(file(kMessageFile).string(), messageRecords(5)));
  LoadTranslationTables();
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(Message(4), "M4");
}

TEST_F(TranslationFiles, SavedTablesLoadBackUnchanged) {
  textTables().messages[4].currentText = "Wirklich beenden?";
  textTables().balloonTips[7] = "Sollwerte";
  ASSERT_TRUE(SaveMessageTable());
  ASSERT_TRUE(SaveCaptionTable());
  ASSERT_TRUE(SavePropertyCaptionTable());
  ASSERT_TRUE(SaveBalloonTipTable());
  // Each save writes the whole table, so the size is the entry count times the record size. The
  // property file is saved too but its size is not checked.
  EXPECT_EQ(fs::file_size(file(kMessageFile)), kMessageCount * kTableRecordSize);
  EXPECT_EQ(fs::file_size(file(kCaptionFile)), kCaptionCount * kTableRecordSize);
  EXPECT_EQ(fs::file_size(file(kBalloonTipFile)), kBalloonTipCount * kTranslationRecordSize);

  // Defaults are refilled first, so the changed texts can only come back from the saved files.
  FillDefaults(textTables(), "Brenlow Vantrel");
  LoadTranslationTables();
  EXPECT_EQ(Message(4), "Wirklich beenden?");
  EXPECT_EQ(BalloonTip(7), "Sollwerte");
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace vantrel
