#pragma once
// Values carried as raw IEEE floats in binary replies. Unlike a text reply, any four bytes make
// a float, so a reply out of step with its command, or damaged on the line, still "reads": only
// a value a thermometer can show is believed.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// The largest magnitude any thermometer or readout shows in any unit it reads; a thermistor's
// resistance in ohms is the largest of them.
inline constexpr double kLargestReading = 1e7;

// The float of four bytes, most significant first (`bigEndian`) or last; nothing unless it is
// finite and lies between `lowest` and kLargestReading.
std::optional<float> plausibleFloat(std::string_view four, bool bigEndian, double lowest);

}  // namespace vantrel
