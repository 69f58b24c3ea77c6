/*
 * Checks writeCtdCsv and writeCtdText against a file holding one record with two filled entries,
 * written in SetUp. The CSV has to quote a label containing a comma and double quotes, and it
 * gives one line per filled entry. The text names each test point, explains a skipped point once,
 * with a separate reason when a reading is -1000, and prints a damaged time stamp as a number.
 * Both writers return the number of test points written.
 */
#include "viewer/ctd_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "datalogger/channel_record_io.h"
#include "devices/framework/date_time.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::TempFolder;

class CtdText : public testing::Test {
 protected:
  void SetUp() override {
    ChannelRecord r;
    // The comma and the double quotes force CSV quoting: the field gets wrapped in quotes, and
    // each inner quote is doubled.
    r.channelLabel = "PRT, bath \"A\"";
    r.timeStamp = encodeDateTime(2024, 3, 7, 14, 5, 9);
    r.meanCount = "2";
    for (int i = 0; i < 2; ++i) {
      r.readingStatus[i] = kStatusPostStability;
      r.setpoints[i] = "25.00";
      // The references differ (25.010 and 25.011), so each output line can be matched to its
      // entry.
      r.referenceReadings[i] = "25.01" + std::to_string(i);
      r.referenceMeans[i] = "25.015";
      r.channelValues[i] = "0.000";
      r.channelMeans[i] = "0.000";
      r.spreadFlags[i] = r.offsetFlags[i] = 1;
    }
    r.unitSerial = "A-17";
    // Appending to a fresh path creates the file with a single record, point 1.
    ASSERT_EQ(appendChannelRecord(file_, r), "");
  }
  TempFolder folder_{"vantrel-ctdtext"};
  // Declared after folder_, so the folder exists before the path inside it is made, since members
  // are initialized in declaration order.
  std::string file_ = folder_.file("run-1-PRT-1.ctd");
};

TEST_F(CtdText, CsvHasOneLinePerFilledEntry) {
  std::ostringstream out;
  EXPECT_EQ(writeCtdCsv(CtdFile::open(file_), out), 1u);
  EXPECT_EQ(out.str(),
            "test point,label,serial number,time stamp,result,reading,status,set-point,reference,reference mean,"
            "channel value,channel mean,recorded,spread within tolerance,offset within limit\n"
            "1,\"PRT, bath \"\"A\"\"\",A-17,2024-03-07 14:05:09,Passed,1,2,25.00,25.010,25.015,0.000,0.000,TRUE,TRUE,TRUE\n"
            "1,\"PRT, bath \"\"A\"\"\",A-17,2024-03-07 14:05:09,Passed,2,2,25.00,25.011,25.015,0.000,0.000,TRUE,TRUE,TRUE\n");
}

TEST_F(CtdText, TextNamesEachTestPoint) {
  std::ostringstream out;
  EXPECT_EQ(writeCtdText(CtdFile::open(file_), out), 1u);
  const std::string text = out.str();
  // The current layout uses 10064-byte records.
  EXPECT_NE(text.find("Records: 1 (current layout, 10064-byte records)"), std::string::npos) << text;
  EXPECT_NE(text.find("Test point 1: PRT, bath \"A\"\n  Time stamp: 2024-03-07 14:05:09\n  Serial number: A-17\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  Result: Passed: the reference was stable and the last reading passed both checks\n"),
            std::string::npos)
      << text;
  // The columns are padded to 15 characters: reading 2, status 2, set-point, reference, reference
  // mean, channel value.
  EXPECT_NE(text.find("  2              2              25.00          25.011         25.015         0.000"),
            std::string::npos)
      << text;
}

TEST_F(CtdText, SkippedPointIsSaidOnceUnderItsSummary) {
  std::ostringstream plain;
  writeCtdText(CtdFile::open(file_), plain);
  EXPECT_EQ(plain.str().find("  Skipped:"), std::string::npos);

  // Point 1 is re-read, its two statuses are set to 3 (skipped), and it is appended as point 2.
  ChannelRecord r = *CtdFile::open(file_).record(0);
  r.readingStatus[0] = r.readingStatus[1] = kStatusSkipped;
  ASSERT_EQ(appendChannelRecord(file_, r), "");
  std::ostringstream out;
  EXPECT_EQ(writeCtdText(CtdFile::open(file_), out), 2u);
  const std::string text = out.str();
  const auto at = text.find("Test point 2:");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find("  Skipped: left before the reference was stable (status 3); not a calibration result\n", at),
            std::string::npos)
      << text;
  // The table under a skipped point still lists each reading, with status 3.
  EXPECT_NE(text.find("  1              3              25.00", at), std::string::npos) << text;
}

// A point an instrument fell silent in (a recorded reading is -1000) says so in its own words.
TEST_F(CtdText, SilentPointSaysTheInstrumentWasSilent) {
  ChannelRecord r = *CtdFile::open(file_).record(0);
  r.readingStatus[0] = r.readingStatus[1] = kStatusSkipped;
  // A -1000 reading turns the explanation into the silent-instrument reason.
  r.channelValues[0] = "-1000";
  ASSERT_EQ(appendChannelRecord(file_, r), "");
  std::ostringstream out;
  writeCtdText(CtdFile::open(file_), out);
  const std::string text = out.str();
  const auto at = text.find("Test point 2:");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find("  Skipped: an instrument was silent, a reading is an invalid mark (status 3); not a calibration result\n", at),
            std::string::npos)
      << text;
  // Only one reason is given for a skipped point.
  EXPECT_EQ(text.find("left before the reference was stable", at), std::string::npos) << text;
}

TEST_F(CtdText, DamagedTimeStampIsShownAsANumber) {
  std::string bytes = testing_support::readBytes(file_);
  // A value this large cannot be a date, so the CSV shows the double with 17 significant digits in
  // place of a time stamp.
  bytes.replace(9968, 8, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xEF\x7F", 8));  // the largest double
  testing_support::writeBytes(file_, bytes);
  std::ostringstream out;
  writeCtdCsv(CtdFile::open(file_), out);
  EXPECT_NE(out.str().find(",1.7976931348623157e+308,"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace vantrel
