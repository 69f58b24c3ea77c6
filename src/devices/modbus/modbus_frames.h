#pragma once
// Modbus requests and the checks a reply passes before it is believed. A request is a protocol
// data unit (function code and data) wrapped for the line: RTU puts the address in front and the
// CRC behind; TCP puts the MBAP header (transaction, protocol 0, length, unit) in front.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::modbus {

enum Function : std::uint8_t {
  kReadHolding = 3,
  kReadInput = 4,
  kWriteSingle = 6,
  kWriteMultiple = 16,
};
inline constexpr std::uint8_t kExceptionBit = 0x80;
inline constexpr std::size_t kMaxRtuFrame = 256;

// --- protocol data units ------------------------------------------------------------------------
std::string readPdu(std::uint8_t function, std::uint16_t firstRegister, std::uint16_t count);
std::string writeSinglePdu(std::uint16_t reg, std::uint16_t value);
// `data` holds whole registers, most significant byte first.
std::string writeMultiplePdu(std::uint16_t firstRegister, std::string_view data);

// --- RTU ----------------------------------------------------------------------------------------
std::string rtuFrame(std::uint8_t address, std::string_view pdu);
inline std::string rtuRead(std::uint8_t address, std::uint8_t function, std::uint16_t reg, std::uint16_t count) {
  return rtuFrame(address, readPdu(function, reg, count));
}

// --- TCP ----------------------------------------------------------------------------------------
inline constexpr std::size_t kMbapSize = 7;  // transaction 2, protocol 2, length 2, unit 1
inline constexpr std::size_t kMaxTcpFrame = 260;
std::string tcpFrame(std::uint16_t transaction, std::uint8_t unit, std::string_view pdu);

// --- replies ------------------------------------------------------------------------------------
enum class ReplyStatus {
  Ok,
  Exception,      // the instrument refused the request (function | 0x80 and a code)
  BadCheck,       // RTU CRC wrong
  WrongAddress,   // address (RTU) or unit (TCP) of another request
  WrongFunction,
  WrongLength,    // byte count, frame length or MBAP length does not fit the request
  WrongEcho,      // a write's reply does not repeat the register (and value) written
  WrongTransaction,
  WrongProtocol,
};
const char* statusText(ReplyStatus status);

struct Reply {
  ReplyStatus status = ReplyStatus::WrongLength;
  std::uint8_t exceptionCode = 0;
  std::string_view data;  // a read's register bytes (after the byte count)
  bool ok() const { return status == ReplyStatus::Ok; }
};

// Checks a reply PDU against the PDU of the request it should answer.
Reply checkPdu(std::string_view requestPdu, std::string_view replyPdu);
Reply checkRtuReply(std::string_view request, std::string_view reply);
Reply checkTcpReply(std::string_view request, std::string_view reply);

// How long the reply that begins with `prefix` is, so a frame is cut at its own end and a reply
// split over several reads is joined, never mixed with the next. 0 while the prefix cannot tell.
std::size_t rtuReplyLength(std::string_view prefix);
std::size_t tcpReplyLength(std::string_view prefix);

// The communications log form: each byte's decimal value between " <" and ">".
std::string logBytes(std::string_view bytes);

}  // namespace vantrel::modbus
