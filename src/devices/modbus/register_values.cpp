/*
 * Converts between register bytes, most significant first, and numbers. decodeValue reads the
 * first two or four bytes of the data according to the ValueKind, and encodeSetpoint produces the
 * bytes to write, refusing values that are not finite or do not fit. Both rely on bytesOf for a
 * kind's width and share the byte helpers.
 */
#include "devices/modbus/register_values.h"

#include <bit>
#include <cmath>
#include <limits>

namespace vantrel::modbus {

namespace {

// Needs at least four bytes; decodeValue checks the length before calling it.
std::uint32_t u32At(std::string_view d) {
  return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[3]));
}

std::uint16_t u16At(std::string_view d) {
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(d[0]) << 8) | static_cast<std::uint8_t>(d[1]));
}

// Halves to even, whatever the current rounding mode.
double roundHalfEven(double v) {
  const double floor = std::floor(v);
  const double diff = v - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3 with
  // fmod -1, so it gives -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

std::size_t bytesOf(ValueKind kind) {
  return kind == ValueKind::Float || kind == ValueKind::Int32 ? 4 : 2;
}

std::optional<double> decodeValue(ValueKind kind, std::string_view data) {
  if (data.size() < bytesOf(kind)) return std::nullopt;
  switch (kind) {
    case ValueKind::Float: {
      const float f = std::bit_cast<float>(u32At(data));
      // NaN and infinities decode as no value rather than being shown.
      if (!std::isfinite(f)) return std::nullopt;
      return static_cast<double>(f);
    }
    // Bytes FF 38 are 65336 unsigned, -200 as int16, so the value is -20.0.
    case ValueKind::Signed16Tenths: return static_cast<std::int16_t>(u16At(data)) / 10.0;
    case ValueKind::Unsigned16Tenths: return u16At(data) / 10.0;
    case ValueKind::Int32: return static_cast<double>(static_cast<std::int32_t>(u32At(data)));
  }
  return std::nullopt;
}

std::string floatRegisters(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  return {static_cast<char>(bits >> 24), static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
          static_cast<char>(bits & 0xFF)};
}

std::string u16Bytes(std::uint16_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::optional<std::string> encodeSetpoint(ValueKind kind, double value) {
  if (!std::isfinite(value)) return std::nullopt;
  switch (kind) {
    case ValueKind::Float:
      // A double beyond the largest float is refused instead of turning into infinity.
      if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
      return floatRegisters(static_cast<float>(value));
    case ValueKind::Signed16Tenths: {
      // 21.25 becomes 212.5 tenths, which rounds to 212 and is written as 00 D4.
      const double tenths = roundHalfEven(value * 10.0);
      if (tenths < -32768 || tenths > 32767) return std::nullopt;
      return u16Bytes(static_cast<std::uint16_t>(static_cast<std::int16_t>(tenths)));
    }
    case ValueKind::Unsigned16Tenths: {
      const double tenths = roundHalfEven(value * 10.0);
      if (tenths < 0 || tenths > 65535) return std::nullopt;
      return u16Bytes(static_cast<std::uint16_t>(tenths));
    }
    case ValueKind::Int32: {
      const double whole = roundHalfEven(value);
      if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(whole));
      // High register first: 70000 (0x00011170) is sent as 00 01 11 70, and -1 as FF FF FF FF.
      return u16Bytes(static_cast<std::uint16_t>(bits >> 16)) + u16Bytes(static_cast<std::uint16_t>(bits & 0xFFFF));
    }
  }
  return std::nullopt;
}

}  // namespace vantrel::modbus
