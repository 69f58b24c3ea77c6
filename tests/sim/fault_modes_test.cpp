// The simulator's fault modes and line assembly, which every instrument test relies on.
#include <gtest/gtest.h>

#include "sim/core/sim_profile.h"

namespace vantrel::sim {
namespace {

struct Capture final : Output {
  std::vector<std::pair<std::string, std::int64_t>> writes;
  void write(std::string bytes, std::int64_t delayMs) override { writes.emplace_back(std::move(bytes), delayMs); }
  std::string joined() const {
    std::string s;
    for (const auto& w : writes) s += w.first;
    return s;
  }
};

TEST(FaultyOutput, EachModeChangesTheReplyAsNamed) {
  const std::string reply = "+25.000\r\n";
  struct Case {
    Fault fault;
    std::function<void(const Capture&)> check;
  };
  const Case cases[] = {
      {Fault::None, [&](const Capture& c) { EXPECT_EQ(c.joined(), reply); }},
      {Fault::Silence, [](const Capture& c) { EXPECT_TRUE(c.writes.empty()); }},
      {Fault::Garbage, [&](const Capture& c) { EXPECT_EQ(c.joined().size(), reply.size()); EXPECT_NE(c.joined(), reply); }},
      {Fault::Truncate, [&](const Capture& c) { EXPECT_EQ(c.joined(), reply.substr(0, reply.size() / 2)); }},
      {Fault::Overlong, [&](const Capture& c) { EXPECT_EQ(c.joined(), std::string(300, 'X') + reply); }},
      {Fault::Split, [&](const Capture& c) {
         EXPECT_EQ(c.writes.size(), reply.size());
         EXPECT_EQ(c.joined(), reply);
         EXPECT_LT(c.writes.front().second, c.writes.back().second);
       }},
  };
  for (const auto& c : cases) {
    Capture wire;
    FaultyOutput out(wire, c.fault);
    out.write(reply);
    SCOPED_TRACE(faultName(c.fault));
    c.check(wire);
  }
}

// first-reply-delay: what the instrument writes early leaves when the hold ends, in order; what
// it writes for later, or after the hold, keeps its own delay.
TEST(FaultyOutput, FirstReplyDelayHoldsEarlyRepliesUntilItEnds) {
  Capture wire;
  FaultyOutput out(wire, Fault::None);
  out.setFirstReplyDelay(12000);
  out.write("first\r\n");
  out.write("second\r\n", 50);
  out.write("late\r\n", 30000);
  ASSERT_EQ(wire.joined(), "first\r\nsecond\r\nlate\r\n");
  // The hold is measured from the first write: nothing of it can have passed by the first.
  EXPECT_EQ(wire.writes[0].second, 12000);
  EXPECT_GE(wire.writes[1].second, 50);
  EXPECT_LE(wire.writes[1].second, 12000);
  EXPECT_EQ(wire.writes[2].second, 30000);

  Capture plain;
  FaultyOutput unheld(plain, Fault::None);
  unheld.write("now\r\n");
  EXPECT_EQ(plain.writes.at(0).second, 0);
}

TEST(FaultNames, RoundTrip) {
  for (Fault f : {Fault::None, Fault::Silence, Fault::Garbage, Fault::Truncate, Fault::Overlong, Fault::Split}) {
    Fault parsed = Fault::None;
    ASSERT_TRUE(parseFault(faultName(f), parsed));
    EXPECT_EQ(parsed, f);
  }
  Fault unused;
  EXPECT_FALSE(parseFault("loud", unused));
}

TEST(Profiles, EveryProfileAnswersAndSurvivesGarbageInput) {
  std::mt19937 rng(7);
  for (const ProfileInfo& info : profiles()) {
    for (const std::string& name : info.names) {
      auto profile = makeProfile(name, {});
      ASSERT_TRUE(profile) << name;
      Capture out;
      std::string junk(512, '\0');
      for (char& c : junk) c = static_cast<char>(rng());
      profile->onInput(junk, out);
      profile->onTick(100, out);
    }
  }
}

}  // namespace
}  // namespace vantrel::sim
