// The datalogger window as a child of the main window: created once by the Datalogger command,
// and asked before Clear All takes the devices (and the datalogger) away while logging runs.
#include <QCoreApplication>
#include <fstream>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/qt/main_form.h"
#include "datalogger/qt/datalogger_trend_widget.h"
#include "datalogger/qt/last_data_logged_page.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger/qt/units_under_test_page.h"
#include "datalogger/test_setup_file.h"
#include "datalogger_window_fixture.h"

namespace vantrel {
namespace {

class InMainForm : public DataloggerWindowTest {
 protected:
  void SetUp() override {
    DataloggerWindowTest::SetUp();
    makeMainForm();
  }
  // The main window with the datalogger factory of the program (also a second time, as at the
  // next start of the program).
  void makeMainForm() {
    form_ = std::make_unique<TMainForm>();
    form_->setDataloggerFactory([this](MainFormHost& form) -> QWidget* {
      ++made_;
      DataloggerWindowOptions o = options();
      o.deviceWindows = nullptr;  // every live device window, as in the program
      return new TDataloggerWindow(&form, o);
    });
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    DataloggerWindowTest::TearDown();
  }

  TDataloggerWindow* logger() const {
    return qobject_cast<TDataloggerWindow*>(form_->findChildWidget(QStringLiteral("Datalogger")));
  }

  // The thermometer's row as reference, the well's "Setpoint" row as set-point, two points.
  void chooseTest() {
    logger()->releaseTableCell(1, 6, Qt::LeftButton);
    logger()->releaseTableCell(3, 7, Qt::LeftButton);
    TestSettings settings = logger()->testParameters()->settings();
    settings.numberOfTestPoints = 2;
    settings.setpoints[0] = "25";
    settings.setpoints[1] = "30";
    logger()->testParameters()->showSettings(settings);
  }

  std::unique_ptr<TMainForm> form_;
  int made_ = 0;
};

// Loading an interface closes the datalogger; the next one takes over what was set up: settings,
// notes, and on the channels that still exist (under new device numbers) the units under test and
// the reference and set-point rows.
class InterfaceReload : public InMainForm {
 protected:
  // Sets a test up over the thermometer and the well, then does what loading an interface does:
  // every window but the selector closes, the new device windows are made (the well first now),
  // and the Datalogger command makes the next datalogger.
  TDataloggerWindow* setUpAndReload(bool thermometerPlacedAgain) {
    addThermometerAndWell();
    for (auto& d : devices_) d->publish();
    form_->DataloggerCommand();
    chooseTest();
    TestSettings typed = logger()->testParameters()->settings();
    typed.spreadTolerance = "0.02";
    logger()->testParameters()->showSettings(typed);
    logger()->unitsUnderTest()->setCell(1, UnitsUnderTestPage::kSerialNumber, QStringLiteral("S-5"));
    logger()->unitsUnderTest()->memoField()->setPlainText(QStringLiteral("lid on, 2 h soak"));
    EXPECT_EQ(logger()->datalogger().ReferenceRow(), 1);
    EXPECT_EQ(logger()->datalogger().SetpointRow(), 3);

    form_->ClearAll();
    testing_support::flushDeletes();
    EXPECT_EQ(logger(), nullptr);
    devices_.clear();
    addDevice("THartWellWindow", "COM2", 3, {"Proc Var", "Setpoint"}, {"24.900", "25.000"}, true);
    if (thermometerPlacedAgain) addDevice("TDostmann600Window", "COM1", 4, {"Chan 1"}, {"25.000"});
    for (auto& d : devices_) d->publish();
    form_->DataloggerCommand();
    QCoreApplication::processEvents();

    TDataloggerWindow* next = logger();
    if (!next) return nullptr;
    const TestSettings shown = next->testParameters()->settings();
    EXPECT_EQ(shown.spreadTolerance, "0.02");
    EXPECT_EQ(shown.numberOfTestPoints, 2);
    EXPECT_EQ(shown.setpoints[1], "30");
    EXPECT_EQ(next->unitsUnderTest()->testMemo(), "lid on, 2 h soak");
    EXPECT_EQ(next->datalogger().SetpointRow(), 2);
    return next;
  }
  const QString lostBox_ = QStringLiteral("The reference row \"1 Dost 600  Chan 1 COM1\" is no longer in the channel table");
};

TEST_F(InterfaceReload, KeepsTheTestSetupOnTheRowsThatStillExist) {
  TDataloggerWindow* next = setUpAndReload(true);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->datalogger().ReferenceRow(), 3);
  EXPECT_EQ(next->unitsUnderTest()->cell(3, UnitsUnderTestPage::kSerialNumber), "S-5");
  EXPECT_FALSE(shownTexts().join("|").contains(lostBox_));
  boxes_.defaultAnswer = true;
  next->startButton()->click();
  EXPECT_TRUE(next->datalogger().testMode());  // a test at once, nothing asked again
}

TEST_F(InterfaceReload, AsksAgainForAChosenRowThatIsGoneAndSaysWhy) {
  TDataloggerWindow* next = setUpAndReload(false);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->datalogger().ReferenceRow(), 0);
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_TRUE(boxes_.shown.back().text.startsWith(lostBox_)) << boxes_.shown.back().text.toStdString();
  EXPECT_EQ(next->pages()->currentIndex(), TDataloggerWindow::kCurrentData);
  boxes_.answers = {false};
  next->startButton()->click();
  EXPECT_TRUE(boxes_.shown.back().text.startsWith(lostBox_));
  EXPECT_TRUE(boxes_.shown.back().text.endsWith(QString::fromLatin1(Message(24).c_str())));
  EXPECT_FALSE(next->loggingRunning());
}

