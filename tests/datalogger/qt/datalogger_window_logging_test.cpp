// Start, Pause and Stop from the window, the cycle timer, the store-file written by a tick and
// the question asked when a device is removed while logging runs.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/datalogger_trend_widget.h"
#include "datalogger/qt/last_data_logged_page.h"
#include "datalogger/qt/run_data_view.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger/qt/units_under_test_page.h"
#include "devices/framework/qt/setpoint_dialog.h"
#include "datalogger_window_fixture.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

// Reads the file as raw bytes, so the "\r\n" line ends can be checked.
std::string readFile(const std::filesystem::path& path) { return testing_support::readBytes(path.string()); }

// The question asked when Start finds no reference or set-point row chosen.
const QString kDataloggingOnlyQuestion = QString::fromLatin1(Message(24).c_str());

class LoggingTest : public DataloggerWindowTest {
 protected:
  // One thermometer on COM1, logging only (no reference or set-point row chosen).
  TDataloggerWindow& startLoggingOnly() {
    addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
    TDataloggerWindow& w = makeWindowOverDevices();
    // Every box is answered yes, and folderAnswer_ defaults to true, so Start runs.
    boxes_.defaultAnswer = true;
    w.startButton()->click();
    return w;
  }
};

// After Start, the cycle timer ticks every 400 ms.
TEST_F(LoggingTest, StartWithoutChoicesAsksForDataloggingOnlyAndRunsAfterYes) {
  TDataloggerWindow& w = startLoggingOnly();
  ASSERT_TRUE(shownTexts().contains(kDataloggingOnlyQuestion));
  EXPECT_EQ(folderQuestions_, 1);
  EXPECT_TRUE(w.loggingRunning());
  EXPECT_FALSE(w.datalogger().testMode());
  EXPECT_EQ(w.barText("Point"), "Datalogging Only");
  EXPECT_TRUE(w.startButton()->isChecked());
  EXPECT_FALSE(w.stopButton()->isChecked());
  EXPECT_TRUE(w.cycleTimer()->isActive());
  EXPECT_EQ(w.cycleTimer()->interval(), 400);
}

struct RefusedStart {
  const char* name;
  bool answerDataloggingOnly;
  bool chooseFolder;
};

class RefusedStartTest : public LoggingTest, public ::testing::WithParamInterface<RefusedStart> {};

// Either refusal leaves Stop pressed and the timer off, and no store-file is created.
TEST_P(RefusedStartTest, LeavesTheLoggerStoppedWithStopDown) {
  addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
  TDataloggerWindow& w = makeWindowOverDevices();
  boxes_.defaultAnswer = GetParam().answerDataloggingOnly;
  folderAnswer_ = GetParam().chooseFolder;
  w.startButton()->click();
  EXPECT_TRUE(shownTexts().contains(kDataloggingOnlyQuestion));
  EXPECT_FALSE(w.loggingRunning());
  EXPECT_TRUE(w.stopButton()->isChecked());
  EXPECT_FALSE(w.startButton()->isChecked());
  EXPECT_FALSE(w.cycleTimer()->isActive());
  EXPECT_FALSE(std::filesystem::exists(folder() / "Block1.txt"));
}

