// The Prema 3040, PHP 601 and SCPI readouts over the real serial stack: QSerialPort on a
// pseudo-terminal served by the simulator.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "devices/framework/qt/qt_serial_port.h"
#include "devices/framework/value_text.h"
#include "devices/thermometers/php_601.h"
#include "devices/thermometers/prema_3040.h"
#include "devices/thermometers/scpi_readouts.h"
#include "integration/serial_engine.h"
#include "support/sim_harness.h"

namespace vantrel {
namespace {

using testing::runEngineUntil;
using testing::SimThread;

// Tolerance of 1e-3 around the expected value; every case here checks row 0 against 25.0.
bool reads(const DeviceEngine& engine, int row, double expected) {
  return testing::readsNear(engine, row, expected, 1e-3);
}

// These cases carry the row count the instrument must end up with instead of a chosen row, for
// example 41 for the Super-DAQ served with slots=11.
struct PtyCase {
  const char* name;
  const char* catalogueName;
  sim::Options options;
  std::function<std::unique_ptr<Instrument>()> make;
  std::size_t rows;
  int timeoutMs;  // generous: the Black Stack drains its port every 3 s

  friend std::ostream& operator<<(std::ostream& os, const PtyCase& c) { return os << c.name; }
};

class ScanningOverPty : public ::testing::TestWithParam<PtyCase> {};

TEST_P(ScanningOverPty, ReadsTheSimulatedInstrument) {
  const PtyCase& c = GetParam();
  SimThread sim;
  const std::string path = sim.add(c.catalogueName, c.options);
  sim.start();
  testing::SerialEngine serial(c.make(), path);
  DeviceEngine& engine = serial.engine;
  engine.instrument().applySettings();
  ASSERT_EQ(engine.start(), OpenOk);
  // The failure message checks for an empty row list first, since indexing row 0 of an empty list
  // would be out of range.
  ASSERT_TRUE(runEngineUntil(engine, [&] { return reads(engine, 0, 25.0); }, c.timeoutMs))
      << (engine.rows().empty() ? "no rows" : engine.rows()[0].value);
  // The row count is checked only after row 0 has read, not straight after start.
  EXPECT_EQ(engine.rows().size(), c.rows);
  // A non-empty identity shows the identification reply was read.
  EXPECT_NE(engine.identity(), "");
  // No restart may have been logged during the run.
  EXPECT_FALSE(testing::restartLogged(engine));
  engine.close();
}

// Test names come from the case names; the Black Stack gets the longest time-out.
INSTANTIATE_TEST_SUITE_P(
    Members, ScanningOverPty,
    ::testing::Values(
        PtyCase{"Prema3040", "Prema 3040 Precision Thermometer", {}, [] { return std::make_unique<Prema3040>(); }, 34, 10000},
        PtyCase{"PHP601", "AOiP PHP 601", {}, [] { return std::make_unique<PHP601>(); }, 2, 10000},
        PtyCase{"SuperDAQ", "1586A Super-DAQ", {{"slots", "11"}},
                [] { return std::make_unique<ScpiReadout>(superDaqModel()); }, 41, 15000},
        PtyCase{"BlackStack", "Hart Black Stack", {{"modules", "2562,2566"}},
                [] { return std::make_unique<ScpiReadout>(blackStackModel()); }, 20, 30000},
        PtyCase{"STIK", "Fluke 1551A STIK", {}, [] { return std::make_unique<ScpiReadout>(stikModel()); }, 1, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PremaOverPty, SilenceIsMarkedAndGarbageIsSurvived) {
  SimThread sim;
  const std::string path = sim.add("Prema 3040 Precision Thermometer");
  sim.start();
  testing::SerialEngine serial(std::make_unique<Prema3040>(), path);
  DeviceEngine& engine = serial.engine;
  engine.instrument().applySettings();
  ASSERT_EQ(engine.start(), OpenOk);
  ASSERT_TRUE(runEngineUntil(engine, [&] { return reads(engine, 0, 25.0); }, 10000));

  sim.setFault(0, sim::Fault::Silence);
  // Silence first: once a restart is logged, row 0 must carry -1000.
  ASSERT_TRUE(runEngineUntil(engine, [&] { return testing::restartLogged(engine); }, 10000));
  EXPECT_EQ(engine.rows()[0].value, "-1000");

  sim.setFault(0, sim::Fault::Garbage);
  // The predicate never holds, so this always runs the full 1.5 s of garbage, and its false result
  // is not checked.
  runEngineUntil(engine, [] { return false; }, 1500);
  sim.setFault(0, sim::Fault::None);
  // After both silence and garbage, row 0 must read 25.0 again within 15 s.
  ASSERT_TRUE(runEngineUntil(engine, [&] { return reads(engine, 0, 25.0); }, 15000));
  engine.close();
}

}  // namespace
}  // namespace vantrel