TEST_F(InMainForm, ExitDuringATestSaysThePointInProgressWillNotBeRecorded) {
  addThermometerAndWell();
  for (auto& d : devices_) d->publish();
  form_->DataloggerCommand();
  chooseTest();
  boxes_.defaultAnswer = true;
  logger()->startButton()->click();
  ASSERT_TRUE(logger()->datalogger().testMode());

  boxes_.shown.clear();
  boxes_.answers = {false};  // stay
  form_->close();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, QStringLiteral("Point 1 of 2 (set-point 25) is in progress: it will not be recorded.\r\n\r\n") +
                                      QString::fromLatin1(Message(4).c_str()));
  ASSERT_NE(logger(), nullptr);
  EXPECT_TRUE(logger()->loggingRunning());

  logger()->stopButton()->click();
  boxes_.shown.clear();
  boxes_.answers = {false};
  form_->close();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, QString::fromLatin1(Message(4).c_str()));  // nothing at stake
}

// "Save as Default Test Setup" is where the next session starts: the first datalogger of a
// program run takes "default.tsu" (settings at once, the rows once the devices have given them).
TEST_F(InMainForm, TheSavedDefaultSetupIsWhereTheNextDataloggerStarts) {
  addThermometerAndWell();
  for (auto& d : devices_) d->publish();
  form_->DataloggerCommand();
  chooseTest();
  TestSettings typed = logger()->testParameters()->settings();
  typed.parkingTemperature = "31.5";
  logger()->testParameters()->showSettings(typed);
  logger()->saveDefaultTestSetup();
  const std::string path = (folder() / kDefaultTestSetupName).string();
  EXPECT_EQ(form_->statusText().toStdString(), "Test setup saved to " + path + ": 2 test points (25, 30)");
  EXPECT_TRUE(boxes_.shown.empty()) << shownTexts().join("|").toStdString();

  // The next start of the program: a new main window over the same devices.
  form_.reset();
  testing_support::flushDeletes();
  makeMainForm();
  form_->DataloggerCommand();
  QCoreApplication::processEvents();
  ASSERT_NE(logger(), nullptr);
  const TestSettings shown = logger()->testParameters()->settings();
  EXPECT_EQ(shown.numberOfTestPoints, 2);
  EXPECT_EQ(shown.setpoints[1], "30");
  EXPECT_EQ(shown.parkingTemperature, "31.5");
  EXPECT_EQ(logger()->datalogger().settings().parkingTemperature, "31.5");
  EXPECT_EQ(logger()->datalogger().ReferenceRow(), 1);
  EXPECT_EQ(logger()->datalogger().SetpointRow(), 3);
  EXPECT_EQ(form_->statusText().toStdString(), "Test setup loaded from " + path);
  EXPECT_TRUE(boxes_.shown.empty()) << shownTexts().join("|").toStdString();
}

