// The channel table as the device windows feed it: order, labels, eligibility, markers, the
// set-point and reference choices following their channel, the hand-over and the reference row.
#include <gtest/gtest.h>

#include <set>

#include "base/app_state.h"
#include "base/text_tables.h"
#include "datalogger/device_kinds.h"
#include "datalogger_fakes.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

using testing_support::DataloggerRig;
using testing_support::FakeSource;

// SetUp resets the global application state and its defaults before each test, so a ClosingFlag or
// a setting left by one test cannot reach the next.
class ChannelTable : public ::testing::Test {
 protected:
  void SetUp() override {
    appState() = AppState{};
    FillDefaults();
  }
  testing_support::ScratchProgramFolder folder{"vantrel-logger"};
  DataloggerRig rig;
};

// Rows follow device number, not the order the windows were added. CH2 is passed as disabled and
// gets no row, and the leading number in each label is the row number.
TEST_F(ChannelTable, VisitsDevicesByNumberWhateverTheListOrder) {
  rig.add(2, "THart7012Window", "COM4").row("Proc Var", "20.0").row("Setpoint", "20.0");
  rig.add(1, "TRT37Window", "COM3").row("CH1", "19.5", "C").row("CH2", "off", "C", false).row("CH3", "19.7");
  rig.refresh();
  EXPECT_EQ(rig.labels(), (std::vector<std::string>{"1 RT-37  CH1 COM3", "2 RT-37  CH3 COM3",
                                                    "3 Block  Proc Var COM4", "4 Block  Setpoint COM4"}));
}

// After device 1 is removed, the others keep their order and the rows are numbered again from 1.
TEST_F(ChannelTable, LastDeviceStaysWhenAnEarlierWindowCloses) {
  auto& first = rig.add(1, "TRT37Window", "COM3").row("CH1", "1");
  rig.add(2, "TRT37Window", "COM4").row("CH1", "2");
  rig.add(7, "TRT31Window", "COM9").row("CH1", "7");
  rig.remove(first);
  rig.refresh();
  EXPECT_EQ(rig.labels(), (std::vector<std::string>{"1 RT-37  CH1 COM4", "2 RT-31  CH1 COM9"}));
}

// Two windows share number 1, and the one added later comes first.
TEST_F(ChannelTable, WindowsSharingANumberAreVisitedLastToFirst) {
  rig.add(1, "TRT37Window", "COM3").row("A", "1");
  rig.add(1, "TRT31Window", "COM4").row("B", "2");
  rig.refresh();
  EXPECT_EQ(rig.labels(), (std::vector<std::string>{"1 RT-31  B COM4", "2 RT-37  A COM3"}));
}

// The tag, the spacing and whether the port is shown all come from the kind's entry. The name-only
// form shows just the channel name.
TEST_F(ChannelTable, LabelsCarryTheTagOfTheirKindBlanksIncluded) {
  struct Case {
    const char* kind;
    const char* label;
  } cases[] = {
      {"THART1520Window", "1 HART 1529  CH1 COM5"},   // the 1502 carries the 1529's tag
      {"THART1529Window", "1 HART 1529  CH1 COM5"},
      {"TTalvickWindow", "1 FFi2 CH1 COM5"},
      {"TOlvexWindow", "1Olvex  CH1 COM5"},
      {"TRT40Window", "1 RT 40 CH1 COM5"},
      {"TBrenlowAdvancedWindow", "1 ABlock  CH1"},     // no blank, no port
      {"TCorvellReceiverWindow", "CH1"},               // the channel name alone
  };
  // A fresh rig for each case, so earlier cases leave no rows behind. Cell (1, 0) is the label of
  // the first data row.
  for (const Case& c : cases) {
    DataloggerRig local;
    local.add(1, c.kind, "COM5").row("CH1", "1");
    local.refresh();
    EXPECT_EQ(local.cell(1, 0), c.label) << c.kind;
  }
}

// A webcam window has no entry among the device kinds, so only the RT-37 row appears.
TEST_F(ChannelTable, UnknownKindsContributeNoRows) {
  rig.add(1, "TWebcamWindow", "Webcam Video").row("Image", "1");
  rig.add(2, "TRT37Window", "COM3").row("CH1", "1");
  rig.refresh();
  EXPECT_EQ(rig.labels(), std::vector<std::string>{"1 RT-37  CH1 COM3"});
}

