// Appending one store-file line, as every scan does: 32 instruments of 16 channels, the line
// built in memory and written with one call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_tables.h"
#include "datalogger/store_file.h"

namespace vantrel {
namespace {

void BM_AppendStoreFileLine(benchmark::State& state) {
  FillDefaults();
  std::vector<ScanRow> rows;
  for (int device = 0; device < 32; ++device)
    for (int channel = 0; channel < 16; ++channel)
      rows.push_back({"Dev " + std::to_string(device) + " Ch " + std::to_string(channel), "25.0123", "C", "12:34:56"});
  const std::string file =
      (std::filesystem::temp_directory_path() / ("vantrel-store-bench-" + std::to_string(::getpid()) + ".txt")).string();
  double now = 46000.5;
  for (auto _ : state) {
    now += 15.0 / 86400;
    if (!appendStoreFileLine(file, now, rows, "100.0123").empty()) state.SkipWithError("cannot write");
  }
  state.counters["line_bytes"] = static_cast<double>(storeFileLine(now, rows, "100.0123").size());
  std::remove(file.c_str());
}
BENCHMARK(BM_AppendStoreFileLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
