#pragma once
// Runs simulated instruments on pseudo-terminals in a background thread, so a test can open
// them through the real serial stack.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "devices/framework/device_engine.h"
#include "sim/core/pty_server.h"

namespace vantrel::testing {

class SimThread {
 public:
  SimThread();
  ~SimThread();
  // Adds a simulated instrument (before start()) and returns the path to open.
  std::string add(std::unique_ptr<sim::Profile> profile, sim::Fault fault = sim::Fault::None);
  std::string add(const std::string& catalogueName, const sim::Options& options = {},
                  sim::Fault fault = sim::Fault::None);
  void start();
  void setFault(int index, sim::Fault fault) { server_.setFault(index, fault); }

 private:
  sim::PtyServer server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string dir_;
  int next_ = 0;
};

// The row shows a number within `tolerance` of `expected`.
bool readsNear(const DeviceEngine& engine, int row, double expected, double tolerance);
// The comms log holds a watchdog restart.
bool restartLogged(const DeviceEngine& engine);

// Ticks the engine (and its scheduled sends) at its own interval until `done` returns true or
// `timeoutMs` passes. Returns done().
bool runEngineUntil(DeviceEngine& engine, const std::function<bool()>& done, int timeoutMs);

}  // namespace vantrel::testing
