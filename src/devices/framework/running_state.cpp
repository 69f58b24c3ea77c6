#include "devices/framework/running_state.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"

namespace vantrel {

bool isGoodReading(const std::string& value) {
  const auto number = parseUserFloat(value);
  return number && *number != -1000.0 && value != kInvalidReading;
}

std::string runningStateText(bool polling, const std::string& lastGoodReplyTime) {
  return std::string(polling ? "Polling" : "Stopped") + " - " +
         (lastGoodReplyTime.empty() ? std::string("no good reply yet") : "last good reply " + lastGoodReplyTime);
}

}  // namespace vantrel
