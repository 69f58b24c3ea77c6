/*
 * Drives the networked block as a single chain of timed steps. begin sets the rows and schedules
 * sendNext. sendNext sends either a pending set-point write or the read of the current block.
 * onReply decodes the reply, publishes it, moves to the next block and schedules the next send.
 * beforeDrain watches for a single reply timeout and for ten seconds without data, which restarts
 * the engine. exchange_ holds the one outstanding request that timeouts and replies are matched
 * against.
 */
#include "devices/modbus/advanced_block.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "base/text_tables.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"
#include "devices/modbus/block_address.h"
#include "devices/modbus/modbus_frames.h"
#include "devices/modbus/modbus_members.h"
#include "devices/modbus/register_values.h"

namespace vantrel::modbus {

namespace {

constexpr std::uint16_t kSetpointRegister = 0x8404;
// Eight registers are 16 data bytes, which leaves room for the second float that the first block
// needs at byte offset 8.
constexpr std::uint16_t kBlockRegisters = 8;

InstrumentInfo advancedInfo() {
  InstrumentInfo info;
  info.title = "Brenlow Calibration Block";
  info.cycle = CycleKind::Block;
  info.networked = true;
  info.timerMs = AdvancedBlock::kPollMs;
  info.setpointProvider = true;
  // The history is shifted here instead, once every tenth read reply (see onReply).
  info.shiftOnPublish = false;
  info.framing.byCount = true;
  info.serial.queueSize = 0;
  return info;
}

// Two-decimal text for the log only; unlike formatFixed, it is not converted to the user's
// separator.
std::string twoDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

AdvancedBlock::AdvancedBlock() : Instrument(advancedInfo()) {}

void AdvancedBlock::attached() {
  // The channel rows appear at Start, when the block is known to be there.
  engine().setRows({PropertyCaption(32), PropertyCaption(31)});
}

std::string AdvancedBlock::portAddress(const std::string& portName) const {
  // In the program the block sits on the "Ethernet" port and its address is the lab's setting;
  // the command line names the address itself.
  if (portName.empty() || portName == "Ethernet") return blockAddress().text();
  // The name is parsed as an address, with port 502 when it gives none; a name that does not parse
  // is shown as it is.
  const auto a = parseNetworkAddress(portName, kModbusTcpPort);
  return a ? a->text() : portName;
}

// Clearing the exchange and stamping lastDataMs_ restarts both the reply timeout and the
// ten-second reconnect clock from this moment.
void AdvancedBlock::begin() {
  engine().setRows({PropertyCaption(32), PropertyCaption(31), "Chan 1", "Chan 2", "Chan 3"});
  for (int r = 0; r < 5; ++r) engine().setEnabled(r, true);
  poll_ = 0;
  exchange_.clear();
  lastDataMs_ = engine().clock().nowMs();
  engine().setStatusLine("Status: Connecting.");
  const std::string& port = engine().portName();
  if (port.empty() || port == "Ethernet") {
    std::string problem;
    // Called here only to log a problem with the address file; the address actually used comes
    // from portAddress below.
    blockAddress(&problem);
    if (!problem.empty()) engine().log(problem);
  }
  engine().log("Status: Connecting to " + portAddress(port));
  // The connection is made in the background: the first request waits for it.
  scheduleNext(kPollMs);
}

void AdvancedBlock::scheduleNext(int ms) {
  engine().after(ms, [this] { sendNext(); });
}

void AdvancedBlock::send(std::string frame, bool write) {
  exchange_.send(engine(), {std::move(frame), write});
  logSent();
}

void AdvancedBlock::logSent() {
  engine().log(std::to_string(exchange_.outstanding()->frame.size()) + " bytes sent");
}

// With the port closed, nothing is sent and nothing is scheduled, so the chain stops at this step.
void AdvancedBlock::sendNext() {
  if (!engine().portOpen()) return;
  const std::uint16_t transaction = exchange_.nextTransaction();
  // poll_ is left as it is, so once the write is answered the read of the same block follows (see
  // onReply).
  if (pending_) {
    const std::string data = floatRegisters(*pending_);
    pending_.reset();
    send(tcpFrame(transaction, unit(), writeMultiplePdu(kSetpointRegister, data)), true);
    return;
  }
  send(tcpFrame(transaction, unit(), readPdu(kReadHolding, kBlocks[poll_], kBlockRegisters)), false);
}

// Returns true when bytes are waiting. After kReconnectMs without data, it publishes every row as
// invalid, switches to unit 255 (once only), clears the request and starts the engine again from a
// zero-delay timer, then returns false. Otherwise it checks whether the outstanding request has
// passed its reply timeout.
bool AdvancedBlock::beforeDrain(std::size_t waiting) {
  if (waiting > 0) return true;
  const std::int64_t now = engine().clock().nowMs();
  if (now - lastDataMs_ > kReconnectMs) {
    lastDataMs_ = now;
    for (std::size_t r = 0; r < engine().rows().size(); ++r) engine().publish(static_cast<int>(r), kInvalidReading, "");
    if (!unitFF_) {
      unitFF_ = true;  // the second attempt asks unit 255
      engine().log(std::string(kUnitFF) + " selected");
    }
    engine().log("Restarted: " + engine().nowTimeText());
    exchange_.clear();
    engine().after(0, [this] { engine().start(); });
    return false;
  }
  if (exchange_.timedOut(engine(), kReplyTimeoutMs)) silence();
  return true;
}

void AdvancedBlock::silence() {
  // No reading shown may be older than the request that went unanswered.
  if (!exchange_.outstanding()->write) {
    // poll_ 0 marks rows 1 and 0, the two values of the first block; poll_ 2 marks only row 3
    // ("Chan 2"); -1 stands for no row.
    const int rows[] = {poll_ == 0 ? 1 : poll_ + 1, poll_ == 0 ? 0 : -1};
    for (int r : rows)
      if (r >= 0) engine().publish(r, kInvalidReading, "");
  }
  engine().log("No reply");
  // Clearing the request before rescheduling lets the next send start a new transaction, and a
  // late reply to this one is dropped as unexpected.
  exchange_.clear();
  scheduleNext(0);
}

void AdvancedBlock::onByte(std::uint8_t byte) {
  // Each byte is added to the reply collected so far; once the TCP header gives the length, the
  // engine knows how many bytes to wait for.
  engine().setExpectedCount(tcpReplyLength(Exchange<Request>::prefixWith(engine(), byte)));
}

void AdvancedBlock::onReply(std::string_view frame) {
  // The count is reset so that the next reply is measured from its own header.
  engine().setExpectedCount(0);
  lastDataMs_ = engine().clock().nowMs();
  if (engine().statusLine() != "Status: Connected") engine().setStatusLine("Status: Connected");
  const Request* asked = exchange_.outstanding();
  // A reply that arrives after the request was cleared (by silence or a restart) has nothing to
  // match, and is dropped.
  if (!asked) {
    engine().log("Unexpected reply dropped:" + logBytes(frame));
    return;
  }
  const Reply reply = checkTcpReply(asked->frame, frame);
  engine().log(logBytes(frame));
  if (!reply.ok() && reply.status != ReplyStatus::Exception) {
    engine().log(std::string("Reply refused (") + statusText(reply.status) + ")");
    // A refused reply is resent while the exchange allows it; after that it is handled as silence.
    if (exchange_.again(engine())) logSent();
    else silence();
    return;
  }
  // An exception is not resent: it goes on to the read path with no values, so the rows show the
  // invalid reading.
  if (reply.status == ReplyStatus::Exception)
    engine().log("Exception " + std::to_string(reply.exceptionCode) + " from unit " + std::to_string(unit()));
  const bool wasWrite = asked->write;
  exchange_.clear();
  if (wasWrite) {
    // The read this write went before follows at once, in the same chain.
    scheduleNext(0);
    return;
  }
  // f1 is read from the first four data bytes and f2 from bytes 8..11; a reply shorter than 12
  // bytes leaves f2 empty.
  const auto f1 = reply.ok() ? decodeValue(ValueKind::Float, reply.data) : std::nullopt;
  const auto f2 = reply.ok() && reply.data.size() >= 12 ? decodeValue(ValueKind::Float, reply.data.substr(8))
                                                       : std::nullopt;
  auto show = [this](int row, std::optional<double> v) {
    engine().publish(row, v ? formatFixed(*v, 2) : std::string(kInvalidReading), "");
    if (v) engine().log(twoDecimals(*v));
  };
  // The first block fills two rows: f1 goes to row 1 and f2 to row 0.
  if (poll_ == 0) {
    show(1, f1);
    show(0, f2);
  } else {
    show(poll_ + 1, f1);  // "Chan 1" is the third row
  }
  engine().setActiveChannel(poll_);
  if (++replies_ % 10 == 0) engine().shiftHistory();
  // poll_ cycles 0, 1, 2, 3, one block for each read reply.
  poll_ = (poll_ + 1) % 4;
  scheduleNext(kPollMs);
}

std::string AdvancedBlock::refuseSetpoint(double value, const std::string& text) const {
  // An empty result means the value is accepted. Anything beyond the largest float, such as 1e39,
  // is refused, because the register holds a single-precision float.
  if (std::fabs(value) <= std::numeric_limits<float>::max()) return {};
  return text + " is outside the controller's set-point register (a single-precision float).";
}

void AdvancedBlock::sendSetpoint(const std::string& text) {
  // Text that does not parse is ignored. A newer value replaces one that is still waiting, so only
  // the latest set-point is written.
  if (const auto v = parseInstrumentFloat(text)) pending_ = static_cast<float>(*v);
}

const SettingTable<AdvancedBlock>& AdvancedBlock::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<AdvancedBlock>;
  // Built once and shared by all blocks; the lambdas reach private members through the instance
  // they are given.
  static const SettingTable<AdvancedBlock> table({
      R{.name = kUnitFF,
        .kind = K::Check,
        .get = [](const AdvancedBlock& b) { return onOffText(b.unitFF_); },
        .set = [](AdvancedBlock& b, const std::string& v) { b.unitFF_ = v == "TRUE"; return true; }},
      // The address lives in the program folder, shared by every window of the block.
      R{.name = kIpAddress,
        .kind = K::Text,
        .get = [](const AdvancedBlock&) { return savedBlockAddress().value_or(std::string()); },
        .set = [](AdvancedBlock&, const std::string& v) {
          std::string message;  // "Please enter a valid IP address": the caller shows it on false
          return setBlockAddress(v, message);
        },
        .label = "Set IP Address"},
  });
  return table;
}

std::vector<SettingDescriptor> AdvancedBlock::settings() const { return settingTable().describe(*this); }

std::string AdvancedBlock::settingHint(const std::string& name) const {
  // Only the address field gets a hint. "(default)" is added when there is no saved address or the
  // saved one does not parse.
  if (name != kIpAddress) return {};
  const auto saved = savedBlockAddress();
  const bool usable = saved && parseNetworkAddress(*saved, kModbusTcpPort);
  return "In use: " + blockAddress().text() + (usable ? "" : " (default)");
}

bool AdvancedBlock::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel::modbus