// The unattended start presses Start as soon as the datalogger is made: it logs only, and the
// default set-up's rows, which arrive after that, do not change a running log.
TEST_F(InMainForm, TheDefaultSetupsRowsNeverReachALogAlreadyRunning) {
  addThermometerAndWell();
  for (auto& d : devices_) d->publish();
  TestSetup setup;
  setup.numberOfTestPoints = 2;
  setup.setpoints[0] = "25";
  setup.setpoints[1] = "30";
  setup.setpointRow = 3;
  setup.referenceRow = 1;
  ASSERT_TRUE(SaveTestSetup((folder() / kDefaultTestSetupName).string(), setup));
  form_->DataloggerCommand();
  ASSERT_NE(logger(), nullptr);
  boxes_.defaultAnswer = true;
  logger()->startButton()->click();
  ASSERT_TRUE(logger()->loggingRunning());
  QCoreApplication::processEvents();
  EXPECT_EQ(logger()->datalogger().SetpointRow(), 0);
  EXPECT_EQ(logger()->datalogger().ReferenceRow(), 0);
  EXPECT_FALSE(logger()->datalogger().testMode());
  logger()->stopButton()->click();
}

TEST_F(InMainForm, ADamagedDefaultSetupLeavesThePresetsAndSaysSoWithoutABox) {
  std::ofstream(folder() / kDefaultTestSetupName, std::ios::binary) << std::string(40, '\x07');
  form_->DataloggerCommand();
  ASSERT_NE(logger(), nullptr);
  EXPECT_EQ(logger()->testParameters()->settings().parkingTemperature, "25.0");
  EXPECT_EQ(form_->statusText().toStdString(),
            std::string(kTestSetupProblemText) + " (" + (folder() / kDefaultTestSetupName).string() +
                "; the presets are in force)");
  EXPECT_TRUE(boxes_.shown.empty());
}

// Message 0 warns that a change of channels spoils a running test; datalogging only has no test.
TEST_F(InMainForm, TheInterfaceCommandWarnsOnlyWhileATestRuns) {
  addThermometerAndWell();
  for (auto& d : devices_) d->publish();
  form_->DataloggerCommand();
  boxes_.defaultAnswer = true;
  logger()->startButton()->click();  // no rows chosen: datalogging only
  ASSERT_TRUE(logger()->loggingRunning());
  ASSERT_FALSE(logger()->datalogger().testMode());
  boxes_.shown.clear();
  form_->InterfaceCommand();
  form_->InterfaceCommand();
  EXPECT_TRUE(boxes_.shown.empty()) << shownTexts().join("|").toStdString();

  logger()->stopButton()->click();
  form_->DataloggerCommand();
  chooseTest();
  logger()->startButton()->click();
  ASSERT_TRUE(logger()->datalogger().testMode());
  boxes_.shown.clear();
  form_->InterfaceCommand();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, Kind::Warning);
  EXPECT_EQ(boxes_.shown[0].text, QString::fromLatin1(Message(0).c_str()));
}

// At 800 x 600 the units-under-test grid keeps most of its page: the notes below it take three
// lines, not seven.
TEST_F(InMainForm, TheUnitsUnderTestGridShowsItsRowsAt800x600) {
  form_->setWindowState(Qt::WindowNoState);  // the main window starts maximised
  form_->setGeometry(0, 0, 800, 600);
  form_->DataloggerCommand();
  logger()->pages()->setCurrentIndex(TDataloggerWindow::kUnitsUnderTest);
  QCoreApplication::processEvents();
  QTableWidget* grid = logger()->unitsUnderTest()->table();
  ASSERT_GT(grid->rowHeight(0), 0);
  const int rowsSeen = grid->viewport()->height() / grid->rowHeight(0);
  // The heading and seven units at least (the notes took all but four rows).
  EXPECT_GE(rowsSeen, 8) << "viewport " << grid->viewport()->height() << " row " << grid->rowHeight(0);
  EXPECT_TRUE(logger()->unitsUnderTest()->memoField()->isVisible());
  EXPECT_TRUE(logger()->unitsUnderTest()->testCommentField(5)->isVisible());
}

