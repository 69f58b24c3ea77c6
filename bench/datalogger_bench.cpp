// The datalogger's hot paths: the channel-table rebuild that follows every reading of every
// device, one logging scan (files excluded), and the memory a long run holds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/text_tables.h"
#include "datalogger/datalogger.h"
#include "devices/framework/clock.h"

namespace vantrel {
namespace {

class BenchSource final : public ChannelSource {
 public:
  BenchSource(int device, std::string kind, int rows) : device_(device), kind_(std::move(kind)) {
    for (int r = 0; r < rows; ++r) {
      ChannelRow row;
      row.name = "Channel " + std::to_string(r + 1);
      if (kind_ == "THart7012Window" && r < 2) row.name = r == 0 ? "Proc Var" : "Setpoint";
      row.value = std::to_string(20 + device) + "." + std::to_string(100 + r);
      row.units = r % 4 == 3 ? "Ohms" : "C";
      row.time = "12:34:56";
      row.date = "13/12/2026";
      row.enabled = "TRUE";
      rows_.push_back(std::move(row));
    }
    port_ = "/dev/ttyUSB" + std::to_string(device);
  }
  int deviceNumber() const override { return device_; }
  std::string kind() const override { return kind_; }
  const std::vector<ChannelRow>& rows() const override { return rows_; }
  std::string portCaption() const override { return port_; }
  std::string activeIndicator() const override { return "3"; }
  // Readings change between rebuilds as they would on a live interface.
  void nudge(int step) { rows_[static_cast<std::size_t>(step) % rows_.size()].value.back() ^= 1; }

 private:
  int device_;
  std::string kind_, port_;
  std::vector<ChannelRow> rows_;
};

class SilentHost final : public DataloggerHost {
 public:
  bool askYesNo(const std::string&) override { return true; }
  void inform(const std::string&) override {}
  std::optional<DataFolderChoice> chooseDataFolder() override { return DataFolderChoice{"/bench/", "run", false}; }
  void reloadViewer(const std::string&) override {}
};

class NullFiles final : public LogFiles {
 public:
  bool exists(const std::string&) const override { return false; }
  std::optional<std::string> appendStoreLine(const std::string&, const StoreLine&) override { return std::nullopt; }
  std::optional<std::string> appendRecord(const std::string&, const ChannelRecord&) override { return std::nullopt; }
  void appendComparisonLine(const std::string&, const ComparisonInput&) override {}
};

// 32 devices of 16 channels: a bath first (set-point source), then thermometers, numbered out of
// list order so that the rebuild has to sort them.
struct Interface {
  ManualClock clock;
  SilentHost host;
  NullFiles files;
  std::vector<std::unique_ptr<BenchSource>> owned;
  std::vector<ChannelSource*> sources;
  Datalogger logger{clock, host, files};

  explicit Interface(int devices = 32, int rows = 16) {
    appState() = AppState{};
    FillDefaults();
    for (int d = devices; d >= 1; --d) {
      owned.push_back(std::make_unique<BenchSource>(d, d == 1 ? "THart7012Window" : "TRT37Window", rows));
      sources.push_back(owned.back().get());
    }
    logger.RefreshChannelTable(sources);
  }
};

void BM_RefreshChannelTable(benchmark::State& state) {
  Interface rig(32, 16);
  int step = 0;
  for (auto _ : state) {
    rig.owned[static_cast<std::size_t>(step % 32)]->nudge(step);
    ++step;
    rig.logger.RefreshChannelTable(rig.sources);
  }
  benchmark::DoNotOptimize(rig.logger.channelTable().back()[1]);
  state.counters["rows"] = rig.logger.dataRowCount();
}
BENCHMARK(BM_RefreshChannelTable)->Unit(benchmark::kMicrosecond);

// A test running over 512 channels: reference and set-point chosen, every scan judged.
void startTest(Interface& rig, int intervalItem) {
  rig.logger.chooseSetpointRow(2);  // the bath's "Setpoint" row
  TestSettings settings = rig.logger.settings();
  settings.loggingInterval = intervalItem;
  settings.setpoints = std::vector<std::string>(TestSettings::kMaxTestPoints, "20");
  settings.spreadTolerance = "0.0001";  // never stable: the run data keeps rolling
  rig.logger.setSettings(settings);
  rig.logger.chooseReferenceRow(20);
  rig.logger.start();
}

void BM_LoggingScan(benchmark::State& state) {
  Interface rig(32, 16);
  startTest(rig, 1);
  for (auto _ : state) {
    rig.clock.advance(15'000);
    rig.logger.tick();
  }
  benchmark::DoNotOptimize(rig.logger.records().front().channelMeans[0]);
  state.counters["records"] = static_cast<double>(rig.logger.records().size());
}
BENCHMARK(BM_LoggingScan)->Unit(benchmark::kMicrosecond);

// Bytes held after one hour of 15-second scans (240) and after ten hours: they must not grow.
void BM_MemoryPerHourOfLogging(benchmark::State& state) {
  for (auto _ : state) {
    Interface rig(32, 16);
    startTest(rig, 1);
    auto scans = [&](int n) {
      for (int i = 0; i < n; ++i) {
        rig.clock.advance(15'000);
        rig.logger.RefreshChannelTable(rig.sources);
        rig.logger.tick();
      }
    };
    scans(240);
    const double oneHour = static_cast<double>(rig.logger.bytesHeld());
    scans(2160);
    const double tenHours = static_cast<double>(rig.logger.bytesHeld());
    state.counters["bytes_after_1h"] = oneHour;
    state.counters["bytes_after_10h"] = tenHours;
    state.counters["growth_per_hour"] = (tenHours - oneHour) / 9;
  }
}
BENCHMARK(BM_MemoryPerHourOfLogging)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
