#include "devices/framework/qt/device_window_factory.h"

#include <map>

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

namespace {

std::map<std::string, PlainWindowFactory>& plainWindows() {
  static std::map<std::string, PlainWindowFactory> factories;
  return factories;
}

}  // namespace

bool deviceWindowExists(const std::string& windowClass) {
  return instrumentRegistry().find(windowClass) != nullptr || plainWindows().count(windowClass) != 0;
}

void registerPlainWindow(const std::string& windowClass, PlainWindowFactory factory) {
  plainWindows()[windowClass] = std::move(factory);
}

QWidget* createPlainWindow(const std::string& windowClass, const QString& caption, const QString& portName,
                           int deviceNumber) {
  const auto it = plainWindows().find(windowClass);
  return it == plainWindows().end() ? nullptr : it->second(caption, portName, deviceNumber);
}

}  // namespace vantrel
