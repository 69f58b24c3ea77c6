#pragma once
// Number texts: instruments send "." as decimal point; the channel grid shows the user's
// decimal separator.
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Parses a whole text as a finite float using the user's decimal separator (a "." is also
// accepted). Leading/trailing blanks are allowed; anything else makes it fail.
std::optional<double> parseUserFloat(std::string_view text);
// Same, "." only (texts received from instruments).
std::optional<double> parseInstrumentFloat(std::string_view text);

// "0.0000"-style formatting with `decimals` digits and the user's decimal separator.
std::string formatFixed(double value, int decimals);
// Shortest text that reads back to the same double, with the user's decimal separator.
std::string formatGeneral(double value);
// Replaces "." by the user's decimal separator.
std::string toUserDecimal(std::string_view text);
// Number of zeros after the point of a pattern such as "0.000".
int decimalsOfPattern(std::string_view pattern);

}  // namespace vantrel
