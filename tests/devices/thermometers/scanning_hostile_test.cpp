// Hostile input for the Prema 3040, PHP 601 and the SCPI readouts: random bytes, replies split at
// every byte, truncated and overlong lines, a NAK where a value was due, and the simulator's fault
// modes. Nothing may crash or hang, no junk may reach a row, and the exchange must recover.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "devices/framework/value_text.h"
#include "devices/thermometers/php_601.h"
#include "devices/thermometers/prema_3040.h"
#include "devices/thermometers/scan_rig.h"
#include "devices/thermometers/scpi_readouts.h"
#include "sim/core/sim_profile.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// The length is drawn uniformly from 0 to maxLength inclusive, so empty inputs occur. Each byte
// covers the full 0 to 255 range, which includes NUL, CR, LF and the NAK byte.
std::string randomBytes(std::mt19937& rng, std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string s(length(rng), '\0');
  for (char& c : s) c = static_cast<char>(byte(rng));
  return s;
}

// "-1000" is the invalid code. Any other text must parse as a user-formatted float to count as a
// value.
bool isValueText(const std::string& text) { return text == "-1000" || parseUserFloat(text).has_value(); }

// The fixed seed makes the 20000 inputs the same on every run, so a failure can be replayed from
// the index it prints.
TEST(ScanningParsersHostile, RandomBytesGiveTheInvalidCodeOrANumber) {
  std::mt19937 rng(20261213);
  for (int i = 0; i < 20000; ++i) {
    const std::string input = randomBytes(rng, 250);
    EXPECT_TRUE(isValueText(parsePremaReading(input))) << i;
    // The PHP 601 parser is checked at both of its maximum lengths, once for measure replies and
    // once for fetch replies.
    EXPECT_TRUE(isValueText(parsePhp601Value(input, PHP601::kMeasureMaxLength))) << i;
    EXPECT_TRUE(isValueText(parsePhp601Value(input, PHP601::kFetchMaxLength))) << i;
    EXPECT_TRUE(isValueText(parseScpiReading(input))) << i;
    const auto count = parseModuleCount(input);
    // Any module count the parser accepts must lie between zero and the readout's module limit.
    if (count) EXPECT_TRUE(*count >= 0 && *count <= ScpiReadout::kMaxModules);
    const BlackStackModule* m = blackStackModuleOf(input);
    if (m) EXPECT_GT(m->channels, 0);
    // At most 41 channels are allowed: the base channel plus 20 for each of the two slots.
    EXPECT_LE(superDaqChannels(parseSuperDaqOptions(input)).size(), 41u);
  }
}

// One member brought to the point where a read is outstanding, with a valid reply to it.
struct Member {
  const char* name;
  std::function<std::unique_ptr<Instrument>()> make;
  // Starts the engine and answers its setup, so that a read is outstanding when this returns.
  std::function<void(ScanRig&)> toRead;
  std::string reply;       // valid reply, terminator included
  // Used to complete the NAK, overlong and random lines in this member's own framing.
  std::string terminator;  // how this member's lines end
  // The row that the valid reply lands in, and the text it must show there.
  int row;
  const char* value;
};

