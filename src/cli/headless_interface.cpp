/*
 * Runs the device selector's host role without windows. The selector reads the interface file and,
 * for each device it places, calls createDeviceWindow(), which builds the instrument by catalogue
 * name and puts it in an engine driver on the requested port instead of opening a window. load()
 * must come before startAll(): it collects the terminal-device ports the file names, so
 * systemSerialPorts() can offer them beside the ports the serial library lists, and then has the
 * selector rebuild its port list and load the file. Settings pass straight between the selector
 * and each instrument, and ports are closed through the engines, both in clearAll() and on
 * destruction.
 */
#include "cli/headless_interface.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <filesystem>

#include "base/program_folder.h"
#include "cli/device_lookup.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/open_failure.h"
#include "base/file_io.h"
#include "interface/interface_record.h"

namespace vantrel::cli {

HeadlessInterface::HeadlessInterface()
    : selector_(std::make_unique<DeviceSelector>(*this, readPath("comports.txt"))) {}

HeadlessInterface::~HeadlessInterface() {
  // Close ports the way a window's close would (close bytes first).
  for (HeadlessDevice& d : devices_)
    if (d.driver) d.driver->engine().close();
}

LoadReport HeadlessInterface::load(const std::string& path) {
  // Without a palette the file itself names the ports: one that exists here as a terminal device
  // (a USB adapter, a pseudo-terminal's link) is as good as a listed one.
  namedPorts_.clear();
  // When readWholeFile gives nothing, no port is added here, and LoadInterface below still runs on
  // the same path.
  if (auto bytes = readWholeFile(path, kMaxInterfaceFileSize)) {
    for (const InterfaceRecord& record : decodeInterfaceFile(*bytes).records) {
      // The error_code overload keeps a missing or unreadable path from throwing; such a port is
      // simply not added.
      std::error_code ec;
      if (std::filesystem::is_character_file(record.portName, ec)) namedPorts_.push_back(record.portName);
    }
  }
  // The port list is rebuilt only after namedPorts_ is filled.
  selector_->BuildPortList();
  return selector_->LoadInterface(path);
}

std::vector<std::string> HeadlessInterface::startAll() {
  std::vector<std::string> failures;
  for (HeadlessDevice& d : devices_) {
    DeviceEngine& engine = d.driver->engine();
    const int result = engine.start();
    // opened records whether start() gave OpenOk; the session later skips devices that did not
    // open.
    d.opened = result == OpenOk;
    if (d.opened) continue;
    std::string line = d.caption + ": " + openFailureText(result);
    // The line is the caption, then the text for the failure code, then the port's last error text
    // in parentheses when it has one.
    if (!engine.port().lastErrorText().empty()) line += " (" + engine.port().lastErrorText() + ")";
    failures.push_back(line);
  }
  return failures;
}

std::vector<std::string> HeadlessInterface::systemSerialPorts() {
  std::vector<std::string> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back(info.systemLocation().toStdString());
  // Ports that the serial library already lists are not added twice, and named ports follow the
  // listed ones in file order.
  for (const std::string& port : namedPorts_)
    if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
  return ports;
}

// The device selector counts itself among the main window's children.
int HeadlessInterface::childWindowCount() { return static_cast<int>(devices_.size()) + 1; }

std::vector<DeviceWindowInfo> HeadlessInterface::deviceWindows() {
  std::vector<DeviceWindowInfo> windows;
  for (const HeadlessDevice& d : devices_) windows.push_back({d.id, d.number, d.caption, d.windowClass});
  return windows;
}

WindowId HeadlessInterface::createDeviceWindow(const WindowRequest& request) {
  std::string error;
  // An unknown catalogue name creates nothing: the error goes to messages(), and kNoWindow tells
  // the selector that no window was made.
  auto instrument = makeInstrumentByName(request.entry->name, error);
  if (!instrument) {
    messages_.push_back(error);
    return kNoWindow;
  }
  HeadlessDevice device;
  // Ids start at 1 and only grow, so clearAll() never causes an id to be used again on this
  // object.
  device.id = nextId_++;
  device.number = request.deviceNumber;
  device.windowClass = request.entry->windowClass;
  device.caption = request.caption;
  device.port = request.portName;
  device.driver = std::make_unique<EngineDriver>(std::move(instrument), request.portName);
  devices_.push_back(std::move(device));
  // The id is read from back() because `device` was moved from; push_back may also move earlier
  // elements, so pointers from find() do not survive it.
  return devices_.back().id;
}

void HeadlessInterface::clearAll() {
  for (HeadlessDevice& d : devices_)
    if (d.driver) d.driver->engine().close();
  // The ids are copied before devices_ is cleared, and the selector hears of each close only once
  // the devices are gone.
  const std::vector<WindowId> closed = [&] {
    std::vector<WindowId> ids;
    for (const HeadlessDevice& d : devices_) ids.push_back(d.id);
    return ids;
  }();
  devices_.clear();
  for (WindowId id : closed) selector_->windowClosed(id);
}

HeadlessDevice* HeadlessInterface::find(WindowId id) {
  for (HeadlessDevice& d : devices_)
    if (d.id == id) return &d;
  return nullptr;
}

SettingsMap HeadlessInterface::readSettings(WindowId window) {
  SettingsMap settings;
  // An unknown id gives an empty map; otherwise each setting's current value is stored by name,
  // and a later duplicate name overwrites an earlier one.
  if (HeadlessDevice* d = find(window))
    for (const SettingDescriptor& s : d->driver->engine().instrument().settings()) settings[s.name] = s.value;
  return settings;
}

void HeadlessInterface::writeSettings(WindowId window, const SettingsMap& settings) {
  HeadlessDevice* d = find(window);
  if (!d) return;
  applyStoredSettings(d->driver->engine().instrument(), settings);
  // The engine is told that its rows may have changed after the instrument took the new settings.
  d->driver->engine().notifyRowsChanged();
}

}  // namespace vantrel::cli
