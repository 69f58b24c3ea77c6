/*
 * SimulatedModbus builds a DeviceEngine around a Modbus member's instrument on a FakeSerialPort
 * and a ManualClock, and joins a simulated profile to the same port and clock through a SimBridge.
 * run() passes the engine to the bridge for the given milliseconds. Tests then read the row texts,
 * send set-points through the field, and search the comms log.
 */
#pragma once
// A Modbus member on a fake port joined to its simulated instrument, on a hand-driven clock.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "devices/framework/value_text.h"
#include "devices/modbus/modbus_members.h"
#include "devices/modbus/modbus_entries.h"
#include "devices/modbus/modbus_source.h"
#include "sim/core/sim_profile.h"
#include "support/sim_bridge.h"

namespace vantrel::testing {

struct SimulatedModbus {
  FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  std::unique_ptr<sim::Profile> instrument;
  // bridge is declared after instrument, so *instrument already exists when the bridge is built;
  // declaring them in the other order would bind the bridge to a null profile.
  SimBridge bridge;

  SimulatedModbus(const modbus::ModbusMember& m, const sim::Options& options = {},
                  sim::Fault fault = sim::Fault::None)
      : engine(modbus::makeModbusInstrument(m), port, clock),
        instrument(makeInstrument(m.catalogueName, options)),
        bridge(*instrument, port, clock, fault) {
    engine.setPortName("COM1");
  }
  // With a profile of the test's own (one that misbehaves in a particular way).
  SimulatedModbus(const modbus::ModbusMember& m, std::unique_ptr<sim::Profile> profile)
      : engine(modbus::makeModbusInstrument(m), port, clock), instrument(std::move(profile)),
        bridge(*instrument, port, clock) {
    engine.setPortName("COM1");
  }
  // emplace keeps any tau the caller gave. The temperature is fixed at 25 with no noise, so
  // readings can be compared against tight tolerances.
  static std::unique_ptr<sim::Profile> makeInstrument(const std::string& name, sim::Options options) {
    options.emplace("tau", "120");
    auto p = sim::makeProfile(name, options);
    p->env.temperature = 25.0;
    p->env.noise = 0;
    p->env.timeScale = 60;
    return p;
  }
  modbus::ModbusSource& source() { return static_cast<modbus::ModbusSource&>(engine.instrument()); }
  void run(std::int64_t ms) { bridge.run(engine, ms); }
  std::string send(const std::string& field) {
    engine.setSetpointField(field);
    return engine.sendSetpoint();
  }
  // at() throws for a row that does not exist, rather than reading past the end.
  const std::string& value(int row) const { return engine.rows().at(static_cast<std::size_t>(row)).value; }
  // Empty or invalid-code texts do not parse, so they count as a failed reading.
  bool reads(int row, double expected, double tolerance) const {
    const auto v = parseUserFloat(value(row));
    return v && std::abs(*v - expected) <= tolerance;
  }
  bool logHas(std::string_view text) const {
    for (const auto& l : engine.commsLog().lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace vantrel::testing
