#pragma once
// Texts of a channel record as they leave the program: records hold 8-bit (Latin-1) texts with the
// decimal separator of the desktop that logged them, while exported files and plots are read on
// other machines, so they get UTF-8 and a "." decimal point.
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8_text.h"

namespace vantrel {

// A record's time stamp as "yyyy-mm-dd hh:nn:ss"; a damaged one (outside years 1 to 9999) as the
// raw number.
std::string stampText(double stamp);

// A number written with "," as decimal separator ("25,013", "-0,5", "1,5E-3") with "." instead;
// any other text as it is. Records never hold thousands separators, so one comma between digits
// can only be a decimal separator.
std::string withDecimalPoint(std::string_view text);

// The value of a record's number text, whichever decimal separator it was logged with; nothing
// for an empty or non-numeric text.
std::optional<double> recordNumber(std::string_view text);

}  // namespace vantrel
