/*
 * DeviceEngine owns one Instrument and runs its poll cycle over a SerialPort. start opens and
 * configures the port, then calls the instrument's begin. tick checks silence and the watchdog,
 * then drains waiting bytes through feed, which frames them into replies for onReply. The
 * instrument answers through send, after and publish. Scheduled actions wait in a list that
 * runDueActions runs in due order, and cancelScheduled drops them all. A lost or unopenable port
 * is retried through scheduleReopen and reopen. Every change reaches the optional listener through
 * notify, which swallows listener exceptions.
 */
#include "devices/framework/device_engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/app_state.h"
#include "base/text_tables.h"
#include "devices/framework/date_time.h"
#include "devices/framework/running_state.h"
#include "devices/framework/setpoint_text.h"
#include "devices/framework/value_text.h"

namespace vantrel {

DeviceEngine::DeviceEngine(std::unique_ptr<Instrument> instrument, SerialPort& port,
                           const Clock& clock)
    : instrument_(std::move(instrument)), port_(port), clock_(clock) {
  // The instrument reaches the engine through engine_. The destructor clears it, so anything the
  // instrument does while it is destroyed after that finds no engine.
  instrument_->engine_ = this;
  timerMs_ = instrument_->info().timerMs;
  // Comes after engine_ is set, because instruments call engine() here (TechneBlock sets its
  // rows).
  instrument_->attached();
}

DeviceEngine::~DeviceEngine() {
  if (instrument_) instrument_->engine_ = nullptr;
}

template <typename F>
void DeviceEngine::notify(F&& f) {
  if (!listener_) return;
  try {
    f(*listener_);
  } catch (...) {
    // A fault while showing a reading must not stop the poll cycle.
  }
}

int DeviceEngine::pressStart() {
  // A block-cycle engine that is already initialised only changes its title and does not reopen
  // the port.
  if (info().cycle == CycleKind::Block && initialised_) {
    setTitleSuffix(" - Interface");
    return OpenOk;
  }
  return start();
}

int DeviceEngine::start() {
  // A port lost under the poll is tried again until it opens (a reopen attempt, or Start pressed
  // meanwhile). Instruments that restart themselves keep their own rhythm of attempts.
  const bool keepTrying = reopening_;
  cancelScheduled();
  history_.resize(rows_.size());
  const std::vector<bool> defaults = instrument_->defaultEnabled(rows_.size());
  // Every row is reset to the instrument's defaults; rows beyond the defaults vector start
  // disabled.
  for (std::size_t r = 0; r < rows_.size(); ++r) setEnabled(static_cast<int>(r), r < defaults.size() && defaults[r]);
  clearBuffer();
  portOpen_ = false;
  setTimerEnabled(false);

  if (port_.isOpen()) port_.close();
  if (info().cycle == CycleKind::Scan) setStatusLine(portName_ + " Port CLOSED");
  const std::string address = instrument_->portAddress(portName_);
  const int result = port_.open(address);
  if (result != OpenOk) {
    const std::string reason = port_.lastErrorText();
    // While reopening, a reason is logged once, not at every attempt.
    if (!reason.empty() && (!reopening_ || reason != openFailureReason_)) log("Cannot open " + portName_ + ": " + reason);
    // When the instrument maps the port name to another address, both appear in the failure text.
    openFailurePort_ = address == portName_ || address.empty() ? portName_ : portName_ + " (" + address + ")";
    openFailureReason_ = reason;
    if (info().cycle == CycleKind::Scan) setStatusLine(portName_ + " Port Open FAILED");
    if (keepTrying) scheduleReopen();
    notify([](EngineListener& l) { l.rowsChanged(); });
    return result;
  }
  openFailurePort_.clear();
  openFailureReason_.clear();
  if (reopening_) {
    log("Reopened " + portName_ + ": " + nowTimeText());
    reopening_ = false;
  }
  const SerialSettings& s = info().serial;
  // The serial settings are applied only when the current ones can be read; otherwise the port
  // runs with what it has.
  if (port_.readSettings()) {
    port_.applySettings(s);
    if (s.raiseRts) port_.raiseRts();
    if (s.raiseDtr) port_.raiseDtr();
    if (s.queueSize > 0) port_.setQueueSizes(s.queueSize, s.queueSize);
    if (s.purgeAfterSettings) {
      port_.purgeReceive();
      port_.purgeTransmit();
    }
    if (info().cycle == CycleKind::Scan) setStatusLine(portName_ + " OPEN");
  }
  portOpen_ = true;
  if (info().cycle == CycleKind::Scan) setStatusLine(portName_ + " Port OPEN");
  // Undoes any setTimerInterval left over from the previous run.
  timerMs_ = info().timerMs;
  // Both clocks restart, so time spent closed counts neither toward the watchdog nor toward
  // silence.
  touchWatchdog();
  restartSilenceClock();
  setSilent(false);
  notify([](EngineListener& l) { l.rowsChanged(); });
  // begin runs before the timer is enabled, so the first command goes out before any tick.
  instrument_->begin();
  setTimerEnabled(true);
  return OpenOk;
}

void DeviceEngine::tick() {
  if (appState().ClosingFlag || !portOpen_ || ticking_) return;
  // A scanning window with no channel list, or none enabled, waits instead of polling.
  if (info().cycle == CycleKind::Scan &&
      std::find(enabled_.begin(), enabled_.end(), true) == enabled_.end()) {
    restartSilenceClock();  // nothing is asked, so nothing is missed
    return;
  }
  // Blocks a nested tick while one is running; Reset clears the flag on every exit, including
  // returns and exceptions.
  ticking_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{ticking_};

  checkSilence();
  const int watchdog = info().watchdogMs;
  // Measured from the last send, not the last reply. With a watchdog of 10000 and a command at
  // 5000 ms, a tick at 15001 ms fires it.
  if (watchdog > 0 && clock_.nowMs() - lastCommandMs_ > watchdog) {
    log("Restarted: " + nowTimeText());
    clearBuffer();
    touchWatchdog();
    if (info().cycle == CycleKind::Scan && active_ >= 0 && active_ < static_cast<int>(rows_.size()))
      publish(active_, kInvalidReading, "");
    instrument_->onWatchdog();
    return;
  }
  const std::size_t waiting = port_.bytesWaiting();
  // A port found closed here is treated as lost rather than read.
  if (!port_.isOpen()) {
    portLost();
    return;
  }
  if (!instrument_->beforeDrain(waiting)) return;
  // The loop stops early if portOpen_ is cleared while the bytes are being handed on.
  for (std::size_t i = 0; i < waiting && portOpen_; ++i) {
    const int b = port_.readByte();
    if (b < 0) break;
    instrument_->onByte(static_cast<std::uint8_t>(b));
    feed(static_cast<std::uint8_t>(b));
  }
}

void DeviceEngine::portLost() {
  // The port vanished under the poll (an adapter unplugged, a USB reset): show no reading as
  // current, and open it again until it is back, so that a run goes on without anyone there.
  portOpen_ = false;
  cancelScheduled();
  setTimerEnabled(false);
  const std::string reason = port_.lastErrorText();
  log("Port lost: " + portName_ + (reason.empty() ? "" : ": " + reason) + "  (reopening every " +
      std::to_string(kReopenEveryMs / 1000) + " s)");
  if (info().cycle == CycleKind::Scan) setStatusLine(portName_ + " Port Open FAILED");
  // Only enabled rows get the invalid mark; disabled rows keep what they show.
  for (std::size_t r = 0; r < rows_.size(); ++r)
    if (enabled_[r]) publish(static_cast<int>(r), kInvalidReading, "");
  scheduleReopen();
}

void DeviceEngine::scheduleReopen() {
  after(kReopenEveryMs, [this] { reopen(); });
  // Every call schedules one more attempt, but listeners hear only on the first entry into
  // reopening.
  if (reopening_ && silent_) return;
  reopening_ = true;
  silent_ = true;  // a lost port answers nothing
  notify([](EngineListener& l) { l.silenceChanged(); });
}

void DeviceEngine::reopen() {
  // An attempt due after close or after a successful start does nothing, because reopening_ is
  // false by then.
  if (reopening_) start();
}

int DeviceEngine::silenceLimitMs() const {
  const int watchdog = info().watchdogMs;
  // With no watchdog and a 1000 ms timer, the limit is the larger of kSilenceWithoutWatchdogMs and
  // 3000.
  return watchdog > 0 ? watchdog : std::max(kSilenceWithoutWatchdogMs, 3 * timerMs_);
}

PollState DeviceEngine::pollState() const {
  if (reopening_) return PollState::Reopening;
  if (!timerEnabled_) return PollState::Stopped;
  return silent_ ? PollState::Silent : PollState::Polling;
}

void DeviceEngine::restartSilenceClock() { lastGoodMs_ = clock_.nowMs(); }

void DeviceEngine::checkSilence() {
  // Silence is noticed only while the timer runs, and only when a tick checks it.
  if (timerEnabled_ && clock_.nowMs() - lastGoodMs_ > silenceLimitMs()) setSilent(true);
}

void DeviceEngine::setSilent(bool on) {
  if (on == silent_) return;
  silent_ = on;
  notify([](EngineListener& l) { l.silenceChanged(); });
}

void DeviceEngine::feed(std::uint8_t byte) {
  const Framing& f = info().framing;
  if (f.byCount) {
    buffer_.append(byte);
    // An expected_ of 0 collects bytes but never completes a reply.
    if (expected_ > 0 && buffer_.size() >= expected_) completeReply(std::string(buffer_.view()));
    return;
  }
  const bool ends = byte == f.terminator || (f.orTerminator != 0 && byte == f.orTerminator);
  // A dropped character is kept only when it is also a terminator.
  if (!ends && f.dropped.find(static_cast<char>(byte)) != std::string::npos) return;
  if (discardingOverlong_) {
    // The rest of a line that overflowed the buffer: its tail could read as a value.
    if (ends) discardingOverlong_ = false;
    return;
  }
  if (!buffer_.append(byte)) {
    // append fails when the buffer is full. If that byte was itself the terminator, the line is
    // already over and nothing more is discarded.
    discardingOverlong_ = !ends;  // the whole overlong line is discarded
    return;
  }
  // A line shorter than minLength is left in the buffer, terminator included, and the next bytes
  // join it.
  if (!ends || buffer_.size() < f.minLength) return;
  const std::string_view held = buffer_.view();
  // When lead is set, the byte before the terminator must equal it; otherwise the bytes keep
  // collecting.
  if (f.lead >= 0 && (held.size() < 2 || static_cast<std::uint8_t>(held[held.size() - 2]) != f.lead)) return;
  // At least one byte is cut from the end, so the terminator never reaches the instrument.
  completeReply(std::string(buffer_.withoutTail(std::max<std::size_t>(f.cut, 1))));
}

void DeviceEngine::completeReply(std::string reply) {
  // The buffer is cleared before the handler runs, so a handler that throws still leaves it empty.
  buffer_.clear();
  if (info().cycle == CycleKind::Scan) log("Received: " + reply);
  try {
    instrument_->onReply(reply);
  } catch (...) {
    // A reply that cannot be handled is dropped; the cycle goes on.
  }
}

void DeviceEngine::runDueActions() {
  const std::int64_t now = clock_.nowMs();
  while (true) {
    // Earliest due first, with ties in scheduling order by seq.
    auto it = std::min_element(scheduled_.begin(), scheduled_.end(), [](const Scheduled& a, const Scheduled& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Actions scheduled with zero delay during this loop are already due and run in the same call.
    if (it == scheduled_.end() || it->due > now) break;
    // The action is moved out and erased before it runs, so it can schedule or cancel others
    // without invalidating the iterator.
    auto fn = std::move(it->fn);
    scheduled_.erase(it);
    // While closing, due actions are discarded rather than run.
    if (appState().ClosingFlag) continue;
    try {
      fn();
    } catch (...) {
    }
  }
  notify([](EngineListener& l) { l.timerChanged(); });
}

std::optional<std::int64_t> DeviceEngine::msUntilNextAction() const {
  if (scheduled_.empty()) return std::nullopt;
  std::int64_t due = scheduled_.front().due;
  for (const auto& s : scheduled_) due = std::min(due, s.due);
  // An overdue action reports 0, never a negative wait.
  return std::max<std::int64_t>(0, due - clock_.nowMs());
}

void DeviceEngine::close() {
  cancelScheduled();
  // Listeners hear only when the reopening or silence state actually changes.
  if (reopening_ || silent_) {
    reopening_ = false;
    silent_ = false;
    notify([](EngineListener& l) { l.silenceChanged(); });
  }
  setTimerEnabled(false);
  // onClose runs only when the port was open.
  if (portOpen_) instrument_->onClose();
  if (port_.isOpen()) port_.close();
  portOpen_ = false;
}

void DeviceEngine::setSetpointField(std::string text) {
  // Unchanged text does not reach the observer.
  if (text == setpointField_) return;
  setpointField_ = std::move(text);
  if (setpointObserver_) {
    try {
      setpointObserver_();
    } catch (...) {
    }
  }
}

std::string DeviceEngine::sendSetpoint() {
  if (!info().setpointProvider) return "This instrument takes no set-point.";
  const std::string text = instrumentSetpointText(setpointField_);
  if (text.empty()) {
    std::string own = instrument_->notANumberMessage();
    // The instrument's own wording wins; without it, the field text is followed by the shared
    // message.
    return own.empty() ? setpointField_ + " " + Message(MessageId::SetpointNotValid) : own;
  }
  const double value = *parseInstrumentFloat(text);
  // The instrument's own refusal comes first, then the range check in setpointRefusal.
  std::string refusal = instrument_->setpointRefusal(value, text);
  if (!refusal.empty()) return refusal;
  instrument_->sendSetpoint(text);
  return {};
}

void DeviceEngine::pressTickColumn(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  // On a toggling window the flag flips. Otherwise the shown text is only reset from the flag,
  // which undoes an edit made in the grid.
  if (info().toggles) setEnabled(row, !enabled_[row]);
  else rows_[row].enabled = enabled_[row] ? "TRUE" : "FALSE";
  // Every disabled row loses its reading, not just the row that was pressed.
  for (std::size_t r = 0; r < rows_.size(); ++r)
    if (!enabled_[r]) rows_[r].clearReading();
  notify([](EngineListener& l) { l.rowsChanged(); });
}

void DeviceEngine::chooseUnits(int row, int index) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  instrument_->onUnitsChosen(row, index);
  notify([](EngineListener& l) { l.rowsChanged(); });
}

void DeviceEngine::setRows(const std::vector<std::string>& names) {
  // Surviving rows keep their readings and enabled state; added rows start disabled.
  rows_.resize(names.size());
  for (std::size_t r = 0; r < names.size(); ++r) rows_[r].name = names[r];
  enabled_.resize(names.size(), false);
  for (std::size_t r = 0; r < rows_.size(); ++r) rows_[r].enabled = enabled_[r] ? "TRUE" : "FALSE";
  history_.resize(names.size());
  // An active channel left beyond the new rows moves to row 0, or to -1 when there are no rows.
  if (active_ >= static_cast<int>(rows_.size())) active_ = rows_.empty() ? -1 : 0;
  notify([](EngineListener& l) { l.rowsChanged(); });
}

void DeviceEngine::renameRow(int row, std::string name) {
  if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].name = std::move(name);
}

void DeviceEngine::setEnabled(int row, bool on) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  enabled_[row] = on;
  rows_[row].enabled = on ? "TRUE" : "FALSE";
}

