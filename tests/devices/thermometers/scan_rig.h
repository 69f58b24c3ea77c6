#pragma once
// A scanning instrument on a fake port with a hand-driven clock, for the engine-level tests of
// the Prema 3040, PHP 601 and the SCPI readouts.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devices/framework/clock.h"
#include "devices/framework/device_engine.h"
#include "support/fake_serial_port.h"

namespace vantrel::testing {

struct ScanRig {
  explicit ScanRig(std::unique_ptr<Instrument> instrument) : engine(std::move(instrument), port, clock) {
    engine.setPortName("COM1");
  }

  // Moves time on in small steps; scheduled sends run and the poll timer ticks at its interval.
  void advance(std::int64_t ms, std::int64_t stepMs = 10) {
    const std::int64_t end = clock.nowMs() + ms;
    while (clock.nowMs() < end) {
      clock.advance(std::min(stepMs, end - clock.nowMs()));
      engine.runDueActions();
      if (clock.nowMs() - lastTick_ >= engine.timerIntervalMs()) {
        lastTick_ = clock.nowMs();
        engine.tick();
      }
    }
  }
  // Bytes arrive and are read at the next tick.
  void reply(std::string_view bytes) {
    port.receive(bytes);
    engine.tick();
  }
  // Everything written since the last call, as one text.
  std::string sent() { return port.takeWritten(); }
  bool logHas(std::string_view text) const {
    const auto& lines = engine.commsLog().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  const std::string& value(int row) const { return engine.rows().at(row).value; }
  const std::string& units(int row) const { return engine.rows().at(row).units; }

  ManualClock clock;
  FakeSerialPort port;
  DeviceEngine engine;

 private:
  std::int64_t lastTick_ = 0;
};

}  // namespace vantrel::testing
