#pragma once
// Numeric command-line values, checked before anything is opened: a count is a whole number in
// its range and a time fits the event loop's timers (milliseconds in an int), so that a typo
// like "--count 0.5" or "--timeout 2147484" is refused instead of quietly doing something else.
#include <stdexcept>
#include <string>

namespace vantrel::cli {

// A value that does not fit its option; main prints the text and the command's usage line and
// exits 2.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The longest time a timer can wait: its interval is a number of milliseconds in an int.
inline constexpr double kMaxTimerSeconds = 2147483;

// `text` as a whole number from `low` to `high`, or ArgumentError naming `option`.
int wholeNumberArgument(const std::string& option, const std::string& text, int low, int high);
// `text` as a number of seconds above 0 and at most kMaxTimerSeconds, or ArgumentError.
double secondsArgument(const std::string& option, const std::string& text);

}  // namespace vantrel::cli
