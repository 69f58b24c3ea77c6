#include "cli/cli_arguments.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vantrel::cli {

int wholeNumberArgument(const std::string& option, const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    throw ArgumentError(option + " " + text + " is not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
  return value;
}

double secondsArgument(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Below a millisecond the timer would fire at once.
  if (text.empty() || !end || *end != '\0' || !std::isfinite(value) || value < 0.001 || value > kMaxTimerSeconds)
    throw ArgumentError(option + " " + text + " is not a time from 0.001 to " +
                        std::to_string(static_cast<long>(kMaxTimerSeconds)) + " seconds");
  return value;
}

}  // namespace vantrel::cli
