/*
 * Drives two liquid baths that alternate between two poll commands and publish each reply, in
 * degrees Celsius, to the row their model gives for that step. TwoStepBath holds the step index:
 * begin() sends step 0, and each reply is published before the step flips and next() sends the
 * other command. The Lauda writes a set-point at once by stopping the poll, sending it and
 * restarting from step 0. The Haake only records a set-point, and next() sends it between a reply
 * and the following poll, paced a byte at a time. On a watchdog, the Lauda restarts the engine
 * while the Haake resends.
 */
#include "devices/sources/two_step_baths.h"

#include <cmath>
#include <cstdio>

#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

InstrumentInfo laudaInfo() {
  SourceLine line;
  line.baudRate = 9600;
  line.raiseRts = true;
  line.raiseDtr = true;
  line.watchdogMs = TwoStepBath::kReplyTimeoutMs;
  line.terminator = '\n';
  // Cuts only the LF; laudaReading strips a CR that may remain before it.
  line.cut = 1;
  return sourceInfo(laudaModel().title, line);
}

InstrumentInfo haakeInfo() {
  SourceLine line;
  line.baudRate = 9600;
  line.watchdogMs = TwoStepBath::kReplyTimeoutMs;
  line.terminator = '\r';
  line.cut = 2;  // the CR and the byte before it
  return sourceInfo(haakeModel().title, line);
}

}  // namespace

const TwoStepBathModel& laudaModel() {
  // Step 0 polls the set-point and step 1 the process value.
  static const TwoStepBathModel m{"TLaudaBathWindow", "Lauda Ecoline Staredition", "Lauda Bath",
                                  {"IN_SP_00", "IN_PV_00"}, {kSetpointRow, kProcessRow}};
  return m;
}

const TwoStepBathModel& haakeModel() {
  // The Haake order is reversed: step 0 ("F1") goes to the process row and step 1 ("S") to the
  // set-point row.
  static const TwoStepBathModel m{"THaakeBathWindow", "Haake B7 Liquid Bath", "Thermo Haake Liquid Bath",
                                  {"F1", "S"}, {kProcessRow, kSetpointRow}};
  return m;
}

std::string laudaReading(std::string_view line) { return bathReading(withoutTrailingCr(line), 2); }

std::string haakeReading(std::string_view line) {
  // The last two characters are the unit and a status character.
  if (line.size() < 2) return bathReading("", 2);
  line.remove_suffix(2);
  return bathReading(line, 2);
}

std::string haakeSetpointCommand(double value) {
  // Example: 12.5 becomes 1250, is padded to "1250" and then to "01250", giving "S  01250". -3.2
  // becomes -320, then "0320", then "-0320", so the sign takes the fifth character.
  const long long v = std::llround(value * 100.0);
  std::string digits = std::to_string(v < 0 ? -v : v);
  while (digits.size() < 4) digits.insert(0, "0");
  if (v < 0) digits.insert(0, "-");
  else if (digits.size() < 5) digits.insert(0, "0");
  return "S  " + digits;
}

// --- shared -------------------------------------------------------------------------------------

TwoStepBath::TwoStepBath(const TwoStepBathModel& model, InstrumentInfo info)
    : Instrument(std::move(info)), model_(model) {}

void TwoStepBath::attached() { engine().setRows(setpointAndProcessRows()); }

void TwoStepBath::begin() {
  step_ = 0;
  writeStep();
}

void TwoStepBath::writeStep() { engine().send(std::string(model_.commands[step_]) + "\r"); }

void TwoStepBath::onReply(std::string_view reply) {
  // The row is read before step_ flips, so the reply is matched to the command that asked for it.
  const int row = model_.rows[step_];
  engine().publish(row, reading(reply), "CEL");
  engine().setActiveChannel(row);
  engine().logReply(withoutTrailingCr(reply));
  // Toggles between 0 and 1.
  step_ ^= 1;
  next();
}

// --- Lauda --------------------------------------------------------------------------------------

LaudaBath::LaudaBath() : TwoStepBath(laudaModel(), laudaInfo()) {}

void LaudaBath::onWatchdog() {
  // Silent for 10 s: the port is opened again and the cycle starts over (after this tick).
  engine().after(0, [this] { engine().start(); });
}

void LaudaBath::sendSetpoint(const std::string& text) {
  // Written at once: the poll stops, the line is cleared, the set-point goes out and after a
  // second the poll starts again from the set-point step.
  const auto value = parseInstrumentFloat(text);
  if (!value) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", *value);
  const std::string command = std::string("OUT_SP_00_") + buf + "\r";
  // Drops any queued callback and stops the timer so no poll is written during the set-point
  // exchange.
  engine().cancelScheduled();
  engine().setTimerEnabled(false);
  engine().after(kPauseBeforeMs, [this, command] {
    // Discards any poll reply still arriving, so it is not read as the answer to the set-point.
    engine().purgeInput();
    if (!engine().portOpen()) return;
    engine().send(command);
    engine().log("Sending setpoint");
    engine().after(kWaitAfterMs, [this] {
      engine().purgeInput();
      // The restarted poll asks for the set-point first.
      step_ = 0;
      writeStep();
      engine().setTimerEnabled(true);
    });
  });
}

// --- Haake --------------------------------------------------------------------------------------

HaakeBath::HaakeBath() : TwoStepBath(haakeModel(), haakeInfo()) {}

void HaakeBath::writeStep() { writePaced(engine(), std::string(model_.commands[step_]) + "\r", kBytePauseMs); }

void HaakeBath::next() {
  if (!pending_) {
    writeStep();
    return;
  }
  pending_ = false;
  // The timer stays off until the set-point bytes have gone out and the bath has settled.
  engine().setTimerEnabled(false);
  const std::int64_t done = writePaced(engine(), haakeSetpointCommand(pendingValue_) + "\r", kBytePauseMs);
  // The wait is the delay writePaced returned plus kSettleMs, after which both queues are emptied
  // before polling resumes.
  engine().after(done + kSettleMs, [this] {
    engine().purgeInput();
    if (engine().port().isOpen()) engine().port().purgeTransmit();
    engine().setTimerEnabled(true);
    writeStep();
  });
}

void HaakeBath::onWatchdog() {
  // The reply was lost: the same command again (after a pending set-point).
  next();
}

std::string HaakeBath::refuseSetpoint(double value, const std::string& text) const {
  const long long v = std::llround(value * 100.0);
  // Compares in hundredths, as haakeSetpointCommand rounds. For example, 999.994 rounds to 99999
  // and is accepted.
  if (v >= std::llround(kLowest * 100) && v <= std::llround(kHighest * 100)) return {};
  return text + " is outside the bath's set-point range (-99.99 to 999.99).";
}

void HaakeBath::sendSetpoint(const std::string& text) {
  const auto value = parseInstrumentFloat(text);
  if (!value) return;
  // A later set-point replaces one not yet written, so only the last one goes out.
  pendingValue_ = *value;
  pending_ = true;
}

}  // namespace vantrel
