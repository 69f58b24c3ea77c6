// The dry-block calibrators, the pressure controller and the Kestra: one reply parsed and
// published, and the next command written (pauses and paced bytes run on the manual clock).
// Goal: at most 2 us per reading.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/replay_port.h"
#include "devices/calibrators/asl_block.h"
#include "devices/calibrators/druck_dbc.h"
#include "devices/calibrators/jofra_ctc.h"
#include "devices/calibrators/jofra_frame.h"
#include "devices/calibrators/kestra.h"
#include "devices/calibrators/mensor_cpc3000.h"
#include "devices/calibrators/techne_block.h"
#include "devices/calibrators/tecal_700.h"
#include "devices/framework/device_engine.h"

namespace vantrel {
namespace {

std::string jofraReadReply() {
  // Set-point 25.0 and block 24.5, most significant byte first.
  return jofraFrame(std::string("\x00\x03\x41\xC8\x00\x00\x41\xC4\x00\x00", 10));
}

struct Member {
  const char* name;
  std::function<std::unique_ptr<Instrument>()> make;
  std::string reply;
  int row;  // the row the reply lands in
  const char* shown;
};

const std::vector<Member>& members() {
  static const std::vector<Member> list{
      {"Techne", [] { return std::make_unique<TechneBlock>("Techne Block"); }, "TB25.00\r\n", 1, "25.00"},
      {"Tecal700", [] { return std::make_unique<Tecal700>(); }, "A=2500\r\n", 1, "25.00"},
      {"Jofra", [] { return std::make_unique<JofraCtc>(); }, jofraReadReply(), 1, "24.50"},
      {"ASL", [] { return std::make_unique<AslBlock>(); }, "L01M025010*", 1, "25"},
      {"Druck", [] { return std::make_unique<DruckDbc>(); }, "*00OR=25.000\n\r", 1, "25.000"},
      {"Mensor", [] { return std::make_unique<MensorCpc3000>(); }, " 25.000\r\n", 1, "25.000"},
      {"Kestra", [] { return std::make_unique<Kestra>(); }, "GT00 +25.00000\r\n", 1, "+25.00000"},
  };
  return list;
}

void BM_CalibratorReadingPublished(benchmark::State& state) {
  const Member& m = members()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(m.name);
  bench::ReplayPort port(m.reply);
  ManualClock clock;
  DeviceEngine engine(m.make(), port, clock);
  engine.setPortName("COM1");
  engine.start();
  // Past the start's waits and the identification replies, into the steady cycle.
  for (int i = 0; i < 8; ++i) {
    clock.advance(6000);
    engine.runDueActions();
    port.arm();
    engine.tick();
  }
  for (auto _ : state) {
    clock.advance(1000);
    engine.runDueActions();
    port.arm();
    engine.tick();
  }
  if (engine.rows()[m.row].value != m.shown) state.SkipWithError("the exchange lost step");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(m.reply.size()));
}
BENCHMARK(BM_CalibratorReadingPublished)->DenseRange(0, 6);

}  // namespace
}  // namespace vantrel
