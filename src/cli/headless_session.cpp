/*
 * Runs the datalogger with no window. open() loads the interface file, wraps each device's engine
 * as a channel source and starts the ports; whenDevicesAnswer() then checks on a 100 ms timer
 * until every opened device has answered or run out its wait. startLogging() starts a 400 ms cycle
 * whose ticks rebuild a stale channel table, advance the datalogger and report scans and
 * completion through the onScan, onRefresh and onComplete callbacks. The signal handler only sets
 * a flag, and both timers check it, then leave the event loop with 130. The host methods the
 * datalogger calls print to stderr, place store-files from the store base and start alarm
 * commands, while exitCode() turns lines that were never written into a failure.
 */
#include "cli/headless_session.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>

#include "base/utf8_text.h"
#include "cli/cli_arguments.h"
#include "cli/unanswered_rows_source.h"
#include "datalogger/engine_channel_source.h"
#include "datalogger/qt/alarm_runner.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

namespace {

// volatile sig_atomic_t makes the write in the handler and the reads in the timers well defined;
// nothing here clears the flag, so one interrupt ends every loop that checks it.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

// Latin-1 text to UTF-8 for the terminal.
std::string terminalText(const std::string& latin1) { return latin1ToUtf8(latin1); }

}  // namespace

void quitOnInterrupt() {
  // Both handlers only set the flag: the event loop is left later from a timer callback, never
  // from inside the handler.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

bool interruptRequested() { return interrupted != 0; }

HeadlessSession::ScaledClock::ScaledClock(double scale)
    : scale_(scale), startMs_(system_.nowMs()), startWall_(system_.now()) {}

std::int64_t HeadlessSession::ScaledClock::nowMs() const {
  // Only time elapsed since construction is scaled. With scale 10, 2,000 wall milliseconds after
  // the start give startMs_ + 20,000; the cast drops fractions of a millisecond.
  return startMs_ + static_cast<std::int64_t>(static_cast<double>(system_.nowMs() - startMs_) * scale_);
}

double HeadlessSession::ScaledClock::now() const {
  // At scale 1 the system clock's own now() is used, so its value is not rounded through
  // milliseconds.
  if (scale_ == 1.0) return system_.now();
  // now() counts in days, so the scaled milliseconds since the start are divided by the 86,400,000
  // ms of a day; at scale 10, one wall hour adds 10/24 of a day.
  return startWall_ + static_cast<double>(nowMs() - startMs_) / 86400000.0;
}

HeadlessSession::HeadlessSession(std::string storeBase, double timeScale)
    : storeBase_(std::move(storeBase)), clock_(timeScale) {
  // Made in the body once clock_ and files_ exist; because it is declared after them, it is also
  // destroyed before them.
  datalogger_ = std::make_unique<Datalogger>(clock_, *this, files_);
  cycle_.setInterval(400);
  // Ticks do nothing until startLogging() starts cycle_.
  connect(&cycle_, &QTimer::timeout, this, [this] { cycleTick(); });
}

HeadlessSession::~HeadlessSession() = default;

bool HeadlessSession::open(const std::string& interfacePath, std::ostream& err) {
  const LoadReport report = interface_.load(interfacePath);
  for (const std::string& problem : report.problems) err << "vantrel-cli: " << terminalText(problem) << '\n';
  // Problems are printed even when the file loaded; only a file that was not read ends here, with
  // the loader's message when there is one.
  if (!report.read) {
    err << "vantrel-cli: cannot load " << interfacePath;
    if (!report.message.empty()) err << ": " << terminalText(report.message);
    err << '\n';
    return false;
  }
  if (interface_.devices().empty()) {
    err << "vantrel-cli: " << interfacePath << " holds no device that can be polled\n";
    return false;
  }
  for (HeadlessDevice& d : interface_.devices()) {
    // sourceStore_ owns the wrapped sources, and sources_ holds the raw pointers the datalogger is
    // given, both in device order.
    sourceStore_.push_back(std::make_unique<UnansweredRowsSource>(
        std::make_unique<EngineChannelSource>(d.driver->engine(), d.number, d.windowClass, d.port)));
    sources_.push_back(sourceStore_.back().get());
    // While the cycle runs a reading marks the table stale and the cycle rebuilds it once before
    // it scans, so many instruments cost one rebuild per 400 ms instead of one per reading. Outside
    // the cycle (before Start, while a finished test parks the source) each reading rebuilds.
    connect(d.driver.get(), &EngineDriver::published, this, [this] {
      if (cycle_.isActive()) tableStale_ = true;
      else refresh();
    });
  }
  // Sized before startAll() so that its indexes match devices().
  answeredOnce_.assign(interface_.devices().size(), false);
  // A device that fails is reported but does not end the open; only when none opened does open()
  // fail.
  for (const std::string& failure : interface_.startAll()) err << "vantrel-cli: " << terminalText(failure) << '\n';
  const auto& devices = interface_.devices();
  if (std::none_of(devices.begin(), devices.end(), [](const HeadlessDevice& d) { return d.opened; })) {
    err << "vantrel-cli: no device of " << interfacePath << " could be opened\n";
    return false;
  }
  return true;
}

bool HeadlessSession::answered(const HeadlessDevice& device) const {
  for (const ChannelRow& row : device.driver->engine().rows())
    if (row.value != kInvalidReading && parseUserFloat(row.value)) return true;
  return false;
}

int HeadlessSession::firstReadingWaitMs(const InstrumentInfo& info) {
  // Example: timerMs 1000 and watchdogMs 3000 give 1000 + 6000 = 7000 ms, while timerMs 500 with
  // no watchdog gives 500, raised to 5000. Negative values count as 0, and long long keeps the sum
  // from overflowing before the upper clamp.
  const long long wait = static_cast<long long>(std::max(info.timerMs, 0)) + 2LL * std::max(info.watchdogMs, 0);
  return static_cast<int>(std::clamp<long long>(wait, kMinAnswerWaitMs, static_cast<long long>(kMaxTimerSeconds) * 1000));
}

void HeadlessSession::whenDevicesAnswer(std::function<void()> then) {
  const auto waitStart = std::chrono::steady_clock::now();
  answerPoll_.setInterval(100);
  // Drops every connection to the timer's signals, so a second call replaces the earlier handler
  // instead of adding one.
  answerPoll_.disconnect();
  connect(&answerPoll_, &QTimer::timeout, this, [this, waitStart, then] {
    if (interrupted) {
      answerPoll_.stop();
      QCoreApplication::exit(130);
      return;
    }
    // steady_clock measures the wait in wall time, which the session's time scale does not affect.
    const auto waited = std::chrono::steady_clock::now() - waitStart;
    const auto& devices = interface_.devices();
    // Ready: a valid reading, and every shown row filled in (a bath's set-point row comes with
    // its own reply), so that the first scan is whole.
    const auto ready = [this](const HeadlessDevice& d) {
      const auto& rows = d.driver->engine().rows();
      return answered(d) &&
             std::none_of(rows.begin(), rows.end(), [](const ChannelRow& r) { return r.isEnabled() && r.value.empty(); });
    };
    const auto pastWait = [&waited](const HeadlessDevice& d) {
      return waited >= std::chrono::milliseconds(firstReadingWaitMs(d.driver->engine().info()));
    };
    // Keeps waiting while any opened device is neither ready nor past its own wait; a device that
    // did not open never holds the wait up.
    if (!std::all_of(devices.begin(), devices.end(),
                     [&](const HeadlessDevice& d) { return !d.opened || ready(d) || pastWait(d); }))
      return;
    answerPoll_.stop();
    for (std::size_t i = 0; i < devices.size(); ++i) {
      const HeadlessDevice& d = devices[i];
      if (!d.opened) continue;
      // Set here for every opened device, so noteFirstAnswers() names only the devices that answer
      // later.
      answeredOnce_[i] = answered(d);
      if (!answeredOnce_[i])
        std::cerr << "vantrel-cli: " << terminalText(d.caption) << " has not answered yet (waited "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() / 1000.0
                  << " s); its columns read " << kInvalidReading << " until it answers\n";
    }
    // From here on, each rebuild of the table can name late first answers.
    waitOver_ = true;
    then();
  });
  answerPoll_.start();
}

void HeadlessSession::noteFirstAnswers() {
  if (!waitOver_) return;
  auto& devices = interface_.devices();
  // The size check matters when open() returned before answeredOnce_ was sized: the vector is then
  // empty and nothing is indexed.
  for (std::size_t i = 0; i < devices.size() && i < answeredOnce_.size(); ++i) {
    if (answeredOnce_[i] || !devices[i].opened || !answered(devices[i])) continue;
    answeredOnce_[i] = true;
    std::cerr << "vantrel-cli: " << terminalText(devices[i].caption) << " answered\n";
  }
}

bool HeadlessSession::anyDeviceAnswered() const {
  const auto& devices = interface_.devices();
  for (std::size_t i = 0; i < devices.size(); ++i)
    if ((i < answeredOnce_.size() && answeredOnce_[i]) || (devices[i].opened && answered(devices[i]))) return true;
  return false;
}

std::vector<std::string> HeadlessSession::unansweredDevices() const {
  std::vector<std::string> names;
  const auto& devices = interface_.devices();
  for (std::size_t i = 0; i < devices.size(); ++i)
    if (devices[i].opened && !(i < answeredOnce_.size() && answeredOnce_[i]) && !answered(devices[i]))
      names.push_back(devices[i].caption);
  return names;
}

int HeadlessSession::exitCode(int code, std::ostream& err) const {
  std::vector<std::string> missing = files_.shortfalls(datalogger_->unwrittenStoreLines());
  if (const std::size_t lines = datalogger_->eventLog().unwrittenLines(); lines > 0)
    missing.push_back(EventsFileName(storeBase_) + " lacks " + std::to_string(lines) + (lines == 1 ? " line" : " lines"));
  for (const std::string& text : missing) err << "vantrel-cli: " << terminalText(text) << '\n';
  // A nonzero code stands as given, and only 0 with something missing becomes 1: code 130 with
  // missing lines stays 130, code 0 becomes 1.
  return missing.empty() || code != 0 ? code : 1;
}

void HeadlessSession::refresh() {
  // Cleared by every rebuild, whether it comes from the cycle or directly, so the next tick does
  // not rebuild the table again.
  tableStale_ = false;
  datalogger_->RefreshChannelTable(sources_);
  noteFirstAnswers();
  if (onRefresh) onRefresh();
}

bool HeadlessSession::startLogging() {
  refresh();
  // Counting starts from the scans taken before the start, so the first scan of this run triggers
  // onScan.
  scansSeen_ = datalogger_->scansTaken();
  if (!datalogger_->start()) return false;
  // The cycle runs only when the datalogger accepted the start.
  cycle_.start();
  return true;
}

void HeadlessSession::stopLogging() {
  cycle_.stop();
  // First the commands: a failure they report still reaches the run's event log.
  if (alarmRunner_ && !alarmRunner_->waitForCommands(kAlarmWaitMs))
    std::cerr << "vantrel-cli: an alarm command was still running when the run ended\n";
  // stop() is called only in a running state; a datalogger that is Off or Complete is left as it
  // is.
  if (datalogger_->state() != Datalogger::State::Off && datalogger_->state() != Datalogger::State::Complete)
    datalogger_->stop();
}

void HeadlessSession::alarm(const RunEvent& event) {
  std::cerr << "vantrel-cli: alarm: " << EventKindWord(event.kind) << ": " << terminalText(event.text) << '\n';
  // The runner is made at the first alarm and reused after that; each failure it reports is
  // printed and also noted as an alarm event in the run's log.
  if (!alarmRunner_)
    alarmRunner_ = new AlarmRunner(
        [this](const std::string& failure) {
          std::cerr << "vantrel-cli: " << terminalText(failure) << '\n';
          datalogger_->noteEvent(EventKind::Alarm, failure);
        },
        this);
  alarmRunner_->runFromSettings(event);
}

void HeadlessSession::cycleTick() {
  if (interrupted) {
    stopLogging();
    QCoreApplication::exit(130);
    return;
  }
  // The state is read before the tick, so onComplete fires only on the tick that moves the
  // datalogger into Complete.
  const bool wasComplete = datalogger_->state() == Datalogger::State::Complete;
  if (tableStale_) refresh();
  datalogger_->tick();
  // A tick takes at most one scan.
  if (datalogger_->scansTaken() != scansSeen_) {
    scansSeen_ = datalogger_->scansTaken();
    if (onScan) onScan();
  }
  if (!wasComplete && datalogger_->state() == Datalogger::State::Complete) {
    // Once the cycle stops, each published reading rebuilds the table directly, because the
    // handler in open() checks cycle_.isActive().
    cycle_.stop();
    if (onComplete) onComplete();
  }
}

bool HeadlessSession::askYesNo(const std::string& text) {
  // Without an answer callback every question gets yes; the question and its answer are echoed to
  // stderr either way.
  const bool yes = answer ? answer(text) : true;
  std::cerr << "vantrel-cli: " << terminalText(text) << (yes ? " (yes)\n" : " (no)\n");
  return yes;
}

void HeadlessSession::inform(const std::string& text) { std::cerr << "vantrel-cli: " << terminalText(text) << '\n'; }

void HeadlessSession::warn(const std::string& text) { std::cerr << "vantrel-cli: " << terminalText(text) << '\n'; }

std::optional<DataFolderChoice> HeadlessSession::chooseDataFolder() {
  DataFolderChoice choice;
  // Only '/' splits the path: "runs/bath1" gives folder "runs/" and name "bath1", and "bath1"
  // alone gives "./" and "bath1".
  const auto slash = storeBase_.find_last_of('/');
  if (slash == std::string::npos) {
    choice.folder = "./";
    choice.name = storeBase_;
  } else {
    choice.folder = storeBase_.substr(0, slash + 1);
    choice.name = storeBase_.substr(slash + 1);
  }
  // The comparison file is always asked for.
  choice.comparisonFile = true;
  return choice;
}

}  // namespace vantrel::cli
