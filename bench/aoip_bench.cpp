// AOiP PHP 601: one "MEASURE:CHANNEL?" reply parsed and published, then the unit command and
// the delayed measure command of the next reading.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/thermometers/php_601.h"

namespace vantrel {
namespace {

void BM_Php601ReadingPublished(benchmark::State& state) {
  const std::string line = "A0,25.123\r\n";
  bench::ReplayPort port(line);
  ManualClock clock;
  DeviceEngine engine(std::make_unique<PHP601>(), port, clock);
  engine.setPortName("COM1");
  engine.start();
  engine.pressTickColumn(1);  // A0 only: every reply answers a measure command
  clock.advance(PHP601::kIdentifyDelayMs);
  engine.runDueActions();
  engine.instrument().onReply("AOIP,PHP601");
  for (auto _ : state) {
    clock.advance(PHP601::kMeasureDelayMs);
    engine.runDueActions();
    port.arm();
    engine.tick();
  }
  benchmark::DoNotOptimize(engine.rows()[0].value);
  if (engine.rows()[0].value != "25.123") state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_Php601ReadingPublished);

}  // namespace
}  // namespace vantrel
