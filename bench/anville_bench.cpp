// Anville 425: one 16-channel line parsed and published (one history shift), then the poll
// that follows 100 ms later.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/thermometers/anville.h"

namespace vantrel {
namespace {

// Times one 16-channel Anville line two ways: through a DeviceEngine fed by a replayed port on a
// manual clock, each iteration reading the line and then running the poll due kPollDelayMs later,
// and through parseAnvilleLine alone.
std::string sixteenChannels() {
  std::string line = "/A";
  // Channel c appends "+25." and 100+c, so channel 15 reads "+25.115", the value checked after the
  // loop.
  for (int c = 0; c < 16; ++c) line += "+25." + std::to_string(100 + c) + " ";
  return line + "\r";
}

void BM_Anville425LinePublished(benchmark::State& state) {
  const std::string line = sixteenChannels();
  bench::ReplayPort port(line);
  ManualClock clock;
  DeviceEngine engine(std::make_unique<Anville>(anvilleModel("Anville 425")), port, clock);
  engine.setPortName("COM1");
  engine.start();
  // The first poll falls due only after kFirstPollDelayMs, so it runs here, outside the timed
  // loop.
  clock.advance(Anville::kFirstPollDelayMs);
  engine.runDueActions();
  for (auto _ : state) {
    port.arm();
    engine.tick();
    clock.advance(Anville::kPollDelayMs);
    engine.runDueActions();
  }
  if (engine.rows()[15].value != "+25.115") state.SkipWithError("the line was not read");
  state.SetItemsProcessed(16 * state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_Anville425LinePublished);

void BM_AnvilleParseLine(benchmark::State& state) {
  const std::string line = sixteenChannels();
  // The view drops the closing carriage return.
  const std::string_view text(line.data(), line.size() - 1);
  for (auto _ : state) benchmark::DoNotOptimize(parseAnvilleLine(text, 16));
  state.SetItemsProcessed(16 * state.iterations());
}
BENCHMARK(BM_AnvilleParseLine);

}  // namespace
}  // namespace vantrel
