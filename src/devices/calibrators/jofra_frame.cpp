/*
 * Builds and checks Jofra byte frames. jofraFrame appends a CRC to a message, escapes EOT and ESC
 * bytes and closes with a bare EOT. jofraMessage undoes the escaping, verifies the CRC and strips
 * it. jofraReadReply turns a read reply into two floats taken from their big-endian IEEE bits with
 * std::bit_cast. jofraLogText renders any bytes for the communications log. No state is kept
 * between calls.
 */
#include "devices/calibrators/jofra_frame.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace vantrel {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kEscapedEot = 0xFC;
constexpr std::uint8_t kEscapedEsc = 0xE5;

// Most significant byte first: 25.0f has bits 0x41C80000 and goes out as 41 C8 00 00.
std::string bigEndian(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
          static_cast<char>(bits)};
}

// Needs at least four bytes; jofraReadReply guarantees this by checking the message length before
// slicing.
float fromBigEndian(std::string_view b) {
  const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[0])) << 24 |
                             static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[1])) << 16 |
                             static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[2])) << 8 |
                             static_cast<std::uint8_t>(b[3]);
  return std::bit_cast<float>(bits);
}

}  // namespace

// An MSB-first CRC: each byte is XORed into the high byte, then eight shifts follow, each XORing
// 0x8005 when the top bit was set before the shift. An empty input returns 0.
std::uint16_t jofraCrc(std::string_view bytes) {
  std::uint16_t crc = 0;
  for (char c : bytes) {
    // The byte is widened before the shift, and the cast keeps only 16 bits.
    crc ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(c) << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x8005) : crc << 1;
  }
  return crc;
}

// The CRC covers the unescaped message. Its two bytes are then escaped like data, since either may
// be 04 or 1B.
std::string jofraFrame(std::string_view message) {
  const std::uint16_t crc = jofraCrc(message);
  std::string plain(message);
  plain += static_cast<char>(crc >> 8);
  plain += static_cast<char>(crc & 0xFF);
  std::string wire;
  for (char c : plain) {
    const auto b = static_cast<std::uint8_t>(c);
    // Example: a message byte 04 becomes 1B FC, so 00 04 goes out as 00 1B FC.
    if (b == kJofraEot) wire += {static_cast<char>(kEsc), static_cast<char>(kEscapedEot)};
    else if (b == kEsc) wire += {static_cast<char>(kEsc), static_cast<char>(kEscapedEsc)};
    else wire += c;
  }
  // This is the only unescaped 04 in the result, which lets the line framing cut on it.
  wire += static_cast<char>(kJofraEot);
  return wire;
}

// Example: 25.0f gives 00 04 41 C8 00 00 before framing.
std::string jofraSetpointMessage(float value) { return std::string("\x00\x04", 2) + bigEndian(value); }

std::optional<std::string> jofraMessage(std::string_view wire) {
  // Decoded with a state, never by looking back at stored bytes: data 1B FC must stay 1B FC when
  // the 1B was itself escaped (1B E5 FC).
  std::string plain;
  bool escaped = false;
  for (char c : wire) {
    const auto b = static_cast<std::uint8_t>(c);
    if (escaped) {
      if (b == kEscapedEot) plain += static_cast<char>(kJofraEot);
      else if (b == kEscapedEsc) plain += static_cast<char>(kEsc);
      else return std::nullopt;
      escaped = false;
    } else if (b == kEsc) {
      escaped = true;
    } else {
      plain += c;
    }
  }
  // A trailing 1B with nothing after it is rejected. So is anything shorter than address, command
  // and two CRC bytes.
  if (escaped || plain.size() < 4) return std::nullopt;
  const std::string_view body = std::string_view(plain).substr(0, plain.size() - 2);
  const std::uint16_t crc = static_cast<std::uint16_t>(static_cast<std::uint8_t>(plain[plain.size() - 2]) << 8 |
                                                       static_cast<std::uint8_t>(plain.back()));
  // The CRC is recomputed over the decoded body, so an escaped CRC byte compares correctly.
  if (jofraCrc(body) != crc) return std::nullopt;
  return std::string(body);
}

std::optional<JofraReading> jofraReadReply(std::string_view message) {
  // Ten bytes: address 00, command 03 and two 4-byte floats. A set-point answer carries command 04
  // and fails here.
  if (message.size() != 10 || message[0] != 0 || static_cast<std::uint8_t>(message[1]) != kJofraRead)
    return std::nullopt;
  return JofraReading{fromBigEndian(message.substr(2, 4)), fromBigEndian(message.substr(6, 4))};
}

std::string jofraLogText(std::string_view bytes, bool spaced) {
  // Every frame in and out is logged: built without a temporary per byte.
  std::string s;
  // Six characters per byte covers the widest case, a space plus "<255>".
  s.reserve(bytes.size() * 6);
  // Four characters hold "255", the largest value a byte can give, so to_chars always fits.
  char digits[4];
  for (char c : bytes) {
    if (spaced && !s.empty()) s += ' ';
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    s += '<';
    s.append(digits, end);
    s += '>';
  }
  return s;
}

}  // namespace vantrel
