// The SCPI readouts: one reading reply parsed and published (every received byte is also logged),
// then the next channel's command(s). Discovery is run once, before timing.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/thermometers/scpi_readouts.h"

namespace vantrel {
namespace {

// Runs discovery by handing its replies straight to the instrument, then times one full cycle per
// iteration. The clock moves past the read delay so the scheduled command goes out, and the armed
// port then supplies one reply for tick to parse and publish.
void runReadings(benchmark::State& state, const ScpiReadoutModel& model, const std::string& line,
                 std::initializer_list<const char*> discovery, const char* value) {
  bench::ReplayPort port(line);
  ManualClock clock;
  DeviceEngine engine(std::make_unique<ScpiReadout>(model), port, clock);
  engine.setPortName("COM1");
  engine.start();
  for (const char* reply : discovery) engine.instrument().onReply(reply);
  for (auto _ : state) {
    // The clock moves one millisecond beyond readDelayMs; a 50 ms delay moves it 51 ms, so the
    // pending step is due.
    clock.advance(model.readDelayMs + 1);
    engine.runDueActions();
    port.arm();
    engine.tick();
  }
  benchmark::DoNotOptimize(engine.rows()[0].value);
  // Row 0 must hold the expected text after the last iteration, for example "+2.51234E+01"
  // published as "25.1234"; otherwise the run is marked as an error.
  if (engine.rows()[0].value != value) state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

void BM_SuperDaqReadingPublished(benchmark::State& state) {
  runReadings(state, superDaqModel(), "+2.51234E+01\r\n", {"FLUKE,1586A", "1586A/DAQ,1,HS-MEMORY,0,MODULES"}, "25.1234");
}
BENCHMARK(BM_SuperDaqReadingPublished);

void BM_BlackStackReadingPublished(benchmark::State& state) {
  runReadings(state, blackStackModel(), "25.1234\r\n", {"HART,1560", "1", "2562,PRT SCANNER"}, "25.1234");
}
BENCHMARK(BM_BlackStackReadingPublished);

void BM_StikReadingPublished(benchmark::State& state) {
  runReadings(state, stikModel(), "25.123\r", {"FLUKE,1551A"}, "25.123");
}
BENCHMARK(BM_StikReadingPublished);

void BM_ScpiParseReading(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseScpiReading("+2.51234E+01"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScpiParseReading);

}  // namespace
}  // namespace vantrel
