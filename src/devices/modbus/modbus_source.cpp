/*
 * Runs one serial Modbus controller's cycle from its ModbusMember row. It sends one request at a
 * time through exchange_ and cuts each reply at its own length in onByte. onReply checks the
 * reply, and a read's value is published to its row. begin() resets the cycle, builds the poll
 * plans and starts detection, the EI-Bisynch cycle or the Modbus cycle. Each finished exchange
 * schedules the next send, and sendNext picks by priority: start writes, then services (Modbus
 * only), then a pending set-point, then the next poll. Silence is handled per the row's
 * SilenceRule. One static SettingTable carries the variant, correction, mode and address settings,
 * and applySettings rebuilds rows and plans from them.
 */
#include "devices/modbus/modbus_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/text_tables.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"
#include "devices/modbus/ei_bisynch.h"
#include "devices/modbus/register_values.h"

namespace vantrel::modbus {

namespace {

// The wait after each start-write reply. The other replies that pause (writes, services, skipped
// addresses) use 1 ms, and any such non-zero pause replaces the poll-interval pacing in
// scheduleNext.
constexpr int kStartWritePauseMs = 100;

// Every member shares 9600 baud, 8 data bits and 1 stop bit; only parity and DTR come from the
// row. byCount framing relies on the length onByte passes to setExpectedCount.
InstrumentInfo memberInfo(const ModbusMember& m) {
  InstrumentInfo info;
  info.title = m.title;
  info.cycle = CycleKind::Block;
  info.serial.baudRate = 9600;
  info.serial.dataBits = 8;
  info.serial.parity = m.parity;
  info.serial.stopBits = 1;
  info.serial.clearFlowControl = true;
  info.serial.raiseRts = true;
  info.serial.raiseDtr = m.raiseDtr;
  info.serial.queueSize = 2048;
  info.serial.purgeAfterSettings = true;
  info.timerMs = m.timerMs;
  info.watchdogMs = 0;  // the cycle meets silence itself, per member
  info.hasGraph = true;
  info.setpointProvider = true;
  info.shiftOnPublish = false;  // every tenth reply shifts the history
  info.framing.byCount = true;  // frames are cut at their own length (onByte)
  return info;
}

// Text for refusal messages. The two 16-bit tenths kinds give the register span divided by ten,
// e.g. signed -32768..32767 becomes -3276.8..3276.7. Any other kind is described as a float.
const char* rangeText(ValueKind kind) {
  switch (kind) {
    case ValueKind::Signed16Tenths: return "-3276.8 to 3276.7";
    case ValueKind::Unsigned16Tenths: return "0 to 6553.5";
    default: return "a single-precision float";
  }
}

}  // namespace

// A multi-address member gets one tick per address, with only address 1 ticked at first. A single
// controller keeps addressTicked_ empty, and defaultEnabled and buildPlans index it only when
// maxAddress is above 0.
ModbusSource::ModbusSource(const ModbusMember& member)
    : Instrument(memberInfo(member)), member_(member), correction_(member.correctionFile) {
  if (member_.maxAddress > 0) {
    addressTicked_.assign(static_cast<std::size_t>(member_.maxAddress), false);
    addressTicked_[0] = true;
  }
}

// --- rows and plans ------------------------------------------------------------------------------

std::vector<std::string> ModbusSource::rowNames() const {
  // Rows come in pairs per address, up to highestAddress_. For example, highest 2 in temperature
  // mode gives A1-Reg 80, A1-Reg 82, A2-Reg 80, A2-Reg 82. The names follow pressure_ only.
  if (member_.maxAddress > 0) {
    const auto* regs = pressure_ ? member_.variantRegisters : member_.readRegisters;
    std::vector<std::string> names;
    for (int k = 1; k <= highestAddress_; ++k)
      for (int i = 0; i < 2; ++i) names.push_back("A" + std::to_string(k) + "-Reg " + std::to_string(regs[i]));
    return names;
  }
  // Row indices 0, 1 and 2 match the rows that buildPlans gives the set-point, process-value and
  // indicator polls.
  std::vector<std::string> names{PropertyCaption(32), PropertyCaption(31)};
  if (member_.indicatorAddress) names.push_back(PropertyCaption(33));
  return names;
}

// Row names exist from attachment; for multi-address members, applySettings renames them once
// settings are applied.
void ModbusSource::attached() { engine().setRows(rowNames()); }

// Row r belongs to address r/2 + 1, so rows 2 and 3 follow addressTicked_[1]. The size check
// leaves rows beyond the tick list disabled.
std::vector<bool> ModbusSource::defaultEnabled(std::size_t rows) const {
  if (member_.maxAddress == 0) return std::vector<bool>(rows, true);
  std::vector<bool> on(rows, false);
  for (std::size_t r = 0; r < rows; ++r) on[r] = r / 2 < addressTicked_.size() && addressTicked_[r / 2];
  return on;
}

// Rebuilds both plans but leaves phase_ alone; begin and applySettings reset it to 0 around this
// call.
void ModbusSource::buildPlans() {
  polls_.clear();
  bisynchPolls_.clear();
  // The variant registers are used only when the member has them. Otherwise a ticked variant_ or
  // pressure_ falls back to readRegisters.
  const bool variant = (variant_ || pressure_) && member_.variantRegisters[0] != 0;
  const auto* regs = variant ? member_.variantRegisters : member_.readRegisters;
  if (member_.maxAddress > 0) {
    // Each ticked address adds two polls, with rows 2*(a-1)+i in the same layout as rowNames. For
    // example, ticks on 1 and 3 give rows 0, 1, 4 and 5, and rows 2 and 3 are never read.
    for (int a = 1; a <= highestAddress_; ++a)
      if (addressTicked_[static_cast<std::size_t>(a - 1)])
        for (int i = 0; i < 2; ++i) polls_.push_back({a, regs[i], 2 * (a - 1) + i});
    if (polls_.empty())  // nothing ticked: address 1 is read
      for (int i = 0; i < 2; ++i) polls_.push_back({1, regs[i], i});
  } else {
    // The indicator's row 2 reads the process-value register at the indicator's own address.
    polls_.push_back({1, regs[0], 0});
    polls_.push_back({1, regs[1], 1});
    if (member_.indicatorAddress) polls_.push_back({member_.indicatorAddress, regs[1], 2});
  }
  // A single controller polls PV before SL. With an indicator, the order is SL, PV, then the
  // indicator's PV, in row order.
  const std::string controller = bisynch::unitDigits(0, 1);
  if (member_.indicatorAddress) {
    bisynchPolls_ = {{controller, "SL", 0}, {controller, "PV", 1},
                     {bisynch::unitDigits(0, member_.indicatorAddress), "PV", 2}};
  } else {
    bisynchPolls_ = {{controller, "PV", 1}, {controller, "SL", 0}};
  }
}

// phase_ is clamped to the last poll, so a phase left from a longer plan still yields an address;
// an empty plan answers 1.
int ModbusSource::currentAddress() const {
  if (polls_.empty()) return 1;
  return polls_[std::min(phase_, polls_.size() - 1)].address;
}

// Pressure mode reads 32-bit integers whatever the row's kind. readRequest asks for half the byte
// count in registers.
ValueKind ModbusSource::readKind() const { return pressure_ ? ValueKind::Int32 : member_.kind; }

SerialSettings ModbusSource::modbusLine() const { return info().serial; }

// EI-Bisynch uses 7 data bits, even parity and DTR low, on the Modbus baud rate and stop bits.
SerialSettings ModbusSource::bisynchLine() const {
  SerialSettings s = info().serial;
  s.dataBits = 7;
  s.parity = Parity::Even;
  s.raiseDtr = false;
  return s;
}

// Does nothing while the port is closed. RTS and DTR are raised only when the line asks for them.
// Both port queues and the engine's buffer are then purged, so bytes framed for the other protocol
// are not carried over.
void ModbusSource::reopen(const SerialSettings& line) {
  SerialPort& port = engine().port();
  if (!port.isOpen()) return;
  port.applySettings(line);
  if (line.raiseRts) port.raiseRts();
  if (line.raiseDtr) port.raiseDtr();
  port.purgeReceive();
  port.purgeTransmit();
  engine().clearBuffer();
}

// --- start ---------------------------------------------------------------------------------------

void ModbusSource::begin() {
  // Outstanding exchange, start writes, phase and reply count are dropped, so a restart begins
  // like a first start. services_ and pending_ are kept.
  exchange_.clear();
  startWrites_.clear();
  phase_ = 0;
  replies_ = 0;
  pauseMs_ = 0;
  buildPlans();
  // Detection runs only while protocol_ is still Undetected. Once a protocol is set, later begins
  // go straight to it.
  if (protocol_ == Protocol::Undetected && member_.detects) detection_.start();
  else if (protocol_ == Protocol::Bisynch) startBisynch();
  else startModbus();
}

// protocol_ is set first because sendNext, valueSent and logSent all read it.
void ModbusSource::startModbus() {
  protocol_ = Protocol::Modbus;
  reopen(modbusLine());
  if (member_.slowFirstCopy) engine().log("Starting Interface: " + engine().nowTimeText());
  if (member_.startWrites) {
    // The RKC answers only once these two registers are cleared.
    for (std::uint16_t reg : {std::uint16_t{0x0021}, std::uint16_t{0x0022}}) {
      Request w;
      w.kind = Kind::StartWrite;
      // Both writes go to address 1 with value 0. sendNext drains startWrites_ before anything
      // else.
      w.frame = rtuFrame(1, writeSinglePdu(reg, 0));
      startWrites_.push_back(std::move(w));
    }
  }
  sendNext();
}

void ModbusSource::startBisynch() {
  protocol_ = Protocol::Bisynch;
  reopen(bisynchLine());
  sendNext();
}

// --- requests ------------------------------------------------------------------------------------

ModbusSource::Request ModbusSource::readRequest(const Poll& poll) const {
  // row and address travel with the request, so the reply and silence handlers know which row to
  // publish or invalidate.
  Request r;
  r.kind = Kind::Read;
  r.row = poll.row;
  r.address = poll.address;
  r.frame = rtuRead(static_cast<std::uint8_t>(poll.address), member_.readFunction, poll.reg,
                    static_cast<std::uint16_t>(bytesOf(readKind()) / 2));
  return r;
}

// Always corrects on both protocols. ModbusOnly corrects while protocol_ is Modbus or still
// Undetected, and never on EI-Bisynch.
double ModbusSource::valueSent(double setpoint) const {
  const bool corrected = member_.corrected == Corrected::Always ||
                         (member_.corrected == Corrected::ModbusOnly && protocol_ != Protocol::Bisynch);
  return corrected ? correction().apply(setpoint) : setpoint;
}

ModbusSource::Request ModbusSource::modbusWrite(double value) const {
  Request w;
  w.kind = Kind::Write;
  // refuseSetpoint() let only values the register holds through.
  const auto bytes = encodeSetpoint(member_.kind, value).value_or(floatRegisters(0));
  // Only variant_ selects the variant set-point register; pressure_ does not.
  const std::uint16_t reg =
      variant_ && member_.variantRegisters[0] ? member_.variantRegisters[0] : member_.setpointRegister;
  // A 2-byte encoding goes out as a single-register write, with the bytes read as one big-endian
  // value: 0x01 0xF4 gives 500. Longer encodings use a multiple-register write.
  if (bytes.size() == 2) {
    const auto value = static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes[0]) << 8) |
                                                  static_cast<std::uint8_t>(bytes[1]));
    w.frame = rtuFrame(1, writeSinglePdu(reg, value));
  } else {
    w.frame = rtuFrame(1, writeMultiplePdu(reg, bytes));
  }
  return w;
}

