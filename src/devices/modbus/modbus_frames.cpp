/*
 * Builds Modbus request PDUs and wraps them as RTU frames (address, PDU, CRC) or TCP frames
 * (header, PDU). It tells a receive loop how long a reply will be from its first bytes. It then
 * checks a whole reply against the request that drew it: framing first (length, CRC or transaction
 * and protocol, address), then the PDU (exception, function, byte count or echo). A failure comes
 * back as a Reply that carries only its status.
 */
#include "devices/modbus/modbus_frames.h"

#include "devices/modbus/modbus_crc.h"

namespace vantrel::modbus {

namespace {

// Big-endian, high byte first: 0x8004 goes out as 0x80, 0x04.
void put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v & 0xFF));
}

std::uint8_t byteAt(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }
std::uint16_t u16At(std::string_view s, std::size_t i) {
  return static_cast<std::uint16_t>((byteAt(s, i) << 8) | byteAt(s, i + 1));
}

Reply status(ReplyStatus s) {
  Reply r;
  r.status = s;
  return r;
}

}  // namespace

std::string readPdu(std::uint8_t function, std::uint16_t firstRegister, std::uint16_t count) {
  std::string pdu(1, static_cast<char>(function));
  put16(pdu, firstRegister);
  put16(pdu, count);
  return pdu;
}

std::string writeSinglePdu(std::uint16_t reg, std::uint16_t value) {
  std::string pdu(1, static_cast<char>(kWriteSingle));
  put16(pdu, reg);
  put16(pdu, value);
  return pdu;
}

std::string writeMultiplePdu(std::uint16_t firstRegister, std::string_view data) {
  std::string pdu(1, static_cast<char>(kWriteMultiple));
  put16(pdu, firstRegister);
  // The register count is half the byte count: four data bytes give count 2 and byte count 4.
  put16(pdu, static_cast<std::uint16_t>(data.size() / 2));
  pdu.push_back(static_cast<char>(data.size()));
  pdu.append(data);
  return pdu;
}

std::string rtuFrame(std::uint8_t address, std::string_view pdu) {
  std::string frame(1, static_cast<char>(address));
  frame.append(pdu);
  return withCrc(std::move(frame));
}

std::string tcpFrame(std::uint16_t transaction, std::uint8_t unit, std::string_view pdu) {
  std::string frame;
  frame.reserve(kMbapSize + pdu.size());
  put16(frame, transaction);
  // Protocol id 0, then a length that counts the unit byte and the PDU: a 5-byte read PDU gives 6.
  put16(frame, 0);
  put16(frame, static_cast<std::uint16_t>(pdu.size() + 1));
  frame.push_back(static_cast<char>(unit));
  frame.append(pdu);
  return frame;
}

const char* statusText(ReplyStatus s) {
  switch (s) {
    case ReplyStatus::Ok: return "ok";
    case ReplyStatus::Exception: return "exception";
    case ReplyStatus::BadCheck: return "bad CRC";
    case ReplyStatus::WrongAddress: return "wrong address";
    case ReplyStatus::WrongFunction: return "wrong function";
    case ReplyStatus::WrongLength: return "wrong length";
    case ReplyStatus::WrongEcho: return "wrong echo";
    case ReplyStatus::WrongTransaction: return "wrong transaction";
    case ReplyStatus::WrongProtocol: return "wrong protocol";
  }
  // Reached only for a value outside the listed statuses.
  return "?";
}

