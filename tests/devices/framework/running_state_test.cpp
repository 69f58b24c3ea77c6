#include "devices/framework/running_state.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// A time-out leaves an invalid-reading mark, which is no reply worth a time stamp.
TEST(RunningState, OnlyANumberThatIsNotAnInvalidMarkIsAGoodReply) {
  const struct {
    const char* value;
    bool good;
  } cases[] = {{"25.013", true}, {"0.000", true}, {"-40.5", true},   {"-1000", false}, {"-1000.000", false},
               {"-1001", false}, {"-1002.0", false}, {"-5000", false}, {"", false},     {"Open", false},
               {"OL", false}};
  for (const auto& c : cases) EXPECT_EQ(isGoodReading(c.value), c.good) << c.value;
}

TEST(RunningState, TextSaysWhatTheEngineDoesAndTheLastGoodReply) {
  const struct {
    PollState state;
    const char* lastGood;
    int limitMs;
    const char* text;
  } cases[] = {
      {PollState::Polling, "12:00:05", 0, "Polling - last good reply 12:00:05"},
      {PollState::Stopped, "12:00:05", 0, "Stopped - last good reply 12:00:05"},
      {PollState::Polling, "", 0, "Polling - no good reply yet"},
      {PollState::Silent, "12:00:05", 15000, "No good reply for 15 s - still asking, last good reply 12:00:05"},
      {PollState::Silent, "", 800, "No good reply for 0.8 s - still asking, no good reply yet"},
      {PollState::Reopening, "12:00:05", 0, "Port lost - reopening every 3 s, last good reply 12:00:05"},
  };
  for (const auto& c : cases) EXPECT_EQ(runningStateText(c.state, c.lastGood, c.limitMs), c.text);
}

// Green only while the instrument answers: a silent one is amber, a lost port red, a stopped
// window grey. Judged on the colour's channels, whatever shade is chosen.
struct Rgb8 {
  int r, g, b;
};

Rgb8 parseHex(const char* hex) {
  const unsigned v = static_cast<unsigned>(std::stoul(std::string(hex + 1), nullptr, 16));
  return {static_cast<int>(v >> 16 & 0xff), static_cast<int>(v >> 8 & 0xff), static_cast<int>(v & 0xff)};
}

Rgb8 shownColour(PollState state) {
  const StateColours c = runningStateColours(state);
  return parseHex(*c.background ? c.background : c.text);
}

TEST(RunningState, ColoursTellAnsweringSilentLostAndStoppedApart) {
  const Rgb8 polling = shownColour(PollState::Polling);
  EXPECT_GT(polling.g, 2 * polling.r);
  EXPECT_GT(polling.g, 2 * polling.b);
  const Rgb8 silent = shownColour(PollState::Silent);  // amber: red and green high, blue low
  EXPECT_GE(silent.r, 200);
  EXPECT_GE(silent.g, 120);
  EXPECT_LT(silent.g, silent.r);
  EXPECT_LT(silent.b, silent.g / 2);
  const Rgb8 lost = shownColour(PollState::Reopening);
  EXPECT_GE(lost.r, 150);
  EXPECT_LT(lost.g, lost.r / 3);
  EXPECT_LT(lost.b, lost.r / 3);
  const Rgb8 stopped = shownColour(PollState::Stopped);
  EXPECT_EQ(stopped.r, stopped.g);
  EXPECT_EQ(stopped.g, stopped.b);
}

}  // namespace
}  // namespace vantrel
