/*
 * Computes the Modbus RTU CRC-16 with a 256-entry table built at compile time. The same function
 * appends the CRC to outgoing frames and checks it on received ones.
 */
#include "devices/modbus/modbus_crc.h"

#include <array>

namespace vantrel::modbus {

namespace {

// One table lookup per byte instead of eight shifts: the check runs on every request and reply.
constexpr std::array<std::uint16_t, 256> makeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t crc = static_cast<std::uint16_t>(i);
    // Each entry is the CRC state after byte value i is shifted through eight bit steps.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    table[i] = crc;
  }
  return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint16_t crc16(std::string_view bytes) {
  std::uint16_t crc = 0xFFFF;
  // The low byte of the running CRC, combined with the data byte, picks the table entry, which is
  // combined with the high byte shifted down.
  for (char c : bytes) crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF]);
  return crc;
}

std::string withCrc(std::string frame) {
  const std::uint16_t crc = crc16(frame);
  frame.push_back(static_cast<char>(crc & 0xFF));
  frame.push_back(static_cast<char>(crc >> 8));
  return frame;
}

bool crcMatches(std::string_view frame) {
  // Fewer than three bytes leave no room for data and a two-byte CRC.
  if (frame.size() < 3) return false;
  const std::uint16_t crc = crc16(frame.substr(0, frame.size() - 2));
  return static_cast<std::uint8_t>(frame[frame.size() - 2]) == (crc & 0xFF) &&
         static_cast<std::uint8_t>(frame[frame.size() - 1]) == (crc >> 8);
}

}  // namespace vantrel::modbus
