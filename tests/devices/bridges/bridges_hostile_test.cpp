// Hostile input for the bridge and F-series parsers and exchanges: random bytes never crash, never
// put anything but a number or an invalid code on a row, and the exchange goes on afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "devices/bridges/dravik.h"
#include "devices/bridges/f200.h"
#include "devices/bridges/f250.h"
#include "devices/bridges/olvex.h"
#include "devices/framework/value_text.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

// Returns 0 to maxLength bytes, each drawn evenly from 0 to 255, so NULs, line ends and high bytes
// all occur; a seeded generator gives the same inputs on every run.
std::string randomBytes(std::mt19937& rng, std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string s(length(rng), '\0');
  for (char& c : s) c = static_cast<char>(byte(rng));
  return s;
}

// Text passes only if it is one of the four invalid codes listed or a number that parseUserFloat
// accepts.
bool isValueText(const std::string& text) {
  return text == "-1000" || text == "-1001" || text == "-1002" || text == "-5000" || parseUserFloat(text).has_value();
}

TEST(BridgeParsersHostile, RandomBytesGiveAnInvalidCodeOrANumber) {
  // With a fixed seed, the index streamed on a failure names an input that can be reproduced.
  std::mt19937 rng(19);
  OlvexChannelSettings converted;
  // Ratio with conversion, set against the default settings below, sends the same garbage through
  // the converting reading path as well as the default one.
  converted.function = OlvexFunction::Ratio;
  converted.convertRatio = true;
  for (int i = 0; i < 20000; ++i) {
    const std::string input = randomBytes(rng, 60);
    EXPECT_TRUE(isValueText(olvexReading(input, converted, true, "100").value)) << i;
    EXPECT_TRUE(isValueText(olvexReading(input, {}, true, "100").value)) << i;
    // The input is also passed as the final argument, so that argument is garbage too.
    EXPECT_TRUE(isValueText(olvexReading(input, converted, true, input).value)) << i;
    EXPECT_TRUE(isValueText(olvexFrontPanelReading(input).value)) << i;
    EXPECT_TRUE(isValueText(parseDravikReply(input).value)) << i;
    // Whatever the reply, the scanner count stays at four or below.
    EXPECT_LE(dravikScannerCount(input), 4);
    // The F250 and F200 parsers may reject an input outright; only an accepted reply is checked,
    // with a two-character code and at most three unit characters.
    if (const auto r = parseF250Reply(input)) {
      EXPECT_TRUE(isValueText(r->value)) << i;
      EXPECT_EQ(r->code.size(), 2u);
    }
    if (const auto r = parseF200Reply(input)) {
      EXPECT_TRUE(isValueText(r->value)) << i;
      EXPECT_LE(r->units.size(), 3u);
    }
  }
}

struct Member {
  const char* name;
  std::function<std::unique_ptr<Instrument>()> make;
  std::function<void(testing::ProtocolRig&)> toRead;   // brings the exchange to an outstanding read
  std::string reply;                                 // a valid reply to it
  int row;
  const char* value;                                 // what it shows
};

TEST(BridgeExchangesHostile, GarbageNeverReachesARowAndTheExchangeGoesOn) {
  const Member members[] = {
      {"Olvex", [] { return std::make_unique<Olvex>(); },
       [](testing::ProtocolRig& r) {
         r.answer("BRENLOW,OLVEX,1\r");
         r.run(200);
       },
       "109.625\r", 0, "109.625"},
      {"Dravik", [] { return std::make_unique<Dravik>(); },
       [](testing::ProtocolRig& r) {
         r.answer("BRENLOW,DRAVIK\r");
         r.answer("0\r");
       },
       "25.0,C\r", 0, "25.0"},
      {"F250", [] { return std::make_unique<F250>(); },
       [](testing::ProtocolRig& r) {
         r.run(500);
         r.answer("ASL F250\r\n");
         r.run(200);
       },
       "A+25.1234C00\r\nB+1.0R00\r\n", 0, "+25.1234"},
      {"F200", [] { return std::make_unique<F200>(8); }, [](testing::ProtocolRig& r) { r.run(900); },
       "1,25.0, CEL\r\n", 0, "25.0"},
  };
  std::mt19937 rng(2026);
  for (const Member& m : members) {
    testing::ProtocolRig rig(m.make());
    ASSERT_EQ(rig.start(), OpenOk) << m.name;
    // The garbage then arrives as the answer to a pending request rather than to an idle exchange.
    m.toRead(rig);
    for (int i = 0; i < 300; ++i) {
      rig.answer(randomBytes(rng, 80));
      // After every burst, each row that holds text must still show a number or an invalid code.
      for (const auto& r : rig.engine.rows())
        if (!r.value.empty()) ASSERT_TRUE(isValueText(r.value)) << m.name << ": " << r.value;
      // Lets the timers advance between bursts, so watchdogs and time-outs can fire while the
      // garbage is still arriving.
      rig.run(50);
    }
    // Whatever the garbage did, a watchdog or time-out brings a read back.
    bool recovered = false;
    // Runs up to 40 rounds: each one waits a second for a watchdog or time-out, then answers the
    // valid reply twice around a 300 ms run, so the reply also meets a read issued during that
    // run.
    for (int i = 0; i < 40 && !recovered; ++i) {
      rig.run(1000);
      rig.answer(m.reply);
      rig.run(300);
      rig.answer(m.reply);
      recovered = rig.value(m.row) == m.value;
    }
    EXPECT_TRUE(recovered) << m.name << ": " << rig.value(m.row);
  }
}

}  // namespace
}  // namespace vantrel