std::vector<Member> members() {
  return {
      {"Prema3040", [] { return std::make_unique<Prema3040>(); },
       [](ScanRig& rig) {
         // The Prema builds its channel list only on Apply, so settings must be applied before
         // start or there are no rows to read.
         rig.engine.instrument().applySettings();
         rig.engine.start();
         rig.reply("PREMA\r\n");
         rig.advance(200);
       },
       " 25.1234 M\r\n", "\r\n", 0, "25.1234"},
      {"PHP601", [] { return std::make_unique<PHP601>(); },
       [](ScanRig& rig) {
         rig.engine.start();
         rig.advance(200);
         rig.reply("AOIP\r\n");
         // After its identity reply, the PHP 601 sends its measure command only once its measure
         // delay has passed.
         rig.advance(PHP601::kMeasureDelayMs + 10);
       },
       "A0,25.123\r\n", "\r\n", 0, "25.123"},
      {"SuperDAQ", [] { return std::make_unique<ScpiReadout>(superDaqModel()); },
       [](ScanRig& rig) {
         rig.engine.start();
         rig.reply("FLUKE\r\n");
         // With both slot flags at 0 there is one channel. The scan command goes out at once, and
         // READ? follows about 100 ms later.
         rig.reply("1586A/DAQ,0,HS-MEMORY,0,MODULES\r\n");
         rig.advance(110);
       },
       "+2.51234E+01\r\n", "\r\n", 0, "25.1234"},
      {"BlackStack", [] { return std::make_unique<ScpiReadout>(blackStackModel()); },
       [](ScanRig& rig) {
         rig.engine.start();
         rig.reply("HART\r\n");
         rig.reply("1\r\n");
         // One module of type 2562 gives 8 rows, and this reply leads straight to "MEAS? (@1)".
         rig.reply("2562,PRT\r\n");
       },
       "25.1234\r\n", "\r\n", 0, "25.1234"},
      {"STIK", [] { return std::make_unique<ScpiReadout>(stikModel()); },
       [](ScanRig& rig) {
         rig.engine.start();
         // The STIK ends its lines with CR alone, and after its identity it polls with FETC?.
         rig.reply("FLUKE\r");
         rig.advance(10);
       },
       "25.123\r", "\r", 0, "25.123"},
  };
}

class ScanningHostile : public ::testing::TestWithParam<Member> {
 protected:
  // Each test gets a fresh rig with a read outstanding. Its setup traffic is discarded so that
  // sent() shows only what follows.
  std::unique_ptr<ScanRig> readyRig() {
    auto rig = std::make_unique<ScanRig>(GetParam().make());
    GetParam().toRead(*rig);
    rig->sent();
    return rig;
  }
  // A throwaway rig is built just to read the engine's timing. The watchdog is checked only on
  // timer ticks, so one extra timer period is added to be sure it has fired.
  int watchdogMs() const {
    ScanRig rig(GetParam().make());
    return rig.engine.info().watchdogMs + rig.engine.info().timerMs;
  }
};

TEST_P(ScanningHostile, ValidReplyGivesTheValue) {
  auto rig = readyRig();
  rig->reply(GetParam().reply);
  EXPECT_EQ(rig->value(GetParam().row), GetParam().value);
}

TEST_P(ScanningHostile, ReplySplitAtEveryByteGivesTheSameValue) {
  const std::string& reply = GetParam().reply;
  for (std::size_t cut = 1; cut < reply.size(); ++cut) {
    auto rig = readyRig();
    rig->reply(reply.substr(0, cut));
    // Nothing is shown before the terminator arrives, whatever the cut point.
    EXPECT_EQ(rig->value(GetParam().row), "") << "cut at " << cut;
    rig->reply(reply.substr(cut));
    EXPECT_EQ(rig->value(GetParam().row), GetParam().value) << "cut at " << cut;
  }
}

TEST_P(ScanningHostile, NakLineGivesTheInvalidCodeAndTheCycleGoesOn) {
  auto rig = readyRig();
  // A NAK followed by the terminator is a complete line. It is marked invalid at once, and within
  // 1100 ms the next command goes out.
  rig->reply("\x15" + GetParam().terminator);
  EXPECT_EQ(rig->value(GetParam().row), "-1000");
  rig->advance(1100);
  EXPECT_NE(rig->sent(), "") << "the next command follows";
}

