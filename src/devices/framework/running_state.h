#pragma once
// What a device window says about its polling at a glance: whether it polls, and when the last
// good reply came (a reading that is a number and not the invalid-reading mark a time-out leaves).
#include <string>

namespace vantrel {

// Whether a published value came from a good reply.
bool isGoodReading(const std::string& value);

// "Polling - last good reply 12:00:05", "Stopped - no good reply yet", ...
std::string runningStateText(bool polling, const std::string& lastGoodReplyTime);

}  // namespace vantrel
