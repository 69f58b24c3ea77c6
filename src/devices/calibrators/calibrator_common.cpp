/*
 * Shared calibrator helpers. They cover fixed-point text that ignores the user's locale,
 * invalidating every row, a restart that retries until the port opens, and trimming and checking a
 * reply's number.
 */
#include "devices/calibrators/calibrator_common.h"

#include <charconv>
#include <cmath>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

std::string pointFixed(double value, int decimals) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return kInvalidReading;
  std::string s(buf, ptr);
  // For example, -0.001 at two decimals formats as "-0.00" and is returned as "0.00". A value too
  // long for the 64-character buffer gives the invalid reading.
  if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0.00"
  return s;
}

void showSilence(DeviceEngine& engine) {
  for (std::size_t r = 0; r < engine.rows().size(); ++r)
    engine.publish(static_cast<int>(r), kInvalidReading, engine.rows()[r].units);
}

void restartUntilOpen(DeviceEngine& engine, int everyMs) {
  // The engine is captured by reference, so it must outlive the chain of retries.
  if (engine.start() != OpenOk) engine.after(everyMs, [&engine, everyMs] { restartUntilOpen(engine, everyMs); });
}

std::string shownNumberOrInvalid(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only spaces are trimmed, not other whitespace.
  return parseInstrumentFloat(text) ? toUserDecimal(text) : std::string(kInvalidReading);
}

}  // namespace vantrel
