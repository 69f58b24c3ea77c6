#pragma once
// What the temperature sources share: their line settings, their "Setpoint" / "Proc Var" rows
// and the texts their replies become.
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

class DeviceEngine;

// Line settings and cycle of one source; every source here clears the flow-control word and
// sets no queue sizes.
struct SourceLine {
  int baudRate = 9600;
  int dataBits = 8;
  Parity parity = Parity::None;
  bool raiseRts = false;
  bool raiseDtr = false;
  int timerMs = 1000;
  int watchdogMs = 0;
  std::uint8_t terminator = '\n';
  std::string dropped;      // bytes never stored
  std::size_t cut = 1;      // bytes removed from the end of a line, terminator included
};

InstrumentInfo sourceInfo(std::string title, const SourceLine& line);

// Row 1 "Setpoint" and row 2 "Proc Var", from the property captions so a translation renames them.
std::vector<std::string> setpointAndProcessRows();
inline constexpr int kSetpointRow = 0;
inline constexpr int kProcessRow = 1;

// A reply line without a trailing CR (lines end with CR LF; the LF is already gone).
std::string_view withoutTrailingCr(std::string_view line);

// A reply converted as the baths do: every "." becomes the user's decimal separator and the text
// is read as a number; formatted with `decimals` digits, or -1000 in the same format when it is
// no number. decimals < 0: the shortest general text.
std::string bathReading(std::string_view reply, int decimals);

// Writes `bytes` one at a time, `pauseMs` apart, the first at once (instruments that lose bytes
// sent faster); scheduled on the engine, so Start and Close cancel the rest. Returns the delay in
// ms after which the next write may follow.
std::int64_t writePaced(DeviceEngine& engine, std::string_view bytes, int pauseMs);

}  // namespace vantrel
