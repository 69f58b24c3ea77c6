// What a scan puts into each channel record, field by field, from a known units-under-test
// table, test set-up and reading: the records are what a calibration certificate is built from,
// so every field must come from the right row and the right setting.
#include <gtest/gtest.h>

#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::Calibration;

// One units-under-test row and the channel it describes.
struct UnitRow {
  int row;
  UnitUnderTest unit;
  std::int32_t deviceType;  // index in "Type B" ... "Thermistor", 100 for no item
  const char* label;
};

// Every row holds different texts and a different device type, so a field taken from a
// neighbouring row shows up.
const UnitRow kUnits[] = {
    {Calibration::kBathPv, {"SN-PV", "", "Model PV", "Job PV", "Comment PV"}, 100, "1 Block  Proc Var COM4"},
    {Calibration::kBathSetpoint, {"SN-SP", "Type B", "Model SP", "Job SP", "Comment SP"}, 0, "2 Block  Setpoint COM4"},
    {Calibration::kReference, {"SN-REF", "Pt100", "Model REF", "Job REF", "Comment REF"}, 10, "3 RT-37  REF COM3"},
    {Calibration::kUnit, {"SN-UUT", "Thermistor", "Model UUT", "Job UUT", "Comment UUT"}, 11, "4 RT-37  UUT COM3"},
};

class RecordContent : public testing_support::CalibrationTest {
 protected:
  RecordContent() {
    settings.spreadTolerance = "0.25";
    settings.offsetLimit = "0.75";
    apply();
    for (const UnitRow& u : kUnits) rig.logger->setUnitUnderTest(u.row, u.unit);
    rig.logger->setTestComments({"first", "second", "third", "fourth", "fifth", "sixth"});
    rig.logger->setTestMemo("bath stirred");
    rig.logger->setReferenceDetails({"REF-SERIAL", {"1.5", "-2.5", "3.5e-3", "4"}});
    rig.logger->setReferenceCorrection([](double raw) { return raw + 1; });
    rig.host.folder = DataFolderChoice{"/data/", "block", true};
    meter->at(0).value = "100.0";  // the raw reference at Start
    meter->at(1).units = "Ohms";   // the unit under test reads a resistance
    rig.refresh();
  }
  const ChannelRecord& record(int row) const { return rig.logger->records().at(static_cast<std::size_t>(row - 1)); }
};

TEST_F(RecordContent, EveryFieldOfAScanComesFromItsSource) {
  ASSERT_TRUE(start());
  scan("99.5", "98.25");
  ASSERT_EQ(rig.logger->records().size(), 4u);
  for (const UnitRow& u : kUnits) {
    SCOPED_TRACE(u.label);
    const ChannelRecord& r = record(u.row);
    // From the units-under-test row of this channel.
    EXPECT_EQ(r.unitSerial, u.unit.serialNumber);
    EXPECT_EQ(r.deviceType, u.deviceType);
    EXPECT_EQ(r.unitDetails[0], u.unit.model);
    EXPECT_EQ(r.unitDetails[1], u.unit.jobReference);
    EXPECT_EQ(r.comments, u.unit.comments);
    // The units the channel's row showed stay with its readings.
    EXPECT_EQ(r.unitDetails[kRowUnitsDetail], u.row == Calibration::kUnit ? "Ohms" : "C");
    for (std::size_t i = 3; i < r.unitDetails.size(); ++i) EXPECT_EQ(r.unitDetails[i], "") << "unit detail " << i;
    EXPECT_EQ(r.channelLabel, u.label);
    // The same for every channel: the test set-up and the reference standard.
    EXPECT_EQ(r.testSettings, (std::array<std::string, 11>{"0", "0", "first", "second", "third", "fourth", "fifth",
                                                           "sixth", "0.25", "0.75", "0"}));
    EXPECT_EQ(r.testMemo, "bath stirred");
    EXPECT_EQ(r.referenceSerial, "REF-SERIAL");
    EXPECT_EQ(r.curveFit, (std::array<std::string, 4>{"1.5", "-2.5", "3.5e-3", "4"}));
    EXPECT_EQ(r.comparisonFile, "/data/block.mpf");
    EXPECT_EQ(r.timeStamp, rig.clock.now());
    EXPECT_EQ(r.meanCount, "3");
    // The scan: the corrected reference and the set-point for all, the channel's own value.
    EXPECT_EQ(r.referenceReadings[0], "100.500000");
    EXPECT_EQ(r.setpoints[0], "100.000000");
    EXPECT_EQ(r.channelValues[0], rig.logger->lastScanTable().at(static_cast<std::size_t>(u.row)).at(1));
    // The uncorrected standard: the raw text of Start, shifted, with the newest entry empty.
    EXPECT_EQ(r.uncorrectedStandard[0], "");
    for (std::size_t i = 1; i < r.uncorrectedStandard.size(); ++i) EXPECT_EQ(r.uncorrectedStandard[i], "100.0") << i;
    EXPECT_EQ(r.blockValues[0], "");
    EXPECT_EQ(r.reservedInts[0], 0);
    EXPECT_EQ(r.reservedLongStrings[0], "");
  }
  EXPECT_EQ(record(Calibration::kUnit).channelValues[0], "98.250000");
  EXPECT_EQ(record(Calibration::kReference).channelValues[0], "100.500000");

  // Each scan empties the newest uncorrected entry again; the Start text moves down.
  scan("99.5", "98.25");
  const ChannelRecord& unit = record(Calibration::kUnit);
  EXPECT_EQ(unit.uncorrectedStandard[0], "");
  EXPECT_EQ(unit.uncorrectedStandard[1], "");
  EXPECT_EQ(unit.uncorrectedStandard[2], "100.0");
  EXPECT_EQ(unit.uncorrectedStandard[19], "100.0");
}