// Each instantiation is named after its param's name field.
INSTANTIATE_TEST_SUITE_P(Answers, RefusedStartTest,
                         ::testing::Values(RefusedStart{"NoToDataloggingOnly", false, true},
                                           RefusedStart{"DataFolderCancelled", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoggingTest, ATickAfterTheIntervalWritesTheStoreFileAndShowsTheScan) {
  TDataloggerWindow& w = startLoggingOnly();
  // 61,000 ms is just past the one-minute interval. Calling cycleTick directly avoids waiting for
  // the timer.
  clock_.advance(61'000);
  w.cycleTick();

  const std::string text = readFile(folder() / "Block1.txt");
  // The first line is the header. Checks for the scan's label and value search only after it.
  const auto lineEnd = text.find("\r\n");
  ASSERT_NE(lineEnd, std::string::npos) << text;
  // An rfind at position 0 checks that the text starts with "Time Logged".
  EXPECT_EQ(text.rfind("Time Logged", 0), 0u);
  EXPECT_NE(text.find("1 Dost 600  Chan 1 COM1", lineEnd), std::string::npos);
  EXPECT_NE(text.find("25.000", lineEnd), std::string::npos);

  // The scan is on the "Last Data Logged" page and in the trend graph.
  QTableWidget* lastScan = w.lastDataLogged()->lastScanTable();
  // Row 0 is the header, and row 1 is the one channel.
  ASSERT_EQ(lastScan->rowCount(), 2);
  EXPECT_EQ(lastScan->item(1, 0)->text(), "1 Dost 600  Chan 1 COM1");
  EXPECT_EQ(lastScan->item(0, 3)->text(), "Time Acquired");
  EXPECT_EQ(w.trendGraph()->trend().history(0).back(), 25.0);
  EXPECT_NE(w.barText("Last Scan:"), "None yet");
  ASSERT_EQ(w.lastDataLogged()->runData()->count(), 1);
  EXPECT_EQ(w.lastDataLogged()->runData()->tabText(0), "1 Dost 600  Chan 1 COM1");
}

// A store-file that cannot be written is reported in a box that does not hold the cycle up: its
// own timer keeps scanning while the box waits to be read, and the lines are written afterwards.
TEST_F(LoggingTest, TheCycleGoesOnScanningWhileAWriteErrorReportIsOpen) {
  TDataloggerWindow& w = startLoggingOnly();  // one scan a minute
  clock_.advance(61'000);
  w.cycleTick();
  const auto storeFile = folder() / "Block1.txt";
  ASSERT_TRUE(std::filesystem::is_regular_file(storeFile));
  // The store-file's place becomes a folder: every append fails from here on.
  std::filesystem::remove(storeFile);
  std::filesystem::create_directory(storeFile);
  // Real boxes from here. A box that waits for its OK is closed after a moment, so that the test
  // fails rather than waiting for ever, as the cycle did.
  guard_.reset();
  bool waitedForTheUser = false;
  // Every 200 ms, this closes any modal box and notes that one appeared.
  QTimer closeModal;
  closeModal.setInterval(200);
  QObject::connect(&closeModal, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      waitedForTheUser = true;
      modal->close();
    }
  });
  closeModal.start();

  clock_.advance(61'000);
  w.cycleTick();
  // The report is found by its object name. There must be exactly one, and it must be non-modal.
  const auto reports = w.findChildren<QMessageBox*>(QStringLiteral("NonModalMessageBox"));
  ASSERT_EQ(reports.size(), 1);
  QMessageBox* report = reports[0];
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(report->windowModality(), Qt::NonModal);
  EXPECT_TRUE(report->text().contains(QStringLiteral("Block1.txt"))) << report->text().toStdString();
  EXPECT_TRUE(report->text().contains(QStringLiteral("Logging goes on")));

  const std::uint64_t before = w.datalogger().scansTaken();
  // Each round of the event loop moves the clock on 2 s while the real cycle timer keeps firing.
  // The test waits for three more scans, allowing up to 20,000.
  EXPECT_TRUE(testing_support::serveEventsUntil(
      [&] {
        clock_.advance(2'000);  // a minute passes every 30 rounds of the event loop
        return w.datalogger().scansTaken() >= before + 3;
      },
      20'000));
  EXPECT_TRUE(report->isVisible());
  EXPECT_FALSE(waitedForTheUser);
  EXPECT_EQ(w.findChildren<QMessageBox*>(QStringLiteral("NonModalMessageBox")).size(), 1);  // told once
  const std::size_t kept = w.datalogger().unwrittenStoreLines();
  // At least four lines wait: the scan that first failed and the three taken after it.
  EXPECT_GE(kept, 4u);

  // The folder goes: the kept lines and the next scan's are written, in order.
  std::filesystem::remove(storeFile);
  clock_.advance(61'000);
  w.cycleTick();
  EXPECT_EQ(w.datalogger().unwrittenStoreLines(), 0u);
  const std::string text = readFile(storeFile);
  std::size_t lines = 0;
  // Counting "\r\n" includes the header line. So at least kept + 1 line ends must be there.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_GE(lines, kept + 1) << text;
  report->close();
  // Scripted boxes are restored before TearDown resets guard_.
  guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
}

// A reading of -1000 counts as no reply. Devices are named in order, and one that answers again
// drops out of the list.
TEST_F(LoggingTest, TheStatusLineNamesADeviceThatStoppedAnswering) {
  addThermometerAndWell();
  TDataloggerWindow& w = makeWindowOverDevices();
  EXPECT_EQ(w.barText("Silent Devices"), "");
  // Reading -1000 on every row of a device marks it as silent.
  devices_[0]->publish({"-1000"});
  EXPECT_EQ(w.barText("Silent Devices"), "No reply from: TDostmann600Window on COM1");
  devices_[1]->publish({"-1000", "-1000"});
  EXPECT_EQ(w.barText("Silent Devices"), "No reply from: TDostmann600Window on COM1, THartWellWindow on COM2");
  devices_[0]->publish({"25.001"});
  EXPECT_EQ(w.barText("Silent Devices"), "No reply from: THartWellWindow on COM2");
}

TEST_F(LoggingTest, PauseAndStopLatchTheirButtonsAndStopTheTimer) {
  TDataloggerWindow& w = startLoggingOnly();
  // Pausing unlatches Start and stops the timer.
  w.pauseButton()->click();
  EXPECT_TRUE(w.pauseButton()->isChecked());
  EXPECT_FALSE(w.startButton()->isChecked());
  EXPECT_FALSE(w.cycleTimer()->isActive());
  EXPECT_EQ(w.barText("Next Scan Due:"), "Logger Paused");

  // Stopping unlatches Pause and clears the store-file base.
  w.stopButton()->click();
  EXPECT_TRUE(w.stopButton()->isChecked());
  EXPECT_FALSE(w.pauseButton()->isChecked());
  EXPECT_FALSE(w.cycleTimer()->isActive());
  EXPECT_EQ(w.barText("Next Scan Due:"), "Logger Off");
  EXPECT_TRUE(w.datalogger().StoreFileBase().empty());
}

TEST_F(LoggingTest, ClosingTheWindowStopsLoggingAndKeepsTheFile) {
  TDataloggerWindow& w = startLoggingOnly();
  clock_.advance(61'000);
  w.cycleTick();
  // Closing the window stops the logger, but the store-file written by the tick stays.
  w.close();
  EXPECT_FALSE(w.loggingRunning());
  EXPECT_FALSE(w.cycleTimer()->isActive());
  EXPECT_TRUE(std::filesystem::exists(folder() / "Block1.txt"));
}

TEST_F(LoggingTest, UnitsTypedBeforeStartGoIntoTheChannelRecords) {
  addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
  TDataloggerWindow& w = makeWindowOverDevices();
  UnitsUnderTestPage& units = *w.unitsUnderTest();
  // Table row 1 is unit 0, as the check below shows.
  units.table()->item(1, UnitsUnderTestPage::kSerialNumber)->setText("SN-42");
  units.testCommentField(0)->setText("first run");
  // Typed text reaches the datalogger at once, before any Start.
  EXPECT_EQ(w.datalogger().unitsUnderTest().at(0).serialNumber, "SN-42");
  EXPECT_EQ(w.datalogger().testComments()[0], "first run");

  boxes_.defaultAnswer = true;
  w.startButton()->click();
  clock_.advance(61'000);
  w.cycleTick();
  ASSERT_EQ(w.datalogger().records().size(), 1u);
  EXPECT_EQ(w.datalogger().records()[0].unitSerial, "SN-42");
}

// The answers for each case and the result expected from them.
struct RemoveAnswers {
  const char* name;
  bool removeAnswer;      // message 15
  bool stopAnswer;        // stop logging?
  bool windowRemoved;
};

class RemoveWhileLogging : public LoggingTest, public ::testing::WithParamInterface<RemoveAnswers> {};

TEST_P(RemoveWhileLogging, AsksBeforeStoppingTheLogger) {
  const RemoveAnswers& a = GetParam();
  TDataloggerWindow& w = startLoggingOnly();
  clock_.advance(61'000);
  w.cycleTick();
  boxes_.shown.clear();
  // The answers are used in order: first for removing the device, then for stopping logging.
  boxes_.answers = {a.removeAnswer, a.stopAnswer};
  DeviceWindow* device = devices_[0]->window.get();
  device->show();
  device->pressRemove();

  const QStringList texts = shownTexts();
  ASSERT_GE(texts.size(), 1);
  EXPECT_EQ(texts[0], QString::fromLatin1(Message(15).c_str()));
  // The logger is asked about only once the user has said the device should go.
  EXPECT_EQ(texts.size(), a.removeAnswer ? 2 : 1);
  if (a.removeAnswer) {
    EXPECT_TRUE(texts[1].startsWith(QString::fromLatin1(Message(0).c_str())));
  }
  // The device goes only when both answers are yes, and only then does logging stop with Stop
  // pressed.
  EXPECT_EQ(device->isVisible(), !a.windowRemoved);
  EXPECT_EQ(w.loggingRunning(), !a.windowRemoved);
  EXPECT_EQ(w.stopButton()->isChecked(), a.windowRemoved);
  // What was logged stays.
  EXPECT_NE(readFile(folder() / "Block1.txt").find("25.000"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, RemoveWhileLogging,
                         ::testing::Values(RemoveAnswers{"RemoveNo", false, false, false},
                                           RemoveAnswers{"RemoveYesStopNo", true, false, false},
                                           RemoveAnswers{"RemoveYesStopYes", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the logger stopped, removing a device shows only the removal box.
TEST_F(LoggingTest, RemoveWhileStoppedAsksNothingMore) {
  addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
  makeWindowOverDevices();
  boxes_.answers = {true};
  DeviceWindow* device = devices_[0]->window.get();
  device->show();
  device->pressRemove();
  EXPECT_EQ(boxes_.shown.size(), 1u);
  EXPECT_FALSE(device->isVisible());
}

TEST_F(LoggingTest, StartedTestHandsTheFirstSetpointToTheChosenSource) {
  addThermometerAndWell();  // row 1 thermometer, row 3 the well's "Setpoint" row
  TDataloggerWindow& w = makeWindowOverDevices();
  // Choosing row 1 as reference and row 3 as set-point means Start needs no question about logging
  // only.
  w.releaseTableCell(1, ChannelTableView::kRef, Qt::LeftButton);
  w.releaseTableCell(3, ChannelTableView::kSp, Qt::LeftButton);
  w.testParameters()->setTestPointCount(2);
  w.testParameters()->setSetpointTexts({"30", "40"});
  boxes_.defaultAnswer = true;
  w.startButton()->click();
  ASSERT_TRUE(w.loggingRunning());
  EXPECT_FALSE(shownTexts().contains(kDataloggingOnlyQuestion));
  EXPECT_EQ(w.barText("Point"), "Point 1 of 2");

  // The sent set-points are checked only after each device has published its readings.
  for (const auto& d : devices_) d->publish();
  const std::vector<std::string>& sent = devices_[1]->instrument->sent;
  ASSERT_FALSE(sent.empty());
  // The first of the two set-points goes to the well.
  EXPECT_EQ(sent.back(), "30");
  // The thermometer is sent nothing.
  EXPECT_TRUE(devices_[0]->instrument->sent.empty());
}

// A set-point applied by hand counts only when it comes from the device holding the chosen
// set-point row. Until then, the current set-point is that row's reading of 25.0.
TEST_F(LoggingTest, SetpointSentByHandFromTheProviderBecomesTheCurrentSetpoint) {
  addThermometerAndWell();  // row 3 is the well's "Setpoint" row
  addDevice("THartWellWindow", "COM4", 3, {"Proc Var", "Setpoint"}, {"50.0", "50.0"}, true);
  TDataloggerWindow& w = makeWindowOverDevices();
  w.releaseTableCell(3, ChannelTableView::kSp, Qt::LeftButton);
  ASSERT_EQ(w.datalogger().SetpointRow(), 3);

  // Another source's dialog does not move the datalogger's set-point.
  ASSERT_TRUE(SetpointDialog::apply(devices_[2]->window.get(), "80"));
  EXPECT_EQ(w.datalogger().CurrentSetpoint(), 25.0);
  ASSERT_TRUE(SetpointDialog::apply(devices_[1]->window.get(), "30.5"));
  EXPECT_EQ(w.datalogger().CurrentSetpoint(), 30.5);
}

}  // namespace
}  // namespace vantrel
