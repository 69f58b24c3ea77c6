/*
 * Polls the block's set-point and block temperature in turn, one reply per command. Each reply is
 * published to its row, and history shifts every fifth reply. last_ holds the command just sent
 * and picks the row for the reply. A typed set-point becomes a fixed-digit command, followed by
 * the after-set-point command and a restart.
 */
#include "devices/calibrators/asl_block.h"

#include <cmath>
#include <cstring>

#include "devices/calibrators/calibrator_common.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

InstrumentInfo aslInfo() {
  SourceLine line;
  line.baudRate = 4800;
  line.dataBits = 7;
  line.parity = Parity::Even;
  line.timerMs = 500;
  line.watchdogMs = AslBlock::kReplyTimeoutMs;
  line.terminator = '*';
  // Built with an explicit length so that the NUL after the space stays in the string.
  line.dropped = std::string(" \0", 2);
  line.cut = 1;
  InstrumentInfo info = sourceInfo("ASL Bxx Block Furnace", line);
  info.shiftOnPublish = false;  // every fifth reply shifts
  return info;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string aslReading(std::string_view r) {
  // The code digit is the last but one character, the four digits before it; the last is unused.
  if (r.find('?') != std::string_view::npos || r.size() < 6) return kInvalidReading;
  // For "A02501x", digits are "0250" and the code is '1', giving 250 / 10^1 = 25. Code '6' gives
  // -25, since 6 % 5 = 1 decimal and codes 5 and up are negative.
  const char code = r[r.size() - 2];
  const std::string_view digits = r.substr(r.size() - 6, 4);
  if (!isDigit(code) || code == '4' || code == '9') return kInvalidReading;
  int d = 0;
  for (char c : digits) {
    if (!isDigit(c)) return kInvalidReading;
    d = d * 10 + (c - '0');
  }
  const int c = code - '0';
  const double value = d / std::pow(10.0, c % 5) * (c >= 5 ? -1 : 1);
  // Code 5 with digits 0000 gives -0.0, which is shown as 0.
  return formatGeneral(value == 0 ? 0.0 : value);
}

std::optional<std::string> aslSetpointCommand(double value) {
  // For -12.34, 123.4 rounds to 123, padded to "0123", with code "6". For 999.96, the value rounds
  // to 10000 tenths and is refused.
  const long long tenths = std::llround(std::abs(value) * 10.0);
  if (!(tenths < 10000)) return std::nullopt;
  std::string digits = std::to_string(tenths);
  digits.insert(0, 4 - digits.size(), '0');
  return "L01S#" + digits + (value > 0 ? "1" : "6") + "*";
}

AslBlock::AslBlock() : Instrument(aslInfo()) {}

void AslBlock::attached() { engine().setRows(setpointAndProcessRows()); }

void AslBlock::write(const char* command) {
  last_ = command;
  engine().send(command);
  engine().setActiveChannel(command == kReadBlock ? kProcessRow : kSetpointRow);
}

void AslBlock::begin() {
  replies_ = 0;
  write(kReadSetpoint);
}

void AslBlock::onReply(std::string_view reply) {
  // After a set-point write last_ is kAfterSetpoint, so the next reply goes to the process row and
  // the next poll asks for the set-point.
  const int row = last_ == kReadSetpoint ? kSetpointRow : kProcessRow;
  engine().publish(row, aslReading(reply), engine().rows()[row].units);
  if (++replies_ % kRepliesPerShift == 0) engine().shiftHistory();
  engine().log("  " + std::string(reply) + "  " + engine().nowTimeText());
  write(last_ == kReadSetpoint ? kReadBlock : kReadSetpoint);
}

void AslBlock::onWatchdog() {
  showSilence(engine());
  engine().log("Interface re-started  " + engine().nowTimeText());
  // Scheduled rather than called here, so the restart begins after this handler has returned.
  engine().after(0, [this] { restartUntilOpen(engine(), kReplyTimeoutMs); });
}

std::string AslBlock::refuseSetpoint(double value, const std::string& text) const {
  if (aslSetpointCommand(value)) return {};
  return text + " does not fit the block's four digits (-999.9 to 999.9).";
}

void AslBlock::sendSetpoint(const std::string& text) {
  const auto value = parseInstrumentFloat(text);
  const auto command = value ? aslSetpointCommand(*value) : std::nullopt;
  // A text that does not parse or does not fit is dropped without a message; refuseSetpoint is
  // where the message comes from.
  if (!command) return;
  engine().send(*command);
  engine().after(kPauseMs, [this] {
    last_ = kAfterSetpoint;
    engine().send(kAfterSetpoint);
    engine().after(kPauseMs, [this] { restartUntilOpen(engine(), kReplyTimeoutMs); });
  });
}

}  // namespace vantrel
