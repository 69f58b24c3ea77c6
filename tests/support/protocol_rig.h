#pragma once
// An engine on a fake port with a hand-driven clock, for the protocol tests of every family.
#include <algorithm>
#include <memory>
#include <string>

#include "devices/framework/clock.h"
#include "devices/framework/device_engine.h"
#include "support/fake_serial_port.h"

namespace vantrel::testing {

struct ProtocolRig {
  FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  std::int64_t lastTickMs = 0;

  explicit ProtocolRig(std::unique_ptr<Instrument> instrument) : engine(std::move(instrument), port, clock) {
    engine.setPortName("COM3");
  }

  int start() {
    lastTickMs = clock.nowMs();
    return engine.pressStart();
  }

  // Bytes arrive and the next tick drains them.
  void answer(std::string_view bytes) {
    port.receive(bytes);
    engine.tick();
  }

  // Simulated time passes: scheduled actions run and the poll timer ticks at its interval.
  void run(std::int64_t ms, std::int64_t stepMs = 10) {
    const std::int64_t end = clock.nowMs() + ms;
    while (clock.nowMs() < end) {
      clock.advance(std::min(stepMs, end - clock.nowMs()));
      engine.runDueActions();
      if (engine.timerEnabled() && clock.nowMs() - lastTickMs >= std::max(1, engine.timerIntervalMs())) {
        lastTickMs = clock.nowMs();
        engine.tick();
      }
    }
  }

  bool logHas(std::string_view text) const {
    const auto& lines = engine.commsLog().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  const std::string& value(int row) const { return engine.rows().at(row).value; }
  const std::string& units(int row) const { return engine.rows().at(row).units; }
  std::string lastWrite() const { return port.writes.empty() ? std::string() : port.writes.back(); }
};

}  // namespace vantrel::testing