// The kind is forced, so the reply reaches the Service case and its done callback. sendNext holds
// services back until protocol_ is Modbus.
void ModbusSource::queueService(Request request) {
  request.kind = Kind::Service;
  services_.push_back(std::move(request));
}

// A non-zero pauseMs_ is used once as a fixed wait and then reset. Otherwise the wait tops up to
// timerMs since the last send: sent at 1000 ms, now 1320 ms and timerMs 500 give 180 ms, and a
// late reply gives 0.
void ModbusSource::scheduleNext() {
  exchange_.clear();
  const bool paced = pauseMs_ == 0;
  std::int64_t wait = pauseMs_;
  pauseMs_ = 0;
  if (paced) {
    // Readings go out at the member's poll interval, however quickly the instrument answers.
    wait = std::max<std::int64_t>(0, exchange_.sentAtMs() + member_.timerMs - engine().clock().nowMs());
  }
  engine().after(wait, [this] { sendNext(); });
}

void ModbusSource::sendNext() {
  if (!engine().portOpen()) return;
  if (!startWrites_.empty()) {
    Request w = std::move(startWrites_.front());
    startWrites_.pop_front();
    send(std::move(w));
    return;
  }
  // Services are held while EI-Bisynch runs, because they are sent as Modbus requests.
  if (protocol_ == Protocol::Modbus && !services_.empty()) {
    Request s = std::move(services_.front());
    services_.pop_front();
    send(std::move(s));
    return;
  }
  // pending_ is cleared before sending, so only a later sendSetpoint queues another set-point, and
  // a newer one replaces any that is still waiting.
  if (pending_) {
    const double value = valueSent(*pending_);
    pending_.reset();
    if (protocol_ == Protocol::Bisynch) {
      Request w;
      w.kind = Kind::BisynchWrite;
      w.frame = bisynch::write(bisynch::unitDigits(0, 1), "SL", bisynch::setpointText(value));
      send(std::move(w));
      engine().log("Sending setpoint " + bisynch::setpointText(value));
      return;
    }
    Request w = modbusWrite(value);
    if (member_.slowFirstCopy) {
      // The FTB answers no echo worth waiting for: the write settles, the line is cleared and
      // the reads go on.
      engine().purgeInput();
      engine().send(w.frame);
      engine().log("New setpoint: " + formatGeneral(value) + "  " + logBytes(w.frame));
      exchange_.clear();
      // exchange_ is already cleared, so no reply is awaited. After kFtbWriteSettleMs both
      // directions are purged and the cycle resumes.
      engine().after(kFtbWriteSettleMs, [this] {
        engine().purgeInput();
        if (engine().port().isOpen()) engine().port().purgeTransmit();
        sendNext();
      });
      return;
    }
    send(std::move(w));
    return;
  }
  if (protocol_ == Protocol::Bisynch) {
    // EI-Bisynch polls cycle by phase_ modulo the plan size.
    const BisynchPoll& p = bisynchPolls_[phase_ % bisynchPolls_.size()];
    Request r;
    r.kind = Kind::BisynchPoll;
    r.row = p.row;
    r.mnemonic = p.mnemonic;
    r.frame = bisynch::poll(p.digits, p.mnemonic);
    send(std::move(r));
    return;
  }
  // After buildPlans, polls_ always holds at least two polls.
  if (polls_.empty()) return;
  const Poll& poll = polls_[phase_ % polls_.size()];
  if (member_.maxAddress > 0) engine().setStatusLine("Currently Reading: " + std::to_string(poll.address));
  send(readRequest(poll));
}

