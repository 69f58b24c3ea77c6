// The run's events in the datalogger window: the alarm of a write error reaches the desktop
// notice and the alarm command, the event log window lists the events as the events file has
// them, the command is edited and saved there, and the run-state panel says where the run is.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <fstream>

#include "base/program_folder.h"
#include "datalogger/alarm_command.h"
#include "datalogger/qt/alarm_runner.h"
#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger/qt/event_log_window.h"
#include "datalogger/qt/run_state_panel.h"
#include "datalogger_window_fixture.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

class RunEventsWindowTest : public DataloggerWindowTest {
 protected:
  // One thermometer on COM1, logging only, the desktop notices collected.
  TDataloggerWindow& startLoggingOnly() {
    addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
    DataloggerWindowOptions o = options();
    o.notifyDesktop = [this](const RunEvent& event) { notices_.push_back(event); };
    window_ = std::make_unique<TDataloggerWindow>(nullptr, o);
    for (const auto& d : devices_) d->publish();
    boxes_.defaultAnswer = true;
    window_->startButton()->click();
    return *window_;
  }
  // A scan whose store-file cannot be written: its place becomes a folder.
  void failTheStoreFile(TDataloggerWindow& w) {
    clock_.advance(61'000);
    w.cycleTick();
    const auto storeFile = folder() / "Block1.txt";
    std::filesystem::remove(storeFile);
    std::filesystem::create_directory(storeFile);
    clock_.advance(61'000);
    w.cycleTick();
  }
  std::vector<RunEvent> notices_;
};

TEST_F(RunEventsWindowTest, AWriteErrorIsOneDesktopNoticeAndARedLineInTheEventLog) {
  TDataloggerWindow& w = startLoggingOnly();
  EXPECT_EQ(w.runStatePanel()->stateText(), "Datalogging Only");
  failTheStoreFile(w);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].kind, EventKind::WriteError);
  EXPECT_NE(notices_[0].text.find("Block1.txt"), std::string::npos);
  EXPECT_EQ(w.runStatePanel()->eventLogButton()->text(), "Event Log (1 alarms)");

  // The events file beside the store-file: one line an event, the write error's CR LF escaped.
  const std::string file = testing_support::readBytes((folder() / "Block1-events.txt").string());
  EXPECT_NE(file.find("\toperator\tStart (datalogging only)\n"), std::string::npos) << file;
  const std::size_t error = file.find("\twrite-error\t");
  ASSERT_NE(error, std::string::npos) << file;
  const std::string line = file.substr(error, file.find('\n', error) - error);
  EXPECT_NE(line.find("\\r\\n"), std::string::npos) << line;

  w.openEventLog();
  EventLogWindow* log = w.eventLogWindow();
  ASSERT_TRUE(log->isVisible());
  QTableWidget* table = log->table();
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 1)->text(), "operator");
  EXPECT_EQ(table->item(1, 1)->text(), "write-error");
  EXPECT_EQ(table->item(1, 2)->foreground().color(), QColor(192, 0, 0));
  // Times as the file writes them.
  EXPECT_EQ(file.substr(0, file.find('\t')), table->item(0, 0)->text().toStdString());

  w.stopButton()->click();
  EXPECT_EQ(w.runStatePanel()->stateText(), "Stopped");
  EXPECT_EQ(table->rowCount(), 3);  // Stop is logged, and the open window shows it
}

