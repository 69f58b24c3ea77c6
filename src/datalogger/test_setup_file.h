#pragma once
// Test set-up files (".tsu"): the parameters of a calibration test as one fixed-size record of
// 2720 bytes (an older version wrote 2608 bytes; both are read). Integers are 32-bit
// little-endian, strings length-prefixed (a length byte, then the characters, unused bytes zero),
// booleans one byte. Reserved bytes are written as zeros and ignored on reading.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::size_t kTestSetupSize = 2720;
inline constexpr std::size_t kOldTestSetupSize = 2608;
inline constexpr const char* kDefaultTestSetupName = "default.tsu";

inline constexpr const char* kTestSetupProblemText = "There is a problem with setup, please try another.";
inline constexpr const char* kTestSetupLoadedText = "Setup file loaded OK.";
// "Cannot find default file: " + path.
std::string DefaultTestSetupMissingText(const std::string& path);
// "Default File: " + path + " already exists, do you wish to replace it?"
std::string DefaultTestSetupReplaceQuestion(const std::string& path);

struct TestSetup;
// Status texts: the default set-up taken at opening (or why not), and what a save wrote.
std::string DefaultTestSetupLoadedText(const std::string& path);
std::string DefaultTestSetupUnreadableText(const std::string& path);
std::string TestSetupSavedText(const std::string& path, const TestSetup& setup);

struct TestSetup {
  static constexpr int kSetpointEntries = 31;
  static constexpr int kOldSetpointEntries = 21;
  static constexpr std::size_t kSetpointLength = 10;
  static constexpr std::size_t kTextLength = 100;
  static constexpr std::int32_t kMinTestPoints = 2, kMaxTestPoints = 30;
  static constexpr std::int32_t kMinCount = 2, kMaxCount = 20;  // stability count, readings
  static constexpr std::int32_t kLastIntervalItem = 15;

  std::int32_t numberOfTestPoints = 4;   // 2 ... 30
  std::int32_t stabilityCount = 10;      // "Use last" N "readings for stability check", 2 ... 20
  std::int32_t readingsPerPoint = 3;     // "Record" N "readings after stability", 2 ... 20
  std::int32_t loggingInterval = 3;      // item 0 ... 15 of the logging interval list
  std::int32_t setpointRow = 0;          // 0 = none
  std::int32_t referenceRow = 0;         // 0 = none
  // The "Reference Standard" page at the time of saving; written, never applied on loading.
  std::int32_t referenceConversion = 0;  // 0 curve-fit only, 1 ... 8 types B ... T, 9 ITS-90
  std::int32_t thermocoupleMethod = 0;
  std::int32_t referenceOutputUnits = 0; // 0 milliVolts, 1 Volts, 2 microVolts
  // Column 1 of the test-point grid, entry i for test point i + 1 (Latin-1 bytes).
  std::array<std::string, kSetpointEntries> setpoints;
  bool parkWhenFinished = false;
  bool setTemperatureManually = false;
  bool useDefaultSettingsForAll = false;  // "Use Default Settings for ALL channels"
  std::string spreadTolerance;
  std::string offsetLimit;
  std::string parkingTemperature;

  bool operator==(const TestSetup&) const = default;
};

// The set-point row a loaded set-up leaves in force: ticking "Set Temperature Manually" clears it.
std::int32_t EffectiveSetpointRow(const TestSetup& setup);

enum class TestSetupLayout { Current, Older };

struct DecodedTestSetup {
  TestSetup setup;
  TestSetupLayout layout = TestSetupLayout::Current;
};

// The 2720-byte record. Texts longer than their fields are cut (set-points to 10 characters,
// tolerances and parking temperature to 100).
std::string EncodeTestSetup(const TestSetup& setup);

// A file's bytes -> the set-up, or nullopt when the file is not a set-up: only exactly 2608
// bytes (older layout) or 2720 and more (the first 2720 bytes) are accepted. Values are limited
// the way the page's controls limit them (test points 2 ... 30, stability count and readings
// 2 ... 20, interval item 0 ... 15, rows not below 0) and length bytes to their fields.
std::optional<DecodedTestSetup> DecodeTestSetup(std::string_view fileBytes);
// Same from the start of a file (at least the first 2720 bytes when it is that long) and the
// file's whole size.
std::optional<DecodedTestSetup> DecodeTestSetup(std::string_view fileStart, std::size_t fileSize);

// Writes the record as the whole file (replacing it by rename). False, reason in `error`, on a
// write failure; the earlier file is then unchanged.
bool SaveTestSetup(const std::string& path, const TestSetup& setup, std::string* error = nullptr);

struct TestSetupLoad {
  std::optional<DecodedTestSetup> loaded;  // nullopt: leave every setting as it is
  std::string message;                     // kTestSetupLoadedText or kTestSetupProblemText
};
TestSetupLoad LoadTestSetup(const std::string& path);

}  // namespace vantrel
