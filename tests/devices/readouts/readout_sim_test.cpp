// Every precision readout against its simulated instrument: each row shows the value of its own
// channel (no reading lands on a neighbour), and under the simulator's fault modes a row shows
// either that value or "-1000", never a damaged one, and recovers once the line is sound.
#include <gtest/gtest.h>

#include <functional>

#include "devices/framework/channel_row.h"
#include "devices/readouts/conf_scan_readout.h"
#include "devices/readouts/rt31.h"
#include "devices/readouts/two_input_thermometer.h"
#include "sim/core/sim_profile.h"
#include "support/fake_serial_port.h"
#include "support/sim_bridge.h"

namespace vantrel {
namespace {

struct Member {
  const char* name;
  std::function<std::unique_ptr<Instrument>()> make;
  std::vector<std::string> values;  // rows of the default configuration, from a noiseless simulator
  friend std::ostream& operator<<(std::ostream& os, const Member& m) { return os << m.name; }
};

// B0 of the configure-then-measure readouts reads its PRT's resistance (channel 5 of the simulator).
const std::string kB0Ohms = sim::fixed(100.0 * (1.0 + 0.00385 * (25.0 + 0.01 * 5)), 4);

std::vector<Member> members() {
  return {
      {"Cropico 3001", [] { return std::make_unique<ConfScanReadout>(cropico3001Model()); }, {"25.000", kB0Ohms}},
      {"Techne Accu-Temp ll", [] { return std::make_unique<ConfScanReadout>(accuTemp2Model()); }, {"25.000", kB0Ohms}},
      {"Labfacility Tempmaster", [] { return std::make_unique<TwoInputThermometer>(tempmasterModel()); },
       {"25.000", "25.050"}},
      {"Labcal Plus", [] { return std::make_unique<TwoInputThermometer>(labcalPlusModel()); }, {"25.000", "25.050"}},
      {"Brenlow RT-31", [] { return std::make_unique<RT31>(); }, {"25.000", "25.050"}},
  };
}

struct Simulated {
  testing::FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  std::unique_ptr<sim::Profile> profile;
  testing::SimBridge bridge;

  Simulated(const Member& m, sim::Fault fault, sim::Options options = {})
      : engine(m.make(), port, clock), profile(sim::makeProfile(m.name, options)), bridge(*profile, port, clock, fault) {
    profile->env.noise = 0;
    engine.setPortName("COM1");
  }
  void run(std::int64_t ms) { bridge.run(engine, ms); }
};

class ReadoutSim : public ::testing::TestWithParam<Member> {};

TEST_P(ReadoutSim, EachRowShowsItsOwnChannelUnderEveryFault) {
  const Member& m = GetParam();
  for (sim::Fault fault : {sim::Fault::None, sim::Fault::Split, sim::Fault::Garbage, sim::Fault::Truncate,
                           sim::Fault::Overlong, sim::Fault::Silence}) {
    SCOPED_TRACE(sim::faultName(fault));
    Simulated s(m, fault);
    ASSERT_EQ(s.engine.start(), OpenOk);
    for (int step = 0; step < 40; ++step) {
      s.run(1000);
      for (std::size_t r = 0; r < m.values.size(); ++r) {
        const std::string& v = s.engine.rows()[r].value;
        ASSERT_TRUE(v.empty() || v == kInvalidReading || v == m.values[r]) << "row " << r << ": " << v;
      }
    }
    // The line is sound again: every row comes back with its own value.
    s.bridge.setFault(sim::Fault::None);
    s.run(40000);
    for (std::size_t r = 0; r < m.values.size(); ++r) EXPECT_EQ(s.engine.rows()[r].value, m.values[r]) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Members, ReadoutSim, ::testing::ValuesIn(members()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(AccuTemp2Sim, EveryExpansionRowReadsItsOwnChannel) {
  for (const char* ending : {"crlf", "lf"}) {
    SCOPED_TRACE(ending);
    Member m = members()[1];
    Simulated s(m, sim::Fault::None, {{"ending", ending}});
    Instrument& accu = s.engine.instrument();
    ASSERT_TRUE(accu.setSetting("A Expansion Fitted", "TRUE"));
    ASSERT_TRUE(accu.setSetting("B Expansion Fitted", "TRUE"));
    ASSERT_TRUE(accu.setSetting("B1-B4 Probe", "Thermocouple"));
    ASSERT_EQ(s.engine.start(), OpenOk);
    const auto& rows = s.engine.rows();
    ASSERT_EQ(rows.size(), 10u);
    for (int r = 0; r < 10; ++r) {
      if (!s.engine.enabledFlags()[r]) s.engine.pressTickColumn(r);
      s.engine.chooseUnits(r, 0);  // Celsius: the value is the channel's temperature
    }
    s.engine.chooseUnits(9, 3);    // B4 in probe output: a thermocouple's millivolts
    s.run(60000);
    for (int r = 0; r < 9; ++r) {
      // The simulator's channels: A0..A4 are 0..4, B0..B4 are 5..9.
      EXPECT_EQ(rows[r].value, sim::fixed(25.0 + 0.01 * r, 3)) << rows[r].name;
      EXPECT_EQ(rows[r].units, "C") << rows[r].name;
    }
    EXPECT_EQ(rows[9].value, sim::fixed(0.0517 * (25.0 + 0.01 * 9), 4));
    EXPECT_EQ(rows[9].units, "Probe");
  }
}

TEST(TwoInputSim, NonZeroStatusNeverShowsAReading) {
  Simulated s(members()[3], sim::Fault::None, {{"status", "3"}});
  ASSERT_EQ(s.engine.start(), OpenOk);
  s.run(10000);
  EXPECT_EQ(s.engine.rows()[0].value, kInvalidReading);
  EXPECT_EQ(s.engine.rows()[1].value, kInvalidReading);
}

}  // namespace
}  // namespace vantrel
