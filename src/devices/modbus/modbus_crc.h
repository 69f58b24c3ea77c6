#pragma once
// The Modbus RTU check: CRC-16 with initial value 0xFFFF, reflected polynomial 0xA001 and no
// final exclusive-or, sent low byte first.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::modbus {

std::uint16_t crc16(std::string_view bytes);
// `frame` followed by its CRC, low byte first.
std::string withCrc(std::string frame);
// True when the last two bytes are the CRC of the rest.
bool crcMatches(std::string_view frame);

}  // namespace vantrel::modbus