void ModbusSource::send(Request request) {
  // The FTB wants a slow first copy of each read (a byte every 10 ms), then the request again in
  // one piece.
  const bool slow = request.kind == Kind::Read && member_.slowFirstCopy;
  // Only a slow-copy member's reads get kSlowByteMs between bytes; every other request goes out
  // whole.
  exchange_.send(engine(), std::move(request), slow ? kSlowByteMs : 0);
  logSent();
}

void ModbusSource::logSent() {
  const Request& sent = *exchange_.outstanding();
  // The slow-copy member labels row 0 "SP" and other rows "PV". The start-write member logs every
  // Modbus send. Other members log nothing here.
  if (sent.kind == Kind::Read && member_.slowFirstCopy)
    engine().log(std::string(sent.row == 0 ? "SP" : "PV") + " Out: " + logBytes(sent.frame));
  else if (member_.startWrites && protocol_ == Protocol::Modbus)
    engine().log("Send: " + logBytes(sent.frame));
}

void ModbusSource::refused() {
  // While again() resends the same request, the resend is logged. Once it declines, handleSilence
  // gets givenUp true, which skips the watchdog wait.
  if (exchange_.again(engine())) {
    logSent();
    return;
  }
  // A line that garbles every answer is no better than a silent one.
  handleSilence(true);
}

