// The receive path of a device window: bytes in, reading published, history shifted.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/receive_buffer.h"
#include "devices/thermometers/dostmann_p600.h"

namespace vantrel {
namespace {

// A started P600 engine whose port replays `bytes` each time it is armed.
struct P600Rig {
  bench::ReplayPort port;
  ManualClock clock;
  DeviceEngine engine;
  explicit P600Rig(const std::string& bytes)
      : port(bytes), engine(std::make_unique<DostmannP600>(p600Model()), port, clock) {
    engine.setPortName("COM1");
    engine.start();
  }
};

void BM_P600ReadingPublished(benchmark::State& state) {
  const std::string line = " 25.002      25.011\r\n";
  P600Rig rig(line);
  auto& port = rig.port;
  auto& engine = rig.engine;
  for (auto _ : state) {
    port.arm();
    engine.tick();
  }
  benchmark::DoNotOptimize(engine.rows()[0].value);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_P600ReadingPublished);

// Bytes that complete no reply: the per-byte cost of draining into the buffer.
void BM_DrainBytesWithoutReply(benchmark::State& state) {
  const std::string bytes(150, '7');
  P600Rig rig(bytes);
  auto& port = rig.port;
  auto& engine = rig.engine;
  for (auto _ : state) {
    port.arm();
    engine.tick();
    engine.clearBuffer();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DrainBytesWithoutReply);

void BM_ReceiveBufferAppend(benchmark::State& state) {
  ReceiveBuffer buffer;
  for (auto _ : state) {
    if (!buffer.append('x')) buffer.clear();
    benchmark::DoNotOptimize(buffer);
  }
  state.SetBytesProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveBufferAppend);

}  // namespace
}  // namespace vantrel
