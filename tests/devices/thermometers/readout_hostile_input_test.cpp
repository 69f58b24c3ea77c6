// Hostile input for the thermometer and readout protocols: replies split at every byte,
// truncated, overlong, a NAK where a value was due, seeded random bytes and the simulator's
// fault modes. None may crash or hang; a row shows either a value the instrument really sent or
// the invalid code, and the exchange recovers once the line is sound again. Binary replies carry
// no check byte and their first byte is the instrument's own: there random bytes of the right
// length are a float like any other, and only their length and the float itself are checked.
#include <functional>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"
#include "devices/thermometers/anville.h"
#include "devices/thermometers/dostmann_atp4200.h"
#include "devices/thermometers/dostmann_p600.h"
#include "devices/thermometers/hart_readout.h"
#include "devices/thermometers/jofra_dti.h"
#include "sim/core/sim_profile.h"
#include "support/protocol_rig.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

using namespace std::string_literals;
using testing::ProtocolRig;

// Runs until the engine writes something new (at most `maxMs`).
void runToNextWrite(ProtocolRig& rig, std::int64_t maxMs = 3000) {
  const std::size_t writes = rig.port.writes.size();
  for (std::int64_t t = 0; t < maxMs && rig.port.writes.size() == writes; t += 10) rig.run(10);
}

struct Member {
  const char* name;  // catalogue name, also the simulator profile
  std::function<std::unique_ptr<Instrument>()> make;
  std::function<void(ProtocolRig&)> prime;  // brings the exchange to a reading that is due
  std::string reply;                        // a reading reply
  std::vector<std::string> replyValues;     // rows after it ("" = left alone)
  std::string nak;                          // a NAK in the protocol's framing
  std::vector<std::string> simValues;       // rows read from the simulator without noise
  // Replies without any check (floats after a first byte the protocol leaves open): random bytes
  // of a reply's length read as whatever float they hold.
  bool unchecked = false;

  friend std::ostream& operator<<(std::ostream& os, const Member& m) { return os << m.name; }
};

const std::string kAtp25 = "\x06\x00\x00\xC8\x41"s;
const std::string kJofra = "a\x42\xDB\x80\x00\x42\xDB\x80\x00"s;  // 109.75, 109.75

// The ATP4200 and DDM1000 share their protocol and their simulator.
Member atp4200Member(const Atp4200Model& model) {
  return {model.catalogueName, [&model] { return std::make_unique<DostmannAtp4200>(model); },
          [](ProtocolRig& r) {
            r.start();
            for (const std::string& reply : {"ATP4200 SN123456"s, "\x02"s, "\x06"s, "\x06"s}) r.answer(reply);
          },
          kAtp25, {"25.0000", ""}, "\x15",
          {"25.0000", "109.7385"}, true};
}

std::vector<Member> members() {
  return {
      {"Dostmann 600", [] { return std::make_unique<DostmannP600>(p600Model()); },
       [](ProtocolRig& r) { r.start(); },
       " 25.000      25.010\r\n", {"25.000", "25.010"}, "\x15\n",
       {"25.000", "25.010"}},
      atp4200Member(atp4200Model()),
      atp4200Member(ddm1000Model()),
      {"Anville 415", [] { return std::make_unique<Anville>(anvilleModel("Anville 415")); },
       [](ProtocolRig& r) {
         r.start();
         r.run(400);
       },
       "/A+12.34 +45.6* \r", {"+12.34", "-1000", "", "", "", "", "", ""}, "\x15\r",
       {"+25.000", "+25.010", "+25.020", "+25.030", "+25.040", "+25.050", "+25.060", "+25.070"}},
      {"Jofra DTI-1000", [] { return std::make_unique<JofraDti>(); },
       [](ProtocolRig& r) {
         r.start();
         runToNextWrite(r);
         r.answer("hJOFRA DTI-1000 V2.01 SN 0412345  ");
         runToNextWrite(r);
       },
       kJofra, {"", "109.75"}, "\x15",
       {"25.00", "109.74"}, true},
      {"Hart 1502 Readout", [] { return std::make_unique<Hart1502>(); },
       [](ProtocolRig& r) {
         r.start();
         r.answer("HART,1502A,A12345,1.10\r\n");
       },
       "T: 25.123 C\r\n", {"25.123"}, "\x15\r\n",
       {"25.000"}},
      {"Hart 1529 Chub", [] { return std::make_unique<Hart1529>(); },
       [](ProtocolRig& r) {
         r.start();
         r.run(100);
         r.answer("HART,1529,A2B345,2.01\r\n");
       },
       "1, 12:00:00, 13-12-2026, 25.5, C\r\n", {"25.5", "", "", ""}, "\x15\r\n",
       {"25.0000", "25.0100", "25.0200", "25.0300"}},
  };
}