void DeviceEngine::setActiveChannel(int row) {
  active_ = (row >= 0 && row < static_cast<int>(rows_.size())) ? row : -1;
}

int DeviceEngine::nextEnabledRow(int from) const {
  const int n = static_cast<int>(rows_.size());
  for (int step = 1; step <= n; ++step) {
    // The search starts after from and wraps round; from -1 starts at row 0. With 4 rows, from 3
    // and only rows 0 and 2 enabled, step 1 gives row 0. With no rows the loop never runs, so
    // there is no modulo by zero.
    const int r = ((from < 0 ? -1 : from) + step) % n;
    if (enabled_[r]) return r;
  }
  return -1;
}

std::string DeviceEngine::nowTimeText() const { return longTimeText(clock_.now()); }

void DeviceEngine::publish(int row, const std::string& value, const std::string& units) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const double now = clock_.now();
  ChannelRow& r = rows_[row];
  r.value = value;
  r.units = units;
  r.time = longTimeText(now);
  r.date = shortDateText(now);
  // Only a good reading restarts the silence clock; while reopening, the window stays silent
  // anyway.
  if (isGoodReading(value)) {
    lastGoodMs_ = clock_.nowMs();
    lastGoodTime_ = r.time;
    if (!reopening_) setSilent(false);
  }
  notify([row](EngineListener& l) { l.readingPublished(row); });
  // Only windows with a graph and shiftOnPublish shift here; others shift when they choose.
  if (info().hasGraph && info().shiftOnPublish) shiftHistory();
}