TEST_P(ScanningHostile, LoneNakIsRecoveredByTheWatchdog) {
  auto rig = readyRig();
  // Without a terminator the NAK is an unfinished line, so the row stays empty until the watchdog
  // restarts the exchange and marks it invalid.
  rig->reply("\x15");
  EXPECT_EQ(rig->value(GetParam().row), "");
  rig->advance(watchdogMs());
  EXPECT_TRUE(rig->logHas("Restarted: "));
  EXPECT_EQ(rig->value(GetParam().row), "-1000");
  rig->advance(600);  // the PHP 601 measures 500 ms after its restart
  EXPECT_NE(rig->sent(), "");
}

// A first good reply moves the scan on, so activeChannel is the row whose read is outstanding.
// Half a reply has no terminator and is never parsed. For the Prema, the 12-byte reply is cut to "
// 25.12".
TEST_P(ScanningHostile, TruncatedReplyIsMarkedByTheWatchdogNotKept) {
  auto rig = readyRig();
  rig->reply(GetParam().reply);
  rig->advance(1100);
  rig->sent();
  const std::string& reply = GetParam().reply;
  const int active = rig->engine.activeChannel();
  ASSERT_GE(active, 0);
  rig->reply(reply.substr(0, reply.size() / 2));
  rig->advance(watchdogMs());
  EXPECT_TRUE(rig->logHas("Restarted: "));
  EXPECT_EQ(rig->value(active), "-1000");
}

// Each length runs on its own rig. Any row value other than empty or the invalid code means a
// digit run leaked through.
TEST_P(ScanningHostile, OverlongLineIsDiscardedWithItsTail) {
  // Digits throughout: the tail left after the buffer overflowed would read as a number.
  for (std::size_t length : {186u, 189u, 190u, 191u, 192u, 250u, 381u, 382u, 600u}) {
    auto rig = readyRig();
    rig->reply(std::string(length, '7') + GetParam().terminator);
    for (const auto& row : rig->engine.rows())
      EXPECT_TRUE(row.value.empty() || row.value == "-1000") << length << ": " << row.value;
  }
}

TEST_P(ScanningHostile, ReplyAfterAnOverflowedLineIsRead) {
  auto rig = readyRig();
  // Two hundred bytes with no terminator fill the line buffer. After the watchdog and the 600 ms
  // PHP 601 delay, a command has been repeated and a valid reply must be read again.
  rig->reply(std::string(200, 'x'));
  rig->advance(watchdogMs());  // the watchdog asks again
  rig->advance(600);
  rig->sent();
  rig->reply(GetParam().reply);
  const auto& rows = rig->engine.rows();
  // The value may appear in any row, because the channel asked for after the restart is not fixed.
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const ChannelRow& r) { return r.value == GetParam().value; }));
}

