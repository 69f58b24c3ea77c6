/*
 * Converts interface records to and from their fixed-size byte form and splits a file into whole
 * records. A text field is a length byte followed by the text, integers are four bytes
 * little-endian, and flags are one byte each. Encoding refuses oversized texts first through
 * oversizedField, so writeText never runs past its field. Decoding clamps every length to its
 * field and counts leftover bytes of a file instead of failing.
 */
#include "interface/interface_record.h"

#include <algorithm>

namespace vantrel {

namespace {

using R = InterfaceRecord;

void writeText(std::string& out, std::size_t offset, const std::string& text) {
  // The length fits one byte only because callers check oversizedField first (kMaxText is 255).
  out[offset] = static_cast<char>(static_cast<unsigned char>(text.size()));
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

void writeInt32(std::string& out, std::size_t offset, std::int32_t value) {
  // Goes through unsigned so the shifts are defined for negative values: -2 is written FE FF FF
  // FF.
  auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t readInt32(std::string_view in, std::size_t offset) {
  std::uint32_t u = 0;
  // Each byte is read as unsigned char first; a char holding 0xFF converted directly would set all
  // the higher bits.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

}  // namespace

std::string readLengthPrefixed(std::string_view field) {
  if (field.empty()) return {};
  std::size_t len = static_cast<unsigned char>(field[0]);
  // A damaged length is clamped to the field: a length byte of 200 in a 10-byte field gives the 9
  // bytes after it.
  len = std::min(len, field.size() - 1);
  return std::string(field.substr(1, len));
}

std::string oversizedField(const InterfaceRecord& r) {
  if (r.portName.size() > R::kMaxText) return "port name";
  if (r.deviceName.size() > R::kMaxText) return "device name";
  for (int i = 0; i < R::kTexts; ++i)
    if (r.texts[i].size() > R::kMaxText) return "text " + std::to_string(i);
  return {};
}

std::optional<std::string> encodeInterfaceRecord(const InterfaceRecord& r) {
  if (!oversizedField(r).empty()) return std::nullopt;
  // Zero-filled, so the padding byte between the flags and the integers and the unused tail of
  // each text field are written as zeros.
  std::string out(R::kSize, '\0');
  writeText(out, R::kPortOffset, r.portName);
  writeText(out, R::kDeviceOffset, r.deviceName);
  // Flag bytes are written as held, so a value other than 0 or 1 read from a file is written back
  // unchanged.
  for (int i = 0; i < R::kFlags; ++i) out[R::kFlagsOffset + i] = static_cast<char>(r.flags[i]);
  for (int i = 0; i < R::kIntegers; ++i) writeInt32(out, R::kIntegersOffset + 4 * i, r.integers[i]);
  for (int i = 0; i < R::kTexts; ++i) writeText(out, R::kTextsOffset + R::kTextField * i, r.texts[i]);
  return out;
}

std::optional<InterfaceRecord> decodeInterfaceRecord(std::string_view in) {
  if (in.size() != R::kSize) return std::nullopt;
  InterfaceRecord r;
  r.portName = readLengthPrefixed(in.substr(R::kPortOffset, R::kTextField));
  r.deviceName = readLengthPrefixed(in.substr(R::kDeviceOffset, R::kTextField));
  for (int i = 0; i < R::kFlags; ++i) r.flags[i] = static_cast<std::uint8_t>(in[R::kFlagsOffset + i]);
  for (int i = 0; i < R::kIntegers; ++i) r.integers[i] = readInt32(in, R::kIntegersOffset + 4 * i);
  for (int i = 0; i < R::kTexts; ++i)
    r.texts[i] = readLengthPrefixed(in.substr(R::kTextsOffset + R::kTextField * i, R::kTextField));
  return r;
}

InterfaceFileContents decodeInterfaceFile(std::string_view bytes) {
  InterfaceFileContents out;
  std::size_t whole = bytes.size() / R::kSize;
  // Each slice is exactly kSize bytes, the one size decodeInterfaceRecord accepts, so the
  // dereference always has a value. A 7100-byte file gives two records and 12 trailing bytes.
  for (std::size_t i = 0; i < whole; ++i) out.records.push_back(*decodeInterfaceRecord(bytes.substr(i * R::kSize, R::kSize)));
  out.trailingBytes = bytes.size() % R::kSize;
  return out;
}

std::optional<std::string> encodeInterfaceFile(const std::vector<InterfaceRecord>& records) {
  std::string out;
  out.reserve(records.size() * R::kSize);
  for (const auto& r : records) {
    auto bytes = encodeInterfaceRecord(r);
    // One oversized record fails the whole file, so no partial byte string is returned.
    if (!bytes) return std::nullopt;
    out += *bytes;
  }
  return out;
}

}  // namespace vantrel
