// The "Test Setup" pages from the window: test set-up files through the main menu's four
// commands, the reference standard's OK and Cancel, and the default decimal places.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <sstream>

#include "datalogger/qt/default_decimals_page.h"
#include "datalogger/qt/reference_standard_page.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger/test_setup_file.h"
#include "datalogger_window_fixture.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

// Reads the whole file as bytes, so comparisons catch any change down to the line endings.
std::string readFile(const std::filesystem::path& path) { return testing_support::readBytes(path.string()); }

class SetupTest : public DataloggerWindowTest {
 protected:
  // chooseSetupFile returns run.tsu in the test folder whatever its flag says, so save and load
  // use the same file without a dialog; the devices publish only after the window exists, so it
  // builds its rows from their first values.
  TDataloggerWindow& makeWindowWithSetupFile() {
    setupFile_ = (folder() / "run.tsu").string();
    DataloggerWindowOptions o = options();
    o.chooseSetupFile = [this](bool) { return QString::fromStdString(setupFile_); };
    addThermometerAndWell();
    window_ = std::make_unique<TDataloggerWindow>(nullptr, o);
    for (const auto& d : devices_) d->publish();
    return *window_;
  }
  std::string setupFile_;
};

TEST_F(SetupTest, SavedSetupLoadsBackIntoThePageAndTheRows) {
  TDataloggerWindow& w = makeWindowWithSetupFile();
  TestParametersPage& page = *w.testParameters();
  page.setTestPointCount(3);
  page.setSetpointTexts({"100", "150.25", "200"});
  page.setStabilityCount(6);
  page.setOffsetLimit("0.1");
  page.setLoggingIntervalItem(5);
  w.releaseTableCell(1, ChannelTableView::kRef, Qt::LeftButton);
  // Row 1 (the thermometer) becomes the reference and row 3 (the well's Setpoint) the set-point
  // row.
  w.releaseTableCell(3, ChannelTableView::kSp, Qt::LeftButton);
  w.saveTestSetup();
  // The saved file always has the fixed size kTestSetupSize, whatever the settings hold.
  ASSERT_EQ(std::filesystem::file_size(setupFile_), kTestSetupSize);

  // These changes come after the save, so the load must undo every one of them.
  page.setTestPointCount(8);
  page.setSetpointTexts({"1", "2", "3"});
  page.setOffsetLimit("9");
  // A right click on a value asks before it clears the reference and set-point choices; the queued
  // yes answers that question.
  boxes_.answers = {true};
  w.releaseTableCell(1, ChannelTableView::kValue, Qt::RightButton);  // clears both rows
  // Only the box that the load shows is checked after this point.
  boxes_.shown.clear();

  w.loadTestSetup();
  EXPECT_EQ(shownTexts(), QStringList{kTestSetupLoadedText});
  EXPECT_EQ(page.testPointCount(), 3);
  EXPECT_EQ(page.setpointTexts(), QStringList({"100", "150.25", "200"}));
  EXPECT_EQ(page.stabilityCount(), 6);
  EXPECT_EQ(page.offsetLimit(), "0.1");
  EXPECT_EQ(page.loggingIntervalItem(), 5);
  EXPECT_EQ(w.datalogger().settings().offsetLimit, "0.1");
  EXPECT_EQ(w.datalogger().ReferenceRow(), 1);
  EXPECT_EQ(w.datalogger().SetpointRow(), 3);
  // Loading also restores the tick drawn in the SP column of row 3.
  EXPECT_TRUE(w.channelTable()->drawsTick(3, ChannelTableView::kSp));
}

TEST_F(SetupTest, ASetupWithManualSetpointsLoadsWithoutASetpointRow) {
  TDataloggerWindow& w = makeWindowWithSetupFile();
  TestSetup setup;
  setup.setpointRow = 3;
  // With manual set-points, the stored set-point row 3 is ignored when the file loads, and
  // SetpointRow stays 0.
  setup.setTemperatureManually = true;
  ASSERT_TRUE(SaveTestSetup(setupFile_, setup));
  w.loadTestSetup();
  EXPECT_TRUE(w.testParameters()->setManually());
  EXPECT_EQ(w.datalogger().SetpointRow(), 0);
}

TEST_F(SetupTest, ADamagedSetupChangesNothing) {
  TDataloggerWindow& w = makeWindowWithSetupFile();
  // The file is overwritten with 100 bytes that do not form a valid setup.
  std::ofstream(setupFile_, std::ios::binary) << std::string(100, '\x07');
  w.testParameters()->setSpreadTolerance("0.3");
  w.loadTestSetup();
  // A failed load shows one problem box and leaves the typed 0.3 and the preset of 4 points
  // unchanged.
  EXPECT_EQ(shownTexts(), QStringList{kTestSetupProblemText});
  EXPECT_EQ(w.testParameters()->spreadTolerance(), "0.3");
  EXPECT_EQ(w.testParameters()->testPointCount(), 4);
}

