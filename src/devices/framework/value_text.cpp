/*
 * Converts between number texts and doubles. A text that parses must be all number, apart from
 * blanks, and finite. Formatted output is turned into the user's decimal separator through
 * toUserDecimal.
 */
#include "devices/framework/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "devices/framework/date_time.h"

namespace vantrel {

namespace {

std::optional<double> parseWith(std::string_view text, char separator) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  // Text that is empty, all blanks, or longer than 64 characters once trimmed fails to parse.
  if (b == e || e - b > 64) return std::nullopt;
  std::string s(text.substr(b, e - b));
  for (char& c : s)
    if (c == separator) c = '.';
  const char* first = s.data();
  // from_chars takes no leading '+', so it is skipped here; a text of just "+" then fails at the
  // next check.
  if (*first == '+') ++first;
  if (first == s.data() + s.size()) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v);
  // Trailing characters fail the parse, and so do results that are inf or nan.
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> parseUserFloat(std::string_view text) {
  return parseWith(text, userFormats().decimalSeparator);
}

std::optional<double> parseInstrumentFloat(std::string_view text) { return parseWith(text, '.'); }

std::string toUserDecimal(std::string_view text) {
  std::string s(text);
  const char sep = userFormats().decimalSeparator;
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

std::string formatFixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s(buf);
  // Huge values such as 1e300 print to very long texts; those become "-1000".
  if (s.size() >= 60) return "-1000";
  // "-0.00" becomes "0.00", while "-0.01" keeps its sign.
  if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos)
    s.erase(0, 1);  // no negative zero
  return toUserDecimal(s);
}

std::string formatGeneral(double value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  std::string s(buf, ptr);
  return toUserDecimal(s);
}

int decimalsOfPattern(std::string_view pattern) {
  auto dot = pattern.find('.');
  if (dot == std::string_view::npos) return 0;
  int n = 0;
  // "0.000" gives 3, and "0.0#0" gives 1, because counting stops at the first character that is
  // not '0'.
  for (std::size_t i = dot + 1; i < pattern.size() && pattern[i] == '0'; ++i) ++n;
  return n;
}

}  // namespace vantrel
