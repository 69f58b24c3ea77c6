// Sources over the real serial stack: QSerialPort on a pseudo-terminal served by the simulator,
// which runs its baths 600 times faster than real time. A set-point sent through the field and
// "Send" reaches the bath, and the process-value row follows it.
#include <gtest/gtest.h>

#include "devices/sources/hart_sources.h"
#include "devices/sources/julabo_bath.h"
#include "devices/sources/source_common.h"
#include "devices/sources/two_step_baths.h"
#include "integration/serial_engine.h"
#include "sim/core/sim_profile.h"
#include "support/sim_harness.h"

namespace vantrel {
namespace {

using testing::runEngineUntil;
using testing::SimThread;

// Test-name label, the catalogue name that picks the simulator profile, and a factory for the
// instrument under test.
struct PtyCase {
  const char* name;
  const char* catalogueName;
  std::function<std::unique_ptr<Instrument>()> make;

  // Prints only the label, so failures name the member.
  friend std::ostream& operator<<(std::ostream& os, const PtyCase& c) { return os << c.name; }
};

class SourceOverPty : public ::testing::TestWithParam<PtyCase> {};

TEST_P(SourceOverPty, SetpointReachesTheBathAndTheProcessValueFollows) {
  const PtyCase& c = GetParam();
  SimThread sim;
  // The simulated bath has a time constant of 60 s.
  auto bath = sim::makeProfile(c.catalogueName, {{"tau", "60"}});
  ASSERT_NE(bath, nullptr);
  // Starting at 25 with no noise lets the waits use tolerances of hundredths.
  bath->env.temperature = 25.0;
  bath->env.noise = 0;
  bath->env.timeScale = 600;  // a time constant of 0.1 s
  // add returns the pseudo-terminal path that the serial engine then opens.
  const std::string path = sim.add(std::move(bath));
  sim.start();
  testing::SerialEngine serial(c.make(), path);
  DeviceEngine& engine = serial.engine;
  ASSERT_EQ(engine.pressStart(), OpenOk);
  // Waits until the process row settles at 25 within 0.01, giving up after the limit passed as
  // 15000. On failure the row's text is printed.
  ASSERT_TRUE(runEngineUntil(engine, [&] { return testing::readsNear(engine, kProcessRow, 25.0, 0.01); }, 15000))
      << engine.rows()[kProcessRow].value;

  // A negative value checks that the sign survives the trip to the bath.
  engine.setSetpointField("-12.5");
  ASSERT_EQ(engine.sendSetpoint(), "");
  // The set-point row must echo the value within 0.001 before the process value is required to
  // reach it within 0.05.
  EXPECT_TRUE(runEngineUntil(engine, [&] { return testing::readsNear(engine, kSetpointRow, -12.5, 0.001); }, 20000))
      << engine.rows()[kSetpointRow].value;
  EXPECT_TRUE(runEngineUntil(engine, [&] { return testing::readsNear(engine, kProcessRow, -12.5, 0.05); }, 20000))
      << engine.rows()[kProcessRow].value;
  // Closes the engine while the simulator is still running.
  engine.close();
}

// One member for each set-point protocol tested over the pseudo-terminal: two cycles of one model
// family and three other baths.
INSTANTIATE_TEST_SUITE_P(
    Members, SourceOverPty,
    ::testing::Values(
        PtyCase{"HartWell", "Fluke 9142P Well",
                [] { return std::make_unique<HartSource>(hartWellModel(), "Fluke 9142P Well"); }},
        PtyCase{"Hart7012", "Hart 7012 Calibration Bath",
                [] { return std::make_unique<HartSource>(hart7012Model(), "Hart 7012 Calibration Bath"); }},
        PtyCase{"Julabo", "Julabo Calibration Bath", [] { return std::make_unique<JulaboBath>(); }},
        PtyCase{"Lauda", "Lauda Ecoline Staredition", [] { return std::make_unique<LaudaBath>(); }},
        PtyCase{"Haake", "Haake B7 Liquid Bath", [] { return std::make_unique<HaakeBath>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