TEST_F(SetupTest, DefaultSetupIsMissingThenSavedThenReplacedOnlyOnYes) {
  TDataloggerWindow& w = makeWindow();
  const std::filesystem::path file = folder() / kDefaultTestSetupName;
  // Without a default file, loading shows a single box that ends with the full path it looked for.
  w.loadDefaultTestSetup();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("Cannot find default file: "));
  EXPECT_TRUE(boxes_.shown[0].text.endsWith(QString::fromStdString(file.string())));

  w.testParameters()->setParkingTemperature("30.0");
  w.saveDefaultTestSetup();  // no file yet: no question
  EXPECT_EQ(boxes_.shown.size(), 1u);
  // The bytes of the first default save are kept so that a refused overwrite can be compared
  // against them.
  const std::string saved = readFile(file);

  w.testParameters()->setParkingTemperature("99.0");
  boxes_.answers = {false};
  // Now that the file exists, saving asks for confirmation first; the answer no leaves the file
  // unchanged byte for byte.
  w.saveDefaultTestSetup();
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].kind, Kind::Confirmation);
  EXPECT_EQ(readFile(file), saved);

  // Loading the default brings back 30.0 from the first save, not the 99.0 still shown on the
  // page.
  w.loadDefaultTestSetup();
  EXPECT_EQ(w.testParameters()->parkingTemperature(), "30.0");
}

TEST_F(DataloggerWindowTest, ReferenceOkChecksTheFieldsThenCorrectsTheReferenceRow) {
  addThermometerAndWell();
  TDataloggerWindow& w = makeWindowOverDevices();
  w.releaseTableCell(1, ChannelTableView::kRef, Qt::LeftButton);
  ReferenceStandardPage& page = *w.referenceStandard();
  page.optionButton(ReferenceOption::CurveFit)->setChecked(true);
  // Field 1 is coefficient B, as the box names it; text that is not a number is refused before
  // anything is written.
  page.curveFitField(1)->setText("abc");
  page.okButton()->click();
  EXPECT_EQ(shownTexts(), QStringList{"Invalid Coefficient B"});
  EXPECT_FALSE(readFile(folder() / "ReferenceCoeffs.txt").starts_with("0\r\nabc"));

  // A doubling polynomial: 25 reads as 50 once saved.
  page.curveFitField(1)->setText("0");
  page.curveFitField(2)->setText("2");
  page.okButton()->click();
  // The coefficients file holds one value per CRLF-terminated line, in field order, so four
  // one-digit values fill its first 12 bytes.
  EXPECT_EQ(readFile(folder() / "ReferenceCoeffs.txt").substr(0, 12), "0\r\n0\r\n2\r\n0\r\n");
  // The correction applies only to a new reading, so the thermometer publishes its 25 again.
  devices_[0]->publish();
  EXPECT_EQ(w.datalogger().correctedReference(), 50.0);
  EXPECT_TRUE(w.barText("Reference").contains("50"));
  // The bar shows the raw 25 from the device next to the corrected 50.
  EXPECT_TRUE(w.barText("Uncorrected Standard:").startsWith("25"));

  // Cancel reads the saved file back over what was typed.
  page.curveFitField(2)->setText("3");
  page.cancelButton()->click();
  // Cancel reloads the file saved by OK, so coefficient 2 comes back in place of the typed 3.
  EXPECT_EQ(page.curveFitField(2)->text(), "2");
}

TEST_F(DataloggerWindowTest, Its90OptionMarksTheReferenceRowInCelsiusAtOnce) {
  addThermometerAndWell();
  TDataloggerWindow& w = makeWindowOverDevices();
  w.releaseTableCell(1, ChannelTableView::kRef, Qt::LeftButton);
  // The ITS-90 option relabels the reference row in Cel on the next publish; switching back to
  // None restores the device's own C.
  w.referenceStandard()->optionButton(ReferenceOption::Its90)->setChecked(true);
  devices_[0]->publish();
  EXPECT_EQ(w.channelTable()->cellText(1, ChannelTableView::kUnits), "Cel");
  w.referenceStandard()->optionButton(ReferenceOption::None)->setChecked(true);
  devices_[0]->publish();
  EXPECT_EQ(w.channelTable()->cellText(1, ChannelTableView::kUnits), "C");
}

TEST_F(DataloggerWindowTest, DefaultDecimalPlacesOkAppliesToEveryRowAndCancelRestores) {
  addThermometerAndWell();
  TDataloggerWindow& w = makeWindowOverDevices();
  DefaultDecimalsPage& page = *w.defaultDecimals();
  page.valueList()->setCurrentText("0.00");
  page.useForAllBox()->setChecked(true);
  // With use-for-all checked, OK writes dps.txt and applies 0.00 to all three rows, so the
  // thermometer's 25.000 shows as 25.00.
  page.okButton()->click();
  EXPECT_TRUE(std::filesystem::exists(folder() / "dps.txt"));
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(w.channelTable()->cellText(row, ChannelTableView::kDecimals), "0.00");
  EXPECT_EQ(w.channelTable()->cellText(1, ChannelTableView::kValue), "25.00");

  page.valueList()->setCurrentText("0.0000");
  page.useForAllBox()->setChecked(false);
  // Cancel puts back the values that the last OK saved, both the format and the check box.
  page.cancelButton()->click();
  EXPECT_EQ(page.valueFormat(), "0.00");
  EXPECT_TRUE(page.useForAllBox()->isChecked());
}

}  // namespace
}  // namespace vantrel
