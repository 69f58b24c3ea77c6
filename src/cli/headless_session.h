#pragma once
// The datalogger without windows: an interface file's devices on their poll engines, the channel
// table rebuilt after every reading, the 400 ms logging cycle, and the same store-files, records
// and comparison file the datalogger window writes. Messages go to the terminal; questions get
// the answer an unattended run needs (go on).
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/headless_interface.h"
#include "cli/write_tally.h"
#include "datalogger/alarm_command.h"
#include "datalogger/datalogger.h"
#include "devices/framework/clock.h"

namespace vantrel {

class AlarmRunner;
}  // namespace vantrel

namespace vantrel::cli {

class HeadlessSession final : public QObject, public DataloggerHost {
  Q_OBJECT
 public:
  // `storeBase` is the folder and data-block name of the store-files (no extension). With a
  // `timeScale` above 1 the datalogger's time runs that much faster than the wall clock, to match
  // simulated instruments that do (vantrel-sim --time-scale); time stamps are then simulated time.
  explicit HeadlessSession(std::string storeBase, double timeScale = 1.0);
  ~HeadlessSession() override;

  // Loads the interface and starts every device. False with a message on `err` when the file
  // cannot be read, holds no device that can be polled or none of its devices' ports opened.
  bool open(const std::string& interfacePath, std::ostream& err);
  // Calls `then` once every opened device has given a valid reading and filled in its shown
  // rows, or has had its first-reading wait (firstReadingWaitMs) without, so that the first scan
  // is whole when the devices answer. A device that opened is never left out: one that has not
  // answered by then is named on stderr ("has not answered yet"), its columns read "-1000" until
  // it answers, and its first answer is named too. Ctrl-C meanwhile ends the event loop with 130.
  void whenDevicesAnswer(std::function<void()> then);
  // Whether any opened device has given a valid reading since the session opened.
  bool anyDeviceAnswered() const;
  // Captions of the opened devices that have not given a valid reading yet, in device order.
  std::vector<std::string> unansweredDevices() const;
  // How long an instrument may take to give its first reading. A correct instrument may miss its
  // first exchange (a line still settling after the port opened, a unit finishing its own start
  // sequence); its watchdog then starts the exchange again. So the wait is the first poll and two
  // watchdog periods, and never less than kMinAnswerWaitMs for instruments that poll without one.
  static int firstReadingWaitMs(const InstrumentInfo& info);
  static constexpr int kMinAnswerWaitMs = 5000;
  // How long the end of a run waits for alarm commands still running.
  static constexpr int kAlarmWaitMs = 10000;

  // `code` unless the files lack lines or records: then each such file is named on `err` and
  // the result is 1 (a success that left no result is a failure).
  int exitCode(int code, std::ostream& err) const;

  Datalogger& datalogger() { return *datalogger_; }
  HeadlessInterface& devices() { return interface_; }
  // Rebuilds the channel table now (before Start, so rows can be chosen).
  void refresh();
  // Starts logging; false when the datalogger refused.
  bool startLogging();
  // Stops the cycle and the devices; every completed scan is already on disk. Alarm commands
  // still running get a few seconds to finish, so the last alarm of a run still goes out.
  void stopLogging();

  // Called after every regular or triggered scan, and when the test completes.
  std::function<void()> onScan;
  // Called after every rebuild of the channel table.
  std::function<void()> onRefresh;
  std::function<void()> onComplete;
  // The answer to a Yes/No question (default: Yes, go on).
  std::function<bool(const std::string&)> answer;
  // Asked at Start with the reference standard's serial: a text refuses the start.
  std::function<std::string(const std::string&)> refuseStart;
  // The temperature-data files of the test, once it completed.
  std::function<void(const std::vector<std::string>&)> onTestFiles;

 private:
  bool askYesNo(const std::string& text) override;
  void inform(const std::string& text) override;
  void warn(const std::string& text) override;
  std::optional<DataFolderChoice> chooseDataFolder() override;
  // Said on stderr, and the program folder's alarm command is started (as the window does).
  void alarm(const RunEvent& event) override;
  std::string refuseTestStart(const std::string& referenceSerial) override {
    return refuseStart ? refuseStart(referenceSerial) : std::string();
  }
  void testCompleted(const std::vector<std::string>& ctdFiles) override {
    if (onTestFiles) onTestFiles(ctdFiles);
  }

  void cycleTick();
  bool answered(const HeadlessDevice& device) const;
  // Names each device whose first valid reading came since the last call.
  void noteFirstAnswers();

  // Time as the datalogger sees it: the system clock, sped up by the time scale.
  class ScaledClock final : public Clock {
   public:
    explicit ScaledClock(double scale);
    std::int64_t nowMs() const override;
    double now() const override;

   private:
    SystemClock system_;
    double scale_;
    std::int64_t startMs_;
    double startWall_;
  };

  std::string storeBase_;
  ScaledClock clock_;
  TallyingLogFiles files_;
  HeadlessInterface interface_;
  std::vector<std::unique_ptr<ChannelSource>> sourceStore_;
  std::vector<ChannelSource*> sources_;
  std::unique_ptr<Datalogger> datalogger_;
  QTimer cycle_;
  QTimer answerPoll_;
  std::uint64_t scansSeen_ = 0;
  std::vector<bool> answeredOnce_;  // per device of interface_.devices()
  bool waitOver_ = false;           // the first-reading wait has ended and the silent are named
  bool tableStale_ = false;
  AlarmRunner* alarmRunner_ = nullptr;  // made at the first alarm with a command
};

// Ends the Qt event loop cleanly on Ctrl-C or SIGTERM.
void quitOnInterrupt();
// Whether Ctrl-C or SIGTERM came (commands without a session poll it from a timer).
bool interruptRequested();

}  // namespace vantrel::cli