// Columns 6 and 7 hold reference and set-point eligibility as "TRUE" or "FALSE", or stay empty
// when a row can be neither. "Proc Setpoint" matches both a process and a set-point rule and ends
// up as a set-point row.
TEST_F(ChannelTable, RowsMayServeAsReferenceOrSetpointByKind) {
  struct Case {
    const char* kind;
    const char* channel;
    const char* ref;
    const char* sp;
  } cases[] = {
      {"THart7012Window", "Proc Var", "TRUE", "FALSE"},
      {"THart7012Window", "Indicator", "TRUE", "FALSE"},
      {"THart7012Window", "Setpoint", "FALSE", "TRUE"},
      {"THart7012Window", "Proc Setpoint", "FALSE", "TRUE"},  // both rules: a set-point row
      {"THart7012Window", "Heater", "", ""},
      {"THartWellWindow", "Ref Sens", "TRUE", "FALSE"},
      {"TTecal700Window", "Indicator", "", ""},
      {"TMensorCPC3000Window", "MChannelA", "TRUE", "FALSE"},
      {"TTalvickWindow", "Setpoint", "FALSE", "TRUE"},
      {"TBrenlowAdvancedWindow", "Chan 2", "TRUE", "FALSE"},
      {"TRT37Window", "Setpoint", "TRUE", "FALSE"},  // thermometers: never a set-point row
      {"TCorvellReceiverWindow", "anything", "TRUE", "FALSE"},
  };
  for (const Case& c : cases) {
    DataloggerRig local;
    local.add(1, c.kind, "COM1").row(c.channel, "10");
    local.refresh();
    EXPECT_EQ(local.cell(1, 6), c.ref) << c.kind << " " << c.channel;
    EXPECT_EQ(local.cell(1, 7), c.sp) << c.kind << " " << c.channel;
  }
}

// Column 5 marks the active channel. A numeric indicator marks that one row, "Busy" or a kind
// without an indicator marks every row, and empty or non-numeric text marks none.
TEST_F(ChannelTable, ActiveChannelMarkerFollowsTheKindsConvention) {
  struct Case {
    const char* kind;
    const char* indicator;
    const char* marks;  // marker column of grid rows 1, 2, 3
  } cases[] = {
      {"TRT37Window", "2", " * "},
      {"TRT37Window", "", "   "},
      {"TRT37Window", "x", "   "},
      {"THart7012Window", "3", "  *"},
      {"TRCKFB900Window", "Busy", "***"},
      {"TRCKFB900Window", "1", "*  "},
      {"TAnville415Window", "", "***"},
      {"TCorvellReceiverWindow", "Message ID:", "   "},
  };
  for (const Case& c : cases) {
    DataloggerRig local;
    auto& source = local.add(1, c.kind, "COM1").row("A", "1").row("B", "2").row("C", "3");
    source.setIndicator(c.indicator);
    local.refresh();
    std::string marks;
    // Takes the first character of each marker cell, or a blank when the cell is empty, to build
    // one three-character string.
    for (int r = 1; r <= 3; ++r) marks += local.cell(r, 5).empty() ? ' ' : local.cell(r, 5)[0];
    EXPECT_EQ(marks, c.marks) << c.kind << " indicator '" << c.indicator << "'";
  }
}

// Disabled channels close up, so CH3 moves to row 1. The table still keeps three rows while only
// one channel is enabled, and the vacated rows are blank.
TEST_F(ChannelTable, DisabledChannelsCloseUpAndFewerThanTwoKeepTheRowCount) {
  auto& source = rig.add(1, "TRT37Window", "COM3").row("CH1", "1").row("CH2", "2").row("CH3", "3");
  rig.refresh();
  ASSERT_EQ(rig.logger->dataRowCount(), 3);
  source.at(0).enabled = "FALSE";
  source.at(1).enabled = "FALSE";
  rig.refresh();
  EXPECT_EQ(rig.logger->dataRowCount(), 3);  // not reduced below two channels
  EXPECT_EQ(rig.cell(1, 0), "1 RT-37  CH3 COM3");
  EXPECT_EQ(rig.cell(2, 0), "");
  EXPECT_EQ(rig.cell(3, 1), "");
}

