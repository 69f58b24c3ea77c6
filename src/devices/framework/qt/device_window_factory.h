#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vantrel {

class DeviceWindow;

// Creates the device window of a window class ("TDostmann600Window") for a catalogue entry, or
// nullptr when no entry in use of that name and class makes an instrument.
DeviceWindow* createDeviceWindow(const std::string& windowClass, const std::string& catalogueName,
                                 const QString& caption, const QString& portName, int deviceNumber,
                                 QWidget* parent = nullptr);
// True also for the windows of registerPlainWindow.
bool deviceWindowExists(const std::string& windowClass);

// Windows of catalogue entries that drive no instrument (the webcam window), registered by the
// module that provides them.
using PlainWindowFactory =
    std::function<QWidget*(const QString& caption, const QString& portName, int deviceNumber)>;
void registerPlainWindow(const std::string& windowClass, PlainWindowFactory factory);
// nullptr when no such window class is registered.
QWidget* createPlainWindow(const std::string& windowClass, const QString& caption, const QString& portName,
                           int deviceNumber);

// Parts that a module built on the framework adds to the device windows it extends (the link's
// "I am the server" box), registered by that module where the program is wired together. A part
// is given the window as it is built and returns its widget, placed under the running state, or
// nullptr for a window it does not extend. Registering a name again replaces its part.
using DeviceWindowPartFactory = std::function<QWidget*(DeviceWindow& window)>;
void registerDeviceWindowPart(const std::string& name, DeviceWindowPartFactory factory);
// The registered parts' widgets for `window`, in the order of registration.
std::vector<QWidget*> createDeviceWindowParts(DeviceWindow& window);

// What a device selector offers the modules that extend the windows it creates.
struct DeviceSelectorServices {
  // The serial ports the selector lists.
  std::function<std::vector<std::string>()> ports;
  // Places a switchbox window on `port` (a thermocouple box when `thermocouple`, else a PRT box):
  // the new window's caption, or empty, with `refusal` set unless the selector showed its own.
  std::function<std::string(const std::string& port, bool thermocouple, std::string& refusal)> placeSwitchbox;
};

// A module's share in the device windows that one device selector creates (the precision
// "Boxes" page, the Modbus "Cal" page). The selector holds it as long as it lives.
class SelectorWindowExtension {
 public:
  virtual ~SelectorWindowExtension() = default;
  // A device window the selector has created and shown.
  virtual void adopt(DeviceWindow* window) = 0;
  // A window restored from an interface file, once the whole file was loaded.
  virtual void relink(DeviceWindow* window) { (void)window; }
};

// Registered by the module where the program is wired together, before a selector is built;
// registering a name again replaces its factory.
using SelectorWindowExtensionFactory =
    std::function<std::unique_ptr<SelectorWindowExtension>(const DeviceSelectorServices& services)>;
void registerSelectorWindowExtension(const std::string& name, SelectorWindowExtensionFactory factory);
// One extension of each registered module for a new selector, in the order of registration.
std::vector<std::unique_ptr<SelectorWindowExtension>> createSelectorWindowExtensions(
    const DeviceSelectorServices& services);

}  // namespace vantrel
