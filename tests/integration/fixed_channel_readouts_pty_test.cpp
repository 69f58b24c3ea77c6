// The Dostmann ATP4200/DDM1000, Anville loggers, Jofra DTI-1000 and HART readouts over the real
// serial stack: QSerialPort on a pseudo-terminal served by the simulator.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "devices/framework/qt/qt_serial_port.h"
#include "devices/framework/value_text.h"
#include "devices/thermometers/anville.h"
#include "devices/thermometers/dostmann_atp4200.h"
#include "devices/thermometers/hart_readout.h"
#include "devices/thermometers/jofra_dti.h"
#include "integration/serial_engine.h"
#include "support/sim_harness.h"

namespace vantrel {
namespace {

using testing::runEngineUntil;
using testing::SimThread;

// The 0.005 tolerance is half the 0.01 step between simulated channels, so a row showing its
// neighbour's channel, 0.01 away, fails.
bool reads(const DeviceEngine& engine, int row, double expected) {
  return testing::readsNear(engine, row, expected, 0.005);
}

// One table case: the simulator profile chosen by catalogue name with its options, a factory for
// the instrument under test, and which row must reach which value within how long.
struct PtyCase {
  const char* name;
  const char* catalogueName;
  sim::Options options;
  std::function<std::unique_ptr<Instrument>()> make;
  // Row and value follow the simulator's rule: row 7 of the Anville 410 expects 25 + 7 × 0.01 =
  // 25.07, and row 3 of the 1529 expects 25.03.
  int row;
  double expected;  // the simulator's channels read 25 + 0.01 per channel
  int timeoutMs;

  // Printing only the name keeps gtest's parameter output readable instead of a dump of the
  // struct's bytes.
  friend std::ostream& operator<<(std::ostream& os, const PtyCase& c) { return os << c.name; }
};

class FixedChannelOverPty : public ::testing::TestWithParam<PtyCase> {};

TEST_P(FixedChannelOverPty, ReadsTheSimulatedInstrument) {
  const PtyCase& c = GetParam();
  SimThread sim;
  // The profile is added before start, and the pseudo-terminal path it returns is the port the
  // engine opens.
  const std::string path = sim.add(c.catalogueName, c.options);
  sim.start();
  testing::SerialEngine serial(c.make(), path);
  DeviceEngine& engine = serial.engine;
  ASSERT_EQ(engine.pressStart(), OpenOk);
  // Polls until the chosen row reads the expected value; on time-out the message shows what that
  // row holds instead.
  ASSERT_TRUE(runEngineUntil(engine, [&] { return reads(engine, c.row, c.expected); }, c.timeoutMs))
      << engine.rows()[c.row].value;
  // The reading must have arrived without any restart being logged.
  EXPECT_FALSE(testing::restartLogged(engine));
  engine.close();
}

// The ATP4200 and DDM1000 share one class with different models; the Anville cases pass their
// catalogue name to pick the model.
INSTANTIATE_TEST_SUITE_P(
    Members, FixedChannelOverPty,
    ::testing::Values(
        PtyCase{"ATP4200", "Dostmann ATP4200", {{"nak", "2"}},
                [] { return std::make_unique<DostmannAtp4200>(atp4200Model()); }, 0, 25.0, 20000},
        PtyCase{"DDM1000", "Dostmann DDM1000", {}, [] { return std::make_unique<DostmannAtp4200>(ddm1000Model()); }, 0, 25.0,
                20000},
        PtyCase{"Anville410", "Anville 410", {}, [] { return std::make_unique<Anville>(anvilleModel("Anville 410")); },
                7, 25.07, 10000},
        PtyCase{"Anville425", "Anville 425", {}, [] { return std::make_unique<Anville>(anvilleModel("Anville 425")); },
                15, 25.15, 10000},
        PtyCase{"JofraDTI", "Jofra DTI-1000", {}, [] { return std::make_unique<JofraDti>(); }, 0, 25.0, 15000},
        PtyCase{"Hart1502", "Hart 1502 Readout", {}, [] { return std::make_unique<Hart1502>(); }, 0, 25.0, 15000},
        PtyCase{"Hart1529", "Hart 1529 Chub", {}, [] { return std::make_unique<Hart1529>(); }, 3, 25.03, 20000}),
    [](const auto& info) { return std::string(info.param.name); });

// A logger that falls silent stops showing its readings and is polled again; when it answers
// again the readings come back.
TEST(AnvilleOverPty, SilenceIsMarkedAndReadingsReturn) {
  SimThread sim;
  const std::string path = sim.add("Anville 415");
  sim.start();
  testing::SerialEngine serial(std::make_unique<Anville>(anvilleModel("Anville 415")), path);
  DeviceEngine& engine = serial.engine;
  ASSERT_EQ(engine.pressStart(), OpenOk);
  ASSERT_TRUE(runEngineUntil(engine, [&] { return reads(engine, 0, 25.0); }, 10000));
  // Fault index 0 is the only profile added to this simulator.
  sim.setFault(0, sim::Fault::Silence);
  // Once the silence is noticed, the row must show the invalid mark -1000 within 15 s.
  ASSERT_TRUE(runEngineUntil(engine, [&] { return engine.rows()[0].value == "-1000"; }, 15000));
  sim.setFault(0, sim::Fault::None);
  // Clearing the fault must bring back the real value with no step taken on the engine in between.
  EXPECT_TRUE(runEngineUntil(engine, [&] { return reads(engine, 0, 25.0); }, 15000));
  engine.close();
}

}  // namespace
}  // namespace vantrel