// A numeric value without a row format shows six decimals, text such as "Open" is shown as is, and
// "0.00" gives two decimals. Column 8 shows the row's format.
TEST_F(ChannelTable, NumericValuesTakeTheRowFormatOthersStayAsShown) {
  rig.add(1, "TRT37Window", "COM3").row("CH1", "19.5").row("CH2", "Open").row("CH3", "21.25", "Ohms");
  rig.refresh();
  EXPECT_EQ(rig.cell(1, 1), "19.500000");
  EXPECT_EQ(rig.cell(2, 1), "Open");
  rig.logger->setRowFormat(3, "0.00");
  rig.refresh();
  EXPECT_EQ(rig.cell(3, 1), "21.25");
  EXPECT_EQ(rig.cell(3, 8), "0.00");
}

// With the defaults saved for all rows, the "C" row takes the first format "0.00" and the "Ohms"
// and "mVolts" rows take the second, "0.0000".
TEST_F(ChannelTable, DefaultDecimalsForAllGiveProbeUnitsTheProbeFormat) {
  ASSERT_TRUE(rig.logger->saveDecimalDefaults({"0.00", "0.0000", true}));
  rig.add(1, "TRT37Window", "COM3").row("T", "19.5", "C").row("R", "100.1", "Ohms").row("V", "1", "mVolts");
  rig.refresh();
  EXPECT_EQ(rig.cell(1, 1), "19.50");
  EXPECT_EQ(rig.cell(2, 1), "100.1000");
  EXPECT_EQ(rig.cell(3, 1), "1.0000");
}

// The reference choice, the set-point choice and the row format belong to the channel. Disabling
// CH1 moves the reference from row 3 to row 2 and carries the format "0.0" with it.
TEST_F(ChannelTable, ChoicesFollowTheirChannelWhenRowsShift) {
  auto& early = rig.add(1, "TRT37Window", "COM3").row("CH1", "5").row("CH2", "6");
  auto& bath = rig.add(2, "THart7012Window", "COM4").row("Proc Var", "20.0").row("Setpoint", "20.0");
  rig.refresh();
  ASSERT_TRUE(rig.logger->chooseReferenceRow(3));
  ASSERT_TRUE(rig.logger->chooseSetpointRow(4));
  rig.logger->setRowFormat(3, "0.0");

  early.at(0).enabled = "FALSE";  // rows move up by one
  rig.refresh();
  EXPECT_EQ(rig.logger->ReferenceRow(), 2);
  EXPECT_EQ(rig.logger->SetpointRow(), 3);
  EXPECT_EQ(rig.cell(2, 0), "2 Block  Proc Var COM4");
  EXPECT_EQ(rig.logger->rowFormat(2), "0.0");

  rig.remove(bath);  // the reference is gone: none, never the unit that takes its row
  // The new device reuses the port and the channel name "Proc Var" but is a different device, so
  // the choices are cleared instead of moving to it.
  rig.add(3, "TRT31Window", "COM4").row("Proc Var", "7");
  rig.refresh();
  EXPECT_EQ(rig.logger->ReferenceRow(), 0);
  EXPECT_EQ(rig.logger->SetpointRow(), 0);
  EXPECT_EQ(rig.logger->referenceBanner(), "No reference selected");
  EXPECT_EQ(rig.logger->setpointBanner(), "No setpoint selected");
}

