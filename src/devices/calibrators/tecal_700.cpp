/*
 * Talks to the Techne block with STX, letter, "0000000", ETX commands written a byte at a time.
 * begin clears the line with six ETX and asks for identification (index 0). Each reply waits
 * kAfterReplyMs and then calls next(), which either writes a pending set-point and purges what
 * follows, or moves the index along the cycle 1, 2, 1, 2. Readings arrive in hundredths. The
 * watchdog cancels scheduled calls and repeats the current command.
 */
#include "devices/calibrators/tecal_700.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "devices/calibrators/calibrator_common.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

constexpr const char* kUnits = "\xB0" "C";  // Latin-1 degree sign
constexpr char kStx = 2, kEtx = 3;

InstrumentInfo tecalInfo() {
  SourceLine line;
  line.timerMs = 1000;
  line.watchdogMs = Tecal700::kReplyTimeoutMs;
  line.terminator = '\n';
  line.dropped = std::string("\0\r", 2);
  line.cut = 1;
  InstrumentInfo info = sourceInfo("Techne Calibration Block", line);
  info.framing.minLength = 6;  // a reply has more than five bytes: a stray LF starts no reply
  return info;
}

// Rounds to the nearest hundredth: 25.5 gives 2550.
long long hundredths(double value) { return std::llround(value * 100.0); }

}  // namespace

// Example: 25.00 gives 2500, which is "000009C4" in hex. The byte pairs are reversed, giving
// "C4090000".
std::string tecalSetpointCode(double value) {
  char h[16];
  std::snprintf(h, sizeof h, "%08X", static_cast<std::uint32_t>(hundredths(value)));
  return {h[6], h[7], h[4], h[5], h[2], h[3], h[0], h[1]};
}

std::optional<std::string> tecalReading(std::string_view line) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto n = parseInstrumentFloat(line.substr(eq + 1));
  if (!n) return std::nullopt;
  // The value after "=" is in hundredths: "=2500" is shown as "25.00".
  return formatFixed(*n / 100.0, 2);
}

std::string Tecal700::command(int index) {
  static const char kLetters[] = {'I', 's', 'A'};
  // An index outside 0..2 falls back to 'I'.
  return std::string(1, kStx) + kLetters[index < 0 || index > 2 ? 0 : index] + "0000000" + kEtx;
}

Tecal700::Tecal700() : Instrument(tecalInfo()) {}

void Tecal700::attached() { engine().setRows(setpointAndProcessRows()); }

void Tecal700::writeCommand() {
  const std::string c = command(index_);
  // writePaced pauses kBytePauseMs between bytes.
  writePaced(engine(), c, kBytePauseMs);
  engine().log(c);
}

void Tecal700::begin() {
  index_ = 0;
  // Six ETX end whatever the block had half-received before the identification is asked.
  engine().send(std::string(6, kEtx));
  engine().after(kWakePauseMs, [this] { writeCommand(); });
}

void Tecal700::onReply(std::string_view reply) {
  if (index_ == 0) {
    // The whole reply line becomes the identity.
    engine().setIdentity(std::string(reply));
  } else if (const auto value = tecalReading(reply)) {
    // A reply that is no number keeps the row's last value.
    const int row = index_ == 1 ? kSetpointRow : kProcessRow;
    engine().publish(row, *value, kUnits);
    engine().setActiveChannel(row);
    engine().log(std::string(reply));
  }
  // Every reply schedules next(), including one that carried no number.
  engine().after(kAfterReplyMs, [this] { next(); });
}

void Tecal700::next() {
  if (!pending_) {
    advance();
    return;
  }
  pending_ = false;
  const std::string c = std::string(1, kStx) + "S" + code_ + kEtx;
  // The return value of writePaced is added to kSettleMs to form the delay before polling resumes.
  const std::int64_t written = writePaced(engine(), c, kBytePauseMs);
  engine().log(c);
  // The block takes about a second over a new set-point; what it says meanwhile is no reading.
  engine().after(written + kSettleMs, [this] {
    // Discards what the block sent while settling, so none of it is read as a reading.
    engine().purgeInput();
    advance();
  });
}

void Tecal700::advance() {
  // The index goes 0→1, 1→2, 2→1, so identification is asked again only through begin.
  index_ = index_ >= 2 ? 1 : index_ + 1;
  writeCommand();
}

void Tecal700::onWatchdog() {
  showSilence(engine());
  // Dropping the pending after() callbacks stops a late next() from writing a second command on
  // top of this one.
  engine().cancelScheduled();
  writeCommand();
}

std::string Tecal700::refuseSetpoint(double value, const std::string&) const {
  const long long n = hundredths(value);
  // The check is done in hundredths: 700.004 rounds to 70000 and passes, while 700.01 gives 70001
  // and is refused.
  if (n >= hundredths(kLowest) && n <= hundredths(kHighest)) return {};
  return "Please enter values between 0\xB0" "C and 700\xB0" "C";
}

void Tecal700::sendSetpoint(const std::string& text) {
  const auto value = parseInstrumentFloat(text);
  if (!value) return;
  code_ = tecalSetpointCode(*value);
  // The status line shows the hex code as soon as it is stored, before next() writes it.
  engine().setStatusLine(code_);
  pending_ = true;
}

}  // namespace vantrel
