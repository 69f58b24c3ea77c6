#include "devices/calibrators/jofra_ctc.h"

#include <cmath>

#include "devices/calibrators/calibrator_common.h"
#include "devices/calibrators/jofra_frame.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

InstrumentInfo jofraInfo() {
  SourceLine line;
  line.timerMs = 1000;
  line.watchdogMs = JofraCtc::kReplyTimeoutMs;
  line.terminator = kJofraEot;  // escaped inside a frame, so a bare EOT always ends one
  line.cut = 1;
  InstrumentInfo info = sourceInfo("Jofra Calibration Block", line);
  info.shiftOnPublish = false;  // both values come in one frame: one shift
  return info;
}

}  // namespace

float jofraSetpointValue(double value) {
  // The block keeps two decimals: the value goes out as its "0.00" text read back as a float.
  return static_cast<float>(parseInstrumentFloat(pointFixed(value, 2)).value_or(value));
}

std::string JofraCtc::refuseSetpoint(double value, const std::string& text) const {
  if (std::isfinite(jofraSetpointValue(value))) return {};
  return text + " is too large for the block.";
}

std::string jofraShown(float value) { return std::isfinite(value) ? formatFixed(value, 2) : kInvalidReading; }

JofraCtc::JofraCtc() : Instrument(jofraInfo()) {}

std::string JofraCtc::connectFrame() { return jofraFrame(std::string("\x00\x01", 2)); }
std::string JofraCtc::readFrame() { return jofraFrame(std::string("\x00\x03", 2)); }

void JofraCtc::attached() { engine().setRows(setpointAndProcessRows()); }

void JofraCtc::write(const std::string& frame) {
  engine().send(frame);
  engine().log(jofraLogText(frame));
}

void JofraCtc::begin() {
  write(connectFrame());
  engine().after(kConnectPauseMs, [this] { write(readFrame()); });
}

void JofraCtc::onReply(std::string_view reply) {
  engine().log("In: " + engine().nowTimeText());
  engine().log(jofraLogText(reply) + "<4>");  // with the EOT that ended the frame
  const auto message = jofraMessage(reply);
  const auto reading = message ? jofraReadReply(*message) : std::nullopt;
  // A damaged frame, or the block's answer to a set-point, is not believed: the read still
  // outstanding answers, or the watchdog starts over.
  if (!reading) return;
  engine().publish(kSetpointRow, jofraShown(reading->setpoint), "");
  engine().publish(kProcessRow, jofraShown(reading->block), "");
  engine().setActiveChannel(kSetpointRow);
  engine().shiftHistory();
  write(readFrame());
}

void JofraCtc::onWatchdog() {
  showSilence(engine());
  // The port is opened again and the block reconnected (after this tick).
  engine().after(0, [this] { restartUntilOpen(engine(), kReplyTimeoutMs); });
}

void JofraCtc::sendSetpoint(const std::string& text) {
  const auto typed = parseInstrumentFloat(text);
  if (!typed) return;
  const std::string message = jofraSetpointMessage(jofraSetpointValue(*typed));
  const std::string frame = jofraFrame(message);
  engine().log(jofraLogText(message, true));
  engine().log(jofraLogText(frame, true));
  engine().send(frame);
}

}  // namespace vantrel
