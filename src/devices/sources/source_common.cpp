/*
 * Builds the InstrumentInfo each temperature source starts from out of its SourceLine, and holds
 * the helpers the source protocols share for rows, reply text and byte-paced writes.
 */
#include "devices/sources/source_common.h"

#include "base/text_tables.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

InstrumentInfo sourceInfo(std::string title, const SourceLine& line) {
  InstrumentInfo info;
  info.title = std::move(title);
  info.cycle = CycleKind::Block;
  info.serial.baudRate = line.baudRate;
  info.serial.dataBits = line.dataBits;
  info.serial.parity = line.parity;
  info.serial.stopBits = 1;
  info.serial.clearFlowControl = true;
  info.serial.raiseRts = line.raiseRts;
  info.serial.raiseDtr = line.raiseDtr;
  info.serial.queueSize = 0;
  // A reply left on the line from before Start (a previous session's last poll) would be taken
  // for the answer to the first command and put every later reply one step out.
  info.serial.purgeAfterSettings = true;
  info.timerMs = line.timerMs;
  info.watchdogMs = line.watchdogMs;
  info.hasGraph = true;
  info.toggles = false;
  info.tickColumn = 5;
  info.setpointProvider = true;
  info.framing.terminator = line.terminator;
  info.framing.dropped = line.dropped;
  info.framing.cut = line.cut;
  return info;
}

// The order fixes the indices: the set-point caption is row 0 (kSetpointRow) and the process
// caption is row 1 (kProcessRow).
std::vector<std::string> setpointAndProcessRows() { return {PropertyCaption(32), PropertyCaption(31)}; }

std::string_view withoutTrailingCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string bathReading(std::string_view reply, int decimals) {
  const auto value = parseUserFloat(toUserDecimal(reply));
  // With negative decimals, a reply that is no number gives kInvalidReading; otherwise such a
  // reply is formatted as -1000 with the requested digits.
  if (decimals < 0) return value ? formatGeneral(*value) : kInvalidReading;
  return formatFixed(value ? *value : -1000.0, decimals);
}

std::int64_t writePaced(DeviceEngine& engine, std::string_view bytes, int pauseMs) {
  std::int64_t at = 0;
  // Byte i goes out i × pauseMs after the call. Three bytes at 50 ms are sent at 0, 50 and 100,
  // and 150 is returned, one pause after the last.
  for (char c : bytes) {
    if (at == 0) engine.send(std::string(1, c));
    else engine.sendAfter(at, std::string(1, c));
    at += pauseMs;
  }
  return at;
}

}  // namespace vantrel
