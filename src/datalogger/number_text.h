#pragma once
// Number and text helpers of the datalogger that run at every rebuild and scan: they write into
// an existing string so that a table cell keeps its buffer from one rebuild to the next.
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// `value` with the decimals of `pattern` ("0.000" -> 3) and the user's decimal separator.
void FormatWithPatternInto(std::string& out, double value, std::string_view pattern);
std::string FormatWithPattern(double value, std::string_view pattern);
// Appends the decimal text of n.
void AppendInteger(std::string& out, long long n);
// Whether `text` contains `lowerNeedle` when `text` is compared in lower case (ASCII).
bool ContainsLower(std::string_view text, std::string_view lowerNeedle);
// Whole text as an integer (blanks around allowed).
std::optional<long long> ParseInteger(std::string_view text);
// The value of a reading that may enter a mean or a stability check.
std::optional<double> ValidReading(std::string_view text);
// A number that is one of the marks an instrument or a correction publishes in place of a
// reading (-1000, the bridges' -1001 and -1002, the correction faults -2000 and -5000).
bool IsInvalidMark(std::string_view text);

}  // namespace vantrel
