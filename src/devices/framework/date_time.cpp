/*
 * Converts between calendar fields and day-number date-times, and formats them with the user's
 * patterns. encodeDateTime counts days through daysFromCivil, subtracts the epoch offset and adds
 * the time of day as a fraction. decodeDateTime splits off the whole days and the milliseconds and
 * goes back through civilFromDays. formatDateTime decodes once, then replaces tokens from left to
 * right.
 */
#include "devices/framework/date_time.h"

#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

// Days from 0000-03-01 based civil calendar (Howard Hinnant's algorithm).
long daysFromCivil(int y, int m, int d) {
  // Counts January and February as part of the previous year, so the leap day falls at the end of
  // the counted year.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March gives (153 × 0 + 2) / 5 = 0, so 1 March is day 0 of the shifted year; January gives (153
  // × 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constant shifts the count so that 1970-01-01 is day 0.
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe) + static_cast<int>(era * 400) + (m <= 2);
}

// Computed at static initialisation as -25569, so day 0 of the result is the epoch in the header,
// and encodeDateTime(1970, 1, 1) gives 25569.
const long kEpochOffset = daysFromCivil(1899, 12, 30);

std::string twoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

double encodeDateTime(int year, int month, int day, int hour, int minute, int second,
                      int millisecond) {
  const double days = static_cast<double>(daysFromCivil(year, month, day) - kEpochOffset);
  // Noon gives 43200000 / 86400000 = 0.5.
  const double frac = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
  return days + frac;
}

DateTimeParts decodeDateTime(double dateTime) {
  DateTimeParts p{};
  // floor rather than truncation keeps the fraction non-negative for values before the epoch.
  double whole = std::floor(dateTime);
  long ms = std::lround((dateTime - whole) * 86400000.0);
  // Rounding can reach a full day; for example 23:59:59.9996 rounds to 86400000 ms. That is
  // carried into the next day, so the hour never reads 24.
  if (ms >= 86400000) {
    whole += 1;
    ms -= 86400000;
  }
  civilFromDays(static_cast<long>(whole) + kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

UserFormats& userFormats() {
  // One shared, mutable instance serves every formatting call.
  static UserFormats formats;
  return formats;
}

std::string formatDateTime(const std::string& pattern, double dateTime) {
  const DateTimeParts p = decodeDateTime(dateTime);
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    auto at = [&](const char* token) { return pattern.compare(i, std::char_traits<char>::length(token), token) == 0; };
    // The order of tests matters: "yyyy" is tried before "yy", so a four-digit year is not read as
    // two two-digit tokens. "mm" always means the month; minutes are "nn". For example, "hh:nn:ss"
    // on a value ending in .75 gives "18:00:00".
    if (at("yyyy")) { char b[8]; std::snprintf(b, sizeof b, "%04d", p.year); out += b; i += 4; }
    else if (at("yy")) { out += twoDigits(p.year % 100); i += 2; }
    else if (at("zzz")) { char b[8]; std::snprintf(b, sizeof b, "%03d", p.millisecond); out += b; i += 3; }
    else if (at("hh")) { out += twoDigits(p.hour); i += 2; }
    else if (at("nn")) { out += twoDigits(p.minute); i += 2; }
    else if (at("ss")) { out += twoDigits(p.second); i += 2; }
    else if (at("dd")) { out += twoDigits(p.day); i += 2; }
    else if (at("mm")) { out += twoDigits(p.month); i += 2; }
    else { out += pattern[i]; ++i; }
  }
  return out;
}

std::string longTimeText(double dateTime) { return formatDateTime(userFormats().longTimeFormat, dateTime); }
std::string shortDateText(double dateTime) { return formatDateTime(userFormats().shortDateFormat, dateTime); }

}  // namespace vantrel
