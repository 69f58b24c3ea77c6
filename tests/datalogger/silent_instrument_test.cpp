// An instrument that stops answering: the devices named on the status line, and a test point whose
// result readings include an invalid-reading mark kept, but marked as no calibration result, in
// the records, the comparison file and the text of the record.
#include <gtest/gtest.h>

#include "datalogger/store_file.h"
#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::Calibration;
using testing_support::CalibrationTest;
using testing_support::DataloggerRig;

const std::string kLeftText = "Skipped: left before the reference was stable (status 3); not a calibration result";
const std::string kSilentText =
    "Skipped: an instrument was silent, a reading is an invalid mark (status 3); not a calibration result";

TEST(SilentDevices, TheStatusLineNamesDevicesWhoseTickedRowsAllLackAReading) {
  struct Case {
    const char* name;
    std::vector<std::string> meter;  // REF, UUT values; both rows ticked
    bool uutTicked;
    std::string caption;
    std::string expected;
  } cases[] = {
      {"every row the watchdog's mark", {"-1000", "-1000"}, true, "", "No reply from: Device 2 on COM3"},
      {"named by its window caption", {"-1000", "-1000.00"}, true, "RT-37 on COM3", "No reply from: RT-37 on COM3"},
      {"no good reply yet: blank rows", {"", ""}, true, "", "No reply from: Device 2 on COM3"},
      {"a correction or bridge mark", {"-5000", "-1001"}, true, "", "No reply from: Device 2 on COM3"},
      {"one row still answers", {"-1000", "25.003"}, true, "", ""},
      {"an unticked row does not count", {"-1000", "25.003"}, false, "", "No reply from: Device 2 on COM3"},
      {"a text reading is an answer", {"-1000", "OPEN"}, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataloggerRig rig;
    rig.add(1, "THart7012Window", "COM4").row("Proc Var", "100.0").row("Setpoint", "100.0");
    auto& meter = rig.add(2, "TRT37Window", "COM3").row("REF", c.meter[0]).row("UUT", c.meter[1], "C", c.uutTicked);
    meter.setCaption(c.caption);
    rig.refresh();
    EXPECT_EQ(rig.logger->silentDevicesText(), c.expected);
  }
}

TEST(SilentDevices, AreListedInDeviceOrderAndLeaveTheLineWhenTheyAnswerAgain) {
  DataloggerRig rig;
  auto& late = rig.add(7, "TRT37Window", "COM9").row("REF", "-1000");
  auto& early = rig.add(2, "TDostmann600Window", "COM1").row("Chan 1", "");
  rig.refresh();
  EXPECT_EQ(rig.logger->silentDevices(), (std::vector<std::string>{"Device 2 on COM1", "Device 7 on COM9"}));
  EXPECT_EQ(rig.logger->silentDevicesText(), "No reply from: Device 2 on COM1, Device 7 on COM9");
  early.at(0).value = "21.5";
  rig.refresh();
  EXPECT_EQ(rig.logger->silentDevicesText(), "No reply from: Device 7 on COM9");
  late.at(0).value = "21.4";
  rig.refresh();
  EXPECT_EQ(rig.logger->silentDevicesText(), "");
}

// Three readings for stability, two recorded after it: a point ends at its sixth scan, and its
// means are taken over the fifth and sixth.
class SilentPoint : public CalibrationTest {
 protected:
  void SetUp() override { rig.host.folder->comparisonFile = true; }
  std::string comparisonLine() const {
    return rig.files.comparisonText.empty() ? std::string() : rig.files.comparisonText.begin()->second;
  }
};

TEST_F(SilentPoint, AUnitSilentAmongTheRecordedReadingsIsNoResultTheOthersAre) {
  struct Case {
    const char* name;
    std::vector<std::string> unit;  // six scans, oldest first
    bool silent;
  } cases[] = {
      {"silent at the last reading", {"100.1", "100.1", "100.1", "100.1", "100.1", "-1000"}, true},
      {"silent at the first recorded reading", {"100.1", "100.1", "100.1", "100.1", "-1000", "100.1"}, true},
      {"silent before stability only", {"100.1", "-1000", "100.1", "100.1", "100.1", "100.1"}, false},
      {"a bridge's mark", {"100.1", "100.1", "100.1", "100.1", "100.1", "-1002"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calibration run;
    run.rig.host.folder->comparisonFile = true;
    ASSERT_TRUE(run.start());
    for (const std::string& unit : c.unit) run.scan("100", unit);
    ASSERT_EQ(run.rig.logger->TestPointIndex(), 1);  // the point ended and was written
    ASSERT_EQ(run.rig.files.records.size(), 4u);
    for (const auto& [path, records] : run.rig.files.records) {
      ASSERT_EQ(records.size(), 1u);
      const ChannelRecord& record = records[0];
      const bool isUnit = record.channelLabel == run.rig.cell(Calibration::kUnit, 0);
      if (isUnit && c.silent) {
        EXPECT_EQ(record.readingStatus[0], kStatusSkipped) << path;
        for (int i = 0; i < ChannelRecord::kEntries; ++i)
          EXPECT_EQ(record.readingStatus[i], record.channelValues[i].empty() ? kStatusEmpty : kStatusSkipped) << i;
        EXPECT_EQ(NotAResultText(record), kSilentText);
      } else {
        EXPECT_EQ(record.readingStatus[0], kStatusPostStability) << path;
        EXPECT_EQ(NotAResultText(record), "") << path;
      }
    }
    // The reference and the set-point stand; the silent unit has no value and no difference.
    const std::string unitFields =
        c.silent ? padField("Silent") + "\t" + padField("") : padField("100.1") + "\t" + padField("000.100000");
    EXPECT_EQ(run.rig.files.comparisonText.begin()->second,
              padField("100") + "\t" + padField("100") + "\t" + unitFields + "\t\r\n");
  }
}

TEST_F(SilentPoint, AReferenceSilentAmongTheRecordedReadingsTakesEveryRecordOfThePoint) {
  ASSERT_TRUE(start());
  for (int i = 0; i < 5; ++i) scan("100", "100.1");
  ASSERT_TRUE(rig.logger->StabilityReached());
  scan("-1000", "100.1");  // the reference stops answering after stability
  EXPECT_FALSE(rig.logger->StabilityReached());  // an invalid reading says nothing of stability
  EXPECT_TRUE(rig.logger->requestForward());     // so leaving the point is asked about (Yes)
  rig.runFor(400);
  ASSERT_EQ(rig.host.questions.size(), 1u);
  EXPECT_NE(rig.host.questions[0].find("the reference gives no valid reading"), std::string::npos);
  ASSERT_EQ(rig.files.records.size(), 4u);
  for (const auto& [path, records] : rig.files.records) {
    EXPECT_EQ(records.at(0).readingStatus[0], kStatusSkipped) << path;
    EXPECT_EQ(NotAResultText(records.at(0)), kSilentText) << path;
  }
  EXPECT_EQ(comparisonLine().rfind(padField("100") + "\t" + padField("Silent") + "\t", 0), 0u) << comparisonLine();
}

TEST(NotAResult, SaysWhyFromTheStatusAndTheRecordedReadings) {
  ChannelRecord record;
  record.meanCount = "2";
  for (int i = 0; i < 3; ++i) {
    record.channelValues[i] = "25.1";
    record.referenceReadings[i] = "25.0";
    record.readingStatus[i] = kStatusPostStability;
  }
  EXPECT_EQ(NotAResultText(record), "");  // a result
  record.channelValues[2] = "-1000";      // outside the two readings the means were taken over
  EXPECT_FALSE(HasSilentReadings(record));
  for (int i = 0; i < 3; ++i) record.readingStatus[i] = kStatusSkipped;
  EXPECT_EQ(NotAResultText(record), kLeftText);
  record.referenceReadings[1] = "-2000";
  EXPECT_TRUE(HasSilentReadings(record));
  EXPECT_EQ(NotAResultText(record), kSilentText);
  record.readingStatus.fill(kStatusPostStability);
  EXPECT_EQ(NotAResultText(record), "");  // only a marked record says it
}

}  // namespace
}  // namespace vantrel
