/*
 * Turns a set-point, spread tolerance or offset limit text into the reason it cannot be used, or
 * nullopt. setpointProblem checks in order: the text converts to a plain decimal, fits its field,
 * fits the record, and is accepted by the source when one is given. The parse is dereferenced only
 * after the plain-decimal check has passed.
 */
#include "cli/setpoint_check.h"

#include <cmath>

#include "datalogger/channel_record_io.h"
#include "devices/framework/instrument.h"
#include "devices/framework/setpoint_text.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

std::optional<std::string> setpointProblem(const std::string& text, std::size_t fieldLength,
                                           const Instrument* source) {
  const std::string sent = instrumentSetpointText(text);
  if (sent.empty()) return "\"" + text + "\" is not a plain decimal number (digits, a sign and one point)";
  // The length is that of the text as typed, not of its converted form.
  if (text.size() > fieldLength)
    return "\"" + text + "\" is longer than the " + std::to_string(fieldLength) + " characters a test set-up holds";
  const double value = *parseInstrumentFloat(sent);
  if (!SetpointFitsRecord(value))
    return "\"" + text + "\" does not fit the temperature-data record";
  if (source) {
    const std::string refusal = source->setpointRefusal(value, sent);
    if (!refusal.empty()) return "\"" + text + "\" cannot be sent to " + source->info().title + ": " + refusal;
  }
  return std::nullopt;
}

std::optional<std::string> setpointDecimalsProblem(const std::string& text) {
  const std::string sent = instrumentSetpointText(text);
  const auto point = sent.find('.');
  // No point, or two or fewer digits after it, leaves nothing to lose.
  if (sent.empty() || point == std::string::npos || sent.size() - point - 1 <= 2) return std::nullopt;
  // "30.100" loses nothing.
  const double value = *parseInstrumentFloat(sent);
  const std::string kept = formatFixed(value, 2);
  // "30.100" becomes 30.10 with no change and passes; "30.105" differs from its two-decimal form
  // by at least 0.005 and is refused.
  if (std::abs(*parseInstrumentFloat(kept) - value) < 1e-9) return std::nullopt;
  return "\"" + text + "\" has more than the two decimals a set-point keeps (it would be sent as " + kept +
         "); give it with two decimals at most";
}

std::optional<std::string> spreadToleranceProblem(const std::string& text) {
  const auto value = parseInstrumentFloat(instrumentSetpointText(text));
  // A text that does not parse is refused as well, since value is then empty.
  if (value && *value > 0) return std::nullopt;
  return "\"" + text + "\" can never be met: the readings' spread must stay below it, so it must be above 0";
}

std::optional<std::string> offsetLimitProblem(const std::string& text) {
  const auto value = parseInstrumentFloat(instrumentSetpointText(text));
  // 0 is allowed: the mean must then equal the set-point.
  if (value && *value >= 0) return std::nullopt;
  return "\"" + text + "\" can never be met: the mean must lie within it of the set-point, so it must be 0 or above";
}

}  // namespace vantrel::cli
