#include "cli/setpoint_check.h"

#include "devices/framework/instrument.h"
#include "devices/framework/setpoint_text.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

namespace {

// A record keeps the set-point in force as fixed-point text with six decimals in a 20-character
// field.
constexpr std::size_t kRecordSetpointWidth = 20;
constexpr int kRecordSetpointDecimals = 6;

}  // namespace

std::optional<std::string> setpointProblem(const std::string& text, std::size_t fieldLength,
                                           const Instrument* source) {
  const std::string sent = instrumentSetpointText(text);
  if (sent.empty()) return "\"" + text + "\" is not a plain decimal number (digits, a sign and one point)";
  if (text.size() > fieldLength)
    return "\"" + text + "\" is longer than the " + std::to_string(fieldLength) + " characters a test set-up holds";
  const double value = *parseInstrumentFloat(sent);
  if (formatFixed(value, kRecordSetpointDecimals).size() > kRecordSetpointWidth)
    return "\"" + text + "\" does not fit the temperature-data record";
  if (source) {
    const std::string refusal = source->refuseSetpoint(value, sent);
    if (!refusal.empty()) return "\"" + text + "\" cannot be sent to " + source->info().title + ": " + refusal;
  }
  return std::nullopt;
}

}  // namespace vantrel::cli
