/*
 * Translates a ChannelRecord to and from the fixed byte layouts of a temperature-data file, and
 * appends encoded records to such a file. The table kFields drives both directions. Each entry
 * gives a field's kind, element count, text width and offsets in the current and earlier layouts,
 * plus an accessor that yields element i. Encoding walks every entry over a zero-filled buffer of
 * kChannelRecordSize bytes. Decoding walks the same entries with either the current or the earlier
 * offsets and counts, skipping fields the earlier layout lacks. Appending encodes first, then
 * checks the file size against both record sizes before writing after the last whole record.
 */
#include "datalogger/channel_record_io.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "base/file_io.h"
#include "datalogger/record_layout.h"

namespace vantrel {

namespace {

// How one element is stored: Text as a length byte followed by up to width characters, Byte as one
// byte, and Int32 and Double as 4 and 8 little-endian bytes.
enum class Kind { Text, Byte, Int32, Double };

// Marks an oldOffset for a field the earlier layout lacks; decodeLayout skips such fields, so
// their oldCount of 0 is never used.
constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

// Pointer to element i of a record member (a single value counts as an array of one).
using ElementOf = void* (*)(ChannelRecord&, int);

// The member pointer is a template argument, so each table entry gets its own plain function that
// matches ElementOf. String and arithmetic members are single values and ignore i; any other
// member is indexed with i.
template <auto Member>
void* elementOf(ChannelRecord& record, int i) {
  auto& member = record.*Member;
  using M = std::remove_cvref_t<decltype(member)>;
  if constexpr (std::is_same_v<M, std::string> || std::is_arithmetic_v<M>)
    return &member;
  else
    return &member[static_cast<std::size_t>(i)];
}

// One field of the record: where it lies in each layout. `width` is the text capacity of a
// length-prefixed string (the field takes width + 1 bytes per entry).
struct Field {
  Kind kind;
  // Elements in the current layout; oldCount can differ, as with reservedInts (21 now, 20 before).
  int count;
  int width;
  std::size_t offset;     // current layout
  std::size_t oldOffset;  // earlier layout, kAbsent when it lacks the field
  int oldCount;
  ElementOf at;
};

// Bytes per element, so element i of a field lies at offset + i * elementSize. A width-20 text
// takes 21 bytes, so channelValues' 20 entries span 420 bytes, from 880 to 1300, where
// readingStatus starts.
constexpr std::size_t elementSize(const Field& f) {
  switch (f.kind) {
    case Kind::Text: return static_cast<std::size_t>(f.width) + 1;
    case Kind::Byte: return 1;
    case Kind::Int32: return 4;
    case Kind::Double: return 8;
  }
  // Not reached for the four kinds; it keeps every path returning a value.
  return 0;
}

using R = ChannelRecord;
// Entries are in ascending offset order in both layouts. The last field ends at 10060 + 4 = 10064
// now and at 5556 + 4 = 5560 before, the two record sizes. Small gaps, such as unitSerial ending
// at 9730 while deviceType starts at 9732, are never written by encoding and so stay zero.
const Field kFields[] = {
    {Kind::Text, 20, 20, 0, 0, 20, elementOf<&R::referenceReadings>},
    {Kind::Text, 20, 20, 420, 420, 20, elementOf<&R::uncorrectedStandard>},
    {Kind::Byte, 20, 0, 840, 840, 20, elementOf<&R::offsetFlags>},
    {Kind::Byte, 20, 0, 860, 860, 20, elementOf<&R::spreadFlags>},
    {Kind::Text, 20, 20, 880, 880, 20, elementOf<&R::channelValues>},
    {Kind::Int32, 20, 0, 1300, 1300, 20, elementOf<&R::readingStatus>},
    {Kind::Text, 20, 20, 1380, kAbsent, 0, elementOf<&R::spareValues>},
    {Kind::Text, 1, 255, 1800, kAbsent, 0, elementOf<&R::comparisonFile>},
    {Kind::Text, 1, 255, 2056, kAbsent, 0, elementOf<&R::comments>},
    {Kind::Text, 1, 255, 2312, kAbsent, 0, elementOf<&R::testMemo>},
    {Kind::Text, 3, 255, 2568, kAbsent, 0, elementOf<&R::reservedLongTexts>},
    {Kind::Text, 20, 20, 3336, 1380, 20, elementOf<&R::referenceMeans>},
    {Kind::Text, 20, 20, 3756, 1800, 20, elementOf<&R::channelMeans>},
    {Kind::Text, 20, 20, 4176, 2220, 20, elementOf<&R::setpoints>},
    {Kind::Text, 10, 50, 4596, kAbsent, 0, elementOf<&R::unitDetails>},
    {Kind::Text, 40, 50, 5106, kAbsent, 0, elementOf<&R::reservedDetails>},
    {Kind::Text, 1, 20, 7146, 2640, 1, elementOf<&R::channelLabel>},
    {Kind::Text, 1, 20, 7167, 2661, 1, elementOf<&R::meanCount>},
    {Kind::Int32, 1, 0, 7188, 2684, 1, elementOf<&R::reservedAfterMeanCount>},
    {Kind::Text, 51, 20, 7192, 2688, 51, elementOf<&R::blockValues>},
    {Kind::Int32, 21, 0, 8264, 3760, 20, elementOf<&R::reservedInts>},
    {Kind::Text, 5, 255, 8348, 3844, 5, elementOf<&R::reservedLongStrings>},
    {Kind::Text, 1, 50, 9628, 5124, 1, elementOf<&R::referenceSerial>},
    {Kind::Text, 1, 50, 9679, 5175, 1, elementOf<&R::unitSerial>},
    {Kind::Int32, 1, 0, 9732, 5228, 1, elementOf<&R::deviceType>},
    {Kind::Text, 11, 20, 9736, 5232, 11, elementOf<&R::testSettings>},
    {Kind::Double, 1, 0, 9968, 5464, 1, elementOf<&R::timeStamp>},
    {Kind::Text, 4, 20, 9976, 5472, 4, elementOf<&R::curveFit>},
    {Kind::Int32, 1, 0, 10060, 5556, 1, elementOf<&R::reservedLast>},
};

// Writes the low `bytes` bytes of value, least significant first; out must already reach at +
// bytes, as the pre-sized buffer of encodeChannelRecord does.
void putLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t getLe(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  // The unsigned char cast keeps a byte of 0x80 or more from sign-extending into the higher bits.
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

void encodeElement(const Field& f, void* element, std::string& out, std::size_t at) {
  switch (f.kind) {
    case Kind::Text: {
      const auto& text = *static_cast<const std::string*>(element);
      // Longer texts are cut to the width; widths are at most 255 in the table, so the length fits
      // the single prefix byte.
      const std::size_t n = std::min(text.size(), static_cast<std::size_t>(f.width));
      out[at] = static_cast<char>(n);
      std::memcpy(&out[at + 1], text.data(), n);
      break;
    }
    case Kind::Byte: out[at] = static_cast<char>(*static_cast<const std::uint8_t*>(element)); break;
    case Kind::Int32:
      // Going through uint32 stores a negative value in two's complement, e.g. -1 as FF FF FF FF.
      putLe(out, at, static_cast<std::uint32_t>(*static_cast<const std::int32_t*>(element)), 4);
      break;
    case Kind::Double:
      putLe(out, at, std::bit_cast<std::uint64_t>(*static_cast<const double*>(element)), 8);
      break;
  }
}

// Reads one element at `at` if the buffer reaches it; a text takes the characters the buffer holds.
void decodeElement(const Field& f, void* element, std::string_view in, std::size_t at) {
  // An element that starts past the end of the buffer keeps the record's default value.
  if (at >= in.size()) return;
  const std::size_t left = in.size() - at;
  switch (f.kind) {
    case Kind::Text: {
      std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(in[at]), f.width);
      // Here left is at least 1, so left - 1 cannot wrap; a text cut off by the buffer's end keeps
      // only the characters that are present.
      n = std::min(n, left - 1);
      static_cast<std::string*>(element)->assign(in.substr(at + 1, n));
      break;
    }
    case Kind::Byte: *static_cast<std::uint8_t*>(element) = static_cast<std::uint8_t>(in[at]); break;
    case Kind::Int32:
      // A number only partly inside the buffer is left at its default rather than assembled from
      // the bytes present.
      if (left >= 4)
        *static_cast<std::int32_t*>(element) = static_cast<std::int32_t>(static_cast<std::uint32_t>(getLe(in, at, 4)));
      break;
    case Kind::Double:
      if (left >= 8) *static_cast<double*>(element) = std::bit_cast<double>(getLe(in, at, 8));
      break;
  }
}

ChannelRecord decodeLayout(std::string_view bytes, bool older) {
  ChannelRecord record;
  for (const Field& f : kFields) {
    // Offsets and counts switch together, so a field is read with the element count of the layout
    // it came from.
    const std::size_t base = older ? f.oldOffset : f.offset;
    const int count = older ? f.oldCount : f.count;
    if (base == kAbsent) continue;
    for (int i = 0; i < count; ++i) decodeElement(f, f.at(record, i), bytes, base + i * elementSize(f));
  }
  return record;
}

// The message of an errno value, used for the C stdio failures below.
std::string systemText(int error) { return std::generic_category().message(error); }

}  // namespace

std::string encodeChannelRecord(const ChannelRecord& record) {
  std::string out(kChannelRecordSize, '\0');
  // The accessors take a mutable record; encoding only reads through them.
  auto& source = const_cast<ChannelRecord&>(record);
  // Every field is written at its current offset with its current count; gaps and unused text
  // bytes keep the buffer's initial zeros.
  for (const Field& f : kFields)
    for (int i = 0; i < f.count; ++i) encodeElement(f, f.at(source, i), out, f.offset + i * elementSize(f));
  return out;
}

ChannelRecord decodeChannelRecord(std::string_view bytes) { return decodeLayout(bytes, false); }

ChannelRecord decodeOldChannelRecord(std::string_view bytes) { return decodeLayout(bytes, true); }

std::string appendChannelRecord(const std::string& fileName, const ChannelRecord& record) {
  const std::string bytes = encodeChannelRecord(record);
  std::error_code ec;
  const bool exists = std::filesystem::exists(fileName, ec);
  // A missing file counts as size 0; a failing exists or file_size leaves ec set, and the error is
  // returned before anything is opened.
  std::uintmax_t size = exists ? std::filesystem::file_size(fileName, ec) : 0;
  if (ec) return "Cannot write the temperature-data file " + fileName + ": " + ec.message();
  // A size that fits only the earlier layout may also be a current file torn there by a crash:
  // its first record tells.
  if (size % kChannelRecordSize != 0 && size % kOldChannelRecordSize == 0 &&
      chooseLayout(size, ReadFileStart(fileName, kChannelRecordSize).value_or(std::string())) == RecordLayout::Earlier)
    return "Cannot append to the temperature-data file " + fileName +
           ": it holds records of the earlier layout.";

  // "r+b" keeps the existing bytes and allows the seek below; "wb" creates the file.
  std::FILE* file = std::fopen(fileName.c_str(), exists ? "r+b" : "wb");
  if (!file) return "Cannot write the temperature-data file " + fileName + ": " + systemText(errno);
  // After the last whole record: a record torn by a crash is overwritten rather than left to
  // shift every later record.
  const off_t position = static_cast<off_t>(size - size % kChannelRecordSize);
  // For example, a size of 10100 gives position 10064, so the 36 trailing bytes are overwritten by
  // the new record.
  bool ok = fseeko(file, position, SEEK_SET) == 0;
  ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = ok && std::fflush(file) == 0;
  // errno is saved before fclose can change it; when it is zero, the errno left after fclose is
  // reported instead.
  const int error = errno;
  // The file is closed even after a failed write, and a failed close also fails the call.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) return "Cannot write the temperature-data file " + fileName + ": " + systemText(error ? error : errno);
  return {};
}

bool SetpointFitsRecord(double value) {
  constexpr std::size_t kSetpointWidth = 20;
  constexpr int kSetpointDecimals = 6;
  if (!std::isfinite(value)) return false;
  // The C library's own text: the program's formatting falls back to "-1000" for what it cannot
  // write, which would pass for a short text.
  char text[400];
  // Six decimals within 20 characters: 1234567890123.000000 is exactly 20 and fits, while ten
  // times that is 21 and does not; a sign counts too. The 400-byte buffer holds any finite double
  // in this form (at most 309 integer digits).
  const int length = std::snprintf(text, sizeof text, "%.*f", kSetpointDecimals, value);
  return length > 0 && static_cast<std::size_t>(length) <= kSetpointWidth;
}

}  // namespace vantrel
