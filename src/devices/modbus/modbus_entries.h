#pragma once
#include <memory>
#include <vector>

#include "devices/framework/instrument.h"
#include "devices/framework/instrument_entry.h"
#include "devices/modbus/modbus_members.h"

namespace vantrel {
namespace modbus {
// The instrument of a serial member (the blocks carry their calibration requests).
std::unique_ptr<Instrument> makeModbusInstrument(const ModbusMember& member);
}  // namespace modbus

// The catalogue entries of the Modbus and EI-Bisynch controllers, baths and blocks.
std::vector<InstrumentEntry> modbusEntries();
}  // namespace vantrel
