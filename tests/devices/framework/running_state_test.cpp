#include "devices/framework/running_state.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A time-out leaves the invalid-reading mark, which is no reply worth a time stamp.
TEST(RunningState, OnlyANumberThatIsNotTheInvalidMarkIsAGoodReply) {
  const struct {
    const char* value;
    bool good;
  } cases[] = {{"25.013", true}, {"0.000", true}, {"-40.5", true}, {"-1000", false},
               {"-1000.000", false}, {"", false}, {"Open", false}, {"OL", false}};
  for (const auto& c : cases) EXPECT_EQ(isGoodReading(c.value), c.good) << c.value;
}

TEST(RunningState, TextSaysPollingAndTheLastGoodReply) {
  EXPECT_EQ(runningStateText(true, "12:00:05"), "Polling - last good reply 12:00:05");
  EXPECT_EQ(runningStateText(false, "12:00:05"), "Stopped - last good reply 12:00:05");
  EXPECT_EQ(runningStateText(true, ""), "Polling - no good reply yet");
}

}  // namespace
}  // namespace vantrel
