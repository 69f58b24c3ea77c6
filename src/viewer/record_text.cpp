/*
 * Converts record texts for output. stampText shows a time stamp as a date and time, or as its raw
 * number when the stamp is damaged. withDecimalPoint changes a single comma to a point, but only
 * after decimalComma has checked that the whole text is one number with that comma as its
 * separator. recordNumber parses the converted text.
 */
#include "viewer/record_text.h"

#include <cctype>
#include <cmath>

#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"

namespace vantrel {

std::string stampText(double stamp) {
  // Non-finite stamps, and stamps outside the accepted range, never reach formatDateTime and are
  // written as plain numbers.
  if (!std::isfinite(stamp) || stamp < -693593 || stamp >= 2958466) return formatGeneral(stamp);
  return formatDateTime("yyyy-mm-dd hh:nn:ss", stamp);
}

namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the comma at `comma` separates the integer part from the fraction of a number:
// [blanks][sign]digits,digits[exponent][blanks], with at least one digit before or after it.
bool decimalComma(std::string_view text, std::size_t comma) {
  std::size_t i = text.find_first_not_of(' ');
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < comma; ++i, ++digits)
    if (!digit(text[i])) return false;
  std::size_t end = comma + 1;
  for (; end < text.size() && digit(text[end]); ++end) ++digits;
  // At least one digit is needed on either side of the comma: ",5" and "5," pass, while a lone ","
  // fails. A blank or any other character after the sign also fails.
  if (digits == 0) return false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    ++end;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    const std::size_t exponent = end;
    while (end < text.size() && digit(text[end])) ++end;
    if (end == exponent) return false;
  }
  return text.find_first_not_of(' ', end) == std::string_view::npos;
}

}  // namespace

std::string withDecimalPoint(std::string_view text) {
  std::string out(text);
  const std::size_t comma = text.find(',');
  // A text with two or more commas is returned unchanged.
  if (comma != std::string_view::npos && text.find(',', comma + 1) == std::string_view::npos &&
      decimalComma(text, comma))
    out[comma] = '.';
  return out;
}

std::optional<double> recordNumber(std::string_view text) { return parseInstrumentFloat(withDecimalPoint(text)); }

}  // namespace vantrel
