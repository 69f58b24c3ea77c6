#pragma once
// The poll engine behind every device window: opens the port with the instrument's line
// settings, drains waiting bytes into the receive buffer on each timer tick (block cycle) or runs
// the command/reply sequence with a watchdog (scan cycle), publishes readings into the channel
// rows and shifts the trend history. Driven by an injected port and clock, so the same engine
// runs in a window, in vantrel-cli and in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/framework/channel_row.h"
#include "devices/framework/clock.h"
#include "devices/framework/comms_log.h"
#include "devices/framework/instrument.h"
#include "devices/framework/receive_buffer.h"
#include "devices/framework/serial_port.h"
#include "devices/framework/trend_history.h"

namespace vantrel {

// What the host (window, command-line tool, test) hears from the engine. Every call is made on
// the engine's thread; exceptions thrown by a listener are swallowed.
class EngineListener {
 public:
  virtual ~EngineListener() = default;
  virtual void rowsChanged() {}
  virtual void readingPublished(int row) {}
  virtual void historyShifted() {}
  virtual void logChanged() {}
  virtual void timerChanged() {}   // interval, enabled state or scheduled actions changed
  virtual void statusChanged() {}  // identity, status line or title suffix changed
  virtual void replyShown(const std::string& reply) {}
  virtual void silenceChanged() {}  // the engine became silent or heard a good reply again
};

// What the engine is doing, as the window's running-state line shows it.
enum class PollState {
  Stopped,    // not polling (never started, closed, or paused by the instrument)
  Polling,    // polling, with a good reply within the silence limit
  Silent,     // polling, but no good reply for longer than the silence limit
  Reopening,  // the port was lost; the engine tries to open it again until it can
};

class DeviceEngine {
 public:
  static constexpr int kReopenEveryMs = 3000;
  static constexpr int kSilenceWithoutWatchdogMs = 10000;

  DeviceEngine(std::unique_ptr<Instrument> instrument, SerialPort& port, const Clock& clock);
  ~DeviceEngine();

  void setListener(EngineListener* listener) { listener_ = listener; }
  void setPortName(std::string name) { portName_ = std::move(name); }
  const std::string& portName() const { return portName_; }

  // --- operations of the window -------------------------------------------------------------
  // The "Start" button. Block-cycle windows whose instrument is initialised only reset the title.
  // Returns OpenOk or the port's failure code (the caller reports it).
  int pressStart();
  // Start proper: reset, (re)open, configure, first command.
  int start();
  // The poll timer fired.
  void tick();
  // Runs scheduled actions whose time has come.
  void runDueActions();
  // Milliseconds until the next scheduled action, if any.
  std::optional<std::int64_t> msUntilNextAction() const;
  // Stops polling, sends the close bytes, closes the port.
  void close();
  // The set-point field of a set-point provider: the text the user typed, the change-set-point
  // dialog wrote or the datalogger handed over (user's decimal separator). Writing it sends
  // nothing; sendSetpoint() is the one way a set-point reaches the instrument.
  const std::string& setpointField() const { return setpointField_; }
  void setSetpointField(std::string text);
  // The "Send" operation: checks the field (a plain number, then the instrument's own limits:
  // range, command length) and hands it to the instrument, which writes it at once or inside its
  // cycle. Returns empty when it was handed over, otherwise the message the user must see.
  std::string sendSetpoint();
  // Called after the set-point field changed (the window keeps its edit field in step).
  void setSetpointObserver(std::function<void()> observer) { setpointObserver_ = std::move(observer); }

  // A press on the tick column of row (0-based).
  void pressTickColumn(int row);
  // The channel-units dialog chose `index` for row (0-based).
  void chooseUnits(int row, int index);

