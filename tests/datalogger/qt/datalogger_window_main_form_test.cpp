// The datalogger window as a child of the main window: created once by the Datalogger command,
// and asked before Clear All takes the devices (and the datalogger) away while logging runs.
#include <QCoreApplication>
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
#include "datalogger_window_fixture.h"

namespace vantrel {
namespace {

class InMainForm : public DataloggerWindowTest {
 protected:
  void SetUp() override {
    DataloggerWindowTest::SetUp();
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

  std::unique_ptr<TMainForm> form_;
  int made_ = 0;
};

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
