/*
 * Converts Latin-1 to UTF-8: bytes below 0x80 pass unchanged, and every higher byte becomes two
 * bytes, e.g. 0xE9 becomes C3 A9.
 */
#include "base/utf8_text.h"

namespace vantrel {

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

}  // namespace vantrel
