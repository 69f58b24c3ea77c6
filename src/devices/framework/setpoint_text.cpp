/*
 * Reduces a typed set-point to the plain decimal an instrument receives, or to empty text when the
 * field is no such number.
 */
#include "devices/framework/setpoint_text.h"

#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"

namespace vantrel {

std::string instrumentSetpointText(std::string_view field) {
  std::size_t b = 0, e = field.size();
  while (b < e && (field[b] == ' ' || field[b] == '\t')) ++b;
  while (e > b && (field[e - 1] == ' ' || field[e - 1] == '\t')) --e;
  std::string text;
  bool digit = false, point = false;
  // With ',' as the separator, " +12,5 " gives "12.5". "1e3" and "1.2.3" give empty text, as does
  // a sign anywhere but first.
  for (std::size_t i = b; i < e; ++i) {
    const char c = field[i];
    if (c >= '0' && c <= '9') {
      digit = true;
      text += c;
    } else if (c == '-' && i == b) {
      text += c;
    } else if (c == '+' && i == b) {
      // a plain number needs no plus sign
    } else if ((c == '.' || c == userFormats().decimalSeparator) && !point) {
      point = true;
      text += '.';
    } else {
      return {};
    }
  }
  // A bare "-" or "." has no digit and is refused.
  if (!digit || !parseInstrumentFloat(text)) return {};
  return text;
}

}  // namespace vantrel
