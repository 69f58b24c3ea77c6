/*
 * Turns a command's trailing words into a map from option name to its values, and converts numeric
 * option text into checked numbers. Any value out of range throws ArgumentError.
 */
#include "cli/cli_arguments.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vantrel::cli {

std::optional<CommandOptions> CommandOptions::parse(const std::vector<std::string>& args, std::size_t from,
                                                    const std::vector<OptionRule>& rules) {
  CommandOptions options;
  for (std::size_t i = from; i < args.size(); ++i) {
    const OptionRule* rule = nullptr;
    for (const OptionRule& s : rules)
      if (s.name == args[i]) rule = &s;
    if (!rule) return std::nullopt;
    if (rule->kind != Kind::List && options.has(rule->name)) throw ArgumentError(rule->name + " is given more than once");
    // operator[] creates the entry even for a flag, and that entry is how has() later sees the
    // flag as given.
    std::vector<std::string>& values = options.values_[rule->name];
    if (rule->kind == Kind::Flag) continue;
    // An option that is the last word has no value to take.
    if (i + 1 >= args.size()) return std::nullopt;
    values.push_back(args[++i]);
  }
  return options;
}

std::optional<std::string> CommandOptions::value(const std::string& name) const {
  const auto it = values_.find(name);
  // A flag's list is empty, so value() gives nothing for it and has() is its only test.
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second.front();
}

std::vector<std::string> CommandOptions::values(const std::string& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

int wholeNumberArgument(const std::string& option, const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign "+" and no blanks, and `ptr != end` refuses trailing text: "0.5"
  // stops at "." and is refused. A value too large for an int sets `ec`.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    throw ArgumentError(option + " " + text + " is not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
  return value;
}

double secondsArgument(const std::string& option, const std::string& text) {
  char* end = nullptr;
  // strtod skips leading blanks and also reads "inf" and "nan", which the isfinite test below
  // refuses.
  const double value = std::strtod(text.c_str(), &end);
  // Below a millisecond the timer would fire at once.
  if (text.empty() || !end || *end != '\0' || !std::isfinite(value) || value < 0.001 || value > kMaxTimerSeconds)
    throw ArgumentError(option + " " + text + " is not a time from 0.001 to " +
                        std::to_string(static_cast<long>(kMaxTimerSeconds)) + " seconds");
  return value;
}

}  // namespace vantrel::cli