void DeviceEngine::shiftHistory() {
  if (history_.rows() != rows_.size()) history_.resize(rows_.size());
  // A fixed array of texts would do, but rows are few and this runs once per reading.
  std::vector<std::string> values;
  values.reserve(rows_.size());
  for (const auto& r : rows_) values.push_back(r.value);
  const double now = clock_.now();
  // The history is stamped with the time of day only, the fraction of the day number.
  history_.shift(values, now - std::floor(now));
  notify([](EngineListener& l) { l.historyShifted(); });
}

void DeviceEngine::send(std::string_view bytes) {
  // Bytes for a closed port are dropped, and the watchdog is left untouched.
  if (!portOpen_) return;
  port_.write(bytes);
  lastCommand_.assign(bytes);
  touchWatchdog();
}

void DeviceEngine::after(std::int64_t ms, std::function<void()> fn) {
  // A negative delay counts as zero; seq keeps actions due at the same moment in the order they
  // were scheduled.
  scheduled_.push_back({clock_.nowMs() + std::max<std::int64_t>(ms, 0), nextSeq_++, std::move(fn)});
  notify([](EngineListener& l) { l.timerChanged(); });
}

void DeviceEngine::sendAfter(std::int64_t ms, std::string bytes) {
  after(ms, [this, b = std::move(bytes)] { send(b); });
}

