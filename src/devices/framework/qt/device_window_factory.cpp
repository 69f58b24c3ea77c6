#include "devices/framework/qt/device_window_factory.h"

#include <map>
#include <utility>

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

std::vector<std::pair<std::string, DeviceWindowPartFactory>>& windowParts() {
  static std::vector<std::pair<std::string, DeviceWindowPartFactory>> parts;
  return parts;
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

void registerDeviceWindowPart(const std::string& name, DeviceWindowPartFactory factory) {
  for (auto& [known, part] : windowParts())
    if (known == name) {
      part = std::move(factory);
      return;
    }
  windowParts().emplace_back(name, std::move(factory));
}

std::vector<QWidget*> createDeviceWindowParts(DeviceWindow& window) {
  std::vector<QWidget*> widgets;
  for (const auto& [name, part] : windowParts())
    if (QWidget* widget = part(window)) widgets.push_back(widget);
  return widgets;
}

}  // namespace vantrel
