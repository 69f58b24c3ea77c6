#include "devices/framework/qt/device_window_factory.h"

#include "devices/framework/instrument_registry.h"
#include "devices/framework/qt/device_window.h"

namespace vantrel {

DeviceWindow* createDeviceWindow(const std::string& windowClass, const std::string& catalogueName,
                                 const QString& caption, const QString& portName, int deviceNumber,
                                 QWidget* parent) {
  const InstrumentFactory* factory = instrumentRegistry().find(windowClass);
  if (!factory) return nullptr;
  auto instrument = (*factory)(catalogueName);
  if (!instrument) return nullptr;
  return new DeviceWindow(std::move(instrument), QString::fromLatin1(windowClass.c_str()), caption, portName,
                          deviceNumber, parent);
}

bool deviceWindowExists(const std::string& windowClass) { return instrumentRegistry().find(windowClass) != nullptr; }

}  // namespace vantrel
