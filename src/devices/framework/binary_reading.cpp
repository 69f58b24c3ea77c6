#include "devices/framework/binary_reading.h"

#include <bit>
#include <cmath>

namespace vantrel {

std::optional<float> plausibleFloat(std::string_view four, bool bigEndian, double lowest) {
  if (four.size() != 4) return std::nullopt;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    // Assembles the word most significant byte first: little-endian input "\x00\x00\x80\x3f" is
    // read in reverse to give 0x3F800000, which is 1.0f.
    const auto byte = static_cast<std::uint8_t>(four[bigEndian ? i : 3 - i]);
    bits = (bits << 8) | byte;
  }
  const float value = std::bit_cast<float>(bits);
  // Infinities and NaN are rejected before the range test; a NaN would otherwise fail every
  // comparison and slip through.
  if (!std::isfinite(value) || value < lowest || value > kLargestReading) return std::nullopt;
  return value;
}

}  // namespace vantrel
