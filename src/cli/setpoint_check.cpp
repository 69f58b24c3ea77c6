#include "cli/setpoint_check.h"

#include "datalogger/channel_record_io.h"
#include "devices/framework/instrument.h"
#include "devices/framework/setpoint_text.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

std::optional<std::string> setpointProblem(const std::string& text, std::size_t fieldLength,
                                           const Instrument* source) {
  const std::string sent = instrumentSetpointText(text);
  if (sent.empty()) return "\"" + text + "\" is not a plain decimal number (digits, a sign and one point)";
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

}  // namespace vantrel::cli
