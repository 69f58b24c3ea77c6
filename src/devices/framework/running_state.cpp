/*
 * Turns an engine's poll state, last-good-reply time and silence limit into the status line's text
 * and colours. It also decides which published values count as good readings.
 */
#include "devices/framework/running_state.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"

namespace vantrel {

bool isGoodReading(const std::string& value) {
  const auto number = parseUserFloat(value);
  // Good only when the value parses as a number, that number is no invalid-reading mark, and the
  // text is not the invalid-reading text itself.
  return number && !isInvalidReadingMark(*number) && value != kInvalidReading;
}

namespace {

std::string lastGood(const std::string& time) {
  return time.empty() ? std::string("no good reply yet") : "last good reply " + time;
}

std::string seconds(int ms) {
  // Whole seconds, or tenths below ten (short watchdogs).
  if (ms >= 10000 || ms % 1000 == 0) return std::to_string((ms + 500) / 1000) + " s";
  return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
}

}  // namespace

std::string runningStateText(PollState state, const std::string& lastGoodReplyTime, int silenceLimitMs) {
  switch (state) {
    case PollState::Stopped: return "Stopped - " + lastGood(lastGoodReplyTime);
    case PollState::Polling: return "Polling - " + lastGood(lastGoodReplyTime);
    case PollState::Silent:
      return "No good reply for " + seconds(silenceLimitMs) + " - still asking, " + lastGood(lastGoodReplyTime);
    case PollState::Reopening:
      return "Port lost - reopening every " + seconds(DeviceEngine::kReopenEveryMs) + ", " +
             lastGood(lastGoodReplyTime);
  }
  // Reached only for a value outside the enum's named states.
  return {};
}

std::string runningStateText(const DeviceEngine& engine) {
  return runningStateText(engine.pollState(), engine.lastGoodReplyTime(), engine.silenceLimitMs());
}

StateColours runningStateColours(PollState state) {
  switch (state) {
    case PollState::Polling: return {"#1b7a1b", ""};
    case PollState::Silent: return {"#5c3a00", "#ffc24d"};
    case PollState::Reopening: return {"#ffffff", "#c62828"};
    case PollState::Stopped: break;
  }
  // Stopped: grey text, no background.
  return {"#707070", ""};
}

}  // namespace vantrel