TEST_F(RecordContent, TheWrittenRecordKeepsTheScanAndTheResetOneStartsEmpty) {
  ASSERT_TRUE(start());
  scan("99.5", "98.25");
  rig.clock.advance(400);
  const double resetAt = rig.clock.now();
  rig.logger->requestForward();
  rig.logger->tick();

  const auto& written = rig.files.records.at("/data/block-4-4 RT-37  UUT COM3-SN-UUT.ctd");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].deviceType, 11);
  EXPECT_EQ(written[0].testSettings[8], "0.25");
  EXPECT_EQ(written[0].testSettings[9], "0.75");
  EXPECT_EQ(written[0].unitSerial, "SN-UUT");
  EXPECT_EQ(written[0].uncorrectedStandard[0], "");
  EXPECT_EQ(written[0].uncorrectedStandard[2], "100.0");

  for (const UnitRow& u : kUnits) {
    SCOPED_TRACE(u.label);
    const ChannelRecord& r = record(u.row);
    EXPECT_EQ(r.deviceType, 100);
    for (const std::string& text : r.testSettings) EXPECT_EQ(text, "");
    for (const std::string& text : r.uncorrectedStandard) EXPECT_EQ(text, "");
    for (const std::string& text : r.curveFit) EXPECT_EQ(text, "");
    EXPECT_EQ(r.unitSerial, "");
    EXPECT_EQ(r.referenceSerial, "");
    EXPECT_EQ(r.meanCount, "");
    EXPECT_EQ(r.timeStamp, resetAt);
    EXPECT_EQ(r.channelLabel, u.label);
    EXPECT_EQ(r.readingStatus, ChannelRecord::filledStatus());
    for (const std::string& text : r.channelValues) EXPECT_EQ(text, "");
  }
}

// The stored number is the item's place in the list the "Device Type" cell offers.
TEST_F(RecordContent, DeviceTypeIsThePlaceOfTheCellInTheList) {
  const struct {
    const char* cell;
    std::int32_t stored;
  } cases[] = {
      {"Type B", 0}, {"Type C", 1}, {"Type D", 2},  {"Type E", 3},      {"Type J", 4},  {"Type K", 5},
      {"Type N", 6}, {"Type R", 7}, {"Type S", 8},  {"Type T", 9},      {"Pt100", 10},  {"Thermistor", 11},
      {"", 100},     {"PT100", 100}, {"Type", 100}, {"Thermistor ", 100},
  };
  rig.logger->clearChoices();  // logging only: no test point ends and resets the records
  rig.host.answers = {true};
  ASSERT_TRUE(start());
  for (const auto& c : cases) {
    rig.logger->setUnitUnderTest(Calibration::kUnit, {"SN", c.cell, "", "", ""});
    scan("100");
    EXPECT_EQ(record(Calibration::kUnit).deviceType, c.stored) << '"' << c.cell << '"';
    EXPECT_EQ(record(Calibration::kReference).deviceType, 10) << "the neighbouring row keeps its own";
  }
}

TEST_F(RecordContent, TheReferenceSerialComesFromEitherPlaceAndADifferenceIsNamed) {
  struct Case {
    const char* page;     // "Reference Standard" page
    const char* row;      // the reference's row of "Units Under Test"
    const char* records;  // what every record carries
    bool named;           // Start tells of two different serials
  };
  const Case cases[] = {
      {"REF-SERIAL", "SN-REF", "REF-SERIAL", true},
      {"", "SN-REF", "SN-REF", false},
      {"REF-SERIAL", "", "REF-SERIAL", false},
      {"SAME", "SAME", "SAME", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " / " + c.row);
    rig.logger->stop();
    rig.host.informed.clear();
    rig.logger->setReferenceDetails({c.page, {"1.5", "-2.5", "3.5e-3", "4"}});
    rig.logger->setUnitUnderTest(Calibration::kReference, {c.row, "Pt100", "", "", ""});
    ASSERT_TRUE(start());
    scan("99.5", "98.25");
    EXPECT_EQ(record(Calibration::kUnit).referenceSerial, c.records);
    bool named = false;
    for (const std::string& text : rig.host.informed)
      named = named || text == std::string("The reference's serial number is \"") + c.page +
                                   "\" on the Reference Standard page and \"" + c.row +
                                   "\" in its row of Units Under Test. The records carry \"" + c.page + "\".";
    EXPECT_EQ(named, c.named);
  }
}

}  // namespace
}  // namespace vantrel
