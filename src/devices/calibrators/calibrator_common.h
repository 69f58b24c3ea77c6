#pragma once
// What the dry-block calibrators and the pressure controller share beyond the sources: numbers
// written for the instrument whatever the user's locale, and the rows shown when an instrument
// falls silent.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

class DeviceEngine;

// `value` with `decimals` digits after a "." (never the user's separator), rounded.
std::string pointFixed(double value, int decimals);

// Every row shows the invalid reading: silence must never leave an old value looking current.
void showSilence(DeviceEngine& engine);

// Opens the port again and starts the exchange over; while the port cannot be opened (an adapter
// unplugged) it tries again every `everyMs`, until Start or Close.
void restartUntilOpen(DeviceEngine& engine, int everyMs);

// The value a reply gives, as the grid shows it: the text with the user's separator when it is a
// number, otherwise the invalid reading.
std::string shownNumberOrInvalid(std::string_view text);

}  // namespace vantrel