int ModbusSource::timeoutMs() const {
  // Detection probes wait kProbeWaitMs, EI-Bisynch exchanges wait kBisynchPollMs, and everything
  // else waits the member's poll interval.
  if (!exchange_.outstanding()) return member_.timerMs;
  switch (exchange_.outstanding()->kind) {
    case Kind::Probe: return kProbeWaitMs;
    case Kind::BisynchPoll:
    case Kind::BisynchWrite: return kBisynchPollMs;
    default: return member_.timerMs;
  }
}

// --- receiving -----------------------------------------------------------------------------------

bool ModbusSource::bisynchOnLine() const {
  // Only Modbus requests go out while Modbus runs (start writes and block services included), so
  // the request on the line decides; with none, a stray reply is cut as the protocol running.
  const Request* asked = exchange_.outstanding();
  if (!asked) return protocol_ == Protocol::Bisynch;
  return asked->kind == Kind::BisynchPoll || asked->kind == Kind::BisynchWrite ||
         (asked->kind == Kind::Probe && !asked->mnemonic.empty());
}

bool ModbusSource::beforeDrain(std::size_t waiting) {
  // Time-out is checked only when no bytes are waiting and a request is outstanding, so a reply
  // still arriving is never taken for silence.
  if (waiting > 0 || !exchange_.outstanding()) return true;
  if (exchange_.timedOut(engine(), timeoutMs())) handleSilence(false);
  return true;
}

