#include "devices/modbus/modbus_registry.h"

#include "devices/framework/instrument_registry.h"
#include "devices/modbus/advanced_block.h"
#include "devices/modbus/calibration_block.h"
#include "devices/modbus/modbus_source.h"

namespace vantrel {

std::unique_ptr<Instrument> modbus::makeModbusInstrument(const ModbusMember& m) {
  if (m.block) return std::make_unique<CalibrationBlock>(m);
  return std::make_unique<ModbusSource>(m);
}

void registerModbus() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const modbus::ModbusMember* m : modbus::modbusMembers())
    r.add(m->windowClass, [m](const std::string&) { return modbus::makeModbusInstrument(*m); });
  r.add(modbus::AdvancedBlock::kWindowClass, [](const std::string&) { return std::make_unique<modbus::AdvancedBlock>(); });
}

}  // namespace vantrel
