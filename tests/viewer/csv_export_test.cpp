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
  const char* setpoint;
  const char* reference;
  const char* referenceMean;
  const char* value;
  const char* mean;
};

// A test point as a desktop with a decimal comma logged it: a Latin-1 label with a comma in it,
// three scans (post-stability, pre-stability, unstable), an empty slot, then a slot with a stale
// text but no status (left out of the CSV only when every field is empty).
std::string handBuiltRecord(const RecordPlaces& at, const std::string& setpoint, double stamp) {
  std::string bytes = testing_support::blankRecordBytes(at);
  const Entry entries[] = {
      {kStatusPostStability, "", "25,013", "25,0105", "24,990", "24,9950"},
      {kStatusPreStability, "", "25,008", "", "25,000", ""},
      {kStatusUnstable, "", "-1000", "-1000", "OVER", ""},
  };
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    testing_support::putInt32(bytes, at.status + 4 * i, e.status);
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
  testing_support::putDouble(bytes, at.timeStamp, stamp);
  return bytes;
}

const std::string kHeading =
    "test point,label,time stamp,reading,status,set-point,reference,reference mean,channel value,channel mean\n";
const std::string kPoint1 =
    "1,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 14:05:09,1,2,25.000,25.013,25.0105,24.990,24.9950\n"
    "1,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 14:05:09,2,1,25.000,25.008,,25.000,\n"
    "1,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 14:05:09,3,0,25.000,-1000,-1000,OVER,\n"
    "1,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 14:05:09,5,-1,,,,stale,\n";
const std::string kPoint2 =
    "2,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 15:00:00,1,2,-0.5,25.013,25.0105,24.990,24.9950\n"
    "2,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 15:00:00,2,1,-0.5,25.008,,25.000,\n"
    "2,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 15:00:00,3,0,-0.5,-1000,-1000,OVER,\n"
    "2,\"PRT \xC2\xB0"
    "C, bath\",2024-03-07 15:00:00,5,-1,,,,stale,\n";

class CsvExport : public testing::TestWithParam<RecordPlaces> {
 protected:
  std::string writeFile() {
    const std::string file = folder_.file("run-1-PRT-1.ctd");
    testing_support::writeBytes(file, handBuiltRecord(GetParam(), "25,000", encodeDateTime(2024, 3, 7, 14, 5, 9)) +
                                          handBuiltRecord(GetParam(), "-0,5", encodeDateTime(2024, 3, 7, 15, 0, 0)));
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
