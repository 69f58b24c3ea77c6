// HART 1502 and 1529: one reply line parsed and published, then the next measure command.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/thermometers/hart_readout.h"

namespace vantrel {
namespace {

// Times the HART 1502 and 1529 readouts. Each published benchmark hands the identity reply
// straight to the instrument, then replays one reading line per tick on a manual clock. The parse
// benchmarks time the line parsers alone. The 1529 loop moves the clock by kCommandGapMs for its
// next command; the 1502 loop never advances the clock.
void BM_Hart1502ReadingPublished(benchmark::State& state) {
  const std::string line = "T:   25.123 C\r\n";
  bench::ReplayPort port(line);
  ManualClock clock;
  DeviceEngine engine(std::make_unique<Hart1502>(), port, clock);
  engine.setPortName("COM1");
  engine.start();
  engine.instrument().onReply("HART,1502A,A12345,1.10");  // identified; "T" sent
  for (auto _ : state) {
    port.arm();
    engine.tick();
  }
  // Row 0 must hold the number alone, without the "T:" prefix or the unit.
  if (engine.rows()[0].value != "25.123") state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_Hart1502ReadingPublished);

void BM_Hart1529ReadingPublished(benchmark::State& state) {
  const std::string line = "1, 12:00:00, 13-12-2026, 25.1234, C\r\n";
  bench::ReplayPort port(line);
  ManualClock clock;
  DeviceEngine engine(std::make_unique<Hart1529>(), port, clock);
  engine.setPortName("COM1");
  engine.start();
  // Two command gaps let the start-up commands run before the identity is handed over.
  clock.advance(2 * Hart1529::kCommandGapMs);
  engine.runDueActions();
  engine.instrument().onReply("HART,1529,A2B345,2.01");  // identified; "MEAS? 1" sent
  for (auto _ : state) {
    port.arm();
    engine.tick();
    // The next measure command is due only one command gap after the reply.
    clock.advance(Hart1529::kCommandGapMs);
    engine.runDueActions();
  }
  if (engine.rows()[0].value != "25.1234") state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_Hart1529ReadingPublished);

void BM_Hart1502ParseReading(benchmark::State& state) {
  // The parser is given the line without spaces or a line ending.
  for (auto _ : state) benchmark::DoNotOptimize(parseHart1502Reading("T:25.123C"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Hart1502ParseReading);

void BM_Hart1529ParseReading(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseHart1529Reading("1,12:00:00,13-12-2026,25.1234,C", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Hart1529ParseReading);

}  // namespace
}  // namespace vantrel
