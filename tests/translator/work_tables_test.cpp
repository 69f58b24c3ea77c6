// The translator's work tables from full, short, overlong, damaged and missing translation files,
// and "Save Changes" writing the five files byte for byte through a temporary file and a rename.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "base/text_tables.h"
#include "support/scratch_program_folder.h"
#include "translator/work_tables.h"

namespace vantrel {
namespace {

// The title feeds FillDefaults and DefaultBalloonTip, so default texts that embed it match in
// both.
constexpr const char* kTitle = "Brenlow Vantrel";

// Record i holds "<tag> default i" and "<tag> neu i". For example, tag "msg" and i 2 give "msg
// default 2" and "msg neu 2".
std::vector<TableRecord> tableRecords(int count, const std::string& tag) {
  std::vector<TableRecord> records;
  for (int i = 0; i < count; ++i)
    records.push_back({tag + " default " + std::to_string(i), tag + " neu " + std::to_string(i)});
  return records;
}

// Without names, the class, owner and component fields stay empty, as in the balloon-tip file.
// With names, record i is a TButton "Button<i>" on TMainForm.
std::vector<TranslationRecord> translationRecords(int count, const std::string& tag, bool names) {
  std::vector<TranslationRecord> records;
  for (int i = 0; i < count; ++i) {
    TranslationRecord r{tag + " original " + std::to_string(i), tag + " neu " + std::to_string(i), {}, {}, {}};
    if (names) r = {r.originalCaption, r.newCaption, "TButton", "TMainForm", "Button" + std::to_string(i)};
    records.push_back(r);
  }
  return records;
}

class WorkTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-translator");
    FillDefaults(live_, kTitle);
    // A live table whose current texts differ from the defaults (a translation loaded earlier).
    live_.messages[20].currentText = "Ungueltiger Koeffizient B";
  }
  std::string path(const char* name) const { return (folder_->path() / name).string(); }
  // A missing file reads as an empty string.
  std::string bytesOf(const char* name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every file with the full count of records (the static caption file with 7).
  void writeFullFiles() {
    // Each text table is written at its full count. The static caption file gets 7 named records
    // and the balloon-tip file gets unnamed ones.
    ASSERT_TRUE(WriteTableFile(path(kPropertyCaptionFile), tableRecords(kPropertyCaptionCount, "prop")));
    ASSERT_TRUE(WriteTableFile(path(kCaptionFile), tableRecords(kCaptionCount, "cap")));
    ASSERT_TRUE(WriteTableFile(path(kMessageFile), tableRecords(kMessageCount, "msg")));
    ASSERT_TRUE(WriteTranslationFile(path(kStaticCaptionFile), translationRecords(7, "static", true)));
    ASSERT_TRUE(WriteTranslationFile(path(kBalloonTipFile), translationRecords(kBalloonTipCount, "tip", false)));
  }

  std::unique_ptr<testing_support::ScratchProgramFolder> folder_;
  TextTables live_;
  WorkTables work_;
};

TEST_F(WorkTablesTest, FullFilesFillEveryEntryWithTheFilesDefaultAndNewText) {
  writeFullFiles();
  const WorkTablesLoad load = LoadWorkTables(live_, kTitle, work_);
  EXPECT_TRUE(load.error.empty());
  EXPECT_TRUE(load.staticCaptionsFromFile);
  ASSERT_EQ(work_.messages.size(), 75u);
  ASSERT_EQ(work_.captions.size(), 125u);
  ASSERT_EQ(work_.propertyCaptions.size(), 50u);
  ASSERT_EQ(work_.balloonTips.size(), 50u);
  ASSERT_EQ(work_.staticCaptions.size(), 7u);
  // Entry 74, the last of 75 messages, comes from the file's own default and new text.
  EXPECT_EQ(work_.messages[74].defaultText, "msg default 74");
  EXPECT_EQ(work_.messages[74].currentText, "msg neu 74");
  EXPECT_EQ(work_.captions[0].currentText, "cap neu 0");
  EXPECT_EQ(work_.propertyCaptions[49].defaultText, "prop default 49");
  EXPECT_EQ(work_.balloonTips[3].newCaption, "tip neu 3");
  EXPECT_EQ(work_.staticCaptions[6].componentName, "Button6");
  // The "List" page holds what was read, defaults and new texts side by side.
  ASSERT_EQ(work_.defaultsRead.size(), work_.newTextsRead.size());
  EXPECT_EQ(work_.defaultsRead.front(), "prop default 0");
  EXPECT_EQ(work_.newTextsRead.back(), "cap neu 124");
}

TEST_F(WorkTablesTest, EntriesBeyondAShortFileTakeTheLiveTextsAndAreSavedNonEmpty) {
  ASSERT_TRUE(WriteTableFile(path(kMessageFile), tableRecords(10, "msg")));
  ASSERT_TRUE(WriteTranslationFile(path(kBalloonTipFile), translationRecords(3, "tip", false)));
  ASSERT_TRUE(LoadWorkTables(live_, kTitle, work_).error.empty());
  ASSERT_EQ(work_.messages.size(), 75u);
  // The last record in the short file is entry 9. From entry 10 on, the live table supplies the
  // texts.
  EXPECT_EQ(work_.messages[9].currentText, "msg neu 9");
  EXPECT_EQ(work_.messages[10].defaultText, live_.messages[10].defaultText);
  // Entry 20 keeps the live table's translated text, not its default.
  EXPECT_EQ(work_.messages[20].currentText, "Ungueltiger Koeffizient B");
  EXPECT_EQ(work_.balloonTips[2].newCaption, "tip neu 2");
  // A balloon tip past the short file takes its original caption from DefaultBalloonTip with the
  // title, and its new caption from the live table.
  EXPECT_EQ(work_.balloonTips[3].originalCaption, DefaultBalloonTip(3, kTitle));
  EXPECT_EQ(work_.balloonTips[3].newCaption, live_.balloonTips[3]);

  ASSERT_TRUE(SaveTranslations(work_).ok);
  const RecordFile<TableRecord> saved = ReadTableFile(path(kMessageFile));
  ASSERT_EQ(saved.records.size(), 75u);
  // Every saved record past the short part has both texts filled.
  for (std::size_t r = 10; r < saved.records.size(); ++r) {
    EXPECT_FALSE(saved.records[r].defaultText.empty()) << r;
    EXPECT_FALSE(saved.records[r].currentText.empty()) << r;
  }
}

TEST_F(WorkTablesTest, RecordsBeyondATablesSizeAreIgnored) {
  // Overlong files load only the first 50, 75 and 50 records. Record 49 is still read from the
  // file.
  ASSERT_TRUE(WriteTableFile(path(kPropertyCaptionFile), tableRecords(kPropertyCaptionCount + 30, "prop")));
  ASSERT_TRUE(WriteTableFile(path(kMessageFile), tableRecords(kMessageCount + 1, "msg")));
  ASSERT_TRUE(WriteTranslationFile(path(kBalloonTipFile), translationRecords(kBalloonTipCount + 5, "tip", false)));
  ASSERT_TRUE(LoadWorkTables(live_, kTitle, work_).error.empty());
  EXPECT_EQ(work_.propertyCaptions.size(), 50u);
  EXPECT_EQ(work_.propertyCaptions[49].currentText, "prop neu 49");
  EXPECT_EQ(work_.messages.size(), 75u);
  EXPECT_EQ(work_.balloonTips.size(), 50u);
}

TEST_F(WorkTablesTest, WithoutFilesEveryTableIsTheLiveOneAndTheCaptionsComeFromTheProgram) {
  const WorkTablesLoad load = LoadWorkTables(live_, kTitle, work_);
  EXPECT_TRUE(load.error.empty());
  // Without a static caption file, the captions come from the program and not from a file.
  EXPECT_FALSE(load.staticCaptionsFromFile);
  for (std::size_t i = 0; i < work_.messages.size(); ++i) {
    EXPECT_EQ(work_.messages[i].defaultText, live_.messages[i].defaultText);
    EXPECT_EQ(work_.messages[i].currentText, live_.messages[i].currentText);
  }
  EXPECT_EQ(work_.balloonTips[0].newCaption, DefaultBalloonTip(0, kTitle));
}

TEST_F(WorkTablesTest, ADamagedFileKeepsItsWholeRecordsAndNamesItself) {
  std::string bytes;
  for (const TableRecord& r : tableRecords(4, "msg")) bytes += EncodeTableRecord(r);
  // Records are 512 bytes, so 4 whole records plus 100 bytes end inside the fifth.
  bytes += std::string(100, 'x');  // ends inside the fifth record
  std::ofstream(path(kMessageFile), std::ios::binary) << bytes;
  const WorkTablesLoad load = LoadWorkTables(live_, kTitle, work_);
  // The load reports the damage and names the message file.
  EXPECT_NE(load.error.find(kMessageFile), std::string::npos) << load.error;
  // The four whole records are kept. Entry 4 onwards falls back to the live texts.
  EXPECT_EQ(work_.messages[3].currentText, "msg neu 3");
  EXPECT_EQ(work_.messages[4].currentText, live_.messages[4].currentText);
  // The tables after the damaged file still hold the live texts, never nothing.
  EXPECT_EQ(work_.captions[5].currentText, live_.captions[5].currentText);
  EXPECT_EQ(work_.balloonTips.size(), 50u);
}

TEST_F(WorkTablesTest, SaveWritesTheFiveFilesByteForByte) {
  writeFullFiles();
  const char* files[] = {kPropertyCaptionFile, kCaptionFile, kMessageFile, kStaticCaptionFile, kBalloonTipFile};
  std::vector<std::string> before;
  for (const char* f : files) before.push_back(bytesOf(f));
  ASSERT_TRUE(LoadWorkTables(live_, kTitle, work_).error.empty());
  // The files are removed so the save has to recreate each of them from the work tables.
  for (const char* f : files) std::filesystem::remove(path(f));

  ASSERT_TRUE(SaveTranslations(work_).ok);
  for (std::size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(bytesOf(files[i]), before[i]) << files[i];
  // Text-table records are 512 bytes each and translation records 665 bytes each. For example, 75
  // messages take 38400 bytes.
  EXPECT_EQ(bytesOf(kMessageFile).size(), 75u * 512);
  EXPECT_EQ(bytesOf(kCaptionFile).size(), 125u * 512);
  EXPECT_EQ(bytesOf(kPropertyCaptionFile).size(), 50u * 512);
  EXPECT_EQ(bytesOf(kBalloonTipFile).size(), 50u * 665);
  // Record 2 of the message file: length byte, text, zeros up to the second field.
  const std::string m = bytesOf(kMessageFile);
  const std::string text = "msg default 2";
  // Each field is a length byte and 255 text bytes, so a record is 2 × 256 = 512 bytes. Record 2
  // starts at byte 1024 with length 13 for "msg default 2", followed by 242 zeros. The second
  // field starts at byte 1280 with length 9 for "msg neu 2".
  EXPECT_EQ(static_cast<unsigned char>(m[2 * 512]), text.size());
  EXPECT_EQ(m.substr(2 * 512 + 1, text.size()), text);
  EXPECT_EQ(m.substr(2 * 512 + 1 + text.size(), 255 - text.size()), std::string(255 - text.size(), '\0'));
  EXPECT_EQ(m.substr(2 * 512 + 256, 10), "\x09msg neu 2");
}

TEST_F(WorkTablesTest, AFailedSaveKeepsThePreviousFilesAndNamesTheFileThatFailed) {
  writeFullFiles();
  const std::string oldMessages = bytesOf(kMessageFile);
  const std::string oldCaptions = bytesOf(kStaticCaptionFile);
  const std::string oldTips = bytesOf(kBalloonTipFile);
  ASSERT_TRUE(LoadWorkTables(live_, kTitle, work_).error.empty());
  // All messages and one property caption are changed, so a file that kept its old bytes shows it
  // was not rewritten.
  for (TextEntry& e : work_.messages) e.currentText = "changed";
  work_.propertyCaptions[0].currentText = "Einrichtung";
  // Nothing can be created where the message file's temporary copy goes.
  std::filesystem::create_directory(path(kMessageFile) + ".saving");

  // The files are saved in the order property captions, captions, messages, static captions,
  // balloon tips, and saving stops at the message file. The two files after it keep their old
  // bytes, and the message file itself is untouched.
  const SaveOutcome saved = SaveTranslations(work_);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.failedFile, kMessageFile);
  EXPECT_NE(saved.message.find(kMessageFile), std::string::npos);
  EXPECT_EQ(bytesOf(kMessageFile), oldMessages);
  EXPECT_EQ(bytesOf(kStaticCaptionFile), oldCaptions);
  EXPECT_EQ(bytesOf(kBalloonTipFile), oldTips);
  // The files before the failure were written.
  EXPECT_EQ(ReadTableFile(path(kPropertyCaptionFile)).records[0].currentText, "Einrichtung");
}

TEST_F(WorkTablesTest, AnEmptyNewCaptionCellSavesTheOriginalCaption) {
  // An empty new caption saves the original caption. A filled one saves itself.
  EXPECT_EQ(SavedNewCaption("&File", ""), "&File");
  EXPECT_EQ(SavedNewCaption("&File", "&Datei"), "&Datei");
}

}  // namespace
}  // namespace vantrel