void ModbusSource::onByte(std::uint8_t byte) {
  const Request* asked = exchange_.outstanding();
  // Any byte during a Modbus probe (empty mnemonic) tells detection that something answered,
  // before the bytes are judged.
  if (asked && asked->kind == Kind::Probe && asked->mnemonic.empty()) detection_.heard();
  const std::string prefix = Exchange<Request>::prefixWith(engine(), byte);
  std::size_t length = bisynchOnLine() ? bisynch::replyLength(prefix) : rtuReplyLength(prefix);
  // A prefix that reaches kMaxRtuFrame with no length known is cut where it stands. For example,
  // 256 unreadable bytes go on as one frame, fail checkRtuReply and are refused, so the buffer
  // stops growing.
  if (length == 0 && prefix.size() >= kMaxRtuFrame) length = prefix.size();
  engine().setExpectedCount(length);
}

void ModbusSource::onReply(std::string_view frame) {
  // Reset so the next frame is measured from scratch.
  engine().setExpectedCount(0);
  if (!exchange_.outstanding()) {
    engine().log("Unexpected reply dropped:" + logBytes(frame));
    return;
  }
  if (bisynchOnLine()) handleBisynchReply(frame);
  else handleModbusReply(frame);
}

void ModbusSource::handleBisynchReply(std::string_view frame) {
  Request& req = *exchange_.outstanding();
  if (req.kind == Kind::Probe) return detection_.bisynchReply(frame, req.mnemonic);
  if (req.kind == Kind::BisynchWrite) {
    if (frame[0] == bisynch::kAck) engine().log("<ACK>");
    else if (frame[0] == bisynch::kNak) engine().log("<NAK>");
    else engine().log("SP Response " + bisynch::shown(frame));
    // pauseNext(1) keeps the next poll from waiting out a full interval after a write.
    pauseNext(1);
    scheduleNext();
    return;
  }
  const auto value = bisynch::replyValue(frame, req.mnemonic);
  // A wrong mnemonic or check counts as a refusal and goes through the retry path.
  if (!value) {
    engine().log("Reply refused (not " + req.mnemonic + " with a valid check): " + bisynch::shown(frame));
    refused();
    return;
  }
  // Text that does not parse still publishes, as kInvalidReading. The history shifts on every
  // EI-Bisynch reply, whereas Modbus shifts on every tenth.
  const auto number = parseInstrumentFloat(*value);
  engine().publish(req.row, number ? toUserDecimal(*value) : std::string(kInvalidReading), "");
  engine().setActiveChannel(req.row);
  engine().shiftHistory();
  engine().logReply(req.mnemonic + *value);
  ++phase_;
  scheduleNext();
}

