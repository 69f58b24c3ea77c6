// The data viewer on a temperature-data file of years of test points: opening it with the summary
// of every test point, and reading one test point's record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "datalogger/channel_record_io.h"
#include "support/sample_records.h"
#include "viewer/ctd_file.h"

namespace vantrel {
namespace {

constexpr std::uint64_t kLargeFileBytes = 100ull * 1024 * 1024;

// A file of just over 100 MB written once per run and removed at exit.
class LargeCtdFile {
 public:
  LargeCtdFile()
      : name_((std::filesystem::temp_directory_path() / ("vantrel-viewer-bench-" + std::to_string(::getpid()) + ".ctd"))
                  .string()) {
    std::FILE* file = std::fopen(name_.c_str(), "wb");
    if (!file) return;
    std::string records[7];
    for (int i = 0; i < 7; ++i) records[i] = encodeChannelRecord(testing_support::sampleRecord(i));
    for (std::uint64_t written = 0, k = 0; written < kLargeFileBytes; written += kChannelRecordSize, ++k)
      std::fwrite(records[k % 7].data(), 1, kChannelRecordSize, file);
    std::fclose(file);
  }
  ~LargeCtdFile() { std::remove(name_.c_str()); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

const LargeCtdFile& largeFile() {
  static LargeCtdFile file;
  return file;
}

void BM_OpenLargeCtdWithSummary(benchmark::State& state) {
  const std::string& name = largeFile().name();
  std::size_t records = 0;
  for (auto _ : state) {
    const CtdFile file = CtdFile::open(name);
    records = file.recordCount();
    benchmark::DoNotOptimize(file.summaries().back().setpoint.data());
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(name)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenLargeCtdWithSummary)->Unit(benchmark::kMillisecond);

void BM_ReadLastTestPointOfLargeCtd(benchmark::State& state) {
  const CtdFile file = CtdFile::open(largeFile().name());
  for (auto _ : state) {
    auto record = file.record(file.recordCount() - 1);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_ReadLastTestPointOfLargeCtd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
