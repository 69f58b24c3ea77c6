// The CSV the data viewer exports and `vantrel-cli ctd --csv` prints, byte for byte, from files
// built by hand in both record layouts.
#include <gtest/gtest.h>

#include <sstream>

#include "devices/framework/date_time.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"
#include "viewer/ctd_text.h"
#include "viewer/record_text.h"

namespace vantrel {
namespace {

using testing_support::kCurrentPlaces;
using testing_support::kEarlierPlaces;
using testing_support::kTextEntrySize;
using testing_support::put;
using testing_support::RecordPlaces;

struct Entry {
  std::int32_t status;
  bool spreadOk, offsetOk;
  const char* setpoint;
  const char* reference;
  const char* referenceMean;
  const char* value;
  const char* mean;
};

// A test point as a desktop with a decimal comma logged it: a Latin-1 label with a comma in it and
// a Latin-1 serial number, three scans (post-stability, pre-stability, unstable), an empty slot,
// then a slot with a stale text but no status (left out of the CSV only when every field is
// empty). Its means were taken over 2 readings. A skipped point has every scanned entry marked.
std::string handBuiltRecord(const RecordPlaces& at, const std::string& setpoint, double stamp, bool skipped) {
  std::string bytes = testing_support::blankRecordBytes(at);
  const Entry entries[] = {
      {kStatusPostStability, true, true, "", "25,013", "25,0105", "24,990", "24,9950"},
      {kStatusPreStability, true, false, "", "25,008", "", "25,000", ""},
      {kStatusUnstable, false, false, "", "-1000", "-1000", "OVER", ""},
  };
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    testing_support::putInt32(bytes, at.status + 4 * i, skipped ? kStatusSkipped : e.status);
    bytes[at.spreadFlags + i] = e.spreadOk;
    bytes[at.offsetFlags + i] = e.offsetOk;
    put(bytes, at.setpoints + kTextEntrySize * i, setpoint);
    put(bytes, at.referenceReadings + kTextEntrySize * i, e.reference);
    put(bytes, at.referenceMeans + kTextEntrySize * i, e.referenceMean);
    put(bytes, at.channelValues + kTextEntrySize * i, e.value);
    put(bytes, at.channelMeans + kTextEntrySize * i, e.mean);
  }
  put(bytes, at.channelValues + kTextEntrySize * 4, "stale");
  put(bytes, at.label, "PRT \xB0"
                       "C, bath");
  put(bytes, at.meanCount, "2");
  put(bytes, at.size == kChannelRecordSize ? 9679 : 5175, "SN-\xE9" "1");  // the unit serial number
  testing_support::putDouble(bytes, at.timeStamp, stamp);
  return bytes;
}

const std::string kHeading =
    "test point,label,serial number,time stamp,result,reading,status,set-point,reference,reference mean,"
    "channel value,channel mean,recorded,spread within tolerance,offset within limit\n";
// Point 1 passed: its last scan passed both checks after stability; readings 1 and 2 made its
// means. Point 2 was skipped: no reading of it is a result, whatever its flags say.
const std::string kPoint1 =
    "1,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 14:05:09,Passed,1,2,25.000,25.013,25.0105,24.990,24.9950,TRUE,TRUE,TRUE\n"
    "1,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 14:05:09,Passed,2,1,25.000,25.008,,25.000,,TRUE,TRUE,FALSE\n"
    "1,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 14:05:09,Passed,3,0,25.000,-1000,-1000,OVER,,FALSE,FALSE,FALSE\n"
    "1,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 14:05:09,Passed,5,-1,,,,stale,,,,\n";
const std::string kPoint2 =
    "2,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 15:00:00,Skipped: not a calibration result,1,3,-0.5,25.013,25.0105,24.990,24.9950,FALSE,TRUE,TRUE\n"
    "2,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 15:00:00,Skipped: not a calibration result,2,3,-0.5,25.008,,25.000,,FALSE,TRUE,FALSE\n"
    "2,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 15:00:00,Skipped: not a calibration result,3,3,-0.5,-1000,-1000,OVER,,FALSE,FALSE,FALSE\n"
    "2,\"PRT \xC2\xB0"
    "C, bath\",SN-\xC3\xA9"
    "1,2024-03-07 15:00:00,Skipped: not a calibration result,5,-1,,,,stale,,,,\n";

class CsvExport : public testing::TestWithParam<RecordPlaces> {
 protected:
  std::string writeFile() {
    const std::string file = folder_.file("run-1-PRT-1.ctd");
    testing_support::writeBytes(file,
                                handBuiltRecord(GetParam(), "25,000", encodeDateTime(2024, 3, 7, 14, 5, 9), false) +
                                    handBuiltRecord(GetParam(), "-0,5", encodeDateTime(2024, 3, 7, 15, 0, 0), true));
    return file;
  }
  testing_support::TempFolder folder_{"vantrel-csv"};
};

TEST_P(CsvExport, WholeFileIsOneHeadingAndALinePerEntry) {
  const CtdFile file = CtdFile::open(writeFile());
  ASSERT_EQ(file.recordSize(), GetParam().size);
  std::ostringstream out;
  EXPECT_EQ(writeCtdCsv(file, out), 2u);
  EXPECT_EQ(out.str(), kHeading + kPoint1 + kPoint2);
}

TEST_P(CsvExport, TestPointIsTheSameLinesUnderTheSameHeading) {
  const CtdFile file = CtdFile::open(writeFile());
  std::ostringstream out;
  EXPECT_TRUE(writeTestPointCsv(file, 1, out));
  EXPECT_EQ(out.str(), kHeading + kPoint2);

  std::ostringstream none;
  EXPECT_FALSE(writeTestPointCsv(file, 2, none));
  EXPECT_EQ(none.str(), "");
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, CsvExport, testing::Values(kCurrentPlaces, kEarlierPlaces),
                         [](const testing::TestParamInfo<RecordPlaces>& info) {
                           return info.param.size == kChannelRecordSize ? "Current" : "Earlier";
                         });

TEST(RecordText, NumbersGetADecimalPointAndNothingElseChanges) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"25,013", "25.013"}, {"-0,5", "-0.5"},       {"+1,5E-3", "+1.5E-3"}, {" 25,0 ", " 25.0 "},
      {",5", ".5"},         {"25.013", "25.013"},   {"1,2,3", "1,2,3"},     {"a,b", "a,b"},
      {"OVER,1", "OVER,1"}, {",", ","},             {"", ""},               {"1,5e", "1,5e"},
      {"1 ,5", "1 ,5"},     {"Bath, left", "Bath, left"},
  };
  for (const auto& c : cases) EXPECT_EQ(withDecimalPoint(c.in), c.out) << c.in;
  EXPECT_EQ(recordNumber("25,013"), 25.013);
  EXPECT_EQ(recordNumber("25.013"), 25.013);
  EXPECT_FALSE(recordNumber("OVER"));
  EXPECT_FALSE(recordNumber(""));
}

TEST(RecordText, Latin1BecomesUtf8) {
  EXPECT_EQ(latin1ToUtf8("PRT \xB0"
                         "C"),
            "PRT \xC2\xB0"
            "C");
  EXPECT_EQ(latin1ToUtf8("\xFF\x7F"), "\xC3\xBF\x7F");
  EXPECT_EQ(latin1ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace vantrel
