// The Modbus codec: CRC, request frames as the controllers expect them byte for byte, the checks
// a reply passes before it is believed, frame lengths for replies that arrive in pieces, register
// values and set-point encodings, the MBAP header and EI-Bisynch.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "devices/modbus/ei_bisynch.h"
#include "devices/modbus/modbus_crc.h"
#include "devices/modbus/modbus_frames.h"
#include "devices/modbus/register_values.h"

namespace vantrel::modbus {
namespace {

// Each int is stored as a char, so values above 127 keep their low eight bits, which gives the raw
// bytes of a frame.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

TEST(ModbusCrc, CheckValueAndByteOrder) {
  // 0x4B37 is the published CRC-16/MODBUS check value for "123456789"; with no bytes the result
  // stays at the initial 0xFFFF.
  EXPECT_EQ(crc16("123456789"), 0x4B37);
  EXPECT_EQ(crc16(""), 0xFFFF);
  const std::string framed = withCrc("123456789");
  EXPECT_EQ(framed.substr(9), bytes({0x37, 0x4B}));  // low byte first
  EXPECT_TRUE(crcMatches(framed));
  std::string damaged = framed;
  // One flipped bit in the data is enough to fail the match.
  damaged[3] ^= 0x01;
  EXPECT_FALSE(crcMatches(damaged));
  // Two bytes alone cannot pass: they can only be a CRC over no data, which would have to be
  // 0xFFFF.
  EXPECT_FALSE(crcMatches("ab"));
}

// One request frame built by the codec, with the bytes it must equal, named for the failure
// message.
struct FrameCase {
  const char* name;
  std::string built;
  std::string expected;
};

TEST(ModbusFrames, RequestsMatchTheControllersBytes) {
  // In the TCP frames the length field counts the unit byte and the PDU: 1 + 5 = 6 for the read,
  // and 1 + 10 = 11 (0x0B) for the two-register write. Floats go high word first, so 37.5f is 42
  // 16 00 00 and 25.0f is 41 C8 00 00.
  const FrameCase cases[] = {
      {"read 0x8004 (also the detection probe)", rtuRead(1, kReadInput, 0x8004, 2),
       bytes({0x01, 0x04, 0x80, 0x04, 0x00, 0x02, 0x19, 0xCA})},
      {"RKC start write 0x0021", rtuFrame(1, writeSinglePdu(0x0021, 0)),
       bytes({0x01, 0x06, 0x00, 0x21, 0x00, 0x00, 0xD9, 0xC0})},
      {"RKC start write 0x0022", rtuFrame(1, writeSinglePdu(0x0022, 0)),
       bytes({0x01, 0x06, 0x00, 0x22, 0x00, 0x00, 0x29, 0xC0})},
      {"RKC set-point 25.04 as 250", rtuFrame(1, writeSinglePdu(0x002C, 250)),
       bytes({0x01, 0x06, 0x00, 0x2C, 0x00, 0xFA, 0xC8, 0x40})},
      {"block serial number read at address 2", rtuRead(2, kReadHolding, 0x1000, 2),
       withCrc(bytes({0x02, 0x03, 0x10, 0x00, 0x00, 0x02}))},
      {"float write 37.5 to 0x8004", rtuFrame(1, writeMultiplePdu(0x8004, floatRegisters(37.5f))),
       withCrc(bytes({0x01, 0x10, 0x80, 0x04, 0x00, 0x02, 0x04, 0x42, 0x16, 0x00, 0x00}))},
      {"TCP read of block 0x8400", tcpFrame(0x3436, 1, readPdu(kReadHolding, 0x8400, 8)),
       bytes({0x34, 0x36, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x84, 0x00, 0x00, 0x08})},
      {"TCP float write, unit 255", tcpFrame(0x3437, 255, writeMultiplePdu(0x8404, floatRegisters(25.0f))),
       bytes({0x34, 0x37, 0x00, 0x00, 0x00, 0x0B, 0xFF, 0x10, 0x84, 0x04, 0x00, 0x02, 0x04, 0x41, 0xC8, 0x00,
              0x00})},
  };
  // Both sides are compared as logBytes text, so a mismatch prints both frames in readable form.
  for (const auto& c : cases) EXPECT_EQ(logBytes(c.built), logBytes(c.expected)) << c.name;
}

// A request, a reply to it and the status checkRtuReply or checkTcpReply must give.
struct ReplyCase {
  const char* name;
  std::string request;
  std::string reply;
  ReplyStatus status;
};

TEST(ModbusFrames, RepliesAreCheckedAgainstTheirRequest) {
  const std::string read = rtuRead(1, kReadInput, 0x8004, 2);
  const std::string good = withCrc(bytes({0x01, 0x04, 0x04, 0x41, 0xC8, 0x00, 0x00}));
  std::string badCrc = good;
  // This flips a bit in the CRC's high byte and leaves the data whole.
  badCrc.back() ^= 0x40;
  const std::string write6 = rtuFrame(1, writeSinglePdu(0x002C, 250));
  const std::string write16 = rtuFrame(1, writeMultiplePdu(0x8004, floatRegisters(37.5f)));
  // A read reply's byte count must be twice the quantity asked for. A single-register write must
  // echo the whole request, value included. A multiple-register write's reply carries the
  // function, address and quantity only, and these must match the request.
  const ReplyCase cases[] = {
      {"float reply", read, good, ReplyStatus::Ok},
      {"exception 2", read, withCrc(bytes({0x01, 0x84, 0x02})), ReplyStatus::Exception},
      {"bad CRC", read, badCrc, ReplyStatus::BadCheck},
      {"another address", read, withCrc(bytes({0x02, 0x04, 0x04, 0x41, 0xC8, 0x00, 0x00})), ReplyStatus::WrongAddress},
      {"another function", read, withCrc(bytes({0x01, 0x03, 0x04, 0x41, 0xC8, 0x00, 0x00})), ReplyStatus::WrongFunction},
      {"byte count of one register", read, withCrc(bytes({0x01, 0x04, 0x02, 0x41, 0xC8})), ReplyStatus::WrongLength},
      {"cut short", read, good.substr(0, 6), ReplyStatus::WrongLength},
      {"one byte too many", read, good + bytes({0x00}), ReplyStatus::WrongLength},
      {"empty", read, "", ReplyStatus::WrongLength},
      {"single-register echo", write6, write6, ReplyStatus::Ok},
      {"echo of another value", write6, rtuFrame(1, writeSinglePdu(0x002C, 251)), ReplyStatus::WrongEcho},
      {"multiple-register echo", write16, rtuFrame(1, bytes({0x10, 0x80, 0x04, 0x00, 0x02})), ReplyStatus::Ok},
      {"echo of another register", write16, rtuFrame(1, bytes({0x10, 0x80, 0x06, 0x00, 0x02})), ReplyStatus::WrongEcho},
      {"a read reply to a write", write16, good, ReplyStatus::WrongFunction},
  };
  for (const auto& c : cases) {
    const Reply r = checkRtuReply(c.request, c.reply);
    // Comparing statusText strings makes a failure name both statuses.
    EXPECT_EQ(statusText(r.status), std::string(statusText(c.status))) << c.name;
  }
  const Reply ok = checkRtuReply(read, good);
  // The data 41 C8 00 00 decodes as the float 25.0.
  EXPECT_EQ(decodeValue(ValueKind::Float, ok.data), 25.0);
  // The exception code is the byte after the function, which comes back with its high bit set
  // (0x84 for 0x04).
  EXPECT_EQ(checkRtuReply(read, withCrc(bytes({0x01, 0x84, 0x02}))).exceptionCode, 2);
}

TEST(ModbusFrames, TcpRepliesMatchTransactionProtocolLengthAndUnit) {
  const std::string request = tcpFrame(0x3436, 1, readPdu(kReadHolding, 0x8400, 2));
  // The reply echoes transaction 0x3436 and protocol 0, and its length 7 counts the unit,
  // function, byte count and four data bytes.
  const std::string good = bytes({0x34, 0x36, 0, 0, 0, 7, 1, 3, 4, 0x41, 0xC8, 0, 0});
  // Copies the good reply with byte i replaced, so each case damages exactly one field.
  auto with = [&](std::size_t i, int b) {
    std::string s = good;
    s[i] = static_cast<char>(b);
    return s;
  };
  // A length field of 8 claims one byte more than the frame carries.
  const ReplyCase cases[] = {
      {"good", request, good, ReplyStatus::Ok},
      {"other transaction", request, with(1, 0x37), ReplyStatus::WrongTransaction},
      {"protocol 1", request, with(3, 1), ReplyStatus::WrongProtocol},
      {"length field too long", request, with(5, 8), ReplyStatus::WrongLength},
      {"other unit", request, with(6, 255), ReplyStatus::WrongAddress},
      {"exception", request, bytes({0x34, 0x36, 0, 0, 0, 3, 1, 0x83, 2}), ReplyStatus::Exception},
      {"header only", request, good.substr(0, 7), ReplyStatus::WrongLength},
  };
  for (const auto& c : cases)
    EXPECT_EQ(statusText(checkTcpReply(c.request, c.reply).status), std::string(statusText(c.status))) << c.name;
}

// A reply that arrives a few bytes at a time is complete at its own length, never earlier and
// never later (the bytes of the next reply are not part of it).
TEST(ModbusFrames, ReplyLengthIsKnownFromItsFirstBytes) {
  const std::string read = withCrc(bytes({0x01, 0x04, 0x04, 0x41, 0xC8, 0x00, 0x00}));
  EXPECT_EQ(rtuReplyLength(read.substr(0, 1)), 0u);
  EXPECT_EQ(rtuReplyLength(read.substr(0, 2)), 0u);
  // Once the byte count is there, the length is fixed: 3 header bytes + 4 data bytes + 2 CRC bytes
  // = 9, whatever has arrived so far.
  for (std::size_t n = 3; n <= read.size(); ++n) EXPECT_EQ(rtuReplyLength(read.substr(0, n)), 9u) << n;
  // An exception reply is address, function, code and CRC: 5 bytes. Write echoes are 8.
  EXPECT_EQ(rtuReplyLength(bytes({0x01, 0x84})), 5u);
  EXPECT_EQ(rtuReplyLength(bytes({0x01, 0x06})), 8u);
  EXPECT_EQ(rtuReplyLength(bytes({0x01, 0x10})), 8u);
  EXPECT_EQ(rtuReplyLength(bytes({0x01, 0x2B})), 2u);  // unknown: cut at once, refused by the check

  const std::string tcp = bytes({0x34, 0x36, 0, 0, 0, 7, 1, 3, 4, 0x41, 0xC8, 0, 0});
  EXPECT_EQ(tcpReplyLength(tcp.substr(0, 5)), 0u);
  // Once the six header bytes are in, the length is 6 + the length field, here 6 + 7 = 13.
  EXPECT_EQ(tcpReplyLength(tcp.substr(0, 6)), 13u);
  EXPECT_EQ(tcpReplyLength(bytes({0, 0, 0, 0, 0xFF, 0xFF})), 6u);  // no such frame: cut and refused
}

TEST(RegisterValues, SignedUnsignedFloatAndWhole) {
  // 0xFF38 is -200 tenths as signed and 65336 tenths (6533.6) as unsigned.
  EXPECT_EQ(decodeValue(ValueKind::Signed16Tenths, bytes({0xFF, 0x38})), -20.0);
  EXPECT_EQ(decodeValue(ValueKind::Unsigned16Tenths, bytes({0xFF, 0x38})), 6533.6);
  EXPECT_EQ(decodeValue(ValueKind::Signed16Tenths, bytes({0x00, 0xFA})), 25.0);
  EXPECT_EQ(decodeValue(ValueKind::Float, bytes({0x42, 0x16, 0x00, 0x00})), 37.5);
  // Int32 values are big-endian with the high word first: 0x00010000 is 65536.
  EXPECT_EQ(decodeValue(ValueKind::Int32, bytes({0xFF, 0xFF, 0xFF, 0xFE})), -2.0);
  EXPECT_EQ(decodeValue(ValueKind::Int32, bytes({0x00, 0x01, 0x00, 0x00})), 65536.0);
  EXPECT_FALSE(decodeValue(ValueKind::Float, bytes({0x7F, 0xC0, 0x00, 0x00})));  // NaN is no reading
  // Data too short for its kind gives no value at all.
  EXPECT_FALSE(decodeValue(ValueKind::Float, bytes({0x42, 0x16, 0x00})));
  EXPECT_FALSE(decodeValue(ValueKind::Signed16Tenths, bytes({0x42})));
}

struct EncodeCase {
  ValueKind kind;
  double value;
  std::optional<std::string> expected;
};

TEST(RegisterValues, SetpointsRoundToNearestOrAreRefused) {
  // Tenths run from -32768 to 32767 signed and from 0 to 65535 unsigned, so 3276.8 (32768 tenths)
  // is refused; 99.99 rounds to 999.9, which is 1000 tenths. Floats beyond the largest float, and
  // NaN, are refused.
  const EncodeCase cases[] = {
      {ValueKind::Signed16Tenths, 25.04, bytes({0x00, 0xFA})},
      {ValueKind::Signed16Tenths, 25.06, bytes({0x00, 0xFB})},      // rounded, not truncated
      {ValueKind::Signed16Tenths, 0.25, bytes({0x00, 0x02})},       // halves to even
      {ValueKind::Signed16Tenths, 0.35, bytes({0x00, 0x04})},
      {ValueKind::Signed16Tenths, -20.0, bytes({0xFF, 0x38})},
      {ValueKind::Signed16Tenths, 3276.7, bytes({0x7F, 0xFF})},
      {ValueKind::Signed16Tenths, -3276.8, bytes({0x80, 0x00})},
      {ValueKind::Signed16Tenths, 3276.8, std::nullopt},             // would wrap to -3276.8
      {ValueKind::Signed16Tenths, -3276.9, std::nullopt},
      {ValueKind::Unsigned16Tenths, 6553.5, bytes({0xFF, 0xFF})},
      {ValueKind::Unsigned16Tenths, 99.99, bytes({0x03, 0xE8})},   // 1000 tenths, not 999
      {ValueKind::Unsigned16Tenths, 6553.6, std::nullopt},
      {ValueKind::Unsigned16Tenths, -0.1, std::nullopt},
      {ValueKind::Float, 37.5, bytes({0x42, 0x16, 0x00, 0x00})},
      {ValueKind::Float, 1e39, std::nullopt},
      {ValueKind::Float, std::nan(""), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = encodeSetpoint(c.kind, c.value);
    // Presence is asserted first, so a missing value is never dereferenced below.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.value;
    if (got) EXPECT_EQ(logBytes(*got), logBytes(*c.expected)) << c.value;
  }
}

// Frames worked out by hand: the block check is the exclusive-or of the bytes after STX up to and
// including ETX, e.g. S^L = 0x1F, ^'2' = 0x2D, ^'5' = 0x18, ^'.' = 0x36, ^'0' = 0x06, ^'0' = 0x36,
// ^ETX = 0x35 ('5'). STX and the bytes before it are not part of it.
TEST(EiBisynch, PollWriteAndBlockCheck) {
  // A poll is EOT, the unit digits, the mnemonic and ENQ; unitDigits writes each of its two digits
  // twice.
  EXPECT_EQ(bisynch::poll(bisynch::unitDigits(0, 1), "PV"), "\x04" "0011PV\x05");
  EXPECT_EQ(bisynch::unitDigits(0, 2), "0022");
  // A write is EOT, the unit, STX, the mnemonic with its value, ETX and the check byte; below
  // 1000, set-points take two decimals.
  EXPECT_EQ(bisynch::write("0011", "SL", bisynch::setpointText(25)), "\x04" "0011\x02" "SL25.00\x03" "5");
  EXPECT_EQ(bisynch::write("0022", "SL", bisynch::setpointText(1000.6)), "\x04" "0022\x02" "SL1001\x03\x1c");
  EXPECT_EQ(bisynch::write("0011", "SL", bisynch::setpointText(-3.5)), "\x04" "0011\x02" "SL-3.50\x03\x29");
  EXPECT_EQ(bisynch::bcc("SL25.00\x03"), 0x35);
  EXPECT_EQ(bisynch::bcc("PV25.\x03"), 0x2C);
  EXPECT_EQ(bisynch::bcc("SL-3.5\x03"), 0x19);
  // With no bytes the exclusive-or stays 0.
  EXPECT_EQ(bisynch::bcc(""), 0x00);
  // 999.994 rounds to 999.99, so it stays below 1000 and keeps two decimals.
  EXPECT_EQ(bisynch::setpointText(999.994), "999.99");
  EXPECT_EQ(bisynch::setpointText(1000.6), "1001");  // whole degrees from 1000 up, rounded
  EXPECT_EQ(bisynch::setpointText(-5), "-5.00");
}

TEST(EiBisynch, RepliesNeedFramingCheckAndTheMnemonicAsked) {
  // STX, mnemonic, value, ETX and the hand-worked check byte.
  EXPECT_EQ(bisynch::replyValue("\x02" "PV25.\x03,", "PV"), "25.0");
  EXPECT_EQ(bisynch::replyValue("\x02" "SL-3.5\x03\x19", "SL"), "-3.5");
  EXPECT_EQ(bisynch::replyValue("\x02" "PV25.0\x03\x1c", "PV"), "25.0");
  EXPECT_FALSE(bisynch::replyValue("\x02" "SL25.0\x03\x05", "PV"));  // answers another poll
  EXPECT_FALSE(bisynch::replyValue("\x02" "PV\x03\x05", "PV"));      // no value
  EXPECT_FALSE(bisynch::replyValue("\x02" "PV25.0\x03\x1d", "PV"));  // one bit of the check wrong
  EXPECT_FALSE(bisynch::replyValue("\x02" "PV25.0\x03\x1e", "PV"));  // the check counting STX too
  EXPECT_FALSE(bisynch::replyValue("PV25.0\x03x", "PV"));
  EXPECT_FALSE(bisynch::replyValue("", "PV"));

  const std::string reply = "\x02" "PV25.0\x03\x1c";
  // Each prefix that ends before ETX gives 0, because the length is not known yet.
  for (std::size_t n = 1; n < reply.size() - 1; ++n) EXPECT_EQ(bisynch::replyLength(reply.substr(0, n)), 0u) << n;
  // Once ETX has arrived, one check byte is all that is left, so the full length is known.
  EXPECT_EQ(bisynch::replyLength(reply.substr(0, reply.size() - 1)), reply.size());
  EXPECT_EQ(bisynch::replyLength("\x06"), 1u);
  EXPECT_EQ(bisynch::replyLength("x"), 1u);  // a stray byte before STX stands alone
  // An STX followed by 63 bytes with no ETX is cut at 64 bytes.
  EXPECT_EQ(bisynch::replyLength("\x02" + std::string(63, '1')), 64u);
}

}  // namespace
}  // namespace vantrel::modbus
