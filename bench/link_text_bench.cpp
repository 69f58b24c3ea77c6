// The link's text at its largest: a grid that fills the 20000-byte area, written by the
// transmitter and read into a receiver grid every 500 ms.
#include <benchmark/benchmark.h>

#include "link/link_text.h"
#include "link/receiver_grid.h"

namespace {

vantrel::LinkGrid fullGrid() {
  vantrel::LinkGrid grid{{"", "Value", "Units", "Time", "Date"}};
  for (int i = 0; i < 500; ++i) grid.push_back({"Channel " + std::to_string(i), "25.1234", "C", "10:00:00", "13/12/2026"});
  return grid;
}

void BM_LinkEncodeFullArea(benchmark::State& state) {
  const vantrel::LinkGrid grid = fullGrid();
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::EncodeLinkText(grid));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * vantrel::kLinkAreaSize);
}
BENCHMARK(BM_LinkEncodeFullArea);

void BM_LinkReceiveFullArea(benchmark::State& state) {
  const std::string text = vantrel::EncodeLinkText(fullGrid());
  vantrel::ReceiverGrid receiver;
  std::int64_t now = 0;
  for (auto _ : state) {
    receiver.receive(text, ++now);
    benchmark::DoNotOptimize(receiver.grid().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * vantrel::kLinkAreaSize);
}
BENCHMARK(BM_LinkReceiveFullArea);

}  // namespace