Reply checkPdu(std::string_view request, std::string_view reply) {
  if (request.empty() || reply.empty()) return status(ReplyStatus::WrongLength);
  const std::uint8_t function = byteAt(request, 0);
  const std::uint8_t answered = byteAt(reply, 0);
  // An exception reply echoes the function with the exception bit set and carries one code byte.
  if (answered == (function | kExceptionBit)) {
    if (reply.size() != 2) return status(ReplyStatus::WrongLength);
    Reply r = status(ReplyStatus::Exception);
    r.exceptionCode = byteAt(reply, 1);
    return r;
  }
  if (answered != function) return status(ReplyStatus::WrongFunction);
  switch (function) {
    case kReadHolding:
    case kReadInput: {
      // A read request is function, first register and count, 5 bytes; the count sits at offset 3.
      // With count 2 the reply must carry byte count 4 and be 6 bytes long.
      if (request.size() != 5 || reply.size() < 2) return status(ReplyStatus::WrongLength);
      const std::size_t count = u16At(request, 3);
      const std::size_t bytes = byteAt(reply, 1);
      if (bytes != 2 * count || reply.size() != 2 + bytes) return status(ReplyStatus::WrongLength);
      Reply r = status(ReplyStatus::Ok);
      // The register bytes after the byte count, still high byte first.
      r.data = reply.substr(2);
      return r;
    }
    case kWriteSingle:
      if (reply.size() != 5) return status(ReplyStatus::WrongLength);
      // A single write is answered by an echo of the whole request.
      return reply == request ? status(ReplyStatus::Ok) : status(ReplyStatus::WrongEcho);
    case kWriteMultiple:
      if (reply.size() != 5 || request.size() < 5) return status(ReplyStatus::WrongLength);
      // A multiple write is answered with its first five bytes: function, first register and
      // count.
      return reply == request.substr(0, 5) ? status(ReplyStatus::Ok) : status(ReplyStatus::WrongEcho);
    default:
      return status(ReplyStatus::WrongFunction);
  }
}

Reply checkRtuReply(std::string_view request, std::string_view reply) {
  // The reply must be exactly as long as its own header announces, so trailing bytes are refused
  // as well as short ones.
  if (request.size() < 4 || reply.size() < 5 || reply.size() != rtuReplyLength(reply))
    return status(ReplyStatus::WrongLength);
  if (!crcMatches(reply)) return status(ReplyStatus::BadCheck);
  if (reply[0] != request[0]) return status(ReplyStatus::WrongAddress);
  // Address and CRC are cut from both before the PDUs are compared.
  return checkPdu(request.substr(1, request.size() - 3), reply.substr(1, reply.size() - 3));
}

Reply checkTcpReply(std::string_view request, std::string_view reply) {
  if (request.size() <= kMbapSize || reply.size() <= kMbapSize) return status(ReplyStatus::WrongLength);
  // The first two bytes are the transaction id, so a reply to an earlier request is refused.
  if (reply.substr(0, 2) != request.substr(0, 2)) return status(ReplyStatus::WrongTransaction);
  if (u16At(reply, 2) != 0) return status(ReplyStatus::WrongProtocol);
  // The length field counts the bytes after itself: the total minus 6.
  if (u16At(reply, 4) != reply.size() - 6) return status(ReplyStatus::WrongLength);
  // Byte 6 is the unit id.
  if (reply[6] != request[6]) return status(ReplyStatus::WrongAddress);
  return checkPdu(request.substr(kMbapSize), reply.substr(kMbapSize));
}

std::size_t rtuReplyLength(std::string_view prefix) {
  if (prefix.size() < 2) return 0;
  const std::uint8_t function = byteAt(prefix, 1);
  // An exception reply is 5 bytes whatever the function.
  if (function & kExceptionBit) return 5;  // address, function, code, CRC
  switch (function) {
    case kReadHolding:
    case kReadInput:
      // Address, function, byte count, data and CRC: a byte count of 4 gives 9 bytes.
      return prefix.size() < 3 ? 0 : 5 + byteAt(prefix, 2);
    case kWriteSingle:
    case kWriteMultiple:
      // Both writes are answered by 8 bytes: address, function, two 16-bit fields and the CRC.
      return 8;
    default:
      // An unknown function: its length cannot be known; the frame is taken as it stands and
      // fails the check.
      return prefix.size();
  }
}

std::size_t tcpReplyLength(std::string_view prefix) {
  if (prefix.size() < 6) return 0;
  // The six header bytes up to and including the length field, plus the bytes the length field
  // counts.
  const std::size_t length = 6 + u16At(prefix, 4);
  // A length no Modbus frame has: cut here; the check refuses it.
  return length > kMaxTcpFrame || length <= kMbapSize ? prefix.size() : length;
}

std::string logBytes(std::string_view bytes) {
  std::string text;
  // Six characters per byte at most: " <255>".
  text.reserve(bytes.size() * 6);
  for (char c : bytes) {
    text += " <";
    text += std::to_string(static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    text += '>';
  }
  return text;
}

}  // namespace vantrel::modbus
