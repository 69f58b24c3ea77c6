/*
 * Keeps three process-wide registries, each a function-local static built on first use: plain
 * windows in a map keyed by window class, and window parts and selector extensions in vectors that
 * keep registration order. Engine-backed windows are not registered here; createDeviceWindow looks
 * the catalogue name up among the registered instruments and wraps the instrument its factory
 * makes in a DeviceWindow. Each creator walks only what its table holds when it is called, so
 * registrations must come first.
 */
#include "devices/framework/qt/device_window_factory.h"

#include <map>
#include <utility>

#include "devices/framework/instrument_entry.h"
#include "devices/framework/qt/device_window.h"

namespace vantrel {

DeviceWindow* createDeviceWindow(const std::string& windowClass, const std::string& catalogueName,
                                 const QString& caption, const QString& portName, int deviceNumber,
                                 QWidget* parent) {
  const InstrumentEntry* entry = findRegisteredInstrument(catalogueName);
  // The name alone is not enough: the entry must belong to the requested window class and have a
  // factory, otherwise nullptr, as also when the factory makes no instrument.
  if (!entry || entry->windowClass != windowClass || !entry->factory) return nullptr;
  auto instrument = entry->factory(catalogueName);
  if (!instrument) return nullptr;
  return new DeviceWindow(std::move(instrument), QString::fromLatin1(windowClass.c_str()), caption, portName,
                          deviceNumber, parent);
}

namespace {

std::map<std::string, PlainWindowFactory>& plainWindows() {
  // Built on the first call, so a registration made from anywhere finds the table ready.
  static std::map<std::string, PlainWindowFactory> factories;
  return factories;
}

std::vector<std::pair<std::string, DeviceWindowPartFactory>>& windowParts() {
  static std::vector<std::pair<std::string, DeviceWindowPartFactory>> parts;
  return parts;
}

std::vector<std::pair<std::string, SelectorWindowExtensionFactory>>& selectorExtensions() {
  static std::vector<std::pair<std::string, SelectorWindowExtensionFactory>> factories;
  return factories;
}

// Keeps the first registration's place, so the order of registration stays the order of use.
template <class Factory>
void registerNamed(std::vector<std::pair<std::string, Factory>>& table, const std::string& name, Factory factory) {
  // Example: registering "a", then "b", then "a" again leaves the order a, b, with the second
  // factory stored under "a".
  for (auto& [known, entry] : table)
    if (known == name) {
      entry = std::move(factory);
      return;
    }
  table.emplace_back(name, std::move(factory));
}

}  // namespace

bool deviceWindowExists(const std::string& windowClass) {
  for (const InstrumentEntry* entry : registeredInstruments())
    if (entry->windowClass == windowClass && entry->factory) return true;
  // A plain-window registration also counts when no catalogue entry of that class makes an
  // instrument.
  return plainWindows().count(windowClass) != 0;
}

void registerPlainWindow(const std::string& windowClass, PlainWindowFactory factory) {
  // Map assignment: registering the same class again replaces the earlier factory.
  plainWindows()[windowClass] = std::move(factory);
}

QWidget* createPlainWindow(const std::string& windowClass, const QString& caption, const QString& portName,
                           int deviceNumber) {
  const auto it = plainWindows().find(windowClass);
  return it == plainWindows().end() ? nullptr : it->second(caption, portName, deviceNumber);
}

void registerDeviceWindowPart(const std::string& name, DeviceWindowPartFactory factory) {
  registerNamed(windowParts(), name, std::move(factory));
}

std::vector<QWidget*> createDeviceWindowParts(DeviceWindow& window) {
  std::vector<QWidget*> widgets;
  for (const auto& [name, part] : windowParts())
    if (QWidget* widget = part(window)) widgets.push_back(widget);
  return widgets;
}

void registerSelectorWindowExtension(const std::string& name, SelectorWindowExtensionFactory factory) {
  registerNamed(selectorExtensions(), name, std::move(factory));
}

std::vector<std::unique_ptr<SelectorWindowExtension>> createSelectorWindowExtensions(
    const DeviceSelectorServices& services) {
  std::vector<std::unique_ptr<SelectorWindowExtension>> extensions;
  for (const auto& [name, factory] : selectorExtensions())
    if (auto extension = factory(services)) extensions.push_back(std::move(extension));
  return extensions;
}

}  // namespace vantrel
