#pragma once
#include <memory>

#include "devices/framework/instrument.h"
#include "devices/modbus/modbus_members.h"

namespace vantrel {
namespace modbus {
// The instrument of a serial member (the blocks carry their calibration requests).
std::unique_ptr<Instrument> makeModbusInstrument(const ModbusMember& member);
}  // namespace modbus

// Registers every Modbus and EI-Bisynch window class (controllers, baths, blocks) with the
// instrument registry.
void registerModbus();
}  // namespace vantrel
