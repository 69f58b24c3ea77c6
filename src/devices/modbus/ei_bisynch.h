#pragma once
// EI-Bisynch, the older ASCII protocol of the controllers. A poll is EOT, the group and unit
// digits (each doubled: group 0 unit 1 is "0011"), a two-letter mnemonic and ENQ; the answer is
// STX, the mnemonic, the value, ETX and a block check (BCC: exclusive-or of every byte after STX
// up to and including ETX). A write is EOT, the digits, STX, mnemonic, value, ETX, BCC and is
// answered by ACK or NAK.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::bisynch {

inline constexpr char kStx = 2, kEtx = 3, kEot = 4, kEnq = 5, kAck = 6, kNak = 21;
inline constexpr std::size_t kMaxReply = 64;

// "0011" for group 0 unit 1.
std::string unitDigits(int group, int unit);
std::string poll(std::string_view digits, std::string_view mnemonic);
std::uint8_t bcc(std::string_view bytes);
std::string write(std::string_view digits, std::string_view mnemonic, std::string_view value);

// The set-point as the controller reads it: "0.00", or from 1000 upwards the whole number
// (rounded), "." as decimal separator.
std::string setpointText(double value);

// The length of the reply beginning with `prefix`: 1 for ACK, NAK or EOT and for a stray byte
// before STX; STX..ETX plus the check byte; 0 while it cannot tell.
std::size_t replyLength(std::string_view prefix);

// The comms log form of a reply: a NUL shows as "K".
std::string shown(std::string_view bytes);

// The value text of a complete reply to a poll for `mnemonic`, or nullopt when the reply is not
// STX, that mnemonic, a value, ETX and the right BCC.
std::optional<std::string> replyValue(std::string_view reply, std::string_view mnemonic);

}  // namespace vantrel::bisynch