TEST_F(InMainForm, DataloggerCommandCreatesOneWindowOnTheTestParametersPage) {
  addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
  form_->DataloggerCommand();
  devices_[0]->publish();
  form_->DataloggerCommand();
  EXPECT_EQ(made_, 1);
  ASSERT_NE(logger(), nullptr);
  EXPECT_EQ(logger()->setupPages()->currentWidget(), static_cast<QWidget*>(logger()->testParameters()));
  EXPECT_EQ(logger()->datalogger().dataRowCount(), 1);
  // It fills the client area of the main window.
  QMdiSubWindow* frame = form_->findChildWindow(QStringLiteral("Datalogger"));
  EXPECT_EQ(frame->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(frame->size(), frame->mdiArea()->viewport()->size());
}

TEST_F(InMainForm, TheProgramsFactoryMakesTheWindowAtStartUp) {
  form_->setDataloggerFactory(createDataloggerWindow);
  form_->StartupTimer();
  TDataloggerWindow* window = logger();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->barText("Setpoint"), "No setpoint selected");
  EXPECT_EQ(window->pages()->currentIndex(), TDataloggerWindow::kTestSetup);
  EXPECT_FALSE(window->loggingRunning());
}

TEST_F(InMainForm, MouseOverTheTablesAndTheGraphNamesTheViewInTheStatusPanel) {
  form_->DataloggerCommand();
  const auto moveOver = [](QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  };
  moveOver(logger()->channelTable()->viewport());
  EXPECT_EQ(form_->statusText(), "Datalogger Tabular Display");
  moveOver(logger()->trendGraph()->graphArea());
  EXPECT_EQ(form_->statusText(), "Datalogger Trend Graph");
  moveOver(logger()->lastDataLogged()->lastScanTable()->viewport());
  EXPECT_EQ(form_->statusText(), "Datalogger Tabular Display");
}

TEST_F(InMainForm, DeviceWindowsThatJoinTheMainWindowLaterAreWatched) {
  form_->DataloggerCommand();
  TestDevice& device = addDevice("TDostmann600Window", "COM9", 1, {"Chan 1"}, {});
  DeviceWindow* window = device.window.release();  // the main window owns it from here on
  form_->addChild(window, window->caption(), true)->show();
  QCoreApplication::processEvents();
  window->engine().setEnabled(0, true);
  window->engine().publish(0, "19.500", "C");
  ASSERT_EQ(logger()->datalogger().dataRowCount(), 1);
  EXPECT_EQ(logger()->datalogger().channelTable()[1][0], "1 Dost 600  Chan 1 COM9");
}

TEST_F(InMainForm, ClearAllWhileLoggingAsksAndNoKeepsEverything) {
  addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
  form_->DataloggerCommand();
  devices_[0]->publish();
  boxes_.defaultAnswer = true;
  logger()->startButton()->click();
  ASSERT_TRUE(logger()->loggingRunning());

  boxes_.shown.clear();
  boxes_.answers = {false};
  form_->toolButton(QStringLiteral("ToolButton4"))->click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, Kind::Confirmation);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith(QString::fromLatin1(Message(0).c_str())));
  ASSERT_NE(logger(), nullptr);
  EXPECT_TRUE(logger()->loggingRunning());
}

TEST_F(InMainForm, ClearAllWhileLoggingAnsweredYesStopsLoggingAndClears) {
  addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
  form_->DataloggerCommand();
  devices_[0]->publish();
  boxes_.defaultAnswer = true;
  logger()->startButton()->click();
  clock_.advance(61'000);
  logger()->cycleTick();

  boxes_.answers = {true};
  form_->toolButton(QStringLiteral("ToolButton4"))->click();
  testing_support::flushDeletes();
  EXPECT_EQ(logger(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder() / "Block1.txt"));
}

TEST_F(InMainForm, ClearAllWhileStoppedAsksNothing) {
  form_->DataloggerCommand();
  form_->toolButton(QStringLiteral("ToolButton4"))->click();
  EXPECT_TRUE(boxes_.shown.empty());
  testing_support::flushDeletes();
  EXPECT_EQ(logger(), nullptr);
}

}  // namespace
}  // namespace vantrel
