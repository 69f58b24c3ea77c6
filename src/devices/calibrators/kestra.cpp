/*
 * Drives the Kestra by reply pacing: begin sends "GT", and every received line triggers exactly
 * one write. The line is logged in escaped form. Its value is published to the process row if it
 * contains "GT" and to the set-point row if it contains "PG", and phase_ records which came last.
 * The next write is the other read, or the stored set-point command when sendSetpoint has marked
 * one pending. The helper functions build the STX commands and cut the nine-character values out
 * of reply lines.
 */
#include "devices/calibrators/kestra.h"

#include <cctype>
#include <cmath>

#include "devices/calibrators/calibrator_common.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

constexpr const char* kUnits = "C";

InstrumentInfo kestraInfo() {
  SourceLine line;
  line.raiseRts = true;
  line.timerMs = 500;
  line.watchdogMs = Kestra::kReplyTimeoutMs;
  line.terminator = '\n';
  line.cut = 1;
  InstrumentInfo info = sourceInfo("Brenlow Calibration Block", line);
  info.serial.queueSize = 2048;
  info.shiftOnPublish = false;  // every line shifts once
  return info;
}

}  // namespace

std::string kestraCommand(std::string_view name) {
  std::string c(1, '\x02');
  // toupper is given an unsigned char, because passing a negative char would be undefined
  // behaviour.
  for (char ch : name) c += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return c + "\r\n";
}

std::string kestraSetpointCommand(double value) {
  // Example: -5 gives "5.00000" (7 characters), padded to "05.00000", then "ST0-05.00000".
  // Example: 25 gives "25.00000" (8 characters) unchanged, then "ST0+25.00000".
  std::string digits = pointFixed(std::abs(value), 5);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return std::string("ST0") + (value < 0 ? "-" : "+") + digits;
}

std::string kestraEscaped(std::string_view text) {
  std::string s;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes become their codes, for example STX becomes "<2>" and CR becomes "<13>".
    if (c == '+' || c == '-' || c == '.' || std::isalnum(b)) s += c;
    else s += '<' + std::to_string(b) + '>';
  }
  return s;
}

std::string kestraValue(std::string_view line, std::size_t from) {
  // Needs from+9 characters: with kProcessFrom 5, a line must be at least 14 characters long.
  if (line.size() < from + 9) return kInvalidReading;
  return shownNumberOrInvalid(line.substr(from, 9));
}

Kestra::Kestra() : Instrument(kestraInfo()) {}

void Kestra::attached() { engine().setRows(setpointAndProcessRows()); }

void Kestra::write(const std::string& name) {
  const std::string c = kestraCommand(name);
  engine().log(kestraEscaped(c));
  engine().send(c);
}

void Kestra::begin() {
  phase_ = 0;
  write("GT");
}

void Kestra::onReply(std::string_view reply) {
  // A CR or NUL ends the line's text.
  const std::string_view text = reply.substr(0, reply.find_first_of(std::string_view("\r\0", 2)));
  const std::string escaped = kestraEscaped(text);
  engine().log(escaped);
  // A line containing both tokens is handled as GT first and then PG, so it leaves phase_ at 1.
  if (text.find("GT") != std::string_view::npos) {
    lastProcess_ = kestraValue(text, kProcessFrom);
    phase_ = 0;
    engine().publish(kProcessRow, lastProcess_, kUnits);
  }
  if (text.find("PG") != std::string_view::npos) {
    lastSetpoint_ = kestraValue(text, kSetpointFrom);
    phase_ = 1;
    engine().publish(kSetpointRow, lastSetpoint_, kUnits);
  }
  // The row the next read updates.
  engine().setActiveChannel(phase_ == 1 ? kProcessRow : kSetpointRow);
  // The status line starts with "2" after a PG line and "1" after a GT line, followed by the
  // escaped and raw text and the last two values.
  engine().setStatusLine((phase_ == 1 ? "2" : "1") + std::string("  ") + escaped + "  " + std::string(text) + "  " +
                         lastProcess_ + "  " + lastSetpoint_);
  engine().shiftHistory();
  // The set-point replaces one read. If its reply holds neither token, phase_ is unchanged and the
  // alternation resumes where it stopped.
  if (pending_) {
    pending_ = false;
    write(setpointCommand_);
  } else {
    // After a PG line GT is asked for, and after a GT line PG is asked for.
    write(phase_ == 1 ? "GT" : "PG");
  }
}

void Kestra::onWatchdog() {
  showSilence(engine());
  // begin resets phase_ and asks GT again. A pending set-point survives this and goes out after
  // the next line.
  begin();
}

std::string Kestra::refuseSetpoint(double value, const std::string& text) const {
  // Only commands of at most 12 characters fit: "ST0+99.99999" is accepted. 100 gives
  // "ST0+100.00000" (13 characters) and is refused, as is a value that rounds up to it.
  if (kestraSetpointCommand(value).size() <= 3 + kSetpointField) return {};
  return text + " does not fit the calibrator's " + std::to_string(kSetpointField) +
         "-character set-point field (-99.99999 to +99.99999).";
}

void Kestra::sendSetpoint(const std::string& text) {
  const auto value = parseInstrumentFloat(text);
  if (!value) return;
  // Overwrites any earlier unsent command, so only the latest value is written.
  setpointCommand_ = kestraSetpointCommand(*value);
  pending_ = true;
}

}  // namespace vantrel
