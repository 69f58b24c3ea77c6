// Prema 3040: one "RD?" reply parsed and published, then the next channel's commands scheduled
// and sent (the 20 ms pauses run on the manual clock).
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/thermometers/prema_3040.h"

namespace vantrel {
namespace {

void BM_Prema3040ReadingPublished(benchmark::State& state) {
  const std::string line = " +25.1234 M\r\n";
  bench::ReplayPort port(line);
  ManualClock clock;
  DeviceEngine engine(std::make_unique<Prema3040>(), port, clock);
  engine.setPortName("COM1");
  engine.instrument().applySettings();
  engine.start();
  engine.instrument().onReply("PREMA");  // identity: the scan begins
  for (auto _ : state) {
    clock.advance(200);
    engine.runDueActions();  // the channel's commands up to "RD?"
    port.arm();
    engine.tick();
  }
  benchmark::DoNotOptimize(engine.rows()[0].value);
  if (engine.rows()[0].value != "+25.1234") state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_Prema3040ReadingPublished);

void BM_Prema3040ParseReading(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parsePremaReading("+25.1234M"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Prema3040ParseReading);

}  // namespace
}  // namespace vantrel
