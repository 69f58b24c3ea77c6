// The precision thermometers: one measurement reply parsed and published, then the next row's
// box switch (when it has a box), configuration and measurement command. Pauses are zero so the
// whole cycle runs per iteration; the start-up exchange runs once, before timing.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/precision/switchbox.h"
#include "devices/precision/switchbox_directory.h"

namespace vantrel {
namespace {

constexpr PrecisionTimings kNoPauses{0, 0, 0, 0, 0};

void runReadings(benchmark::State& state, const PrecisionModel& model, const std::string& line, bool withBox,
                 std::initializer_list<const char*> startReplies, const char* value) {
  bench::ReplayPort port(line), boxPort("");
  ManualClock clock;
  auto instrument = std::make_unique<PrecisionThermometer>(model, kNoPauses);
  PrecisionThermometer& t = *instrument;
  DeviceEngine engine(std::move(instrument), port, clock);
  DeviceEngine boxEngine(std::make_unique<Switchbox>(BoxKind::PRT), boxPort, clock);
  SwitchboxList boxes;
  boxes.add("Brenlow PRT Switch on COM5", &dynamic_cast<Switchbox&>(boxEngine.instrument()));
  t.setSwitchboxDirectory(&boxes);
  const std::string input = model.boxInputs.front();
  if (withBox) t.setSetting("Channel " + input + " Switchbox", "Brenlow PRT Switch on COM5");
  t.applySettings();
  engine.setPortName("COM1");
  boxEngine.setPortName("COM5");
  boxEngine.start();
  engine.start();
  engine.runDueActions();
  for (const char* reply : startReplies) {
    engine.instrument().onReply(reply);
    engine.runDueActions();
  }
  // Every row reads in Celsius (no probe-output fetch).
  for (int r = 0; r < static_cast<int>(engine.rows().size()); ++r) engine.chooseUnits(r, 0);
  for (auto _ : state) {
    port.arm();
    engine.tick();
    engine.runDueActions();
  }
  const int row = engine.activeChannel() >= 0 ? engine.activeChannel() : 0;
  benchmark::DoNotOptimize(engine.rows()[static_cast<std::size_t>(row)].value);
  if (engine.rows()[0].value != value) state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

void BM_Rt37ReadingPublished(benchmark::State& state) {
  runReadings(state, rt37Model(), "A0,25.1234\n", false, {"BRENLOW,RT-37", "PT100", "PT100"}, "25.1234");
}
BENCHMARK(BM_Rt37ReadingPublished);

void BM_Rt37BoxRowReadingPublished(benchmark::State& state) {
  // Each iteration also switches the box and builds the row's configuration string.
  runReadings(state, rt37Model(), "A0,25.1234\n", true, {"BRENLOW,RT-37", "PT100", "PT100"}, "25.1234");
}
BENCHMARK(BM_Rt37BoxRowReadingPublished);

void BM_Rt32ReadingPublished(benchmark::State& state) {
  runReadings(state, rt32Model(), "T1=25.1234 T2=75.0000 R1=109.7350 R2=128.8700\n", false, {"CONFIG"}, "25.1234");
}
BENCHMARK(BM_Rt32ReadingPublished);

void BM_Martel3001ReadingPublished(benchmark::State& state) {
  runReadings(state, martel3001Model(), "25.1234\r", false, {}, "25.1234");
}
BENCHMARK(BM_Martel3001ReadingPublished);

void BM_Rt37ParseReply(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseMeasureReply("A0,25.1234"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rt37ParseReply);

}  // namespace
}  // namespace vantrel
