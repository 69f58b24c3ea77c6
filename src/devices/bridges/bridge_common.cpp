/*
 * Builds the serial and framing settings the bridge drivers share, and derives a row's bridge
 * channel from its name. channelRows and rowNames convert between plain name lists and BridgeRow
 * values; every row that channelRows makes starts without a box position.
 */
#include "devices/bridges/bridge_common.h"

#include <charconv>

namespace vantrel {

InstrumentInfo bridgeFamilyInfo(std::string title, CycleKind cycle, int timerMs, int watchdogMs, char terminator,
                                std::string dropped) {
  InstrumentInfo info;
  info.title = std::move(title);
  info.cycle = cycle;
  info.serial.baudRate = 9600;
  info.serial.clearFlowControl = false;
  info.serial.raiseRts = true;
  info.serial.queueSize = 2048;
  info.timerMs = timerMs;
  info.watchdogMs = watchdogMs;
  info.hasGraph = true;
  info.toggles = true;
  info.tickColumn = 5;
  info.framing.terminator = static_cast<std::uint8_t>(terminator);
  info.framing.dropped = std::move(dropped);
  info.framing.cut = 1;
  return info;
}

InstrumentInfo bridgeInfo(std::string title, int timerMs, int watchdogMs) {
  // The dropped-byte string is built with an explicit length of 3 so it keeps its leading NUL; a
  // plain literal would end at that NUL and hold nothing.
  return bridgeFamilyInfo(std::move(title), CycleKind::Scan, timerMs, watchdogMs, '\r', std::string("\0 \n", 3));
}

std::optional<int> channelNumberOf(std::string_view rowName) {
  const std::size_t space = rowName.rfind(' ');
  const std::string_view digits = space == std::string_view::npos ? rowName : rowName.substr(space + 1);
  // Allowing at most four digits keeps from_chars well inside int range. "CHAN 12" gives "12" and
  // then 12; a name with no space is parsed whole and fails unless it is all digits.
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int n = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The end-pointer check rejects trailing characters, so "CHAN 1-2" gives "1-2" and then nothing.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || n < 0) return std::nullopt;
  return n;
}

std::vector<BridgeRow> channelRows(const std::vector<std::string>& names) {
  std::vector<BridgeRow> rows;
  // A name without a channel number gets channel 0.
  for (const auto& n : names) rows.push_back({n, channelNumberOf(n).value_or(0), 0});
  return rows;
}

std::vector<std::string> rowNames(const std::vector<BridgeRow>& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.name);
  return names;
}

std::string_view beforeFirstComma(std::string_view reply) { return reply.substr(0, reply.find(',')); }

}  // namespace vantrel