// The command saved in the event log window runs on the next alarm, with its own arguments and
// then the event's kind and text, and its failure is an event, not a fault of the run.
TEST_F(RunEventsWindowTest, TheAlarmCommandSavedInTheWindowRunsOnTheNextAlarm) {
  testing_support::TempFolder scratch("alarm-window");
  const std::string script = scratch.file("alarm.sh");
  const std::string out = scratch.file("got.txt");
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$VANTREL_OUT\"\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  qputenv("VANTREL_OUT", QByteArray::fromStdString(out));

  TDataloggerWindow& w = startLoggingOnly();
  w.openEventLog();
  EventLogWindow* log = w.eventLogWindow();
  log->programField()->setText(QString::fromStdString(script));
  log->argumentsField()->setPlainText(QStringLiteral("--to\nlab@example.org"));
  log->saveButton()->click();
  EXPECT_EQ(log->commandStatus(), "Saved: the next alarm runs it.");
  EXPECT_EQ(LoadAlarmCommand().command, (AlarmCommand{script, {"--to", "lab@example.org"}}));

  failTheStoreFile(w);
  ASSERT_TRUE(testing_support::serveEventsUntil([&] { return std::filesystem::exists(out) && w.alarmRunner() &&
                                                             w.alarmRunner()->runningCount() == 0; },
                                                20'000));
  const std::string got = testing_support::readBytes(out);
  EXPECT_EQ(got.substr(0, got.find("write-error\n") + 12), "--to\nlab@example.org\nwrite-error\n");
  EXPECT_NE(got.find("Block1.txt"), std::string::npos);

  // A command that cannot start: logged as an event of its own, the run goes on.
  log->programField()->setText(scratch.file("no-such-program").c_str());
  log->saveButton()->click();
  std::filesystem::remove(folder() / "Block1.txt");
  clock_.advance(61'000);
  w.cycleTick();  // written again: the next failure is told afresh
  std::filesystem::remove(folder() / "Block1.txt");
  failTheStoreFile(w);
  ASSERT_TRUE(testing_support::serveEventsUntil([&] { return w.alarmRunner()->runningCount() == 0; }, 20'000));
  const auto& events = w.datalogger().eventLog().events();
  bool failureLogged = false;
  for (const RunEvent& event : events)
    failureLogged = failureLogged || (event.kind == EventKind::Alarm && event.text.find("could not be started") != std::string::npos);
  EXPECT_TRUE(failureLogged);
  EXPECT_TRUE(w.loggingRunning());
  qunsetenv("VANTREL_OUT");
}

// After "Test Complete" the window logs the parked source on until Stop, and the run summary
// comes up by itself with the run's data files.
TEST_F(RunEventsWindowTest, AfterTestCompleteTheSourceIsLoggedOnAndTheSummaryComesUp) {
  struct Shown {
    std::vector<std::string> files;
    std::string reference;
  };
  std::vector<Shown> summaries;
  runSummaryShower() = [&](QWidget*, const std::vector<std::string>& files, const std::string& reference) {
    summaries.push_back({files, reference});
  };
  addThermometerAndWell();  // row 1 thermometer, row 3 the well's "Setpoint" row
  TDataloggerWindow& w = makeWindowOverDevices();
  w.releaseTableCell(1, ChannelTableView::kRef, Qt::LeftButton);
  w.releaseTableCell(3, ChannelTableView::kSp, Qt::LeftButton);
  w.testParameters()->setTestPointCount(2);
  w.testParameters()->setSetpointTexts({"30", "40"});
  boxes_.defaultAnswer = true;
  w.startButton()->click();
  ASSERT_TRUE(w.testRunning());
  EXPECT_TRUE(w.runStatePanel()->stateText().startsWith("Heating to the set-point 30"));
  for (int point = 0; point < 2; ++point) {
    w.pressForward();
    clock_.advance(400);
    w.cycleTick();
  }
  ASSERT_EQ(w.datalogger().state(), Datalogger::State::Complete);
  EXPECT_EQ(w.runStatePanel()->stateText(), "Test Complete");
  ASSERT_TRUE(testing_support::serveEventsUntil([&] { return !summaries.empty(); }, 5'000));
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(summaries[0].files.size(), 4u);  // the store-file and a file per channel
  EXPECT_EQ(summaries[0].reference, label(1).toStdString());

  EXPECT_TRUE(w.cycleTimer()->isActive());
  EXPECT_TRUE(w.loggingRunning());
  EXPECT_FALSE(w.testRunning());
  const auto lines = [&] {
    const std::string text = testing_support::readBytes((folder() / "Block1.txt").string());
    return std::count(text.begin(), text.end(), '\n');
  };
  const auto before = lines();
  // (Back and Forward scan at once and keep the interval's schedule: the next regular scans are
  // due a minute after the ones they replaced.)
  for (int minute = 0; minute < 3; ++minute) {
    clock_.advance(61'000);
    w.cycleTick();
  }
  EXPECT_GE(lines(), before + 1);
  EXPECT_EQ(w.datalogger().state(), Datalogger::State::Complete);
  w.stopButton()->click();
  EXPECT_FALSE(w.cycleTimer()->isActive());
  EXPECT_FALSE(w.loggingRunning());
  EXPECT_EQ(w.runStatePanel()->stateText(), "Stopped");
  runSummaryShower() = {};
}

// The runner itself: an argument full of shell characters reaches the program as it is, and an
// exit code that is not 0 is reported.
TEST(AlarmRunnerTest, ArgumentsGoAsTheyAreAndAFailureIsReported) {
  testing_support::qtTestApp();
  testing_support::TempFolder scratch("alarm-runner");
  const std::string out = scratch.file("args.txt");
  std::vector<std::string> failures;
  AlarmRunner runner([&](const std::string& text) { failures.push_back(text); });
  // The configured program here is a shell, as a lab might choose; the event's text is still only
  // an argument of it and is never read as a command.
  const AlarmCommand command{"/bin/sh", {"-c", "printf '%s\\n' \"$@\" \"$VANTREL_EVENT_TEXT\" > \"$0\"; exit 4", out}};
  const RunEvent event{46000.5, EventKind::Lost, "ref; $(touch " + scratch.file("pwned") + ") `id` \"q\"\ttab"};
  runner.run(command, event);
  ASSERT_TRUE(testing_support::serveEventsUntil([&] { return runner.runningCount() == 0; }, 20'000));
  const std::string text = "ref; $(touch " + scratch.file("pwned") + ") `id` \"q\"\ttab";
  EXPECT_EQ(testing_support::readBytes(out), "lost\n" + text + "\n" + text + "\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.file("pwned")));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "The alarm command /bin/sh ended with exit code 4");
}

}  // namespace
}  // namespace vantrel