void ModbusSource::handleModbusReply(std::string_view frame) {
  Request& req = *exchange_.outstanding();
  // The reply is checked against the exact frame sent, so address, function, echo and CRC must all
  // match this request.
  const Reply reply = checkRtuReply(req.frame, frame);
  engine().log(logBytes(frame));
  if (req.kind == Kind::Probe) return detection_.modbusReply(reply);
  // An exception reply counts as an answer and the cycle moves on; every other failed check is
  // retried.
  if (!reply.ok() && reply.status != ReplyStatus::Exception) {
    engine().log(std::string("Reply refused (") + statusText(reply.status) + ")");
    refused();
    return;
  }
  if (reply.status == ReplyStatus::Exception)
    engine().log("Exception " + std::to_string(reply.exceptionCode) + " from address " +
                 std::to_string(req.address));
  switch (req.kind) {
    case Kind::Read: {
      // A read that ends in an exception publishes kInvalidReading through publishValue's
      // empty-value path.
      publishValue(req.row, reply.ok() ? decodeValue(readKind(), reply.data) : std::nullopt);
      const bool setpointRead = req.row == 0;
      // phase_ wraps over the poll count, so three polls go 0, 1, 2, 0. The max keeps the modulo
      // off zero.
      phase_ = (phase_ + 1) % std::max<std::size_t>(polls_.size(), 1);
      if (setpointRead) afterSetpointRead();
      break;
    }
    case Kind::Write:
      if (reply.ok()) engine().log("Setpoint written");
      pauseNext(1);
      break;
    case Kind::StartWrite:
      pauseNext(kStartWritePauseMs);
      break;
    case Kind::Service: {
      // done is moved out before the call, so this request cannot run the callback a second time.
      auto done = std::move(req.done);
      if (done) done(&reply, frame);
      pauseNext(1);
      break;
    }
    default:
      break;
  }
  scheduleNext();
}

void ModbusSource::publishValue(int row, std::optional<double> value) {
  std::string text = kInvalidReading;
  if (value) {
    // Pressure mode or decimals -1 shows a whole number; otherwise the row's decimals apply (7 for
    // kEurotherm). The log line always has two decimals.
    if (member_.decimals < 0 || pressure_) text = formatFixed(*value, 0);
    else text = formatFixed(*value, member_.decimals);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", *value);
    engine().log(buf);
  }
  engine().publish(row, text, member_.units);
  engine().setActiveChannel(row);
  countReply();
}

void ModbusSource::countReply() {
  // The history shifts on replies 10, 20, 30 and so on; begin resets the count.
  if (++replies_ % 10 == 0) engine().shiftHistory();
}

void ModbusSource::markRowsInvalid(int address) {
  // Any negative address invalidates every polled row; otherwise only rows read from that address.
  for (const Poll& p : polls_)
    if (address < 0 || p.address == address) engine().publish(p.row, kInvalidReading, member_.units);
}

// --- silence -------------------------------------------------------------------------------------

