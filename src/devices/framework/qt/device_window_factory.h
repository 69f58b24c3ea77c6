#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vantrel {

class DeviceWindow;

// Creates the device window of a window class ("TDostmann600Window") for a catalogue entry, or
// nullptr when no instrument of that class is registered.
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

}  // namespace vantrel
