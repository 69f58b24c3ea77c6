#pragma once
// One record of an interface file: a port, the first device on it and that device's settings in
// fixed slots. Records are 3544 bytes, little-endian, with length-prefixed texts; the file is a
// plain sequence of them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct InterfaceRecord {
  static constexpr std::size_t kSize = 3544;
  static constexpr std::size_t kPortOffset = 0;
  static constexpr std::size_t kDeviceOffset = 256;
  static constexpr std::size_t kFlagsOffset = 512;
  static constexpr std::size_t kPaddingOffset = 523;
  static constexpr std::size_t kIntegersOffset = 524;
  static constexpr std::size_t kTextsOffset = 728;
  static constexpr std::size_t kTextField = 256;  // every text field, length byte included
  static constexpr std::size_t kMaxText = kTextField - 1;
  static constexpr int kFlags = 11;
  static constexpr int kIntegers = 51;
  static constexpr int kTexts = 11;

  std::string portName;
  std::string deviceName;                     // empty when the port carries no device
  std::array<std::uint8_t, kFlags> flags{};   // 0 false, 1 true (other bytes kept as read)
  std::array<std::int32_t, kIntegers> integers{};
  std::array<std::string, kTexts> texts{};

  bool operator==(const InterfaceRecord&) const = default;
};

static_assert(InterfaceRecord::kTextsOffset + InterfaceRecord::kTexts * InterfaceRecord::kTextField ==
              InterfaceRecord::kSize);
static_assert(InterfaceRecord::kIntegersOffset + InterfaceRecord::kIntegers * 4 ==
              InterfaceRecord::kTextsOffset);

// Names the first text longer than its field ("device name", "text 3", ...); empty when all fit.
std::string oversizedField(const InterfaceRecord& record);

// The record's bytes; nullopt when a text does not fit its field.
std::optional<std::string> encodeInterfaceRecord(const InterfaceRecord& record);
// `bytes` must hold exactly kSize bytes (nullopt otherwise). Unused bytes after a text are
// ignored; a length byte is never followed past its field.
std::optional<InterfaceRecord> decodeInterfaceRecord(std::string_view bytes);

// A length-prefixed text of a field of `field.size()` bytes; the length is clamped to the field.
std::string readLengthPrefixed(std::string_view field);

struct InterfaceFileContents {
  std::vector<InterfaceRecord> records;  // the complete records, in file order
  std::size_t trailingBytes = 0;         // bytes of a last, incomplete record
};

InterfaceFileContents decodeInterfaceFile(std::string_view bytes);

// The largest interface file read: a record per port, far more ports than a computer has.
inline constexpr std::size_t kMaxInterfaceFileSize = 1024 * InterfaceRecord::kSize;
// nullopt when a record does not fit (see oversizedField).
std::optional<std::string> encodeInterfaceFile(const std::vector<InterfaceRecord>& records);

}  // namespace vantrel
