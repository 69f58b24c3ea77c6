#pragma once
// Removing devices while the datalogger is logging would change its channel table under a running
// test. The datalogger installs a guard; Clear All, loading an interface and a device window's
// "Remove" ask it before they change the devices.
#include <functional>

class QWidget;

namespace vantrel {

// Returns true when the caller may go on: nothing is logging, or the user agreed to stop logging
// (the guard has stopped it, keeping everything logged so far).
using LoggingGuard = std::function<bool(QWidget* parent)>;

// Installs the guard; an empty guard removes it.
void setLoggingGuard(LoggingGuard guard);
// True when no guard is installed or the guard lets the caller go on.
bool mayChangeDevices(QWidget* parent);

}  // namespace vantrel
