#pragma once
// Connects a simulator profile to a FakeSerialPort in-process: what the engine writes reaches the
// profile, and the profile's replies arrive on the port when their delay has passed on the
// ManualClock. Lets engine tests run a whole exchange against the simulated instrument without
// a pseudo-terminal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/framework/clock.h"
#include "devices/framework/device_engine.h"
#include "sim/core/sim_profile.h"
#include "support/fake_serial_port.h"

namespace vantrel::testing {

class SimBridge final : public sim::Output {
 public:
  SimBridge(sim::Profile& profile, FakeSerialPort& port, ManualClock& clock,
            sim::Fault fault = sim::Fault::None);

  // sim::Output: the profile's replies, delivered to the port `delayMs` after now.
  void write(std::string bytes, std::int64_t delayMs = 0) override;

  // Hands the program's writes to the profile and delivers the replies that are due.
  void pump();
  // Runs the engine for `ms` of simulated time in `stepMs` steps: the clock advances, scheduled
  // actions run, bytes cross the bridge and the poll timer ticks at its interval.
  void run(DeviceEngine& engine, std::int64_t ms, std::int64_t stepMs = 10);

  void setFault(sim::Fault fault) { faulty_.setFault(fault); }
  // Replies queued but not yet delivered.
  std::size_t pending() const { return queue_.size(); }

 private:
  struct Delivery {
    std::int64_t due;
    std::uint64_t seq;
    std::string bytes;
  };
  sim::Profile& profile_;
  FakeSerialPort& port_;
  ManualClock& clock_;
  sim::FaultyOutput faulty_;
  std::vector<Delivery> queue_;
  std::uint64_t seq_ = 0;
  std::int64_t lastTickMs_ = 0;
  std::int64_t lastProfileTickMs_ = 0;
};

}  // namespace vantrel::testing
