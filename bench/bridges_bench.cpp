// Resistance bridges and F-series thermometers: one reading reply parsed and published per
// iteration, with whatever the instrument then schedules or sends for its next reading. Only the
// first row is enabled, so every reply answers the same request.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/replay_port.h"
#include "devices/bridges/dravik.h"
#include "devices/bridges/f150.h"
#include "devices/bridges/f200.h"
#include "devices/bridges/f250.h"
#include "devices/bridges/olvex.h"
#include "devices/framework/device_engine.h"

namespace vantrel {
namespace {

struct Family {
  std::function<std::unique_ptr<Instrument>()> make;
  std::vector<std::string> setup;   // replies handed over before the loop (identity ...)
  std::string reply;      // one reading
  std::int64_t stepMs;    // time until the next request is on the wire
  std::string expected;   // row 0 after the loop
};

void runFamily(benchmark::State& state, const Family& f) {
  bench::ReplayPort port(f.reply);
  ManualClock clock;
  DeviceEngine engine(f.make(), port, clock);
  engine.setPortName("COM1");
  engine.start();
  for (int i = 0; i < 10; ++i) {  // the start-up commands, each scheduled after the one before
    clock.advance(100);
    engine.runDueActions();
  }
  for (const auto& reply : f.setup) engine.instrument().onReply(reply);
  for (std::size_t r = 1; r < engine.rows().size(); ++r)
    if (engine.enabledFlags()[r]) engine.pressTickColumn(static_cast<int>(r));
  clock.advance(2000);
  engine.runDueActions();
  for (auto _ : state) {
    if (f.stepMs > 0) {
      clock.advance(f.stepMs);
      engine.runDueActions();
    }
    port.arm();
    engine.tick();
  }
  benchmark::DoNotOptimize(engine.rows()[0].value);
  if (engine.rows()[0].value != f.expected) state.SkipWithError(("the exchange lost step: " + engine.rows()[0].value).c_str());
  state.SetItemsProcessed(state.iterations());
}

void BM_OlvexReadingPublished(benchmark::State& state) {
  runFamily(state, {[] { return std::make_unique<Olvex>(); }, {"BRENLOW,OLVEX,1"}, "109.6250000\r",
                    7 * Olvex::kCommandGapMs, "109.6250000"});
}
BENCHMARK(BM_OlvexReadingPublished);

void BM_DravikReadingPublished(benchmark::State& state) {
  // Identity, then no scanners: three rows.
  runFamily(state, {[] { return std::make_unique<Dravik>(); }, {"BRENLOW,DRAVIK", "0"}, "25.0012,C\r", Dravik::kNextReadingDelayMs,
                    "25.0012"});
}
BENCHMARK(BM_DravikReadingPublished);

void BM_F250ReadingPublished(benchmark::State& state) {
  runFamily(state, {[] { return std::make_unique<F250>(); }, {"ASL F250"}, "A+25.1234C00\r\n", 0, "+25.1234"});
}
BENCHMARK(BM_F250ReadingPublished);

void BM_F200ReadingPublished(benchmark::State& state) {
  runFamily(state, {[] { return std::make_unique<F200>(2); }, {}, "1,+25.0100, CEL\r\n", 0, "+25.0100"});
}
BENCHMARK(BM_F200ReadingPublished);

void BM_F150ReadingPublished(benchmark::State& state) {
  runFamily(state, {[] { return std::make_unique<PHP601>(f150Model()); }, {}, "A0,25.1234\r\n",
                    PHP601::kMeasureDelayMs, "25.1234"});
}
BENCHMARK(BM_F150ReadingPublished);

}  // namespace
}  // namespace vantrel
