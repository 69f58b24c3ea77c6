/*
 * Turns numbers into display text and back for the datalogger. FormatWithPatternInto writes into
 * the caller's string so that its buffer is reused, and FormatWithPattern wraps it for callers
 * that want a new string. ValidReading and IsInvalidMark share one test for the mark values that
 * stand in place of a reading.
 */
#include "datalogger/number_text.h"

#include <charconv>
#include <cmath>

#include "devices/framework/channel_row.h"
#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"

namespace vantrel {

void FormatWithPatternInto(std::string& out, double value, std::string_view pattern) {
  const int decimals = decimalsOfPattern(pattern);
  // When the fixed text does not fit in these 400 chars, to_chars reports an error and
  // formatFixed's text is used as it is, without the separator step below.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  out.clear();
  if (ec != std::errc()) {
    out = formatFixed(value, decimals);
    return;
  }
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  // No negative zero: -0.000 reads as 0.000.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos)
    text.remove_prefix(1);
  out.append(text);
  // With ',' as the separator, 3.14159 and the pattern "0.00" end as "3,14".
  const char separator = userFormats().decimalSeparator;
  if (separator != '.')
    for (char& c : out)
      if (c == '.') c = separator;
}

std::string FormatWithPattern(double value, std::string_view pattern) {
  std::string out;
  FormatWithPatternInto(out, value, pattern);
  return out;
}

void AppendInteger(std::string& out, long long n) {
  char buf[24];
  // 24 chars hold the longest long long text, "-9223372036854775808" (20 chars), so the conversion
  // has room for any value.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, end);
}

bool ContainsLower(std::string_view text, std::string_view lowerNeedle) {
  // An empty needle is found in any text, the empty text included.
  if (lowerNeedle.empty()) return true;
  if (text.size() < lowerNeedle.size()) return false;
  // Only `text` is lowered; the needle must already be lower case, so a needle such as "Temp"
  // never matches.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < lowerNeedle.size() && lower(text[i + j]) == lowerNeedle[j]) ++j;
    if (j == lowerNeedle.size()) return true;
  }
  return false;
}

std::optional<long long> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars takes no '+' sign, so one leading '+' is dropped first: " +42 " gives 42.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long n = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Trailing characters ("12a") and values outside long long both give no value.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

namespace {
// -2000 counts as a mark besides the values isInvalidReadingMark knows.
bool isMark(double value) { return value == -2000.0 || isInvalidReadingMark(value); }
}  // namespace

std::optional<double> ValidReading(std::string_view text) {
  const auto value = parseUserFloat(text);
  if (!value || isMark(*value)) return std::nullopt;
  return value;
}

bool IsInvalidMark(std::string_view text) {
  const auto value = parseUserFloat(text);
  // Text that is no number is not a mark: false here, and no value from ValidReading.
  return value && isMark(*value);
}

}  // namespace vantrel