void DeviceEngine::cancelScheduled() { scheduled_.clear(); }

void DeviceEngine::log(std::string line) {
  log_.add(std::move(line));
  notify([](EngineListener& l) { l.logChanged(); });
}

void DeviceEngine::logReply(std::string_view reply) {
  // Twelve blanks separate the reply from its time in the log.
  log(std::string(reply) + std::string(12, ' ') + nowTimeText());
}

void DeviceEngine::showReply(const std::string& reply) {
  notify([&reply](EngineListener& l) { l.replyShown(reply); });
}

void DeviceEngine::purgeInput() {
  // The port is purged only when open, but the frame buffer and the overlong flag are cleared
  // either way.
  if (port_.isOpen()) port_.purgeReceive();
  clearBuffer();
}

void DeviceEngine::clearBuffer() {
  buffer_.clear();
  discardingOverlong_ = false;
}

void DeviceEngine::setTimerInterval(int ms) {
  timerMs_ = ms;
  notify([](EngineListener& l) { l.timerChanged(); });
}

void DeviceEngine::setTimerEnabled(bool on) {
  timerEnabled_ = on;
  notify([](EngineListener& l) { l.timerChanged(); });
}

void DeviceEngine::setIdentity(std::string text) {
  identity_ = std::move(text);
  notify([](EngineListener& l) { l.statusChanged(); });
}

