/*
 * Reads and writes the fixed-size set-up record. EncodeTestSetup lays the fields into a
 * zero-filled buffer at the current layout's offsets. DecodeTestSetup picks a layout from the file
 * size, reads the same fields back and limits the integers and text lengths. Both layouts share
 * the integers at 0 ... 35 and the set-points from offset 204; they differ only in the count of
 * set-point entries and the offsets of the booleans and the three texts. SaveTestSetup and
 * LoadTestSetup wrap these around whole-file writing and reading of the first 2720 bytes.
 */
#include "datalogger/test_setup_file.h"

#include <algorithm>

#include "base/file_io.h"

namespace vantrel {

namespace {

// Where the fields sit in each layout; the integers at 0 ... 35 are common to both.
struct Layout {
  std::size_t size;
  int setpointEntries;
  std::size_t booleans;  // park, manual, default settings
  std::size_t spreadTolerance, offsetLimit, parkingTemperature;
};
// Each set-point takes 11 bytes, so 31 entries end at 204 + 341 = 545 and 21 entries end at 435,
// just before the booleans at 546 or 436. The three texts of 101 bytes each follow at 697, 798 and
// 899 (587, 688 and 789 in the older layout).
constexpr Layout kCurrent{kTestSetupSize, TestSetup::kSetpointEntries, 546, 697, 798, 899};
constexpr Layout kOlder{kOldTestSetupSize, TestSetup::kOldSetpointEntries, 436, 587, 688, 789};
constexpr std::size_t kSetpointsAt = 204;

// Little-endian, with negatives carried as two's complement through uint32: 258 becomes the bytes
// 02 01 00 00.
void putInt(std::string& out, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t getInt(std::string_view in, std::size_t at) {
  std::uint32_t u = 0;
  // Each byte goes through unsigned char, so bytes above 0x7F do not sign-extend into the higher
  // bits.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// string[n]: a length byte, n characters; the unused ones stay zero.
void putText(std::string& out, std::size_t at, std::size_t n, const std::string& text) {
  // A longer text is cut to n characters; the length byte then holds n, which fits a byte because
  // n is 10 or 100.
  const std::size_t length = std::min(text.size(), n);
  out[at] = static_cast<char>(length);
  std::copy_n(text.begin(), length, out.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

std::string getText(std::string_view in, std::size_t at, std::size_t n) {
  // The stored length is believed only up to n, so a length byte of 255 in a 10-character field
  // yields 10 characters and never reads into the next field.
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(in[at]), n);
  return std::string(in.substr(at + 1, length));
}

std::int32_t limited(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::clamp(v, lo, hi); }

}  // namespace

std::string DefaultTestSetupMissingText(const std::string& path) { return "Cannot find default file: " + path; }

std::string DefaultTestSetupReplaceQuestion(const std::string& path) {
  return "Default File: " + path + " already exists, do you wish to replace it?";
}

std::string DefaultTestSetupLoadedText(const std::string& path) { return "Test setup loaded from " + path; }

std::string DefaultTestSetupUnreadableText(const std::string& path) {
  return std::string(kTestSetupProblemText) + " (" + path + "; the presets are in force)";
}

std::string TestSetupSavedText(const std::string& path, const TestSetup& setup) {
  // Lists at most 31 entries, and none for a count below 0.
  const int points = std::clamp<int>(setup.numberOfTestPoints, 0, TestSetup::kSetpointEntries);
  std::string list;
  for (int i = 0; i < points; ++i) {
    const std::string& text = setup.setpoints[std::size_t(i)];
    list += (i ? ", " : "") + (text.empty() ? std::string("(none)") : text);
  }
  return "Test setup saved to " + path + ": " + std::to_string(points) + " test points (" + list + ")";
}

std::int32_t EffectiveSetpointRow(const TestSetup& setup) {
  return setup.setTemperatureManually ? 0 : setup.setpointRow;
}

std::string EncodeTestSetup(const TestSetup& s) {
  // Zero-filled, so reserved bytes and the unused characters of every text are written as zero.
  std::string out(kTestSetupSize, '\0');
  const std::int32_t ints[] = {s.numberOfTestPoints, s.stabilityCount, s.readingsPerPoint,
                               s.loggingInterval,    s.setpointRow,    s.referenceRow,
                               s.referenceConversion, s.thermocoupleMethod, s.referenceOutputUnits};
  // The nine integers go to offsets 0, 4, ... 32, ending at 36.
  for (std::size_t i = 0; i < std::size(ints); ++i) putInt(out, 4 * i, ints[i]);
  for (int i = 0; i < kCurrent.setpointEntries; ++i)
    putText(out, kSetpointsAt + (TestSetup::kSetpointLength + 1) * i, TestSetup::kSetpointLength, s.setpoints[i]);
  out[kCurrent.booleans] = s.parkWhenFinished ? 1 : 0;
  out[kCurrent.booleans + 1] = s.setTemperatureManually ? 1 : 0;
  out[kCurrent.booleans + 2] = s.useDefaultSettingsForAll ? 1 : 0;
  putText(out, kCurrent.spreadTolerance, TestSetup::kTextLength, s.spreadTolerance);
  putText(out, kCurrent.offsetLimit, TestSetup::kTextLength, s.offsetLimit);
  putText(out, kCurrent.parkingTemperature, TestSetup::kTextLength, s.parkingTemperature);
  return out;
}

std::optional<DecodedTestSetup> DecodeTestSetup(std::string_view fileStart, std::size_t fileSize) {
  const Layout* layout = nullptr;
  // A file of 2720 bytes or more takes the current layout and its trailing bytes are ignored; the
  // older layout needs exactly 2608 bytes. In both cases fileStart must hold the whole record, so
  // a short read yields nullopt.
  if (fileSize >= kTestSetupSize && fileStart.size() >= kTestSetupSize) layout = &kCurrent;
  else if (fileSize == kOldTestSetupSize && fileStart.size() >= kOldTestSetupSize) layout = &kOlder;
  if (!layout) return std::nullopt;
  const std::string_view in = fileStart.substr(0, layout->size);

  DecodedTestSetup decoded;
  decoded.layout = layout == &kCurrent ? TestSetupLayout::Current : TestSetupLayout::Older;
  TestSetup& s = decoded.setup;
  s.numberOfTestPoints = limited(getInt(in, 0), TestSetup::kMinTestPoints, TestSetup::kMaxTestPoints);
  s.stabilityCount = limited(getInt(in, 4), TestSetup::kMinCount, TestSetup::kMaxCount);
  s.readingsPerPoint = limited(getInt(in, 8), TestSetup::kMinCount, TestSetup::kMaxCount);
  s.loggingInterval = limited(getInt(in, 12), 0, TestSetup::kLastIntervalItem);
  // Rows below 0 become 0 (none); there is no upper bound here.
  s.setpointRow = std::max(getInt(in, 16), 0);
  s.referenceRow = std::max(getInt(in, 20), 0);
  s.referenceConversion = getInt(in, 24);
  s.thermocoupleMethod = getInt(in, 28);
  s.referenceOutputUnits = getInt(in, 32);
  // The older layout fills only the first 21 entries; the other 10 stay empty.
  for (int i = 0; i < layout->setpointEntries; ++i)
    s.setpoints[i] = getText(in, kSetpointsAt + (TestSetup::kSetpointLength + 1) * i, TestSetup::kSetpointLength);
  // Any nonzero byte reads as true.
  s.parkWhenFinished = in[layout->booleans] != 0;
  s.setTemperatureManually = in[layout->booleans + 1] != 0;
  s.useDefaultSettingsForAll = in[layout->booleans + 2] != 0;
  s.spreadTolerance = getText(in, layout->spreadTolerance, TestSetup::kTextLength);
  s.offsetLimit = getText(in, layout->offsetLimit, TestSetup::kTextLength);
  s.parkingTemperature = getText(in, layout->parkingTemperature, TestSetup::kTextLength);
  return decoded;
}

std::optional<DecodedTestSetup> DecodeTestSetup(std::string_view fileBytes) {
  return DecodeTestSetup(fileBytes, fileBytes.size());
}

bool SaveTestSetup(const std::string& path, const TestSetup& setup, std::string* error) {
  return writeFileAtomically(path, EncodeTestSetup(setup), error);
}

TestSetupLoad LoadTestSetup(const std::string& path) {
  TestSetupLoad load;
  std::size_t size = 0;
  // ReadFileStart reads at most 2720 bytes and passes on the size it reports, which lets
  // DecodeTestSetup tell a 2608-byte file from a longer one; a failed read leaves `loaded` empty.
  if (const auto start = ReadFileStart(path, kTestSetupSize, &size))
    load.loaded = DecodeTestSetup(*start, size);
  load.message = load.loaded ? kTestSetupLoadedText : kTestSetupProblemText;
  return load;
}

}  // namespace vantrel