void ModbusSource::handleSilence(bool givenUp) {
  // Copied, because scheduleNext and restart clear the exchange that holds the request.
  Request req = *exchange_.outstanding();
  const std::int64_t elapsed = engine().clock().nowMs() - exchange_.sentAtMs();
  if (req.kind == Kind::Probe) return detection_.silence(!req.mnemonic.empty());
  // A silent service still calls done, with a null reply and empty frame, so its owner learns
  // there was no answer.
  if (req.kind == Kind::Service) {
    if (req.done) req.done(nullptr, {});
    scheduleNext();
    return;
  }
  if (req.kind == Kind::BisynchWrite) {
    engine().log("No reply from unit");
    scheduleNext();
    return;
  }
  switch (member_.silence) {
    case SilenceRule::NextAddress: {
      const int silent = req.address;
      markRowsInvalid(silent);
      engine().log("No response from address " + std::to_string(silent) + " at: " + engine().nowTimeText());
      if (req.kind == Kind::Read) {
        // On to the first poll of the next address.
        std::size_t next = phase_;
        // Steps forward to the first poll at another address. With polls at addresses 1, 1, 2, 2,
        // phase_ 0 and address 1 silent, it goes to phase 2. If every poll is at the silent
        // address, the loop ends back at phase_.
        for (std::size_t step = 1; step <= polls_.size(); ++step) {
          next = (phase_ + step) % polls_.size();
          if (polls_[next].address != silent) break;
        }
        phase_ = next;
      }
      pauseNext(1);
      scheduleNext();
      return;
    }
    case SilenceRule::Watchdog10s:
      // Under kWatchdogMs and not given up, only the time left is logged and the request stays
      // outstanding for beforeDrain to check again. For example, 3.2 s after sending it logs "6.8
      // s".
      if (elapsed <= kWatchdogMs && !givenUp) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(kWatchdogMs - elapsed) / 1000.0);
        engine().log(std::string("Interface re-starting in: ") + buf);
        return;
      }
      restart("Restarted: ");
      return;
    case SilenceRule::Restart:
      restart("Interface re-started at: ");
      return;
  }
}

// Every row shows kInvalidReading at once. After kRestartPauseMs both directions are purged and
// engine().start() runs.
void ModbusSource::restart(const std::string& logLine) {
  exchange_.clear();
  markRowsInvalid(-1);
  engine().log(logLine + engine().nowTimeText());
  engine().after(kRestartPauseMs, [this] {
    engine().purgeInput();
    if (engine().port().isOpen()) engine().port().purgeTransmit();
    engine().start();
  });
}

// pending_ is kept, so a set-point queued before closing goes out after the next start.
void ModbusSource::onClose() {
  exchange_.clear();
  services_.clear();
}

void ModbusSource::log(const std::string& line) { engine().log(line); }

// --- set-points ----------------------------------------------------------------------------------

std::string ModbusSource::refuseSetpoint(double value, const std::string& text) const {
  // The check runs on the value that will be sent, after correction, so a value inside the range
  // can still be refused once corrected. An empty result means it fits.
  const double sent = valueSent(value);
  if (encodeSetpoint(member_.kind, sent)) return {};
  std::string why = text + " is outside the controller's set-point register (" + rangeText(member_.kind) + ")";
  if (sent != value) why += " once corrected to " + formatGeneral(sent);
  return why + ".";
}

void ModbusSource::sendSetpoint(const std::string& text) {
  // Unparsable text is dropped without a log line. "queued" is not logged while detection is still
  // undecided, except for the slow-copy member.
  const auto value = parseInstrumentFloat(text);
  if (!value) return;
  pending_ = *value;
  if (member_.slowFirstCopy || protocol_ != Protocol::Undetected) engine().log("Setpoint " + text + " queued");
}

// --- settings ------------------------------------------------------------------------------------