class ReadoutHostileTest : public ::testing::TestWithParam<Member> {
 protected:
  ReadoutHostileTest() : rig(GetParam().make()) {}

  // Every row holds nothing, the invalid code, or a value the instrument really sent.
  void expectNoWrongNumber() {
    const Member& m = GetParam();
    for (std::size_t r = 0; r < rig.engine.rows().size(); ++r) {
      const std::string& v = rig.value(static_cast<int>(r));
      if (v.empty() || v == kInvalidReading) continue;
      if (m.unchecked && parseUserFloat(v)) continue;
      const bool sent = (r < m.replyValues.size() && v == m.replyValues[r]) || (r < m.simValues.size() && v == m.simValues[r]);
      EXPECT_TRUE(sent) << "row " << r << " shows " << v;
    }
  }

  // Attaches the simulator and expects every row to read its value again.
  void expectRecoveryFromSimulator(std::int64_t ms = 40000) {
    auto profile = sim::makeProfile(GetParam().name, {});
    ASSERT_NE(profile, nullptr);
    profile->env.noise = 0;
    rig.port.takeWritten();  // what was asked during the fault is not answered
    rig.port.incoming.clear();
    testing::SimBridge bridge(*profile, rig.port, rig.clock);
    bridge.run(rig.engine, ms);
    for (std::size_t r = 0; r < GetParam().simValues.size(); ++r)
      EXPECT_EQ(rig.value(static_cast<int>(r)), GetParam().simValues[r]) << "row " << r;
  }

  ProtocolRig rig;
};

TEST_P(ReadoutHostileTest, ReadingReplyWhole) {
  GetParam().prime(rig);
  rig.answer(GetParam().reply);
  for (std::size_t r = 0; r < GetParam().replyValues.size(); ++r)
    EXPECT_EQ(rig.value(static_cast<int>(r)), GetParam().replyValues[r]) << "row " << r;
}

TEST_P(ReadoutHostileTest, ReplySplitAtEveryByteBoundary) {
  const Member& m = GetParam();
  for (std::size_t cut = 1; cut < m.reply.size(); ++cut) {
    SCOPED_TRACE(cut);
    ProtocolRig r(m.make());
    m.prime(r);
    r.answer(m.reply.substr(0, cut));
    r.answer(m.reply.substr(cut));
    for (std::size_t row = 0; row < m.replyValues.size(); ++row)
      EXPECT_EQ(r.value(static_cast<int>(row)), m.replyValues[row]) << "row " << row;
  }
}

TEST_P(ReadoutHostileTest, TruncatedReplyNeverShowsAValueAndTheExchangeGoesOn) {
  const Member& m = GetParam();
  for (std::size_t keep = 1; keep < m.reply.size(); keep += 3) {
    SCOPED_TRACE(keep);
    ProtocolRig r(m.make());
    m.prime(r);
    const std::size_t writes = r.port.writes.size();
    r.answer(m.reply.substr(0, keep));
    r.run(20000);
    for (std::size_t row = 0; row < r.engine.rows().size(); ++row) {
      const std::string& v = r.value(static_cast<int>(row));
      EXPECT_TRUE(v.empty() || v == kInvalidReading) << "row " << row << " shows " << v;
    }
    EXPECT_GT(r.port.writes.size(), writes) << "the exchange stalled";
  }
}

