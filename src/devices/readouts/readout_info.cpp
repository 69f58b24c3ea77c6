/*
 * Fills the InstrumentInfo that every precision readout window starts from; callers choose only
 * the title, the reply time-out that becomes the watchdog period, the reply terminator and the
 * bytes never stored.
 */
#include "devices/readouts/readout_info.h"

namespace vantrel {

InstrumentInfo precisionReadoutInfo(const char* title, int replyTimeoutMs, char terminator, std::string dropped) {
  InstrumentInfo info;
  info.title = title;
  info.cycle = CycleKind::Scan;
  info.serial.baudRate = 9600;
  info.serial.clearFlowControl = false;  // flags kept
  info.serial.raiseRts = true;
  info.serial.queueSize = 2048;
  info.timerMs = 500;
  info.watchdogMs = replyTimeoutMs;
  info.toggles = true;
  info.tickColumn = 6;
  info.framing.terminator = static_cast<std::uint8_t>(terminator);
  info.framing.dropped = std::move(dropped);
  info.framing.cut = 1;
  return info;
}

}  // namespace vantrel
