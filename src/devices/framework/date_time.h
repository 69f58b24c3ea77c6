#pragma once
// Date-times are days since 1899-12-30 (fraction = time of day), as stored in every record file.
#include <string>

namespace vantrel {

double encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);

struct DateTimeParts {
  int year, month, day, hour, minute, second, millisecond;
};
DateTimeParts decodeDateTime(double dateTime);

// The user's formats. The Qt layer sets them from the system locale at start-up; the defaults
// are those of a UK desktop.
struct UserFormats {
  char decimalSeparator = '.';
  std::string longTimeFormat = "hh:nn:ss";   // tokens: hh nn ss zzz AMPM-free
  std::string shortDateFormat = "dd/mm/yyyy";  // tokens: dd mm yyyy yy
};
UserFormats& userFormats();

// Formats with tokens hh, nn, ss, zzz (time) and dd, mm, yyyy, yy (date); other characters copy.
std::string formatDateTime(const std::string& pattern, double dateTime);
std::string longTimeText(double dateTime);
std::string shortDateText(double dateTime);

}  // namespace vantrel
