#pragma once
// Turns the toolkit's locale date and time patterns into the patterns the record files and grids
// use (tokens hh nn ss zzz for times, dd mm yyyy yy for dates; no AM/PM, no names).
#include <string>
#include <string_view>

namespace vantrel {

// "HH:mm:ss t" -> "hh:nn:ss", "dd/MM/yyyy" -> "dd/mm/yyyy", "M/d/yy" -> "mm/dd/yy".
// Hours, minutes, seconds, days and months always get two digits; weekday names, AM/PM markers
// and time zones are left out; quoted literals are copied without their quotes.
std::string PatternFromToolkitFormat(std::string_view format);

}  // namespace vantrel
