// Every instrument against its simulator twice: once as the simulator answers by default, once
// with vary=1, where it answers in the other forms its protocol allows (a status byte where the
// command is usually echoed, a bare number instead of "channel,value", signs, other spacing and
// padding). A reader that only believes our simulator's habits shows "-1000" or nothing in the
// second run; each row must read the same in both.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "devices/families/all_instruments.h"
#include "devices/framework/value_text.h"
#include "sim/core/sim_profile.h"
#include "support/instantiated_cases.h"
#include "support/protocol_rig.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

// Simulated time for each run: long enough for the slowest start (the pressure controller's vent
// and zero, the Modbus detection) and a few passes of the longest scan.
constexpr std::int64_t kRunMs = 40000;
// The varied forms may carry fewer decimals (one for some blocks and the EI-Bisynch values).
constexpr double kSameWithin = 0.051;

// Marks the families use for a value they could not read.
bool invalidMark(const std::string& value) {
  static const std::set<std::string> kMarks{"-1000", "-1000.00", "-1000.0000", "-1001", "-1002", "-5000"};
  return kMarks.count(value) > 0;
}

struct Outcome {
  std::vector<std::string> names, values;
  std::string log;
};

Outcome runAgainstSimulator(const InstrumentEntry& entry, const sim::Options& options) {
  testing::ProtocolRig rig(entry.factory(entry.name));
  auto profile = sim::makeProfile(entry.simProfile, options);
  if (!profile) {
    ADD_FAILURE() << "vantrel-sim has no \"" << entry.simProfile << "\"";
    return {};
  }
  profile->env.noise = 0;
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  // Instruments whose rows come from their settings (the Prema) build them on "Apply".
  rig.engine.instrument().applySettings();
  rig.engine.pressStart();
  bridge.run(rig.engine, kRunMs);
  Outcome run;
  for (const ChannelRow& row : rig.engine.rows()) {
    run.names.push_back(row.name);
    run.values.push_back(row.value);
  }
  for (const auto& line : rig.engine.commsLog().lines()) run.log += line + "\n";
  rig.engine.close();
  return run;
}

struct Member {
  const InstrumentEntry* entry;
  friend void PrintTo(const Member& m, std::ostream* os) { *os << m.entry->name; }
};

// Why an entry has no place in the sweep; empty when it has one.
std::string notSwept(const InstrumentEntry& entry) {
  if (!entry.factory) return "it drives no instrument of its own";
  // Switchboxes only switch: they have no readings of their own.
  if (entry.kind == CatalogueKind::Switchbox) return "a switchbox";
  if (entry.factory(entry.name)->info().networked) return "reached over TCP, not a serial line";
  return {};
}

// Read while the tests are listed, from the one list of every instrument.
std::vector<Member> simulatedMembers() {
  std::vector<Member> members;
  for (const InstrumentEntry& entry : allInstruments())
    if (notSwept(entry).empty()) members.push_back({&entry});
  return members;
}

class VariedReplies : public ::testing::TestWithParam<Member> {};

TEST_P(VariedReplies, EveryRowReadsTheSameInEveryAllowedForm) {
  const Member& m = GetParam();
  const Outcome plain = runAgainstSimulator(*m.entry, {});
  const Outcome varied = runAgainstSimulator(*m.entry, {{"vary", "1"}});
  ASSERT_EQ(plain.names, varied.names);
  int read = 0;
  for (std::size_t r = 0; r < plain.values.size(); ++r) {
    SCOPED_TRACE(plain.names[r]);
    const std::string& p = plain.values[r];
    const std::string& v = varied.values[r];
    if (p.empty() || invalidMark(p)) {
      // A row the default form leaves unread is not this test's to judge; the varied one must not
      // invent a reading there either.
      EXPECT_TRUE(v.empty() || invalidMark(v) || parseUserFloat(v)) << v;
      continue;
    }
    const auto pv = parseUserFloat(p);
    const auto vv = parseUserFloat(v);
    ASSERT_TRUE(pv) << p;
    ASSERT_TRUE(vv) << "varied form read as \"" << v << "\" where the default form read " << p << "\n"
                    << varied.log;
    EXPECT_NEAR(*vv, *pv, kSameWithin);
    ++read;
  }
  EXPECT_GT(read, 0) << "no row read from the default simulator:\n" << plain.log;
}

INSTANTIATE_TEST_SUITE_P(Members, VariedReplies, ::testing::ValuesIn(simulatedMembers()), [](const auto& info) {
  std::string s;
  for (char c : info.param.entry->name) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s;
});

// The sweep covers every instrument in use but those it names a reason for: a sweep built from a
// partial list, or from a table built before the last families were added, fails here.
TEST(VariedRepliesSweep, CoversEveryInstrumentInUse) {
  std::size_t expected = 0;
  for (const InstrumentEntry* entry : registeredInstruments())
    if (notSwept(*entry).empty()) ++expected;
  EXPECT_GT(expected, 0u);
  EXPECT_EQ(testing_support::instantiatedCases("Members/VariedReplies", "EveryRowReadsTheSameInEveryAllowedForm"),
            expected);
}

}  // namespace
}  // namespace vantrel
