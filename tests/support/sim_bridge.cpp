/*
 * Joins a simulated instrument profile to a FakeSerialPort under a ManualClock. What the engine
 * writes goes to the profile. The profile's replies pass through FaultyOutput back into this
 * bridge's write, which queues each one with a due time. pump moves due replies into the port, and
 * run advances the clock step by step, with the engine's due actions, its poll tick and pump in
 * between.
 */
#include "support/sim_bridge.h"

#include <algorithm>

namespace vantrel::testing {

SimBridge::SimBridge(sim::Profile& profile, FakeSerialPort& port, ManualClock& clock, sim::Fault fault)
    : profile_(profile), port_(port), clock_(clock), faulty_(*this, fault) {
  lastTickMs_ = clock.nowMs();
  lastProfileTickMs_ = clock.nowMs();
}

void SimBridge::write(std::string bytes, std::int64_t delayMs) {
  // A negative delay is treated as none. seq_ keeps the write order among replies that fall due at
  // the same moment.
  queue_.push_back({clock_.nowMs() + std::max<std::int64_t>(delayMs, 0), seq_++, std::move(bytes)});
}

void SimBridge::pump() {
  if (!port_.written.empty()) {
    const std::string sent = port_.takeWritten();
    profile_.onInput(sent, faulty_);
  }
  const std::int64_t now = clock_.nowMs();
  // The profile ticks at most once per 100 ms of simulated time.
  if (now - lastProfileTickMs_ >= 100) {
    lastProfileTickMs_ = now;
    profile_.onTick(now, faulty_);
  }
  // Delivery order is by due time, then by write order. A reply written at 0 ms with 50 ms of
  // delay (due at 50) arrives after one written at 10 ms with none (due at 10).
  std::stable_sort(queue_.begin(), queue_.end(), [](const Delivery& a, const Delivery& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  std::size_t delivered = 0;
  while (delivered < queue_.size() && queue_[delivered].due <= now) {
    // A closed port loses what arrives, as a real one would.
    if (port_.isOpen()) port_.receive(queue_[delivered].bytes);
    ++delivered;
  }
  // Only the delivered front of the queue is removed; later replies wait for a later pump.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(delivered));
}

void SimBridge::run(DeviceEngine& engine, std::int64_t ms, std::int64_t stepMs) {
  const std::int64_t end = clock_.nowMs() + ms;
  // Pumping before the first step lets writes made before run reach the profile at once.
  pump();
  while (clock_.nowMs() < end) {
    clock_.advance(std::min(stepMs, end - clock_.nowMs()));
    engine.runDueActions();
    pump();
    const std::int64_t interval = std::max(1, engine.timerIntervalMs());
    if (engine.timerEnabled() && clock_.nowMs() - lastTickMs_ >= interval) {
      lastTickMs_ = clock_.nowMs();
      engine.tick();
      // Pumping after the tick lets the poll's write reach the profile within the same step.
      pump();
    }
  }
}

}  // namespace vantrel::testing