TEST_P(ScanningHostile, RandomLinesNeverReachARowAsJunk) {
  std::mt19937 rng(4242);
  // The second random line comes 1100 ms after the first, so it answers whatever command followed.
  // Every value shown must still be either the invalid code or a number.
  for (int i = 0; i < 200; ++i) {
    auto rig = readyRig();
    rig->reply(randomBytes(rng, 60) + GetParam().terminator);
    rig->advance(1100);
    rig->reply(randomBytes(rng, 60) + GetParam().terminator);
    for (const auto& row : rig->engine.rows()) EXPECT_TRUE(row.value.empty() || isValueText(row.value)) << row.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Members, ScanningHostile, ::testing::ValuesIn(members()),
                         [](const auto& info) { return std::string(info.param.name); });

// The simulated instruments under the fault modes of the simulator: during the fault every value
// shown is the invalid code or a true reading; once the fault clears, readings come back.
struct SimMember {
  const char* name;
  // The catalogue name selects the simulator profile. The options set its slots or modules.
  const char* catalogueName;
  sim::Options options;
  std::function<std::unique_ptr<Instrument>()> make;
  // These are the noise-free readings the simulator gives on rows 0 and 1.
  double expected[2];  // rows 0 and 1
};

// Records every reading when it is published, with the row text at that moment. Values later
// overwritten are therefore still checked.
struct PublishRecorder : EngineListener {
  explicit PublishRecorder(const DeviceEngine& e) : engine(e) {}
  void readingPublished(int row) override { published.push_back({row, engine.rows()[row].value}); }
  const DeviceEngine& engine;
  std::vector<std::pair<int, std::string>> published;
};

class ScanningFaults : public ::testing::TestWithParam<std::tuple<SimMember, sim::Fault>> {};

TEST_P(ScanningFaults, FaultShowsNoWrongValueAndTheExchangeRecovers) {
  const auto& [member, fault] = GetParam();
  auto profile = sim::makeProfile(member.catalogueName, member.options);
  ASSERT_TRUE(profile);
  profile->env.noise = 0;
  ScanRig rig(member.make());
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  PublishRecorder recorder(rig.engine);
  rig.engine.setListener(&recorder);
  rig.engine.instrument().applySettings();
  ASSERT_EQ(rig.engine.start(), OpenOk);
  // Six seconds let the exchange settle before the fault is switched on. Readings from that period
  // are then cleared.
  bridge.run(rig.engine, 6000);

  recorder.published.clear();
  bridge.setFault(fault);
  bridge.run(rig.engine, 40000);
  for (const auto& [row, value] : recorder.published) {
    if (value == "-1000") continue;
    const auto v = parseUserFloat(value);
    ASSERT_TRUE(v) << "row " << row << " shows " << value;
    // Random bytes can happen to form a well-made reply; every other fault must never show a
    // value the instrument did not send.
    if (fault != sim::Fault::Garbage && row < 2)
      EXPECT_NEAR(*v, member.expected[row], 1e-3) << "row " << row << " shows " << value;
  }

  bridge.setFault(sim::Fault::None);
  bridge.run(rig.engine, 40000);
  recorder.published.clear();
  // The first 40 s after the fault clears are allowed for recovery. Only what row 0 publishes in
  // the following 20 s counts as fresh.
  bridge.run(rig.engine, 20000);
  bool fresh = false;
  for (const auto& [row, value] : recorder.published)
    if (row == 0 && value != "-1000") {
      fresh = true;
      const auto v = parseUserFloat(value);
      ASSERT_TRUE(v) << value;
      EXPECT_NEAR(*v, member.expected[0], 1e-3);
    }
  EXPECT_TRUE(fresh) << "no reading after the fault cleared";
}

std::vector<SimMember> simMembers() {
  return {
      {"Prema3040", "Prema 3040 Precision Thermometer", {}, [] { return std::make_unique<Prema3040>(); }, {25.0, 25.01}},
      {"PHP601", "AOiP PHP 601", {}, [] { return std::make_unique<PHP601>(); }, {25.0, 0.109625}},
      {"SuperDAQ", "1586A Super-DAQ", {{"slots", "10"}},
       [] { return std::make_unique<ScpiReadout>(superDaqModel()); }, {25.0, 25.01}},
      {"BlackStack", "Hart Black Stack", {{"modules", "2562"}},
       [] { return std::make_unique<ScpiReadout>(blackStackModel()); }, {25.0, 25.01}},
      {"STIK", "Fluke 1551A STIK", {}, [] { return std::make_unique<ScpiReadout>(stikModel()); }, {25.0, 0}},
  };
}

// Five members times five faults gives 25 cases. Fault::None is not among them, because recovery
// is checked inside each case.
INSTANTIATE_TEST_SUITE_P(
    Members, ScanningFaults,
    ::testing::Combine(::testing::ValuesIn(simMembers()),
                       ::testing::Values(sim::Fault::Silence, sim::Fault::Garbage, sim::Fault::Truncate,
                                         sim::Fault::Overlong, sim::Fault::Split)),
    [](const auto& info) {
      // The test name joins the member name and the fault name with an underscore, for example
      // "STIK_" followed by the fault's name.
      return std::string(std::get<0>(info.param).name) + "_" + sim::faultName(std::get<1>(info.param));
    });

}  // namespace
}  // namespace vantrel