  // --- state read by the window, the datalogger and tests ----------------------------------
  Instrument& instrument() { return *instrument_; }
  const Instrument& instrument() const { return *instrument_; }
  const InstrumentInfo& info() const { return instrument_->info(); }
  const std::vector<ChannelRow>& rows() const { return rows_; }
  const std::vector<bool>& enabledFlags() const { return enabled_; }
  int activeChannel() const { return active_; }   // -1: none
  const TrendHistory& history() const { return history_; }
  const CommsLog& commsLog() const { return log_; }
  bool portOpen() const { return portOpen_; }
  bool initialised() const { return initialised_; }
  bool timerEnabled() const { return timerEnabled_; }
  int timerIntervalMs() const { return timerMs_; }
  const std::string& identity() const { return identity_; }
  const std::string& statusLine() const { return status_; }
  const std::string& titleSuffix() const { return titleSuffix_; }
  const std::string& lastCommand() const { return lastCommand_; }
  // --- silence and recovery -------------------------------------------------------------------
  // How long polling may go without a good reply before the engine counts as silent: the
  // instrument's watchdog time, or kSilenceWithoutWatchdogMs for instruments without one.
  int silenceLimitMs() const;
  // Polling (or reopening a lost port) with no good reply for longer than silenceLimitMs(). The
  // datalogger names such devices; the listener hears silenceChanged() when this flips.
  bool silent() const { return silent_; }
  // The port went away while polling: every kReopenEveryMs the engine opens it again, and polling
  // resumes by itself once it can. A successful Start or close ends the attempts.
  bool reopening() const { return reopening_; }
  PollState pollState() const;
  // Time of the last good reply (a reading that is a number and no invalid-reading mark), in
  // the user's long time format; empty before the first.
  const std::string& lastGoodReplyTime() const { return lastGoodTime_; }
  // The port and the system's reason for the last failed open (empty reason: none given).
  const std::string& openFailurePort() const { return openFailurePort_; }
  const std::string& openFailureReason() const { return openFailureReason_; }
  const Clock& clock() const { return clock_; }
  SerialPort& port() { return port_; }
  const ReceiveBuffer& buffer() const { return buffer_; }

  // --- services for instruments --------------------------------------------------------------
  void setRows(const std::vector<std::string>& names);
  void renameRow(int row, std::string name);
  void setEnabled(int row, bool on);
  void setActiveChannel(int row);
  // Next enabled row after `from`, wrapping; -1 when no row is enabled.
  int nextEnabledRow(int from) const;
  // Writes value and units with the current time and date; shifts the history when the
  // instrument shifts on publish.
  void publish(int row, const std::string& value, const std::string& units);
  void shiftHistory();
  // Writes bytes now and records them as the last command (watchdog reference).
  void send(std::string_view bytes);
  // Runs fn after `ms` milliseconds (never blocks; cancelled by start and close).
  void after(std::int64_t ms, std::function<void()> fn);
  void sendAfter(std::int64_t ms, std::string bytes);
  void cancelScheduled();
  void log(std::string line);
  // Block-cycle log form: the reply, twelve spaces and the time.
  void logReply(std::string_view reply);
  void showReply(const std::string& reply);
  void setExpectedCount(std::size_t count) { expected_ = count; }
  std::size_t expectedCount() const { return expected_; }
  void clearBuffer();
  void purgeInput();
  void setTimerInterval(int ms);
  void setTimerEnabled(bool on);
  void setInitialised(bool on) { initialised_ = on; }
  void setIdentity(std::string text);
  void setStatusLine(std::string text);
  void setTitleSuffix(std::string text);
  void touchWatchdog();
  std::string nowTimeText() const;
  // Notifies the listener that rows changed after an instrument rebuilt them (settings applied).
  void notifyRowsChanged();

 private:
  void feed(std::uint8_t byte);
  void portLost();
  void reopen();
  void scheduleReopen();
  // Counts silence from now (polling starts, or nothing is being asked).
  void restartSilenceClock();
  void checkSilence();
  void setSilent(bool on);
  void completeReply(std::string reply);
  template <typename F> void notify(F&& f);

  std::unique_ptr<Instrument> instrument_;
  SerialPort& port_;
  const Clock& clock_;
  EngineListener* listener_ = nullptr;
  std::string portName_;

  std::vector<ChannelRow> rows_;
  std::vector<bool> enabled_;
  int active_ = -1;
  TrendHistory history_;
  CommsLog log_;
  ReceiveBuffer buffer_;
  std::size_t expected_ = 0;
  bool discardingOverlong_ = false;

  bool portOpen_ = false;
  bool initialised_ = false;
  bool timerEnabled_ = false;
  int timerMs_ = 0;
  std::string lastCommand_;
  std::int64_t lastCommandMs_ = 0;
  std::string identity_, status_, titleSuffix_;
  std::int64_t lastGoodMs_ = 0;
  std::string lastGoodTime_;
  bool silent_ = false;
  bool reopening_ = false;
  std::string openFailurePort_, openFailureReason_;
  std::string setpointField_;
  std::function<void()> setpointObserver_;

  struct Scheduled {
    std::int64_t due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Scheduled> scheduled_;
  std::uint64_t nextSeq_ = 0;
  bool ticking_ = false;
};

}  // namespace vantrel
