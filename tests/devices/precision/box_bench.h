#pragma once
// A thermometer and its switchboxes on one hand-driven clock, each on a fake port bridged to its
// simulator profile, and a switchbox list through which the thermometer finds its boxes.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devices/framework/device_engine.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/precision/switchbox.h"
#include "devices/precision/switchbox_directory.h"
#include "sim/core/sim_profile.h"
#include "support/sim_bridge.h"

namespace vantrel::testing {

class BoxBench {
 public:
  struct Unit {
    FakeSerialPort port;
    std::unique_ptr<sim::Profile> profile;
    std::unique_ptr<SimBridge> bridge;
    std::unique_ptr<DeviceEngine> engine;
    std::string transcript;  // every byte the program wrote
    std::int64_t lastTick = 0;
  };

  // The thermometer under test.
  PrecisionThermometer& thermometer(const PrecisionModel& model, const sim::Options& options = {},
                                    PrecisionTimings timings = {}) {
    auto instrument = std::make_unique<PrecisionThermometer>(model, timings);
    PrecisionThermometer* t = instrument.get();
    meter = &add(std::move(instrument), model.catalogueName, options, "COM1");
    t->setSwitchboxDirectory(&boxes);
    boxes.addUser(t);
    return *t;
  }

  // A box routed to `input`, listed under its window caption.
  Switchbox& box(BoxKind kind, const std::string& input, const std::string& port) {
    auto instrument = std::make_unique<Switchbox>(kind);
    Switchbox* b = instrument.get();
    const std::string name = kind == BoxKind::PRT ? "Brenlow PRT Switch" : "Brenlow TC Switch";
    add(std::move(instrument), name, {{"input", input}}, port);
    boxes.add(caption(kind, port), b);
    return *b;
  }

  static std::string caption(BoxKind kind, const std::string& port) {
    return std::string(kind == BoxKind::PRT ? "Brenlow PRT Switch" : "Brenlow TC Switch") + " on " + port;
  }

  Unit& add(std::unique_ptr<Instrument> instrument, const std::string& profileName, const sim::Options& options,
            const std::string& portName) {
    auto u = std::make_unique<Unit>();
    u->profile = sim::makeProfile(profileName, options);
    u->profile->env.noise = 0;
    u->bridge = std::make_unique<SimBridge>(*u->profile, u->port, clock);
    u->engine = std::make_unique<DeviceEngine>(std::move(instrument), u->port, clock);
    u->engine->setPortName(portName);
    units.push_back(std::move(u));
    return *units.back();
  }

  // Simulated time passes in 10 ms steps; stops early when `done` holds.
  template <typename Done>
  bool runUntil(std::int64_t ms, Done done) {
    const std::int64_t end = clock.nowMs() + ms;
    while (clock.nowMs() < end) {
      if (done()) return true;
      clock.advance(10);
      for (auto& u : units) {
        u->engine->runDueActions();
        pump(*u);
        const std::int64_t interval = std::max(1, u->engine->timerIntervalMs());
        if (u->engine->timerEnabled() && clock.nowMs() - u->lastTick >= interval) {
          u->lastTick = clock.nowMs();
          u->engine->tick();
          pump(*u);
        }
      }
    }
    return done();
  }
  void run(std::int64_t ms) {
    runUntil(ms, [] { return false; });
  }

  static void pump(Unit& u) {
    u.transcript += u.port.written;
    u.bridge->pump();
  }

  DeviceEngine& engine() { return *meter->engine; }
  const std::string& value(int row) { return engine().rows().at(static_cast<std::size_t>(row)).value; }
  // Every row enabled at Start has a reading.
  bool allRead() {
    const auto& rows = engine().rows();
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const ChannelRow& r) { return !r.value.empty(); });
  }

  ManualClock clock;
  SwitchboxList boxes;
  std::vector<std::unique_ptr<Unit>> units;
  Unit* meter = nullptr;
};

}  // namespace vantrel::testing
