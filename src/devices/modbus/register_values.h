#pragma once
// Values as Modbus registers carry them, most significant byte first: IEEE-754 single floats in
// two registers, signed or unsigned 16-bit integers (often tenths of a degree), 32-bit integers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::modbus {

enum class ValueKind {
  Float,           // two registers
  Signed16Tenths,  // one register, two's complement, tenths
  Unsigned16Tenths,
  Int32,           // two registers, whole number
};

// Register bytes a value of this kind needs.
std::size_t bytesOf(ValueKind kind);
// The value at the start of `data`; nullopt when too few bytes or not a finite number.
std::optional<double> decodeValue(ValueKind kind, std::string_view data);

std::string floatRegisters(float value);
std::string u16Bytes(std::uint16_t value);

// A set-point as the register holds it. Floats: the nearest single, refused when it overflows.
// Tenths: value × 10 rounded to the nearest whole number (halves to even), refused when it does
// not fit the register (signed −3276.8..3276.7, unsigned 0..6553.5) instead of wrapping.
std::optional<std::string> encodeSetpoint(ValueKind kind, double value);

}  // namespace vantrel::modbus
