#pragma once
// Runs the alarm command without a shell and without waiting for it: QProcess with the program
// and its argument list, the event in the environment too. The event loop goes on while the
// command runs; a command that cannot start, fails or takes too long is reported through
// `failed` (to be logged as an event), never as a fault of the run.
#include <QObject>
#include <functional>
#include <string>

#include "datalogger/alarm_command.h"

class QProcess;

namespace vantrel {

class AlarmRunner : public QObject {
  Q_OBJECT
 public:
  // `failed` gets a Latin-1 text saying what went wrong, e.g. "The alarm command mailer could
  // not be started: No such file or directory".
  explicit AlarmRunner(std::function<void(const std::string&)> failed, QObject* parent = nullptr);
  ~AlarmRunner() override;

  // Starts `command` for `event`; nothing when the command is empty.
  void run(const AlarmCommand& command, const RunEvent& event);
  // Starts the command of the settings ("alarm-command.txt") for `event`; a file that cannot be
  // read is reported through `failed` like a command that cannot start.
  void runFromSettings(const RunEvent& event);
  int runningCount() const { return running_; }
  // After the event loop is over (the command line ends): gives the commands still running up to
  // `ms` to finish, so the last alarm of a run still goes out. Returns whether all finished.
  bool waitForCommands(int ms);

  // A command still running after this long is stopped and reported.
  static constexpr int kTimeLimitMs = 120000;

 private:
  void finish(QProcess* process, const QString& failure);

  std::function<void(const std::string&)> failed_;
  int running_ = 0;
};

}  // namespace vantrel