// A readout that learns its modules renames its placeholder rows ("Ch 1" becomes "Chan 1"): the
// chosen rows, their format and the records of a running test stay with the renamed channel.
// A channel whose name is still shown elsewhere in its device moved; it was not renamed.
TEST_F(ChannelTable, ARowTheInstrumentRenamesIsTheSameRow) {
  auto& bath = rig.add(1, "THart7012Window", "COM4").row("Proc Var", "20.0").row("Setpoint", "20.0");
  auto& stack = rig.add(2, "TBlackStackWindow", "COM5").row("Ch 1", "").row("Ch 2", "");
  rig.refresh();
  ASSERT_EQ(rig.cell(3, 0), "3 Hart 1560  Ch 1 COM5");
  ASSERT_TRUE(rig.logger->chooseReferenceRow(3));
  ASSERT_TRUE(rig.logger->chooseSetpointRow(2));
  rig.logger->setRowFormat(3, "0.00");
  TestSettings settings = rig.logger->settings();
  settings.loggingInterval = 1;  // 15 seconds
  settings.numberOfTestPoints = 2;
  settings.setpoints[0] = "20";
  settings.setpoints[1] = "30";
  rig.logger->setSettings(settings);
  ASSERT_TRUE(rig.logger->start());

  // The placeholders "Ch 1" and "Ch 2" become "Chan 1" and "Chan 2" in place. The added "Chan 3"
  // is disabled, so the row count stays the same.
  stack.at(0).name = "Chan 1";
  stack.at(0).value = "20.126";
  stack.at(1).name = "Chan 2";
  stack.row("Chan 3", "", "C", false);
  rig.refresh();
  EXPECT_EQ(rig.cell(3, 0), "3 Hart 1560  Chan 1 COM5");
  EXPECT_EQ(rig.logger->ReferenceRow(), 3);
  EXPECT_EQ(rig.logger->SetpointRow(), 2);
  EXPECT_EQ(rig.logger->lostChoicesText(), "");
  EXPECT_EQ(rig.logger->rowFormat(3), "0.00");
  // The new value 20.126 is shown in the kept format "0.00" as 20.13.
  EXPECT_EQ(rig.cell(3, 1), "20.13");
  rig.runFor(60'000);
  ASSERT_EQ(rig.logger->records().size(), 4u);
  // The record at index 2 belongs to the reference channel. It stores the rounded value both as
  // its channel value and as its reference reading.
  EXPECT_EQ(rig.logger->records()[2].channelValues[0], "20.13");  // the reference's own record
  EXPECT_EQ(rig.logger->records()[2].referenceReadings[0], "20.13");

  // "Chan 2" now shows on the first place and the second place is new: "Chan 2" moved, and the
  // reference channel "Chan 1" left the device, which is still there: the choice waits for it.
  stack.at(0).name = "Chan 2";
  stack.at(1).name = "Chan 9";
  rig.refresh();
  // The reference choice is dropped while its channel is absent, and lostChoicesText names the old
  // label. The set-point on another device stays at row 2.
  EXPECT_EQ(rig.logger->ReferenceRow(), 0);
  EXPECT_NE(rig.logger->lostChoicesText().find("\"3 Hart 1560  Chan 1 COM5\" is not in the channel table yet"),
            std::string::npos)
      << rig.logger->lostChoicesText();
  EXPECT_EQ(rig.logger->SetpointRow(), 2);
  (void)bath;
}

// Proc Var is not a set-point row, Setpoint is not a reference row, and Heater is neither, so
// those choices are refused. Clicking header row 0 does nothing, column 8 opens the decimal
// dialog, and column 6 of row 1 chooses the reference.
TEST_F(ChannelTable, OnlyEligibleCellsCanBeChosen) {
  rig.add(1, "THart7012Window", "COM4").row("Proc Var", "20.0").row("Setpoint", "20.0").row("Heater", "50");
  rig.refresh();
  EXPECT_FALSE(rig.logger->chooseSetpointRow(1));
  EXPECT_FALSE(rig.logger->chooseReferenceRow(2));
  EXPECT_FALSE(rig.logger->chooseReferenceRow(3));
  EXPECT_EQ(rig.logger->clickCell(1, 6, false), Datalogger::CellClick::ChoiceChanged);
  EXPECT_EQ(rig.logger->clickCell(0, 6, false), Datalogger::CellClick::Nothing);
  EXPECT_EQ(rig.logger->clickCell(1, 8, false), Datalogger::CellClick::OpenDecimalDialog);
  EXPECT_EQ(rig.logger->ReferenceRow(), 1);
}

// A right click asks before clearing. The answer no is handled as a left click on column 6, which
// chooses row 1 as the reference. The answer yes clears both choices.
TEST_F(ChannelTable, RightClickAsksBeforeClearingAndNoGoesOnAsALeftClick) {
  rig.add(1, "THart7012Window", "COM4").row("Proc Var", "20.0").row("Setpoint", "20.0");
  rig.refresh();
  rig.host.answers = {false};
  EXPECT_EQ(rig.logger->clickCell(1, 6, true), Datalogger::CellClick::ChoiceChanged);
  EXPECT_EQ(rig.logger->ReferenceRow(), 1);
  EXPECT_EQ(rig.host.questions.back(), "Clear All Setpoints and References ?");
  rig.logger->chooseSetpointRow(2);
  rig.host.answers = {true};
  EXPECT_EQ(rig.logger->clickCell(2, 1, true), Datalogger::CellClick::Cleared);
  EXPECT_EQ(rig.logger->ReferenceRow(), 0);
  EXPECT_EQ(rig.logger->SetpointRow(), 0);
}

// Setting the temperature by hand drops the set-point row, and the banner then shows the first
// set-point from the settings.
TEST_F(ChannelTable, SetTemperatureManuallyClearsTheSetpointRow) {
  rig.add(1, "THart7012Window", "COM4").row("Proc Var", "20.0").row("Setpoint", "20.0");
  rig.refresh();
  rig.logger->chooseSetpointRow(2);
  TestSettings settings = rig.logger->settings();
  settings.setTemperatureManually = true;
  settings.setpoints[0] = "30";
  rig.logger->setSettings(settings);
  EXPECT_EQ(rig.logger->SetpointRow(), 0);
  EXPECT_EQ(rig.logger->setpointBanner(), "Setpoint = 30");
}

// The correction turns the raw 10.0 into 2 * 10 + 0.5 = 20.5, shown with the row's format "0.00"
// and with the unit "Cel". The uncorrected text uses the row format, while uncorrectedStandard
// keeps the raw text.
TEST_F(ChannelTable, ReferenceRowShowsTheCorrectedValue) {
  rig.add(1, "TRT37Window", "COM3").row("CH1", "10.0").row("CH2", "11");
  rig.logger->setReferenceCorrection([](double raw) { return raw * 2 + 0.5; }, "Cel");
  rig.refresh();
  rig.logger->chooseReferenceRow(1);
  rig.logger->setRowFormat(1, "0.00");
  rig.refresh();
  EXPECT_EQ(rig.cell(1, 1), "20.50");
  EXPECT_EQ(rig.cell(1, 2), "Cel");
  EXPECT_EQ(rig.logger->uncorrectedStandardText(), "10.00");
  EXPECT_EQ(rig.logger->uncorrectedStandard(), "10.0");
  EXPECT_EQ(rig.logger->referenceBanner(), "Reference = 20.50");  // the row's own decimals, not the default 0.0
  EXPECT_EQ(rig.logger->correctedReference(), 20.5);
  ASSERT_TRUE(rig.logger->chooseReferenceRow(2));
  rig.refresh();
  // Row 2 is now the reference: 2 * 11 + 0.5 = 22.5, shown with the default six decimals. Row 1
  // goes back to the device's own value in its format "0.00".
  EXPECT_EQ(rig.cell(2, 1), "22.500000");
  EXPECT_EQ(rig.cell(1, 1), "10.00");
  rig.logger->clearChoices();  // no longer the reference: the device's own value again
  rig.refresh();
  EXPECT_EQ(rig.cell(2, 1), "11.000000");
}

// A raw "-1000" and non-numeric text both display as "-1000", and correction results of -5000 and
// -2000 are shown as they are. In each case the banner reads "Invalid Reference" and no corrected
// value is given.
TEST_F(ChannelTable, InvalidReferenceNeverReadsAsANumber) {
  struct Case {
    const char* raw;
    double correctionResult;
    const char* shown;
  } cases[] = {
      {"-1000", 1.0, "-1000"},
      {"Open", 1.0, "-1000"},
      {"25.0", -5000.0, "-5000.000000"},
      {"25.0", -2000.0, "-2000.000000"},
  };
  for (const Case& c : cases) {
    DataloggerRig local;
    local.add(1, "TRT37Window", "COM3").row("CH1", "1.0");
    local.refresh();
    local.logger->chooseReferenceRow(1);
    // The first source added is changed after the reference is chosen, so the next refresh sees an
    // invalid reference.
    local.owned[0]->at(0).value = c.raw;
    const double result = c.correctionResult;
    local.logger->setReferenceCorrection([result](double) { return result; });
    local.refresh();
    EXPECT_EQ(local.cell(1, 1), c.shown) << c.raw;
    EXPECT_EQ(local.logger->referenceBanner(), "Invalid Reference") << c.raw;
    EXPECT_FALSE(local.logger->correctedReference().has_value()) << c.raw;
    EXPECT_FALSE(IsValidReading(local.cell(1, 1))) << c.raw;
  }
}

// With only set-point and process rows the trigger is row 2. After the meter is added, row 3 is
// skipped for its "-1000" value and row 4 becomes the trigger. Once row 3 reads 19.8 it becomes
// the trigger.
TEST_F(ChannelTable, TriggerIsTheFirstRowThatIsNeitherSetpointNorProcessNorInvalid) {
  auto& bath = rig.add(1, "THart7012Window", "COM4").row("Proc Var", "20.0").row("Setpoint", "20.0");
  rig.refresh();
  EXPECT_EQ(rig.logger->TriggerRow(), 2);  // every row a set-point or process row
  auto& meter = rig.add(2, "TRT37Window", "COM3").row("CH1", "-1000").row("CH2", "19.9");
  rig.refresh();
  EXPECT_EQ(rig.logger->TriggerRow(), 4);
  EXPECT_EQ(rig.logger->triggerValue(), "19.900000");
  EXPECT_EQ(rig.logger->triggerStatus(), "Datalogger trigger channel: 4 RT-37  CH2 COM3");
  meter.at(0).value = "19.8";
  rig.refresh();
  EXPECT_EQ(rig.logger->TriggerRow(), 3);
  (void)bath;
}

// While the closing flag is set, a refresh fills no cells. The flag is cleared again before the
// test ends.
TEST_F(ChannelTable, NothingHappensWhileTheApplicationCloses) {
  rig.add(1, "TRT37Window", "COM3").row("CH1", "1").row("CH2", "2");
  appState().ClosingFlag = true;
  rig.refresh();
  EXPECT_EQ(rig.cell(1, 0), "");
  appState().ClosingFlag = false;
}

// Details of a unit under test belong to its channel. They are set on row 3, and after row 1 is
// disabled they sit at index 1.
TEST_F(ChannelTable, UnitsUnderTestFollowTheirChannel) {
  auto& early = rig.add(1, "TRT37Window", "COM3").row("CH1", "1");
  rig.add(2, "TRT31Window", "COM4").row("CH1", "2").row("CH2", "3");
  rig.refresh();
  rig.logger->setUnitUnderTest(3, {"SN-3", "Pt100", "", "", ""});
  early.at(0).enabled = "FALSE";
  rig.refresh();
  ASSERT_EQ(rig.logger->unitsUnderTest().size(), 2u);
  EXPECT_EQ(rig.logger->unitsUnderTest()[1].serialNumber, "SN-3");
  EXPECT_EQ(rig.logger->unitsUnderTest()[0].serialNumber, "");
}

// Each window class appears once in the kinds table. A kind has an empty tag exactly when its
// label is name-only, and a kind that hands over must also be a set-point kind.
TEST(DeviceKindsTable, EveryWindowClassOnceWithATagOrTheNameOnlyForm) {
  std::set<std::string_view> seen;
  for (const DeviceKind& kind : DeviceKinds()) {
    EXPECT_TRUE(seen.insert(kind.windowClass).second) << kind.windowClass;
    EXPECT_EQ(kind.tag.empty(), kind.label == LabelForm::NameOnly) << kind.windowClass;
    EXPECT_FALSE(kind.handsOver && !kind.setpointKind) << kind.windowClass;
  }
}

// The FFi3's window asks for rebuilds but is not among the kinds read, unlike its sibling FFi2:
// its rows never reach the table.
TEST_F(ChannelTable, AnFFi3ContributesNoRowsWhileItsSiblingFFi2Does) {
  // The FFi3 window class has no kind entry, so its rows are never read, while the FFi2 window
  // class does have one.
  EXPECT_EQ(FindDeviceKind("TTalvickFFi3Window"), nullptr);
  ASSERT_NE(FindDeviceKind("TTalvickWindow"), nullptr);
  rig.add(1, "TTalvickFFi3Window", "COM5").row("A1-Reg 80", "20.5").row("A1-Reg 82", "20.6");
  rig.add(2, "TTalvickWindow", "COM6").row("A1-Reg 80", "21.5");
  rig.refresh();
  EXPECT_EQ(rig.labels(), (std::vector<std::string>{"1 FFi2 A1-Reg 80 COM6"}));
}

}  // namespace
}  // namespace vantrel