void DeviceEngine::setStatusLine(std::string text) {
  status_ = std::move(text);
  notify([](EngineListener& l) { l.statusChanged(); });
}

void DeviceEngine::setTitleSuffix(std::string text) {
  titleSuffix_ = std::move(text);
  notify([](EngineListener& l) { l.statusChanged(); });
}

void DeviceEngine::touchWatchdog() { lastCommandMs_ = clock_.nowMs(); }

void DeviceEngine::notifyRowsChanged() {
  notify([](EngineListener& l) { l.rowsChanged(); });
}

namespace {

// A range end as people write it: "100000", "-99.99999" (never "1e+05").
std::string rangeEnd(double value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  // If the fixed text does not fit 64 characters (1e300, for one), the general format is used
  // instead.
  return ec == std::errc() ? toUserDecimal(std::string(buf, ptr)) : formatGeneral(value);
}

}  // namespace

std::string Instrument::setpointRefusal(double value, const std::string& text) const {
  std::string own = refuseSetpoint(value, text);
  if (!own.empty()) return own;
  const SetpointRange range = setpointRange();
  // Both ends are inclusive, and a NaN fails both comparisons, so it is refused.
  if (value >= range.low && value <= range.high) return {};
  // With a range of 10 to 700, the text "800" gives "800 is outside the set-point range of …" with
  // "(10 to 700)." at the end, because fixed to_chars writes 10.0 as "10".
  return text + " is outside the set-point range of " + info().title + " (" + rangeEnd(range.low) + " to " +
         rangeEnd(range.high) + ").";
}

}  // namespace vantrel
