// The precision readouts: one reading reply parsed and published, with the commands that lead to
// the next reading (configuration, unit, measurement; for the RT-31 its byte-paced commands).
// The clock is moved over the waits between the commands, so the figure is the program's work per
// reading, not the instrument's pace.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/readouts/conf_scan_readout.h"
#include "devices/readouts/precision_text.h"
#include "devices/readouts/rt31.h"
#include "devices/readouts/two_input_thermometer.h"

namespace vantrel {
namespace {

// Runs the engine over `ms` of scheduled steps in one jump per step.
void runSteps(ManualClock& clock, DeviceEngine& engine, int steps, int stepMs) {
  for (int i = 0; i < steps; ++i) {
    clock.advance(stepMs);
    engine.runDueActions();
  }
}

void runReadings(benchmark::State& state, std::unique_ptr<Instrument> instrument, const std::string& reply,
                 const char* expected, int steps, int stepMs) {
  bench::ReplayPort port(reply);
  ManualClock clock;
  DeviceEngine engine(std::move(instrument), port, clock);
  engine.setPortName("COM1");
  engine.start();
  runSteps(clock, engine, steps, stepMs);
  for (auto _ : state) {
    port.arm();
    engine.tick();
    runSteps(clock, engine, steps, stepMs);
  }
  benchmark::DoNotOptimize(engine.rows()[0].value);
  if (engine.rows()[0].value != expected) state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
}

void BM_AccuTemp2ReadingPublished(benchmark::State& state) {
  // A0 alone, in Celsius: after each reading "CONF:CHAN A0", its configuration, the unit, the
  // measurement.
  auto accu = std::make_unique<ConfScanReadout>(accuTemp2Model());
  bench::ReplayPort port("A0,25.123\r\n");
  ManualClock clock;
  DeviceEngine engine(std::move(accu), port, clock);
  engine.setPortName("COM1");
  engine.start();
  engine.pressTickColumn(1);  // B0 off
  clock.advance(500);
  engine.runDueActions();
  engine.instrument().onReply("TECHNE");
  runSteps(clock, engine, 1, 3000);
  for (auto _ : state) {
    port.arm();
    engine.tick();
    runSteps(clock, engine, 1, 3000);
  }
  if (engine.rows()[0].value != "25.123") state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AccuTemp2ReadingPublished);

void BM_TempmasterReadingPublished(benchmark::State& state) {
  // Each reading: the reply, then "INPUT", "UNITS" and "MEASURE" of the other input.
  runReadings(state, std::make_unique<TwoInputThermometer>(tempmasterModel()), "025.123\r", "25.123", 3, 500);
}
BENCHMARK(BM_TempmasterReadingPublished);

void BM_RT31ReadingPublished(benchmark::State& state) {
  // Each reading: the reply, then "IN x", "UN x", "MEASURE" written byte by byte.
  runReadings(state, std::make_unique<RT31>(), "25.123\r", "25.123", 400, 5);
}
BENCHMARK(BM_RT31ReadingPublished);

void BM_RT31ReplyParsedAndPublished(benchmark::State& state) {
  // The reply alone: the 2 s of paced commands between readings run outside the timing.
  bench::ReplayPort port("25.123\r");
  ManualClock clock;
  DeviceEngine engine(std::make_unique<RT31>(), port, clock);
  engine.setPortName("COM1");
  engine.start();
  runSteps(clock, engine, 400, 5);
  for (auto _ : state) {
    port.arm();
    engine.tick();
    state.PauseTiming();
    runSteps(clock, engine, 400, 5);
    state.ResumeTiming();
  }
  if (engine.rows()[0].value != "25.123") state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RT31ReplyParsedAndPublished);

void BM_PrecisionParseReading(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readingAfterComma("A0,+25.1234\r"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrecisionParseReading);

void BM_TwoInputParseReading(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseTwoInputReading("025.1234"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwoInputParseReading);

}  // namespace
}  // namespace vantrel
