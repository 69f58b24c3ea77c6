#include "support/sim_harness.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace vantrel::testing {

SimThread::SimThread() {
  char tmpl[] = "/tmp/vantrel-sim-XXXXXX";
  const char* d = ::mkdtemp(tmpl);
  if (!d) throw std::runtime_error("cannot create a temporary folder");
  dir_ = d;
}

SimThread::~SimThread() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::rmdir(dir_.c_str());  // the links are removed by the server
}

std::string SimThread::add(std::unique_ptr<sim::Profile> profile, sim::Fault fault) {
  const std::string path = dir_ + "/tty" + std::to_string(next_++);
  std::string error;
  if (server_.add(std::move(profile), path, fault, error) < 0) throw std::runtime_error(error);
  return path;
}

std::string SimThread::add(const std::string& catalogueName, const sim::Options& options, sim::Fault fault) {
  auto profile = sim::makeProfile(catalogueName, options);
  if (!profile) throw std::runtime_error("no simulated instrument " + catalogueName);
  profile->env.noise = 0;  // exact values make assertions simple
  return add(std::move(profile), fault);
}

void SimThread::start() {
  thread_ = std::thread([this] { server_.run(stop_); });
}

bool runEngineUntil(DeviceEngine& engine, const std::function<bool()>& done, int timeoutMs) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
  auto nextTick = clock::now();
  while (!done()) {
    if (clock::now() > deadline) return false;
    engine.runDueActions();
    if (engine.timerEnabled() && clock::now() >= nextTick) {
      engine.tick();
      nextTick = clock::now() + std::chrono::milliseconds(std::max(engine.timerIntervalMs(), 1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace vantrel::testing
