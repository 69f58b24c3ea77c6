/*
 * Creates a private temporary folder for pseudo-terminal links and registers simulated instruments
 * with a PtyServer, whose run loop then works on a background thread until the destructor raises
 * stop_. The other functions are free helpers. Two of them read a DeviceEngine's rows and comms
 * log. The third drives the engine on wall-clock time, not on a ManualClock.
 */
#include "support/sim_harness.h"

#include "devices/framework/value_text.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vantrel::testing {

SimThread::SimThread() {
  // mkdtemp replaces the six X's in place, so the template must be a writable array and not a
  // string literal.
  char tmpl[] = "/tmp/vantrel-sim-XXXXXX";
  const char* d = ::mkdtemp(tmpl);
  if (!d) throw std::runtime_error("cannot create a temporary folder");
  dir_ = d;
}

SimThread::~SimThread() {
  // The flag is raised before the join so that the loop in server_.run, which was handed stop_,
  // can see it and return.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::rmdir(dir_.c_str());  // the links are removed by the server
}

std::string SimThread::add(std::unique_ptr<sim::Profile> profile, sim::Fault fault) {
  // Link names are numbered from next_, so successive adds get tty0, tty1 and so on inside this
  // folder.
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

bool readsNear(const DeviceEngine& engine, int row, double expected, double tolerance) {
  // A row outside the engine's rows gives false instead of indexing past the end.
  if (row < 0 || row >= static_cast<int>(engine.rows().size())) return false;
  const auto v = parseUserFloat(engine.rows()[row].value);
  // A value that does not parse gives false. The test is strict, so a difference exactly equal to
  // tolerance fails.
  return v && std::abs(*v - expected) < tolerance;
}

bool restartLogged(const DeviceEngine& engine) {
  for (const auto& l : engine.commsLog().lines())
    if (l.rfind("Restarted: ", 0) == 0) return true;
  return false;
}

bool runEngineUntil(DeviceEngine& engine, const std::function<bool()>& done, int timeoutMs) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
  // nextTick starts at now, so with the timer enabled the first pass ticks at once.
  auto nextTick = clock::now();
  while (!done()) {
    if (clock::now() > deadline) return false;
    engine.runDueActions();
    if (engine.timerEnabled() && clock::now() >= nextTick) {
      engine.tick();
      // The interval is clamped to at least 1 ms, so a zero or negative timerIntervalMs still
      // schedules the next tick ahead of now.
      nextTick = clock::now() + std::chrono::milliseconds(std::max(engine.timerIntervalMs(), 1));
    }
    // done() is checked before the deadline, so a condition already true returns true even when
    // the timeout has run out.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace vantrel::testing
