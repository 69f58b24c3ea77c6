#pragma once
#include <QString>
#include <string>

class QWidget;

namespace vantrel {

class DeviceWindow;

// Creates the device window of a window class ("TDostmann600Window") for a catalogue entry, or
// nullptr when no instrument of that class is registered.
DeviceWindow* createDeviceWindow(const std::string& windowClass, const std::string& catalogueName,
                                 const QString& caption, const QString& portName, int deviceNumber,
                                 QWidget* parent = nullptr);
bool deviceWindowExists(const std::string& windowClass);

}  // namespace vantrel
