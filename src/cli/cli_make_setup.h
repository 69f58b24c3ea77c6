#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli make-setup FILE.tsu --setpoints T1,T2,... --setpoint-row N --reference-row N
//     [--stability N] [--readings N] [--interval SECONDS] [--spread X] [--offset X] [--park T]
// Writes a test set-up file as the datalogger's "Save Test Setup" does, for unattended runs.
// Returns -1 when the arguments do not fit.
int runMakeSetup(const std::vector<std::string>& args);

}  // namespace vantrel::cli
