#pragma once
// Numeric command-line values, checked before anything is opened: a count is a whole number in
// its range and a time fits the event loop's timers (milliseconds in an int), so that a typo
// like "--count 0.5" or "--timeout 2147484" is refused instead of quietly doing something else.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::cli {

// A value that does not fit its option; main prints the text and the command's usage line and
// exits 2.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The longest time a timer can wait: its interval is a number of milliseconds in an int.
inline constexpr double kMaxTimerSeconds = 2147483;

// The options that follow a command's fixed words. Each is given once: a repeated option is
// refused rather than quietly keeping one of its values, except those meant to gather a list
// (read's --setting).
class CommandOptions {
 public:
  enum class Kind { Value, Flag, List };
  struct OptionRule {
    std::string name;  // "--count"
    Kind kind = Kind::Value;
  };

  // The words of `args` from `from` on. Nothing when a word is not one of `rules` or an option
  // lacks its value (the command's usage line answers that); ArgumentError when an option other
  // than a list is given twice.
  static std::optional<CommandOptions> parse(const std::vector<std::string>& args, std::size_t from,
                                             const std::vector<OptionRule>& rules);

  bool has(const std::string& name) const { return values_.count(name) != 0; }
  // The value of a Value option, or nothing when it was not given.
  std::optional<std::string> value(const std::string& name) const;
  // Every value of a List option, in the order given.
  std::vector<std::string> values(const std::string& name) const;

 private:
  std::map<std::string, std::vector<std::string>> values_;
};

// `text` as a whole number from `low` to `high`, or ArgumentError naming `option`.
int wholeNumberArgument(const std::string& option, const std::string& text, int low, int high);
// `text` as a number of seconds above 0 and at most kMaxTimerSeconds, or ArgumentError.
double secondsArgument(const std::string& option, const std::string& text);

}  // namespace vantrel::cli
