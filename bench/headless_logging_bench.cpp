// The headless logging path at steady state, 32 instruments: each replies on its replayed port,
// the engine publishes the reading, the channel table is rebuilt and the datalogger writes its
// store-file line, as `vantrel-cli log` does in "Immediate" mode. The figure is CPU per reply.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/text_tables.h"
#include "bench/replay_port.h"
#include "datalogger/datalogger.h"
#include "datalogger/engine_channel_source.h"
#include "datalogger/file_log_files.h"
#include "devices/framework/clock.h"
#include "devices/framework/device_engine.h"
#include "devices/thermometers/dostmann_p600.h"
#include "devices/families/all_instruments.h"

namespace vantrel {
namespace {

class QuietHost final : public DataloggerHost {
 public:
  explicit QuietHost(std::string folder) : folder_(std::move(folder)) {}
  bool askYesNo(const std::string&) override { return true; }
  void inform(const std::string&) override {}
  std::optional<DataFolderChoice> chooseDataFolder() override { return DataFolderChoice{folder_, "bench", false}; }
  void reloadViewer(const std::string&) override {}

 private:
  std::string folder_;
};

struct Instrument32 {
  struct Device {
    bench::ReplayPort port;
    DeviceEngine engine;
    EngineChannelSource source;
    Device(int number, const Clock& clock)
        : port(" 25.002      25.011\r\n", " 26.002      26.011\r\n"),
          engine(std::make_unique<DostmannP600>(p600Model()), port, clock),
          source(engine, number, "TDostmann600Window", "COM" + std::to_string(number)) {
      engine.setPortName("COM" + std::to_string(number));
      engine.pressStart();  // as the "Start" button: the rows are ticked
    }
  };

  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vantrel-bench-log-" + std::to_string(::getpid()));
  ManualClock clock;
  QuietHost host{folder.string() + "/"};
  FileLogFiles files;
  std::vector<std::unique_ptr<Device>> devices;
  std::vector<ChannelSource*> sources;
  std::unique_ptr<Datalogger> logger;

  Instrument32() {
    appState() = AppState{};
    FillDefaults();
    useAllInstruments();  // the datalogger takes rows of registered kinds only
    std::filesystem::create_directories(folder);
    for (int d = 1; d <= 32; ++d) {
      devices.push_back(std::make_unique<Device>(d, clock));
      sources.push_back(&devices.back()->source);
    }
    logger = std::make_unique<Datalogger>(clock, host, files);
    replyAll();
    logger->RefreshChannelTable(sources);
    TestSettings settings = logger->settings();
    settings.loggingInterval = 0;  // "Immediate"
    logger->setSettings(settings);
    logger->start();
  }
  ~Instrument32() {
    logger.reset();
    std::filesystem::remove_all(folder);
  }
  void replyAll() {
    for (auto& d : devices) {
      d->port.arm();
      d->engine.tick();
    }
  }
};

void BM_HeadlessLoggingPerReply(benchmark::State& state) {
  Instrument32 rig;
  std::int64_t lines = 0;
  for (auto _ : state) {
    rig.replyAll();
    rig.logger->RefreshChannelTable(rig.sources);
    rig.clock.advance(400);
    rig.logger->tick();
    // The store-file grows with the run; start it again now and then, outside the measure.
    if (++lines % 2000 == 0) {
      state.PauseTiming();
      std::filesystem::remove(rig.folder / "bench.txt");
      state.ResumeTiming();
    }
  }
  state.counters["scans"] = static_cast<double>(rig.logger->scansTaken());
  state.SetItemsProcessed(state.iterations() * 32);  // replies
}
BENCHMARK(BM_HeadlessLoggingPerReply)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
