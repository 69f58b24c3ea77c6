/*
 * Checks the tab-separated store file: how its name is formed, how fields are padded, and that a
 * new file gets a heading before its first line while an existing one does not. It also checks
 * that a failed write returns a message naming the file. The fixture fixes the decimal separator,
 * time format and date format, so expected lines can be built byte for byte. TearDown puts those
 * user formats back. `appendStoreFileLine` returns an empty string on success, so each call is
 * checked against "".
 */
#include "datalogger/store_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "base/text_tables.h"
#include "devices/framework/date_time.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

class StoreFile : public testing::Test {
 protected:
  void SetUp() override {
    FillDefaults();
    // Saved after FillDefaults but before the three overrides below, so TearDown restores exactly
    // what the next test would otherwise see.
    saved_ = userFormats();
    userFormats().decimalSeparator = ',';
    userFormats().longTimeFormat = "hh:nn:ss";
    userFormats().shortDateFormat = "dd/mm/yyyy";
  }
  void TearDown() override { userFormats() = saved_; }

  // A date-time is a day count with the time as a fraction, so adding 1/1440 (one minute) later
  // turns 14:05:09 into 14:06:09.
  const double now_ = encodeDateTime(2024, 3, 7, 14, 5, 9);
  // The second label has 26 characters, more than the 20 a padded field holds, so it is written
  // whole, without the padding the first row gets.
  const std::vector<ScanRow> rows_ = {
      {"PRT on COM3", "25,013", "\xB0" "C", "14:05:08"},
      {"A label longer than twenty", "-1000", "\xB0" "C", "14:04:59"},
  };
  TempFolder folder_{"vantrel-store"};
  UserFormats saved_;
};

// The "run.txt.old" case expects the base unchanged, so a ".txt" anywhere in the base counts, not
// only at its end; an empty base still gets the suffix.
TEST_F(StoreFile, NameGetsTxtUnlessTheBaseHasIt) {
  const struct {
    const char* base;
    const char* name;
  } cases[] = {
      {"/data/Block 7", "/data/Block 7.txt"},
      {"/data/Block 7.txt", "/data/Block 7.txt"},
      {"/data/run.txt.old", "/data/run.txt.old"},
      {"", ".txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(storeFileName(c.base), c.name) << c.base;
}

// Fields are padded with spaces to 20 characters; longer text is never cut.
TEST_F(StoreFile, FieldsArePaddedToTwentyAndLongerOnesWrittenWhole) {
  EXPECT_EQ(padField(""), std::string(20, ' '));
  EXPECT_EQ(padField("abc"), "abc" + std::string(17, ' '));
  EXPECT_EQ(padField(std::string(20, 'x')), std::string(20, 'x'));
  EXPECT_EQ(padField(std::string(27, 'x')), std::string(27, 'x'));
}

std::string p(const std::string& text) { return padField(text); }

// The first append creates the file and writes the heading, then the line; the second append adds
// only its line. Every cell is padded and tab-ended except the last one, which is followed by
// CRLF.
TEST_F(StoreFile, HeadingAndLineAreByteExact) {
  const std::string file = folder_.file("block.txt");
  ASSERT_EQ(appendStoreFileLine(file, now_, rows_, "100,0123"), "");
  ASSERT_EQ(appendStoreFileLine(file, now_ + 1.0 / 1440, rows_, "100,0124"), "");

  const std::string columns = p("Channel") + "\t" + p("Value") + "\t" + p("Units") + "\t" + p("Time Acquired") + "\t";
  const std::string heading = p("Time Logged") + "\t" + p("Date Logged") + "\t" + columns + columns + p("Raw Standard") + "\r\n";
  const std::string rowData = p("PRT on COM3") + "\t" + p("25,013") + "\t" + p("\xB0" "C") + "\t" + p("14:05:08") + "\t" +
                              "A label longer than twenty\t" + p("-1000") + "\t" + p("\xB0" "C") + "\t" + p("14:04:59") + "\t";
  const std::string line1 = p("14:05:09") + "\t" + p("07/03/2024") + "\t" + rowData + p("100,0123") + "\r\n";
  const std::string line2 = p("14:06:09") + "\t" + p("07/03/2024") + "\t" + rowData + p("100,0124") + "\r\n";
  EXPECT_EQ(readBytes(file), heading + line1 + line2);
  // The pure builders must give the same bytes that the append wrote, so tests elsewhere can build
  // expectations from them.
  EXPECT_EQ(storeFileHeading(2), heading);
  EXPECT_EQ(storeFileLine(now_, rows_, "100,0123"), line1);
}

TEST_F(StoreFile, ExistingFileGetsNoSecondHeading) {
  const std::string file = folder_.file("continued.txt");
  writeBytes(file, "earlier lines\r\n");
  ASSERT_EQ(appendStoreFileLine(file, now_, rows_, "0"), "");
  EXPECT_EQ(readBytes(file), "earlier lines\r\n" + storeFileLine(now_, rows_, "0"));
}

// Offset 42 is the first Channel column: 20 characters plus a tab for Time Logged, and 20 plus a
// tab for Date Logged. FillDefaults at the end restores the caption table, because TearDown
// restores only the user formats.
TEST_F(StoreFile, HeadingFollowsTheCaptionTable) {
  textTables().captions[54].currentText = "Kanal";
  EXPECT_EQ(storeFileHeading(1).substr(42, 20), p("Kanal"));
  FillDefaults();
}

TEST_F(StoreFile, UnwritablePlaceGivesAMessageNamingTheFile) {
  const std::string file = folder_.file("no such folder/block.txt");
  const std::string error = appendStoreFileLine(file, now_, rows_, "0");
  EXPECT_NE(error.find(file), std::string::npos) << error;
  // A folder in place of the file: the heading check passes, the append fails.
  const std::string folderAsFile = folder_.file("folder.txt");
  std::filesystem::create_directory(folderAsFile);
  EXPECT_NE(appendStoreFileLine(folderAsFile, now_, rows_, "0").find(folderAsFile), std::string::npos);
  // A pipe in place of the file is refused without waiting for a reader.
  const std::string pipe = folder_.file("pipe.txt");
  // The FIFO must really exist, or the check below would only be testing a missing path.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_NE(appendStoreFileLine(pipe, now_, rows_, "0").find(pipe), std::string::npos);
}

// The disk takes only part of a line (here a file-size limit stops the write part-way, as a full
// disk would): the part is taken back, so the file keeps only whole lines.
TEST_F(StoreFile, LineTheDiskTakesOnlyPartOfIsTakenBack) {
  const std::string file = folder_.file("full.txt");
  ASSERT_EQ(appendStoreFileLine(file, now_, rows_, "1"), "");
  const std::string before = readBytes(file);

  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the test
  // process.
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &saved), 0);
  rlimit limit{}, savedLimit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
  // Starting from the saved limit keeps the hard limit unchanged; only the soft limit is lowered.
  limit = savedLimit;
  limit.rlim_cur = before.size() + 40;  // room for part of the next line only
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::string error = appendStoreFileLine(file, now_, rows_, "2");
  ::setrlimit(RLIMIT_FSIZE, &savedLimit);
  ::sigaction(SIGXFSZ, &saved, nullptr);

  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_EQ(readBytes(file), before);
  // Once the limit is restored, the same file takes a full line again, with no second heading.
  ASSERT_EQ(appendStoreFileLine(file, now_, rows_, "3"), "");
  EXPECT_EQ(readBytes(file), before + storeFileLine(now_, rows_, "3"));
}

}  // namespace
}  // namespace vantrel
