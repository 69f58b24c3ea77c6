// Jofra DTI-1000: the 9-byte resistance and temperature pairs parsed and published, each with
// the send step (log, purge, request) that precedes it.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/thermometers/jofra_dti.h"

namespace vantrel {
namespace {

using namespace std::string_literals;

// Times the Jofra DTI-1000. Each half of an iteration runs a request (send interval, then purge
// delay) and replays one 9-byte pair, and the rows are checked after the loop. The parse benchmark
// times parseJofraPair alone.
void BM_JofraDtiPairPublished(benchmark::State& state) {
  const std::string ident = "hJOFRA DTI-1000 V2.01 SN 0412345  ";
  const std::string pair = "a\x41\xC8\x00\x00\x42\xDB\x80\x00"s;
  bench::ReplayPort port(pair);
  ManualClock clock;
  DeviceEngine engine(std::make_unique<JofraDti>(), port, clock);
  engine.setPortName("COM1");
  engine.start();
  // A request spans two scheduled steps, kSendIntervalMs and then kPurgeDelayMs, so both clock
  // advances are needed before the port is read.
  const auto request = [&] {
    clock.advance(JofraDti::kSendIntervalMs);
    engine.runDueActions();
    clock.advance(JofraDti::kPurgeDelayMs);
    engine.runDueActions();
  };
  request();
  // One request comes before the identity reply, so the loop starts from an identified instrument.
  engine.instrument().onReply(ident);
  for (auto _ : state) {
    for (int half = 0; half < 2; ++half) {  // resistances, then temperatures
      request();
      port.arm();
      engine.tick();
    }
  }
  if (engine.rows()[0].value != "25.00" || engine.rows()[1].value != "109.75")
    state.SkipWithError("the exchange lost step");
  // Two pairs per iteration, hence twice the iterations.
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_JofraDtiPairPublished);

void BM_JofraDtiParsePair(benchmark::State& state) {
  const std::string pair = "b\x41\xC8\x00\x00\x41\xC8\x00\x00"s;
  for (auto _ : state) benchmark::DoNotOptimize(parseJofraPair(pair, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JofraDtiParsePair);

}  // namespace
}  // namespace vantrel
