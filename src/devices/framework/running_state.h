#pragma once
// What a device window says about its polling at a glance: whether it polls, whether the
// instrument answers, and when the last good reply came (a reading that is a number and not one
// of the invalid-reading marks a time-out leaves).
#include <string>

#include "devices/framework/device_engine.h"

namespace vantrel {

// Whether a published value came from a good reply.
bool isGoodReading(const std::string& value);

// "Polling - last good reply 12:00:05", "Stopped - no good reply yet", "No good reply for 15 s -
// still asking, last good reply 12:00:05", ... `silenceLimitMs` is what a silent engine has waited.
std::string runningStateText(PollState state, const std::string& lastGoodReplyTime, int silenceLimitMs = 0);
std::string runningStateText(const DeviceEngine& engine);

// The colours of the running-state line: green while the instrument answers, amber while it is
// silent, red while its port is being reopened, grey when stopped. "#rrggbb" texts.
struct StateColours {
  const char* text;
  const char* background;  // "" for none
};
StateColours runningStateColours(PollState state);

}  // namespace vantrel