TEST_P(ReadoutHostileTest, OverlongJunkBeforeTheReplyIsDiscarded) {
  GetParam().prime(rig);
  std::string junk(300, 'X');
  rig.answer(junk + GetParam().reply);
  expectNoWrongNumber();
  rig.run(20000);
  expectNoWrongNumber();
}

TEST_P(ReadoutHostileTest, NakWhereAValueWasDue) {
  GetParam().prime(rig);
  const std::size_t writes = rig.port.writes.size();
  rig.answer(GetParam().nak);
  rig.run(20000);
  expectNoWrongNumber();
  EXPECT_GT(rig.port.writes.size(), writes) << "the exchange stalled";
  expectRecoveryFromSimulator();
}

TEST_P(ReadoutHostileTest, SeededRandomBytesThenRecovery) {
  GetParam().prime(rig);
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int> byte(0, 255), chunk(1, 40);
  for (int i = 0; i < 200; ++i) {
    std::string bytes;
    for (int n = chunk(rng); n > 0; --n) bytes += static_cast<char>(byte(rng));
    rig.port.receive(bytes);
    rig.run(100);
  }
  expectNoWrongNumber();
  expectRecoveryFromSimulator();
}

TEST_P(ReadoutHostileTest, SimulatorFaultModesThenRecovery) {
  for (sim::Fault fault : {sim::Fault::None, sim::Fault::Garbage, sim::Fault::Truncate, sim::Fault::Overlong,
                           sim::Fault::Split, sim::Fault::Silence}) {
    SCOPED_TRACE(sim::faultName(fault));
    ProtocolRig r(GetParam().make());
    auto profile = sim::makeProfile(GetParam().name, {});
    ASSERT_NE(profile, nullptr);
    profile->env.noise = 0;
    testing::SimBridge bridge(*profile, r.port, r.clock, fault);
    ASSERT_EQ(r.engine.pressStart(), OpenOk);
    bridge.run(r.engine, 30000);
    for (std::size_t row = 0; row < r.engine.rows().size(); ++row) {
      const std::string& v = r.value(static_cast<int>(row));
      if (v.empty() || v == kInvalidReading) continue;
      EXPECT_EQ(v, GetParam().simValues.at(row)) << "row " << row;
    }
    bridge.setFault(sim::Fault::None);
    bridge.run(r.engine, 40000);
    for (std::size_t row = 0; row < GetParam().simValues.size(); ++row)
      EXPECT_EQ(r.value(static_cast<int>(row)), GetParam().simValues[row]) << "row " << row;
  }
}

TEST_P(ReadoutHostileTest, SilentInstrumentStopsShowingItsLastValue) {
  auto profile = sim::makeProfile(GetParam().name, {});
  ASSERT_NE(profile, nullptr);
  profile->env.noise = 0;
  testing::SimBridge bridge(*profile, rig.port, rig.clock);
  ASSERT_EQ(rig.engine.pressStart(), OpenOk);
  bridge.run(rig.engine, 30000);
  for (std::size_t row = 0; row < GetParam().simValues.size(); ++row)
    ASSERT_EQ(rig.value(static_cast<int>(row)), GetParam().simValues[row]) << "row " << row;
  bridge.setFault(sim::Fault::Silence);
  bridge.run(rig.engine, 30000);
  for (const auto& row : rig.engine.rows()) EXPECT_EQ(row.value, kInvalidReading) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Members, ReadoutHostileTest, ::testing::ValuesIn(members()), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.name))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

}  // namespace
}  // namespace vantrel
