#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli setpoint DEVICE PORT VALUE [--timeout S]: starts the device's poll engine, writes
// VALUE into its set-point field, runs its "Send" and reads until the "Setpoint" row shows the
// value. Exit 0 when it does; 4 when the set-point is refused (the reason on one line); 3 on a
// time-out; 1 when the port cannot be opened; 2 for an unknown device. -1: the arguments do not
// fit the usage line.
int runSetpoint(const std::vector<std::string>& args);

}  // namespace vantrel::cli