const SettingTable<ModbusSource>& ModbusSource::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<ModbusSource>;
  // Built once on first use and shared by every instance. The getters take the instance, and
  // listed decides which rows a member shows.
  static const SettingTable<ModbusSource> table = [] {
    std::vector<R> rows;
    // A single controller with a second register pair (the Eurotherm 3500 series).
    rows.push_back(R{.name = kVariant,
                     .kind = K::Check,
                     .get = [](const ModbusSource& s) { return onOffText(s.variant_); },
                     .set = [](ModbusSource& s, const std::string& v) { s.variant_ = v == "TRUE"; return true; },
                     .label = "Model Variant 35xx",
                     .listed = [](const ModbusSource& s) {
                       return s.member_.variantRegisters[0] != 0 && s.member_.maxAddress == 0;
                     }});
    // The four correction fields are listed only while correction_.present() is true.
    for (int i = 0; i < 4; ++i)
      rows.push_back(R{.name = CorrectionSettings::kFieldNames[i],
                       .kind = K::Text,
                       .get = [i](const ModbusSource& s) { return s.correction_.field(i); },
                       .set = [i](ModbusSource& s, const std::string& v) { s.correction_.setField(i, v); return true; },
                       .listed = [](const ModbusSource& s) { return s.correction_.present(); }});
    // The FFi2 reads pressure controllers in the same register layout.
    rows.push_back(R{.name = kMode,
                     .kind = K::Choice,
                     .choices = {"Temperature", "Pressure"},
                     .get = [](const ModbusSource& s) { return std::string(s.pressure_ ? "Pressure" : "Temperature"); },
                     .set = [](ModbusSource& s, const std::string& v) { s.pressure_ = v == "Pressure"; return true; },
                     .listed = [](const ModbusSource& s) {
                       return s.member_.maxAddress > 0 && s.member_.variantRegisters[0] != 0;
                     }});
    rows.push_back(R{.name = kHighestAddress,
                     .kind = K::Choice,
                     .get = [](const ModbusSource& s) { return std::to_string(s.highestAddress_); },
                     .set = [](ModbusSource& s, const std::string& v) {
                       s.highestAddress_ = std::stoi(v);  // one of the choices "1".."20"
                       return true;
                     },
                     .listed = [](const ModbusSource& s) { return s.member_.maxAddress > 0; },
                     .choicesOf = [](const ModbusSource& s) {
                       std::vector<std::string> choices;
                       for (int a = 1; a <= s.member_.maxAddress; ++a) choices.push_back(std::to_string(a));
                       return choices;
                     }});
    // One tick per address up to the highest chosen; a tick beyond it is kept for when the
    // highest address is raised again.
    int most = 0;
    // Address rows are created up to the largest maxAddress of any member, so one table serves all
    // members. listed hides rows above this member's maxAddress or its chosen highest address.
    for (const ModbusMember* m : modbusMembers()) most = std::max(most, m->maxAddress);
    for (int a = 1; a <= most; ++a) {
      const auto at = static_cast<std::size_t>(a - 1);
      rows.push_back(R{.name = "Address " + std::to_string(a),
                       .kind = K::Check,
                       .get = [at](const ModbusSource& s) { return onOffText(s.addressTicked_[at]); },
                       .set = [at](ModbusSource& s, const std::string& v) {
                         s.addressTicked_[at] = v == "TRUE";
                         return true;
                       },
                       .listed = [a](const ModbusSource& s) {
                         return a <= s.member_.maxAddress && a <= s.highestAddress_;
                       }});
    }
    return SettingTable<ModbusSource>(std::move(rows));
  }();
  return table;
}

std::vector<SettingDescriptor> ModbusSource::settings() const { return settingTable().describe(*this); }

bool ModbusSource::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

// A correction that fails to apply is only logged. Multi-address members then rename rows, set
// each row's enabled state from the ticks, rebuild the plans and restart at phase 0.
void ModbusSource::applySettings() {
  std::string error;
  if (!correction_.apply(&error)) engine().log(error);
  if (member_.maxAddress > 0) {
    engine().setRows(rowNames());
    const auto on = defaultEnabled(engine().rows().size());
    for (std::size_t r = 0; r < on.size(); ++r) engine().setEnabled(static_cast<int>(r), on[r]);
    buildPlans();
    phase_ = 0;
    engine().notifyRowsChanged();
  }
}

}  // namespace vantrel::modbus
