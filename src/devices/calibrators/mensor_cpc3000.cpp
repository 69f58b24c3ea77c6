/*
 * Runs the Mensor controller. begin vents the controller and sets it to zero, switches control on
 * after the vent delay, and then calls next(). Each reply is published to row step_ and step_
 * flips, so "Setpt?" and "A?" alternate. next() writes a pending set-point string first and delays
 * the poll by kPauseMs. On silence, the watchdog calls next() without flipping, so the same
 * question is asked again.
 */
#include "devices/calibrators/mensor_cpc3000.h"

#include "base/text_tables.h"
#include "devices/calibrators/calibrator_common.h"
#include "devices/framework/device_engine.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

InstrumentInfo mensorInfo() {
  SourceLine line;
  line.raiseRts = true;
  line.raiseDtr = true;
  line.timerMs = 1000;
  line.watchdogMs = MensorCpc3000::kReplyTimeoutMs;
  line.terminator = '\n';
  line.dropped = "\r ";
  line.cut = 1;
  InstrumentInfo info = sourceInfo("Mensor CPC3000", line);
  info.serial.queueSize = 2048;
  info.shiftOnPublish = false;  // the controller's rows draw no trend
  return info;
}

}  // namespace

MensorCpc3000::MensorCpc3000() : Instrument(mensorInfo()) {}

void MensorCpc3000::attached() { engine().setRows({PropertyCaption(32), kChannelRow}); }

void MensorCpc3000::begin() {
  step_ = 0;
  // Vented and set to zero before control is switched on, so a start never drives a pressure.
  engine().send("Vent\r");
  // Timeline: Vent at 0 ms, "Setpt 0" at 100 ms, "Control" at 5100 ms and the first poll at 5200
  // ms.
  engine().sendAfter(kPauseMs, "Setpt 0\r");
  engine().sendAfter(kPauseMs + kVentMs, "Control\r");
  engine().after(2 * kPauseMs + kVentMs, [this] { next(); });
}

void MensorCpc3000::next() {
  if (!pending_) {
    writePoll();
    return;
  }
  pending_ = false;
  engine().send("Setpt " + setpoint_ + "\r");
  engine().after(kPauseMs, [this] { writePoll(); });
}

void MensorCpc3000::writePoll() {
  // Drops any output still queued in the port before the poll goes out.
  if (engine().port().isOpen()) engine().port().purgeTransmit();
  const std::string command = std::string(poll(step_)) + "\r";
  // One send per character, so each write carries a single byte.
  for (char c : command) engine().send(std::string(1, c));
  engine().setStatusLine(std::to_string(command.size()) + " Characters sent including <CR> at: " +
                         engine().nowTimeText());
  engine().log("sending: " + std::string(poll(step_)));
}

void MensorCpc3000::onReply(std::string_view reply) {
  engine().log(std::string(reply));
  // The row index is the step itself: 0 for the set-point and 1 for channel A.
  engine().publish(step_, shownNumberOrInvalid(reply), "");
  engine().setActiveChannel(step_);
  // XOR toggles between 0 and 1.
  step_ ^= 1;
  next();
}

void MensorCpc3000::onWatchdog() {
  showSilence(engine());
  next();
}

void MensorCpc3000::sendSetpoint(const std::string& text) {
  // The text is stored as typed and written verbatim. A second call before next() runs replaces
  // it.
  setpoint_ = text;
  pending_ = true;
}

}  // namespace vantrel
