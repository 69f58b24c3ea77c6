// Dostmann ATP4200: a full channel cycle of the step machine (select, units, read) for both
// channels, one binary reply per tick, with the purge before every command.
#include <benchmark/benchmark.h>

#include "devices/framework/device_engine.h"
#include "devices/thermometers/dostmann_atp4200.h"
#include "support/fake_serial_port.h"

namespace vantrel {
namespace {

using namespace std::string_literals;

void BM_Atp4200TwoReadingsPublished(benchmark::State& state) {
  testing::FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine(std::make_unique<DostmannAtp4200>(atp4200Model()), port, clock);
  engine.setPortName("COM1");
  engine.start();
  const std::string ack = "\x06"s, reading = "\x06\x00\x00\xC8\x41"s;
  for (const std::string& r : {"ATP4200 SN123456"s, "\x02"s}) {
    port.receive(r);
    engine.tick();
  }
  for (auto _ : state) {
    for (const std::string* r : {&ack, &ack, &reading, &ack, &ack, &reading}) {
      port.receive(*r);
      engine.tick();
    }
    port.takeWritten();
  }
  if (engine.rows()[1].value != "25.0000") state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_Atp4200TwoReadingsPublished);

void BM_Atp4200ParseReading(benchmark::State& state) {
  const std::string reply = "\x06\x00\x00\xC8\x41"s;
  for (auto _ : state) benchmark::DoNotOptimize(parseAtp4200Reading(reply));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Atp4200ParseReading);

}  // namespace
}  // namespace vantrel
