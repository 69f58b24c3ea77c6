#pragma once
// A poll engine reading a port through the real serial stack, as a device window does.
#include <memory>
#include <string>

#include "devices/framework/device_engine.h"
#include "devices/framework/qt/qt_serial_port.h"

namespace vantrel::testing {

struct SerialEngine {
  QtSerialPort port;
  SystemClock clock;
  DeviceEngine engine;
  SerialEngine(std::unique_ptr<Instrument> instrument, const std::string& path)
      : engine(std::move(instrument), port, clock) {
    engine.setPortName(path);
  }
};

}  // namespace vantrel::testing
