#pragma once
// The Jofra ETC/CTC/ITC block's byte frames: address 00, command, data, a CRC-16 (polynomial
// 8005, initial value 0, no reflection, no final XOR) high byte first, then EOT. Inside a frame
// 04 travels as 1B FC and 1B as 1B E5, so a bare 04 on the line always ends a frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::uint8_t kJofraEot = 0x04;
inline constexpr std::uint8_t kJofraRead = 0x03;
inline constexpr std::uint8_t kJofraSetpoint = 0x04;

std::uint16_t jofraCrc(std::string_view bytes);
// Message (address, command, data) -> CRC appended, escaped, EOT appended.
std::string jofraFrame(std::string_view message);
// The set-point message: 00 04 and the single-precision float, most significant byte first.
std::string jofraSetpointMessage(float value);

// A frame as received, without its EOT: the escapes decoded and the CRC checked. Returns the
// message without the CRC, or none when an escape is broken, the frame is too short or the CRC
// does not match.
std::optional<std::string> jofraMessage(std::string_view wire);

struct JofraReading {
  float setpoint;
  float block;
};
// A read reply's message: 00 03 and two floats, most significant byte first.
std::optional<JofraReading> jofraReadReply(std::string_view message);

// Bytes as the communications log shows them: "<0><3><0><10><4>", or "<0> <3> ..." spaced.
std::string jofraLogText(std::string_view bytes, bool spaced = false);

}  // namespace vantrel
