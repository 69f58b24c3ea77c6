/*
 * Builds and checks EI-Bisynch frames: poll and write frames from the unit digits and a mnemonic,
 * the block check, and the set-point text. It also gives the length rule a receive loop uses to
 * know when a reply is whole, and the value of a checked reply.
 */
#include "devices/modbus/ei_bisynch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel::bisynch {

std::string unitDigits(int group, int unit) {
  // Only the last decimal digit of each is used: group 12 unit 3 gives "2233".
  const char g = static_cast<char>('0' + group % 10), u = static_cast<char>('0' + unit % 10);
  return {g, g, u, u};
}

std::string poll(std::string_view digits, std::string_view mnemonic) {
  std::string frame(1, kEot);
  frame.append(digits);
  frame.append(mnemonic);
  frame.push_back(kEnq);
  return frame;
}

std::uint8_t bcc(std::string_view bytes) {
  std::uint8_t x = 0;
  for (char c : bytes) x ^= static_cast<std::uint8_t>(c);
  return x;
}

std::string write(std::string_view digits, std::string_view mnemonic, std::string_view value) {
  std::string body(mnemonic);
  body.append(value);
  body.push_back(kEtx);
  std::string frame(1, kEot);
  frame.append(digits);
  frame.push_back(kStx);
  frame.append(body);
  // The check covers the mnemonic, the value and ETX, never EOT, the digits or STX.
  frame.push_back(static_cast<char>(bcc(body)));
  return frame;
}

std::string setpointText(double value) {
  char buf[48];
  // 1234.6 gives "1235"; 12.5 gives "12.50".
  if (value >= 1000) std::snprintf(buf, sizeof buf, "%.0f", value);
  else std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

std::size_t replyLength(std::string_view prefix) {
  if (prefix.empty()) return 0;
  if (prefix[0] != kStx) return 1;
  const auto etx = prefix.find(kEtx, 1);
  // ETX index plus the check byte plus one: with STX at 0 and ETX at 5, the reply is 7 bytes.
  if (etx != std::string_view::npos) return etx + 2;
  // No ETX within kMaxReply bytes: the bytes are taken as they stand, so they fail the check and
  // the buffer stops growing.
  return prefix.size() >= kMaxReply ? prefix.size() : 0;
}

std::string shown(std::string_view bytes) {
  std::string s(bytes);
  std::replace(s.begin(), s.end(), '\0', 'K');
  return s;
}

std::optional<std::string> replyValue(std::string_view reply, std::string_view mnemonic) {
  // For a two-letter mnemonic the minimum is 5 bytes (STX, mnemonic, ETX, BCC); an empty value is
  // refused below.
  if (reply.size() < 5 + mnemonic.size() - 2 || reply[0] != kStx || reply[reply.size() - 2] != kEtx)
    return std::nullopt;
  const std::string_view body = reply.substr(1, reply.size() - 2);  // mnemonic .. ETX
  if (bcc(body) != static_cast<std::uint8_t>(reply.back())) return std::nullopt;
  if (body.substr(0, mnemonic.size()) != mnemonic) return std::nullopt;
  std::string value(body.substr(mnemonic.size(), body.size() - mnemonic.size() - 1));
  if (value.empty()) return std::nullopt;
  // A trailing point is completed: "12." becomes "12.0".
  if (value.back() == '.') value.push_back('0');
  return value;
}

}  // namespace vantrel::bisynch
