#pragma once
#include <string>
#include <string_view>

namespace vantrel {

// The set-point field as the instrument must receive it: blanks trimmed, the user's decimal
// separator (or a ".") turned into ".", and only a sign, digits and one point allowed, so that a
// text the number parser would take ("1e3") but an instrument might not never goes out. Empty
// when it is no such number.
std::string instrumentSetpointText(std::string_view field);

}  // namespace vantrel
